/*
 * Keeps, for each denominator, whole-number sums of votes per concept and picks the concept with
 * the largest support. Add records a denominator in used the first time it gets a vote, and Clear
 * zeroes only those rows. LargestOf compares the raw sums when a single denominator is in use.
 * Otherwise it ranks concepts by double supports and settles the near-ties exactly, in LongWhole,
 * after scaling by the least common multiple of the denominators used. Scales and Scaled supply
 * that exact path, which ExactSupports reuses.
 */
#include "classify/VoteTally.h"

#include <algorithm>
#include <cfloat>
#include <utility>

#include "classify/LongWhole.h"

namespace {

// Euclid's algorithm: std::exchange moves b into a and a % b into b. For (12, 18) the pairs go
// (18, 12), (12, 6), (6, 0), giving 6. A zero b returns a.
std::uint32_t GreatestCommonDivisor(std::uint32_t a, std::uint32_t b) {
    while (b != 0) a = std::exchange(b, a % b);
    return a;
}

}  // namespace

// sums is row-major, one row per denominator and one column per concept, so denominator d and
// concept c sit at d * concepts + c.
VoteTally::VoteTally(std::size_t concepts, std::vector<std::uint32_t> denominators)
    : concepts(concepts), denominators(std::move(denominators)) {
    sums.assign(this->denominators.size() * concepts, 0);
    isUsed.assign(this->denominators.size(), 0);
    rounded.assign(concepts, 0.0);
}

// Only rows listed in used can be nonzero, so zeroing just those rows restores an all-zero table.
// Resetting isUsed lets Use record each denominator again.
void VoteTally::Clear() {
    for (std::size_t d : used) {
        std::fill(sums.begin() + static_cast<std::ptrdiff_t>(d * concepts),
                  sums.begin() + static_cast<std::ptrdiff_t>((d + 1) * concepts), 0);
        isUsed[d] = 0;
    }
    used.clear();
}

double VoteTally::Support(std::size_t position) const {
    double support = 0;
    // Each used denominator adds its sum divided in double: 7 over 3 plus 1 over 4 plus 2 over 1
    // gives about 4.583.
    for (std::size_t d : used) support += static_cast<double>(Sum(d, position)) / denominators[d];
    return support;
}

bool VoteTally::HasSupport(std::size_t position) const {
    for (std::size_t d : used)
        if (Sum(d, position) != 0) return true;
    return false;
}

double VoteTally::Share(std::size_t position) const {
    double total = 0;
    // Recomputes every concept's support on each call, so the cost is concepts x used.
    for (std::size_t c = 0; c < concepts; ++c) total += Support(c);
    return total > 0 ? Support(position) / total : 0.0;
}

int VoteTally::Largest() const {
    // An empty used means no Add since the last Clear, so no concept can have support.
    return used.empty() ? -1 : LargestOf(-1, true);
}

int VoteTally::RunnerUp(int winner) const {
    return used.empty() ? -1 : LargestOf(winner, true);
}

int VoteTally::LargestOf(int excluded, bool positiveOnly) const {
    const auto included = [&](std::size_t c) {
        return static_cast<int>(c) != excluded && (!positiveOnly || HasSupport(c));
    };
    // All supports share one denominator, so the whole-number sums order them exactly. The strict
    // > keeps the first of equal sums.
    if (used.size() == 1) {
        const std::size_t d = used.front();
        int best = -1;
        for (std::size_t c = 0; c < concepts; ++c)
            if (included(c) && (best < 0 || Sum(d, c) > Sum(d, static_cast<std::size_t>(best))))
                best = static_cast<int>(c);
        return best;
    }
    std::vector<std::size_t> candidates;
    for (std::size_t c = 0; c < concepts; ++c)
        if (included(c)) candidates.push_back(c);
    if (candidates.empty()) return -1;
    std::size_t best = candidates.front();
    for (std::size_t c : candidates) {
        // rounded is mutable scratch so this const method can fill it; only the candidates'
        // entries are written and read.
        rounded[c] = Support(c);
        if (rounded[c] > rounded[best]) best = c;
    }
    // Each rounded support is a sum of non-negative terms, each within two
    // roundings of its fraction: within (used + 3) x DBL_EPSILON / 2 of the
    // exact sum, relatively. A concept whose rounded support lies below the
    // best's by more than twice that (the bound taken twice over) is below it.
    const double margin = 2.0 * static_cast<double>(used.size() + 3) * DBL_EPSILON;
    // Any concept at or above this may equal or beat best exactly. close always holds best itself,
    // so a size of 1 settles the result without exact arithmetic.
    const double lowest = rounded[best] * (1.0 - 2.0 * margin);
    std::vector<std::size_t> close;
    for (std::size_t c : candidates)
        if (rounded[c] >= lowest) close.push_back(c);
    if (close.size() == 1) return static_cast<int>(best);

    // Exactly: every support times the least common multiple of the
    // denominators used.
    const std::vector<LongWhole> scale = Scales();
    std::size_t winner = close.front();
    LongWhole winning;
    for (std::size_t c : close) {
        LongWhole support = Scaled(scale, c);
        // The first close concept seeds winning. Because close is in concept order, the strict >
        // then leaves ties to the earlier concept.
        if (c == close.front() || LongWhole::Compare(support, winning) > 0) {
            winner = c;
            winning = std::move(support);
        }
    }
    return static_cast<int>(winner);
}

// Builds the least common multiple one denominator at a time, multiplying by denominator / gcd.
// The gcd of multiple mod d with d equals the gcd of multiple with d, so it fits in 32 bits. For
// 10, 5 and 3 this gives 10, then 10 (the gcd is 5), then 30; the scales are then 3, 6 and 10.
std::vector<LongWhole> VoteTally::Scales() const {
    LongWhole multiple(1);
    for (std::size_t d : used) {
        const std::uint32_t denominator = denominators[d];
        const std::uint32_t divisor = GreatestCommonDivisor(multiple.Remainder(denominator), denominator);
        multiple.MultiplySmall(denominator / divisor);
    }
    std::vector<LongWhole> scale;
    // scale[u] lines up with used[u], not with the denominator's index.
    for (std::size_t d : used) {
        scale.push_back(multiple);
        scale.back().DivideSmall(denominators[d]);
    }
    return scale;
}

LongWhole VoteTally::Scaled(const std::vector<LongWhole>& scale, std::size_t position) const {
    LongWhole support;
    // For 1/10 + 1/5 with a multiple of 10: 1 x 1 + 2 x 1 = 3, the same as 3/10 scaled, so the two
    // tie exactly.
    for (std::size_t u = 0; u < used.size(); ++u) support.AddProduct(scale[u], Sum(used[u], position));
    return support;
}

std::vector<LongWhole> VoteTally::ExactSupports() const {
    const std::vector<LongWhole> scale = Scales();
    std::vector<LongWhole> supports;
    for (std::size_t c = 0; c < concepts; ++c) supports.push_back(Scaled(scale, c));
    return supports;
}
