#ifndef LEM_CLASSIFY_SUMMARYLINE_H
#define LEM_CLASSIFY_SUMMARYLINE_H

#include <string>

#include "classify/ReportFigures.h"

// The figures of a scored series in one line a paper can quote, or as one
// row of a Markdown or LaTeX table: the study (table, folds, repetitions,
// seed, bags, cuts, fills, numeric mode, from lem-folds' record when the
// configuration has it), the error rate's mean and sample standard
// deviation (of the repetitions when the series is repeated, else of the
// single folds, and said which), and the rules per fold (per rule set for
// bags).
enum class SummaryFormat { Text, Markdown, Latex };

// False for a name that is none of "text", "markdown", "latex".
bool ParseSummaryFormat(const char* name, SummaryFormat& format);

// The line or row, with its line end.
std::string SummaryLine(const ReportFigures& figures, SummaryFormat format);

#endif
