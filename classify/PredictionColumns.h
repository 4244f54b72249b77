#ifndef LEM_CLASSIFY_PREDICTIONCOLUMNS_H
#define LEM_CLASSIFY_PREDICTIONCOLUMNS_H

#include <string>
#include <vector>

#include "classify/Classifier.h"

// The columns of a predictions file that say how sure each vote was, after
// the columns that say what it decided: the runner-up class and its support
// (both empty when no other class has any), the winner's share of all
// support (0 to 1; empty when unclassified), the number of rules that voted
// (matched completely, or in part when the decision was by partial matches)
// and the number of the rule whose vote for the winner was largest (empty
// when unclassified). Supports and shares are written with six significant
// digits, as the support column is.

// The names of the columns, each after a comma: ",runner_up,...".
const char* ConfidenceHeader();
// The fields of one verdict, each after a comma; classes are the rule file's.
std::string ConfidenceFields(const Classification& verdict, const std::vector<std::string>& classes);

#endif
