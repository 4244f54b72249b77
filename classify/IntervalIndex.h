#ifndef LEM_CLASSIFY_INTERVALINDEX_H
#define LEM_CLASSIFY_INTERVALINDEX_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The intervals [low, high) of one numeric attribute, each with a key, found
// for a number without trying each interval. Their finite bounds, sorted,
// cut the numbers into segments: segment s holds the numbers x with
// bounds[s - 1] <= x < bounds[s], so x lies in the segment numbered by the
// bounds at or below it, and an interval covers a run of segments. Each
// interval is filed at the nodes of a segment tree over the segments (leaf
// s is node leaves + s; node n spans the leaves of its children 2n and
// 2n + 1) that together span its run, at most two a level; the intervals
// holding x are then those filed at the nodes from x's leaf up to the root.
// Nested intervals take no more room than disjoint ones: a number is looked
// up in time log(bounds) plus the intervals it lies in.
class IntervalIndex {
public:
    struct Interval {
        double low, high;  // -infinity and +infinity for open ends; low < high
        std::uint32_t key;
    };

    // Indexes intervals anew; the keys of a number come out in the order of
    // the keys, nearest node first.
    void Build(std::vector<Interval> intervals);
    bool Empty() const { return nodeKeys.empty(); }

    // Calls visit(key) for every interval holding value, a number.
    template <class Visit>
    void ForEachKeyOf(double value, Visit&& visit) const {
        if (Empty()) return;
        std::size_t node = LeafOf(value);
        for (; node > 0; node /= 2)
            for (std::uint32_t k = nodeStart[node]; k < nodeStart[node + 1]; ++k) visit(nodeKeys[k]);
    }

private:
    // The leaf of the segment holding value: after the bounds at or below it.
    std::size_t LeafOf(double value) const {
        return leaves +
               static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), value) - bounds.begin());
    }

    std::vector<double> bounds;
    std::size_t leaves = 0;                // a power of two above bounds.size()
    std::vector<std::uint32_t> nodeStart;  // node n's keys: nodeKeys[nodeStart[n] .. nodeStart[n + 1])
    std::vector<std::uint32_t> nodeKeys;
};

#endif
