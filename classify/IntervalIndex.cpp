#include "classify/IntervalIndex.h"

#include <cmath>

void IntervalIndex::Build(std::vector<Interval> intervals) {
    *this = IntervalIndex();
    if (intervals.empty()) return;
    for (const Interval& interval : intervals) {
        if (std::isfinite(interval.low)) bounds.push_back(interval.low);
        if (std::isfinite(interval.high)) bounds.push_back(interval.high);
    }
    // In key order, so that the keys of a number come out in the same order
    // from run to run.
    std::sort(intervals.begin(), intervals.end(), [](const Interval& a, const Interval& b) { return a.key < b.key; });
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    leaves = 1;
    while (leaves <= bounds.size()) leaves *= 2;

    // The segments of [low, high), as leaves: a finite low is a bound, and the
    // segments at or above it start after it.
    const auto forEachNode = [&](const Interval& interval, auto&& visit) {
        std::size_t first = std::isfinite(interval.low) ? LeafOf(interval.low) : leaves;
        std::size_t last = std::isfinite(interval.high) ? LeafOf(interval.high) : leaves + bounds.size() + 1;
        for (; first < last; first /= 2, last /= 2) {
            if (first & 1) visit(first++);
            if (last & 1) visit(--last);
        }
    };
    nodeStart.assign(2 * leaves + 1, 0);
    for (const Interval& interval : intervals) forEachNode(interval, [&](std::size_t node) { ++nodeStart[node + 1]; });
    for (std::size_t n = 1; n < nodeStart.size(); ++n) nodeStart[n] += nodeStart[n - 1];
    nodeKeys.resize(nodeStart.back());
    std::vector<std::uint32_t> filled(nodeStart.begin(), nodeStart.end() - 1);
    for (const Interval& interval : intervals)
        forEachNode(interval, [&](std::size_t node) { nodeKeys[filled[node]++] = interval.key; });
}
