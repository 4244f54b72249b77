#ifndef LEM_IMPUTE_IMPUTEMAIN_H
#define LEM_IMPUTE_IMPUTEMAIN_H

// lem-impute: reads a table, replaces every missing value of its condition
// attributes by a fill (learned on the table by a method, or read from a
// fills file) and writes the table. Returns the exit status: 0 on success, 1
// on a failed run, 2 on a usage error.
int LemImputeMain(int argc, char** argv);

#endif
