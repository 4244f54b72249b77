#ifndef LEM_FOLDS_FOLDSPLITTER_H
#define LEM_FOLDS_FOLDSPLITTER_H

#include <cstdint>
#include <vector>

// The pseudo-random numbers of the fold split: splitmix64, spelled out here
// so that a seed gives the same sequence with every compiler and library.
class SplitRandom {
public:
    explicit SplitRandom(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next();
    // Uniform in 0..bound-1 (bound > 0), without modulo bias.
    std::uint64_t Below(std::uint64_t bound);

private:
    std::uint64_t state;
};

// Assigns examples to folds for a cross-validation, stratified by class:
// the examples of each class (classes in order of first appearance) are
// shuffled with the seed and dealt to the folds in turn, the deal going on
// from class to class, so every class is spread over the folds as evenly as
// its count allows and the folds differ in size by at most one. The result
// depends only on the classes and the seed.
//
// classOf: one class key per example; returns the fold (0..folds-1) of each.
std::vector<int> AssignFolds(const std::vector<std::uint64_t>& classOf, int folds, std::uint64_t seed);

#endif
