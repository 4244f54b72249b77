#ifndef LEM_CLASSIFY_UNSCOREDREPORT_H
#define LEM_CLASSIFY_UNSCOREDREPORT_H

#include <cstdio>

#include "classify/TableClassification.h"

// The report of lem-classify on new data (a table classified but not
// scored): the rules, table and vote lines, one line saying why nothing is
// scored, the examples and how they were decided, then how many examples
// each class was predicted for, and how many were left unclassified.
void PrintUnscoredReport(std::FILE* out, const TableClassification& outcome);

#endif
