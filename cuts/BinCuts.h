#ifndef LEM_CUTS_BINCUTS_H
#define LEM_CUTS_BINCUTS_H

#include <vector>

#include "cuts/SortedColumn.h"

// Unsupervised cuts into at most bins intervals (bins >= 1); fewer when the
// column has too few distinct values or its ties leave no boundary near a
// target. Both return the cuts in increasing order.

// Equal counts: the i-th cut goes to the boundary nearest to i * N / bins
// values from the bottom (the lower of two equally near), among the
// boundaries above the previous cut.
std::vector<double> FrequencyCuts(const SortedColumn& column, int bins);

// Equal widths: the i-th interval would start at min + i * (max - min) / bins;
// its cut lies halfway between the greatest value below that start and the
// least value at or above it, so the values met fall into the equal-width
// intervals they would fall into anyway. Intervals that no value reaches
// vanish.
std::vector<double> WidthCuts(const SortedColumn& column, int bins);

#endif
