/*
 * Deals examples to folds by class: AssignFolds groups indices by class key, shuffles each group
 * with SplitRandom and deals them round-robin.
 */
#include "folds/FoldSplitter.h"

#include <unordered_map>

std::uint64_t SplitRandom::Next() {
    std::uint64_t z = (state += UINT64_C(0x9E3779B97F4A7C15));
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
}

std::uint64_t SplitRandom::Below(std::uint64_t bound) {
    // Values below threshold would make the low residues more likely.
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const std::uint64_t r = Next();
        if (r >= threshold) return r % bound;
    }
}

std::vector<int> AssignFolds(const std::vector<std::uint64_t>& classOf, int folds, std::uint64_t seed) {
    std::unordered_map<std::uint64_t, std::size_t> groupOf;
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t j = 0; j < classOf.size(); ++j) {
        const auto found = groupOf.emplace(classOf[j], groups.size());
        if (found.second) groups.emplace_back();
        groups[found.first->second].push_back(j);
    }
    SplitRandom random(seed);
    std::vector<int> fold(classOf.size(), 0);
    std::size_t dealt = 0;
    for (std::vector<std::size_t>& group : groups) {
        for (std::size_t i = group.size(); i > 1; --i) std::swap(group[i - 1], group[random.Below(i)]);
        // dealt runs on across classes: with 3 folds and classes of 5, 3 and 2 the folds are
        // 0,1,2,0,1 then 2,0,1 then 2,0, sizes 4, 3, 3.
        for (std::size_t j : group) fold[j] = static_cast<int>(dealt++ % static_cast<std::size_t>(folds));
    }
    return fold;
}
