#ifndef LEM_CLASSIFY_VOTETALLY_H
#define LEM_CLASSIFY_VOTETALLY_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "classify/LongWhole.h"

// The supports of the concepts for one example, summed and compared exactly.
// A vote is a whole number over one of a fixed set of denominators (1, or a
// rule's number of conditions); the votes over each denominator are summed as
// whole numbers, and the supports are compared as the fractions they are, so
// that equal supports are equal on every machine and a tie always goes to the
// concept listed first. Supports over one denominator alone are compared as
// they are. Otherwise they are first added up in floating point; only the
// concepts that come close enough to the largest to be possibly equal to it
// or above it are scaled to the least common multiple of the denominators
// used, in numbers of any length, and compared exactly.
class VoteTally {
public:
    using Whole = LongWhole::Whole;

    // denominators: every denominator a vote may have, each at least 1;
    // Add names them by position.
    explicit VoteTally(std::size_t concepts = 0, std::vector<std::uint32_t> denominators = {1});

    // Every support back to 0; takes time in proportion to the denominators
    // used since the last Clear.
    void Clear();
    // Adds amount / denominators[denominator] to the support of concept
    // position. The sums of a denominator are 128-bit: a rule file would need
    // more than 2^50 votes of the largest counts it can hold to overflow them.
    void Add(std::size_t position, std::size_t denominator, Whole amount) {
        Use(denominator);
        sums[denominator * concepts + position] += amount;
    }
    // A count of one concept.
    struct Count {
        std::uint32_t position;
        std::uint64_t count;
    };
    // Adds weight x count / denominators[denominator] to the support of the
    // concept of every count in [first, last).
    void Add(std::size_t denominator, std::uint64_t weight, const Count* first, const Count* last) {
        Use(denominator);
        Whole* sum = &sums[denominator * concepts];
        for (; first != last; ++first) sum[first->position] += static_cast<Whole>(weight) * first->count;
    }
    // The position of the largest support, the first of those equal, among
    // the concepts with some support; -1 when none has any (no votes, or
    // votes of 0 only): a tie at 0 names no concept.
    int Largest() const;
    // The largest support among the concepts other than winner that have
    // some support, compared exactly as Largest compares them, the first of
    // those equal; -1 when no other concept has any.
    int RunnerUp(int winner) const;
    // Every concept's support, in concept order, times one common multiple
    // of the denominators used: their ratios are exactly those of the
    // supports.
    std::vector<LongWhole> ExactSupports() const;
    // A support rounded to a double, for showing.
    double Support(std::size_t position) const;
    // The share (0 to 1) of all support that position has; 0 without votes.
    double Share(std::size_t position) const;

private:
    void Use(std::size_t denominator) {
        if (isUsed[denominator]) return;
        isUsed[denominator] = 1;
        used.push_back(denominator);
    }
    Whole Sum(std::size_t denominator, std::size_t position) const { return sums[denominator * concepts + position]; }
    bool HasSupport(std::size_t position) const;
    // Per denominator used, the least common multiple of those used over it;
    // a support times that multiple.
    std::vector<LongWhole> Scales() const;
    LongWhole Scaled(const std::vector<LongWhole>& scale, std::size_t position) const;
    // The largest support among the concepts other than excluded (-1: none
    // excluded), with positiveOnly among those with some support only; the
    // first of those equal, -1 when there is no such concept.
    int LargestOf(int excluded, bool positiveOnly) const;

    std::size_t concepts;
    std::vector<std::uint32_t> denominators;
    std::vector<Whole> sums;              // denominator by concept
    std::vector<std::size_t> used;        // the denominators with votes since the last Clear
    std::vector<char> isUsed;             // per denominator
    mutable std::vector<double> rounded;  // per concept, in LargestOf
};

#endif
