#ifndef LEM_CLASSIFY_SERIESREPETITIONS_H
#define LEM_CLASSIFY_SERIESREPETITIONS_H

#include <cstddef>
#include <vector>

#include "classify/TableClassification.h"

// The figures of a repeated cross-validation: R repetitions of K folds
// scored as R x K passes of one series, repetition r holding passes
// (r - 1) K + 1 to r K. Each repetition's error rate is that of all its
// test examples together (its confusion matrices summed), as one
// cross-validation reports it.

// The mean and the sample standard deviation (n - 1; 0 for fewer than two)
// of values.
struct MeanDeviation {
    double mean = 0.0;
    double deviation = 0.0;
};
MeanDeviation MeanAndDeviation(const std::vector<double>& values);

// The error rate (percent) of every repetition of passes, repeats of them
// holding passes.size() / repeats each (repeats divides the number of
// passes).
std::vector<double> RepetitionErrorRates(const std::vector<TableClassification>& passes, int repeats);

#endif
