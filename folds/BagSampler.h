#ifndef LEM_FOLDS_BAGSAMPLER_H
#define LEM_FOLDS_BAGSAMPLER_H

#include <cstdint>
#include <vector>

// The bootstrap samples ("bags") of a fold's training set: as many rows as
// the set holds, each drawn from all of them with replacement. Bag b of fold
// k draws with a sequence of SplitRandom seeded from the run's seed, k and b
// alone, so a bag is the same on every machine and whatever other bags or
// folds the run writes.

// The seed of the draws of bag (1..B) of fold (1..K) under the run's seed.
std::uint64_t BagSeed(std::uint64_t seed, int fold, int bag);

// The positions (0..size-1) in the training set of the size rows of a bag,
// ascending, a position once for each time it was drawn.
std::vector<int> DrawBag(std::size_t size, std::uint64_t seed, int fold, int bag);

#endif
