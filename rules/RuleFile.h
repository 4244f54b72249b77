#ifndef LEM_RULES_RULEFILE_H
#define LEM_RULES_RULEFILE_H

#include <cstdio>

#include "isf/AttributeInfo.h"
#include "rules/CoverGoals.h"
#include "rules/Goal.h"
#include "rules/NumericConditions.h"
#include "util/FileName.h"

// Writes the comment header of a rule file (the lines beginning with "!"),
// from CurrentDataSet, the input file's name and the decision attribute
// (null when the table has none: no name, and the concept values have no
// text). The parameters line says "Default parameters", or names the
// numeric conditions ("numeric: intervals") when they are not the default.
// False when a write failed.
bool PrintRuleFileHeader(std::FILE* stream, const FileName& inputName, const AttributeInfo* decision, int decisionIndex,
                         float elapsedSeconds, NumericConditions numeric = NumericConditions::Values);

// Writes the whole rule file of a pass over data: the header, the exact rule
// sets in concept order, then, when the goals have an approximate part, the
// line "! Approximate rules" and the approximate rule sets, and "**END".
// Rules are numbered from 1 through the file; each rule set is freed once
// written. rulesWritten receives the number of rules. False when a write
// failed.
bool WriteRuleFile(std::FILE* stream, const FileName& inputName, const TNRSDataSystem& data, const GoalList& goals,
                   PassRules& rules, float elapsedSeconds, unsigned& rulesWritten,
                   NumericConditions numeric = NumericConditions::Values);

#endif
