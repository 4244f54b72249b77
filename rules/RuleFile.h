#ifndef LEM_RULES_RULEFILE_H
#define LEM_RULES_RULEFILE_H

#include <cstdio>

#include "util/FileName.h"

// Writes the comment header of a rule file (the lines beginning with "!"),
// from CurrentDataSet and the given names. False when a write failed.
bool PrintRuleFileHeader(std::FILE* stream, const FileName& inputName, const char* decisionName,
                         int decisionIndex, float elapsedSeconds);

#endif
