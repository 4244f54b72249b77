#include "classify/VoteTally.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace {

// A whole number of any length: base 2^32 digits, the lowest first.
using Digits = std::vector<std::uint32_t>;

void MultiplySmall(Digits& x, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& digit : x) {
        const std::uint64_t product = static_cast<std::uint64_t>(digit) * factor + carry;
        digit = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) x.push_back(static_cast<std::uint32_t>(carry));
}

// Divides x by divisor (not 0) and returns the remainder; with keep, x stays
// as it was.
std::uint32_t DivideSmall(Digits& x, std::uint32_t divisor, bool keep = false) {
    std::uint64_t remainder = 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        const std::uint64_t current = remainder << 32 | x[i];
        if (!keep) x[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    return static_cast<std::uint32_t>(remainder);
}

// sum += x * factor.
void AddProduct(Digits& sum, const Digits& x, VoteTally::Whole factor) {
    for (std::size_t shift = 0; factor != 0; ++shift, factor >>= 32) {
        const std::uint32_t piece = static_cast<std::uint32_t>(factor);
        if (piece == 0) continue;
        if (sum.size() < x.size() + shift) sum.resize(x.size() + shift, 0);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // At most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
            const std::uint64_t t = static_cast<std::uint64_t>(x[i]) * piece + sum[i + shift] + carry;
            sum[i + shift] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        for (std::size_t i = x.size() + shift; carry != 0; ++i) {
            if (i == sum.size()) sum.push_back(0);
            const std::uint64_t t = static_cast<std::uint64_t>(sum[i]) + carry;
            sum[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
}

// Negative, 0 or positive as a < b, a == b or a > b.
int Compare(const Digits& a, const Digits& b) {
    std::size_t n = a.size(), m = b.size();
    while (n > 0 && a[n - 1] == 0) --n;
    while (m > 0 && b[m - 1] == 0) --m;
    if (n != m) return n < m ? -1 : 1;
    for (std::size_t i = n; i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

std::uint32_t GreatestCommonDivisor(std::uint32_t a, std::uint32_t b) {
    while (b != 0) a = std::exchange(b, a % b);
    return a;
}

}  // namespace

VoteTally::VoteTally(std::size_t concepts, std::vector<std::uint32_t> denominators)
    : concepts(concepts), denominators(std::move(denominators)) {
    sums.assign(this->denominators.size() * concepts, 0);
    isUsed.assign(this->denominators.size(), 0);
    rounded.assign(concepts, 0.0);
}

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
    for (std::size_t c = 0; c < concepts; ++c) total += Support(c);
    return total > 0 ? Support(position) / total : 0.0;
}

int VoteTally::Largest() const {
    return used.empty() ? -1 : LargestOf(-1, true);
}

int VoteTally::RunnerUp(int winner) const {
    return used.empty() ? -1 : LargestOf(winner, true);
}

int VoteTally::LargestOf(int excluded, bool positiveOnly) const {
    const auto included = [&](std::size_t c) {
        return static_cast<int>(c) != excluded && (!positiveOnly || HasSupport(c));
    };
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
        rounded[c] = Support(c);
        if (rounded[c] > rounded[best]) best = c;
    }
    // Each rounded support is a sum of non-negative terms, each within two
    // roundings of its fraction: within (used + 3) x DBL_EPSILON / 2 of the
    // exact sum, relatively. A concept whose rounded support lies below the
    // best's by more than twice that (the bound taken twice over) is below it.
    const double margin = 2.0 * static_cast<double>(used.size() + 3) * DBL_EPSILON;
    const double lowest = rounded[best] * (1.0 - 2.0 * margin);
    std::vector<std::size_t> close;
    for (std::size_t c : candidates)
        if (rounded[c] >= lowest) close.push_back(c);
    if (close.size() == 1) return static_cast<int>(best);

    // Exactly: every support times the least common multiple of the
    // denominators used.
    Digits multiple{1};
    for (std::size_t d : used) {
        const std::uint32_t denominator = denominators[d];
        const std::uint32_t divisor = GreatestCommonDivisor(DivideSmall(multiple, denominator, true), denominator);
        MultiplySmall(multiple, denominator / divisor);
    }
    std::vector<Digits> scale;
    for (std::size_t d : used) {
        scale.push_back(multiple);
        DivideSmall(scale.back(), denominators[d]);
    }
    std::size_t winner = close.front();
    Digits winning;
    for (std::size_t c : close) {
        Digits support;
        for (std::size_t u = 0; u < used.size(); ++u) AddProduct(support, scale[u], Sum(used[u], c));
        if (c == close.front() || Compare(support, winning) > 0) {
            winner = c;
            winning = std::move(support);
        }
    }
    return static_cast<int>(winner);
}
