#ifndef LEM_CLASSIFY_SERIESCOMPARISONRUN_H
#define LEM_CLASSIFY_SERIESCOMPARISONRUN_H

#include <string>
#include <vector>

#include "classify/Classifier.h"

// The run of lem-classify --compare A B: reads each side, a series
// configuration scored quietly (by vote and partial, as lem-classify scores
// it) or a JSON report lem-classify wrote of a series (a file whose first
// character other than white space is "{"), checks that both were made on
// the same folds and prints the comparison on standard output; with a page
// name, writes the comparison's page there too (see ComparisonPage), refusing
// to replace A or B. Returns the exit status: 0, or 1 after errors on
// standard error naming the side, saying how the folds differ, or why the
// page could not be written.
int RunSeriesComparison(const char* program, const std::string& a, const std::string& b, VoteScheme vote,
                        PartialScheme partial, const std::string& page = std::string(),
                        const std::vector<std::string>& commandLine = {});

#endif
