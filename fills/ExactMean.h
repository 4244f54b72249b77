#ifndef LEM_FILLS_EXACTMEAN_H
#define LEM_FILLS_EXACTMEAN_H

#include <cstdint>

// The mean of a column's values, computed without rounding on the way: the
// sum is kept exactly (as a whole number of the smallest double, 2^-1074) and
// divided once at the end, so the mean does not depend on the order of the
// values and is the double nearest to the true mean of the doubles added (a
// tie to the even one). The mean of 1.1, 2.2 and 3.3 is 2.2, where summing
// them in doubles gives 2.1999999999999997. Whole numbers (the 32-bit values
// of integer and numbercoded attributes) have a mean rounded to a whole
// number too. Holds about half a kilobyte.
class ExactMean {
public:
    ExactMean();

    // value must be finite.
    void Add(double value);
    std::uint64_t Count() const { return count; }

    // The double nearest to the mean; 0 when nothing was added.
    double Mean() const;
    // The mean rounded to the nearest whole number, halves away from zero
    // (2.5 gives 3, -2.5 gives -3); every value added must be a whole number
    // in the 32-bit range. 0 when nothing was added.
    double RoundedMean() const;

private:
    // Enough 64-bit words for 2^31 values of the largest magnitude scaled by
    // 2^1074: below 2^2130.
    static constexpr int Words = 34;

    std::uint64_t count = 0;
    std::int64_t wholeSum = 0;  // the sum while every value is a whole 32-bit number
    bool whole = true;
    // The sums of the positive and of the negative values, magnitudes in
    // units of 2^-1074, least significant word first: each only grows, so a
    // carry seldom runs far.
    std::uint64_t positive[Words];
    std::uint64_t negative[Words];
};

#endif
