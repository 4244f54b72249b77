#include "folds/BagSampler.h"

#include <algorithm>

#include "folds/FoldSplitter.h"

std::uint64_t BagSeed(std::uint64_t seed, int fold, int bag) {
    // Each number goes through a step of the generator before the next one
    // joins, so that (seed, fold, bag) triples that differ anywhere give
    // unrelated sequences.
    std::uint64_t mixed = SplitRandom(seed).Next();
    mixed = SplitRandom(mixed ^ static_cast<std::uint64_t>(fold)).Next();
    return SplitRandom(mixed ^ static_cast<std::uint64_t>(bag)).Next();
}

std::vector<int> DrawBag(std::size_t size, std::uint64_t seed, int fold, int bag) {
    SplitRandom random(BagSeed(seed, fold, bag));
    std::vector<int> rows(size);
    for (int& row : rows) row = static_cast<int>(random.Below(size));
    std::sort(rows.begin(), rows.end());
    return rows;
}
