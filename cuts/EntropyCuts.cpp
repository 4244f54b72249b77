#include "cuts/EntropyCuts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Class entropy in bits of a part of total values with these class counts.
double Entropy(const std::vector<int>& counts, int total) {
    double entropy = 0;
    for (int count : counts) {
        if (count == 0) continue;
        const double p = static_cast<double>(count) / total;
        entropy -= p * std::log2(p);
    }
    return entropy;
}

int ClassesPresent(const std::vector<int>& counts) {
    return static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 0; }));
}

// log2(3^k - 2) without overflowing 3^k for many classes.
double Log2ThreePowerMinusTwo(int k) {
    if (k <= 30) return std::log2(std::pow(3.0, k) - 2);
    return k * std::log2(3.0);
}

// The part of the column from position begin up to end; returns the
// position of its accepted cut, or -1.
int BestAcceptedCut(const SortedColumn& column, int classCount, int begin, int end) {
    const int n = end - begin;
    std::vector<int> all(classCount, 0);
    for (int i = begin; i < end; ++i) ++all[column.Class(i)];
    std::vector<int> left(classCount, 0);
    std::vector<int> right = all;

    std::vector<std::pair<int, double>> candidates;  // position, weighted entropy
    double least = 0;
    for (int i = begin + 1; i < end; ++i) {
        ++left[column.Class(i - 1)];
        --right[column.Class(i - 1)];
        if (!column.IsBoundary(i)) continue;
        const int nLeft = i - begin;
        const int nRight = end - i;
        const double weighted = (nLeft * Entropy(left, nLeft) + nRight * Entropy(right, nRight)) / n;
        if (candidates.empty() || weighted < least) least = weighted;
        candidates.emplace_back(i, weighted);
    }
    if (candidates.empty()) return -1;
    int cut = -1;
    for (const auto& candidate : candidates) {
        if (candidate.second <= least + 1e-12) {
            cut = candidate.first;
            break;
        }
    }

    std::fill(left.begin(), left.end(), 0);
    for (int i = begin; i < cut; ++i) ++left[column.Class(i)];
    for (int c = 0; c < classCount; ++c) right[c] = all[c] - left[c];
    const int nLeft = cut - begin;
    const int nRight = end - cut;
    const double entS = Entropy(all, n);
    const double ent1 = Entropy(left, nLeft);
    const double ent2 = Entropy(right, nRight);
    const double weighted = (nLeft * ent1 + nRight * ent2) / n;
    const int k = ClassesPresent(all);
    const int k1 = ClassesPresent(left);
    const int k2 = ClassesPresent(right);
    const double gain = entS - weighted;
    const double delta = Log2ThreePowerMinusTwo(k) - (k * entS - k1 * ent1 - k2 * ent2);
    const double threshold = (std::log2(static_cast<double>(n - 1)) + delta) / n;
    return gain > threshold ? cut : -1;
}

}  // namespace

std::vector<double> EntropyCuts(const SortedColumn& column, int classCount) {
    std::vector<double> cuts;
    // Parts still to split, as (begin, end); a stack instead of recursion, so
    // that a long chain of accepted cuts cannot exhaust the call stack.
    std::vector<std::pair<int, int>> parts{{0, column.Size()}};
    while (!parts.empty()) {
        const auto [begin, end] = parts.back();
        parts.pop_back();
        if (end - begin < 2) continue;
        const int cut = BestAcceptedCut(column, classCount, begin, end);
        if (cut < 0) continue;
        cuts.push_back(column.CutAt(cut));
        parts.emplace_back(begin, cut);
        parts.emplace_back(cut, end);
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}
