#include "fills/ExactMean.h"

#include <cmath>
#include <cstring>

namespace {

using Word = std::uint64_t;
using Wide = unsigned __int128;

// Adds bits << shift to the number of words at sum.
void AddShifted(Word* sum, int words, Word bits, int shift) {
    int w = shift / 64;
    const int offset = shift % 64;
    Word low = bits << offset;
    Word high = offset == 0 ? 0 : bits >> (64 - offset);
    for (Word carry = 0; w < words && (low || high || carry); ++w) {
        const Wide total = static_cast<Wide>(sum[w]) + low + carry;
        sum[w] = static_cast<Word>(total);
        carry = static_cast<Word>(total >> 64);
        low = high;
        high = 0;
    }
}

// a - b, where a >= b, into a.
void Subtract(Word* a, const Word* b, int words) {
    Word borrow = 0;
    for (int w = 0; w < words; ++w) {
        const Wide difference = static_cast<Wide>(a[w]) - b[w] - borrow;
        a[w] = static_cast<Word>(difference);
        borrow = static_cast<Word>(difference >> 64) & 1;
    }
}

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Word* a, const Word* b, int words) {
    for (int w = words - 1; w >= 0; --w)
        if (a[w] != b[w]) return a[w] < b[w] ? -1 : 1;
    return 0;
}

bool Bit(const Word* number, int position) {
    return (number[position / 64] >> (position % 64)) & 1;
}

// Any bit below position set.
bool AnyBitBelow(const Word* number, int position) {
    for (int w = 0; w < position / 64; ++w)
        if (number[w]) return true;
    const int bits = position % 64;
    return bits != 0 && (number[position / 64] & ((Word(1) << bits) - 1)) != 0;
}

// The position of the highest bit set, -1 for zero.
int HighestBit(const Word* number, int words) {
    for (int w = words - 1; w >= 0; --w)
        if (number[w]) return w * 64 + 63 - __builtin_clzll(number[w]);
    return -1;
}

}  // namespace

ExactMean::ExactMean() {
    std::memset(positive, 0, sizeof positive);
    std::memset(negative, 0, sizeof negative);
}

void ExactMean::Add(double value) {
    ++count;
    if (whole && value == std::trunc(value) && value >= -2147483648.0 && value <= 2147483647.0)
        wholeSum += static_cast<std::int64_t>(value);
    else
        whole = false;
    if (value == 0) return;
    // value = mantissa * 2^exponent with a 53-bit whole mantissa; a
    // subnormal one has its lowest bits at 2^-1074 at most.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    Word mantissa = static_cast<Word>(std::ldexp(fraction, 53));
    exponent -= 53;
    if (exponent < -1074) {
        mantissa >>= -1074 - exponent;
        exponent = -1074;
    }
    AddShifted(value < 0 ? negative : positive, Words, mantissa, exponent + 1074);
}

double ExactMean::Mean() const {
    if (count == 0) return 0;
    Word sum[Words];
    bool below = false;
    if (Compare(positive, negative, Words) >= 0) {
        std::memcpy(sum, positive, sizeof sum);
        Subtract(sum, negative, Words);
    } else {
        std::memcpy(sum, negative, sizeof sum);
        Subtract(sum, positive, Words);
        below = true;
    }
    // The quotient by count, word by word from the top, and the remainder.
    Word quotient[Words];
    Wide remainder = 0;
    for (int w = Words - 1; w >= 0; --w) {
        const Wide part = (remainder << 64) | sum[w];
        quotient[w] = static_cast<Word>(part / count);
        remainder = part % count;
    }
    // The top 53 bits of the quotient (all of it when shorter), rounded to
    // nearest by the bits below them and the remainder, a tie to even.
    const int highest = HighestBit(quotient, Words);
    const int dropped = highest >= 53 ? highest - 52 : 0;
    Word mantissa = 0;
    for (int b = 52; b >= 0; --b) mantissa = (mantissa << 1) | Bit(quotient, dropped + b);
    bool up;
    if (dropped == 0) {
        const Wide twice = remainder * 2;
        up = twice > count || (twice == count && (mantissa & 1));
    } else if (!Bit(quotient, dropped - 1)) {
        up = false;
    } else {
        up = remainder != 0 || AnyBitBelow(quotient, dropped - 1) || (mantissa & 1);
    }
    if (up) ++mantissa;
    const double magnitude = std::ldexp(static_cast<double>(mantissa), dropped - 1074);
    return below ? -magnitude : magnitude;
}

double ExactMean::RoundedMean() const {
    if (count == 0) return 0;
    const std::int64_t n = static_cast<std::int64_t>(count);
    std::int64_t quotient = wholeSum / n;
    const std::int64_t remainder = wholeSum % n;  // the sign of the sum
    if (2 * (remainder < 0 ? -remainder : remainder) >= n) quotient += wholeSum < 0 ? -1 : 1;
    return static_cast<double>(quotient);
}
