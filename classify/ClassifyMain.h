#ifndef LEM_CLASSIFY_CLASSIFYMAIN_H
#define LEM_CLASSIFY_CLASSIFYMAIN_H

// lem-classify: classifies a table with a rule file (two arguments) or scores
// a cross-validation series from a configuration (one argument). Returns the
// exit status: 0 on success, 1 on a failed run, 2 on a usage error.
int LemClassifyMain(int argc, char** argv);

#endif
