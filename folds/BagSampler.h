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

// The number of the count condition attributes a bag keeps with a subspace
// fraction (0, 1]: the fraction of them rounded up, at least one when there
// are any. A fraction of 1 keeps them all.
int KeptAttributeCount(double fraction, int count);

// The keep attributes (positions 0..count-1, ascending) that bag (1..B) of
// fold (1..K) keeps of count: drawn without replacement by the same sequence
// as its rows (see DrawBag), after the size draws of the rows, so that the
// rows stay those of a bag with all attributes.
std::vector<int> DrawKeptAttributes(std::size_t size, int count, int keep, std::uint64_t seed, int fold, int bag);

#endif
