#ifndef LEM_FOLDS_FOLDSMAIN_H
#define LEM_FOLDS_FOLDSMAIN_H

// lem-folds: splits a table into K stratified folds and writes, for each, a
// training and a test table, plus a configuration that runs the rule learner
// and lem-classify over the series. Returns the exit status: 0 on success, 1
// on a failed run, 2 on a usage error.
int LemFoldsMain(int argc, char** argv);

#endif
