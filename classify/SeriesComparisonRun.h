#ifndef LEM_CLASSIFY_SERIESCOMPARISONRUN_H
#define LEM_CLASSIFY_SERIESCOMPARISONRUN_H

#include <string>

#include "classify/Classifier.h"

// The run of lem-classify --compare A B: reads each side, a series
// configuration scored quietly (by vote and partial, as lem-classify scores
// it) or a JSON report lem-classify wrote of a series (a file whose first
// character other than white space is "{"), checks that both were made on
// the same folds and prints the comparison on standard output. Returns the
// exit status: 0, or 1 after errors on standard error naming the side, or
// saying how the folds differ.
int RunSeriesComparison(const char* program, const std::string& a, const std::string& b, VoteScheme vote,
                        PartialScheme partial);

#endif
