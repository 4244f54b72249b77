#ifndef LEM_CLASSIFY_RULEPROVENANCE_H
#define LEM_CLASSIFY_RULEPROVENANCE_H

#include <string>

#include "programs/RuleFileReader.h"
#include "util/MessageSink.h"

// Whether a rule file still belongs to the training table of its pass. The
// rule learner writes into the header the table's name as the configuration
// formatted it and the number of its examples, and writes the file after
// reading the table. Rules that name another table or another count, or that
// are older than the table, were induced from something else (other folds,
// an earlier version of the folds): scored against the pass's test table
// they would measure an error rate of nothing in particular. Names are
// compared without their folders, so that a study folder can move.
//
// trainingPath is the pass's training table as it is read. True when the rules belong to it;
// otherwise false after errors to messages saying why, each naming its file, ending in
// "run lem again" where inducing the rules again is the remedy. Times are
// compared to the nanosecond where the file system keeps them; a rule file
// as old as its table belongs to it.
bool CheckRulesInducedFrom(const std::string& rulesPath, const RuleFileContents& rules, const std::string& trainingPath,
                           MessageSink& messages);

#endif
