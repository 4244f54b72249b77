#include "cuts/DiscernibilityCuts.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "cuts/SortedColumn.h"
#include "isf/TExample.h"

namespace {

// A column as ranks: the distinct values in increasing order, and for every
// row the position of its value among them (-1 for a missing value). Cut t
// (1 to distinct - 1) lies between distinct values t - 1 and t; it separates
// ranks r < s when r < t <= s.
struct RankedColumn {
    std::vector<double> distinct;
    std::vector<int> rank;
};

RankedColumn Rank(const std::vector<double>& values) {
    RankedColumn column;
    for (double v : values)
        if (!IsMissing(v)) column.distinct.push_back(v);
    std::sort(column.distinct.begin(), column.distinct.end());
    column.distinct.erase(std::unique(column.distinct.begin(), column.distinct.end()), column.distinct.end());
    column.rank.reserve(values.size());
    for (double v : values) {
        column.rank.push_back(
            IsMissing(v) ? -1
                         : static_cast<int>(std::lower_bound(column.distinct.begin(), column.distinct.end(), v) -
                                            column.distinct.begin()));
    }
    return column;
}

// Whether the pair lies on different sides of cut t of the column.
bool Separates(const RankedColumn& column, int t, int a, int b) {
    const int r = column.rank[a];
    const int s = column.rank[b];
    if (r < 0 || s < 0) return false;
    return std::min(r, s) < t && t <= std::max(r, s);
}

using RowPair = std::pair<int, int>;

// The pairs of rows of different classes that some column can separate.
std::vector<RowPair> SeparablePairs(const std::vector<RankedColumn>& ranked, const std::vector<int>& classes) {
    const int rows = static_cast<int>(classes.size());
    std::vector<RowPair> pairs;
    for (int a = 0; a < rows; ++a) {
        for (int b = a + 1; b < rows; ++b) {
            if (classes[a] == classes[b]) continue;
            for (const RankedColumn& column : ranked) {
                if (column.rank[a] >= 0 && column.rank[b] >= 0 && column.rank[a] != column.rank[b]) {
                    pairs.emplace_back(a, b);
                    break;
                }
            }
        }
    }
    return pairs;
}

// The cut that separates the most pairs, over every column: the first found
// wins a tie. column -1 when no cut separates any pair.
struct BestCut {
    int column = -1;
    int cut = 0;
};

BestCut FindBestCut(const std::vector<RankedColumn>& ranked, const std::vector<RowPair>& pairs) {
    BestCut best;
    std::int64_t bestCount = 0;
    std::vector<std::int64_t> counts;
    for (std::size_t k = 0; k < ranked.size(); ++k) {
        const RankedColumn& column = ranked[k];
        const int distinct = static_cast<int>(column.distinct.size());
        // Each pair separable here adds 1 to the cuts r + 1 to s: a
        // difference array, summed once.
        counts.assign(static_cast<std::size_t>(distinct) + 1, 0);
        for (const auto& pair : pairs) {
            const int r = column.rank[pair.first];
            const int s = column.rank[pair.second];
            if (r < 0 || s < 0 || r == s) continue;
            ++counts[std::min(r, s) + 1];
            --counts[std::max(r, s) + 1];
        }
        std::int64_t separated = 0;
        for (int t = 1; t < distinct; ++t) {
            separated += counts[t];
            if (separated > bestCount) {
                bestCount = separated;
                best = BestCut{static_cast<int>(k), t};
            }
        }
    }
    return best;
}

}  // namespace

std::vector<std::vector<double>> DiscernibilityCuts(const std::vector<std::vector<double>>& columns,
                                                    const std::vector<int>& classes) {
    std::vector<RankedColumn> ranked;
    ranked.reserve(columns.size());
    for (const auto& values : columns) ranked.push_back(Rank(values));
    std::vector<RowPair> pairs = SeparablePairs(ranked, classes);

    std::vector<std::vector<double>> cuts(columns.size());
    while (!pairs.empty()) {
        const BestCut best = FindBestCut(ranked, pairs);
        if (best.column < 0) break;
        const RankedColumn& column = ranked[best.column];
        cuts[best.column].push_back(SortedColumn::Midpoint(column.distinct[best.cut - 1], column.distinct[best.cut]));
        pairs.erase(
            std::remove_if(pairs.begin(), pairs.end(),
                           [&](const RowPair& pair) { return Separates(column, best.cut, pair.first, pair.second); }),
            pairs.end());
    }
    for (auto& list : cuts) std::sort(list.begin(), list.end());
    return cuts;
}
