#ifndef LEM_CLASSIFY_LONGWHOLE_H
#define LEM_CLASSIFY_LONGWHOLE_H

#include <cstdint>
#include <vector>

// A whole number of any length, for comparing sums of fractions exactly:
// the supports of a vote scaled to a common denominator, or the soft votes
// of several rule sets over the product of their totals. Only what those
// comparisons need: no subtraction, division by small numbers only.
class LongWhole {
public:
    using Whole = unsigned __int128;

    LongWhole() = default;
    explicit LongWhole(Whole value);

    bool IsZero() const;
    // x * factor, x + other x factor, x * other.
    void MultiplySmall(std::uint32_t factor);
    void AddProduct(const LongWhole& x, Whole factor);
    LongWhole Times(const LongWhole& other) const;
    void Add(const LongWhole& other);
    // Divides by divisor (not 0) and returns the remainder.
    std::uint32_t DivideSmall(std::uint32_t divisor);
    // The remainder of a division by divisor (not 0).
    std::uint32_t Remainder(std::uint32_t divisor) const;
    // Rounded to a double, within a few units in the last place.
    double ToDouble() const;

    // Negative, 0 or positive as a < b, a == b or a > b.
    static int Compare(const LongWhole& a, const LongWhole& b);

private:
    std::vector<std::uint32_t> digits;  // base 2^32, the lowest first
};

#endif
