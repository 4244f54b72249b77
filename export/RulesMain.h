#ifndef LEM_EXPORT_RULESMAIN_H
#define LEM_EXPORT_RULESMAIN_H

// lem-rules: writes the rules of a rule file as CSV or JSON (see RuleExport),
// to standard output or to a file. Returns the exit status: 0 on success, 1
// on a failed run, 2 on a usage error.
int LemRulesMain(int argc, char** argv);

#endif
