#ifndef LEM_CLASSIFY_JSONREPORT_H
#define LEM_CLASSIFY_JSONREPORT_H

#include <string>

#include "classify/ReportFigures.h"

// The report of lem-classify for other programs: one JSON object holding the
// figures of one table or of a series (the manual page describes every
// field). Counts are whole numbers; rates are fractions of 1 named
// "..._fraction", written unrounded (the shortest text that reads back to
// the same double); a figure without value (a denominator of 0) is null.
// Texts that are not valid UTF-8 have each bad byte replaced by U+FFFD.
std::string JsonReport(const ReportFigures& figures);

#endif
