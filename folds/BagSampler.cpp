#include "folds/BagSampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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

int KeptAttributeCount(double fraction, int count) {
    if (count <= 0) return 0;
    // A fraction written in decimal (0.3 of 10) may land a hair above the
    // whole number it means; that hair does not round up.
    const double wanted = std::ceil(fraction * count - 1e-9);
    return std::clamp(static_cast<int>(wanted), 1, count);
}

std::vector<int> DrawKeptAttributes(std::size_t size, int count, int keep, std::uint64_t seed, int fold, int bag) {
    SplitRandom random(BagSeed(seed, fold, bag));
    for (std::size_t i = 0; i < size; ++i) random.Below(size);
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // The first keep steps of a Fisher-Yates shuffle.
    for (int i = 0; i < keep; ++i) {
        const std::uint64_t j = static_cast<std::uint64_t>(i) + random.Below(static_cast<std::uint64_t>(count - i));
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    order.resize(static_cast<std::size_t>(keep));
    std::sort(order.begin(), order.end());
    return order;
}
