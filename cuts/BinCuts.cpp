#include "cuts/BinCuts.h"

#include <cmath>

std::vector<double> FrequencyCuts(const SortedColumn& column, int bins) {
    std::vector<double> cuts;
    const int n = column.Size();
    std::vector<int> boundaries;
    for (int i = 1; i < n; ++i)
        if (column.IsBoundary(i)) boundaries.push_back(i);
    std::size_t next = 0;  // the first boundary above the previous cut
    for (int i = 1; i < bins && next < boundaries.size(); ++i) {
        const double target = static_cast<double>(i) * n / bins;
        std::size_t best = next;
        while (best + 1 < boundaries.size() &&
               std::fabs(boundaries[best + 1] - target) < std::fabs(boundaries[best] - target))
            ++best;
        cuts.push_back(column.CutAt(boundaries[best]));
        next = best + 1;
    }
    return cuts;
}

std::vector<double> WidthCuts(const SortedColumn& column, int bins) {
    std::vector<double> cuts;
    const int n = column.Size();
    if (n == 0) return cuts;
    const double least = column.Value(0);
    const double greatest = column.Value(n - 1);
    double width = (greatest - least) / bins;
    if (!std::isfinite(width)) width = greatest / bins - least / bins;
    int position = 0;  // the first value at or above the start of the current interval
    for (int i = 1; i < bins; ++i) {
        double start = least + i * width;
        // Near the largest doubles i x width can overflow where the start
        // itself lies between least and greatest: take it in halves.
        if (!std::isfinite(start)) start = 2 * (least / 2 + i * (width / 2));
        const int previous = position;
        while (position < n && column.Value(position) < start) ++position;
        if (position == n) break;
        if (position != previous && column.IsBoundary(position)) cuts.push_back(column.CutAt(position));
    }
    return cuts;
}
