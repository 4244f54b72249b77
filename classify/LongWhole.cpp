/*
 * An unsigned integer of any length, held as base-2^32 digits with the lowest first; zero is an
 * empty digit list. AddProduct is the core: it multiplies by a 128-bit factor one 32-bit piece at
 * a time. Add and Times are built on it. Digits are never trimmed, so Compare and IsZero look past
 * high zero digits.
 */
#include "classify/LongWhole.h"

#include <cmath>

LongWhole::LongWhole(Whole value) {
    // Splits value into 32-bit digits, lowest first; 0 gives no digits.
    for (; value != 0; value >>= 32) digits.push_back(static_cast<std::uint32_t>(value));
}

bool LongWhole::IsZero() const {
    for (std::uint32_t digit : digits)
        if (digit != 0) return false;
    return true;
}

void LongWhole::MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& digit : digits) {
        const std::uint64_t product = static_cast<std::uint64_t>(digit) * factor + carry;
        digit = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    // The final carry becomes a new top digit; for example, digit 2^31 times 4 leaves digit 0 and
    // carry 2.
    if (carry != 0) digits.push_back(static_cast<std::uint32_t>(carry));
}

std::uint32_t LongWhole::DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        // remainder < divisor, so current < divisor × 2^32 and the quotient fits in 32 bits.
        const std::uint64_t current = remainder << 32 | digits[i];
        digits[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    return static_cast<std::uint32_t>(remainder);
}

std::uint32_t LongWhole::Remainder(std::uint32_t divisor) const {
    std::uint64_t remainder = 0;
    for (std::size_t i = digits.size(); i-- > 0;) remainder = (remainder << 32 | digits[i]) % divisor;
    return static_cast<std::uint32_t>(remainder);
}

void LongWhole::AddProduct(const LongWhole& x, Whole factor) {
    std::vector<std::uint32_t>& sum = digits;
    const std::vector<std::uint32_t>& xs = x.digits;
    // Piece number shift of factor is added in at digit offset shift; zero pieces are skipped, so
    // factor 2^64 costs one pass.
    for (std::size_t shift = 0; factor != 0; ++shift, factor >>= 32) {
        const std::uint32_t piece = static_cast<std::uint32_t>(factor);
        if (piece == 0) continue;
        // The sum is grown so that every digit of xs has a place at this offset.
        if (sum.size() < xs.size() + shift) sum.resize(xs.size() + shift, 0);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            // At most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
            const std::uint64_t t = static_cast<std::uint64_t>(xs[i]) * piece + sum[i + shift] + carry;
            sum[i + shift] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        // The carry runs on past the top of xs, adding digits as needed; it cannot grow past 1.
        for (std::size_t i = xs.size() + shift; carry != 0; ++i) {
            if (i == sum.size()) sum.push_back(0);
            const std::uint64_t t = static_cast<std::uint64_t>(sum[i]) + carry;
            sum[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
}

LongWhole LongWhole::Times(const LongWhole& other) const {
    LongWhole product;
    for (std::size_t i = 0; i < other.digits.size(); ++i) {
        LongWhole shifted;
        // Prepending i zero digits multiplies this by 2^(32 i); the sum of those shifted copies
        // times each digit of other is the schoolbook product.
        shifted.digits.assign(i, 0);
        shifted.digits.insert(shifted.digits.end(), digits.begin(), digits.end());
        product.AddProduct(shifted, other.digits[i]);
    }
    return product;
}

void LongWhole::Add(const LongWhole& other) {
    AddProduct(other, 1);
}

double LongWhole::ToDouble() const {
    double value = 0;
    // Horner's rule from the highest digit; each step rounds, hence the few units of error the
    // header allows.
    for (std::size_t i = digits.size(); i-- > 0;) value = value * 4294967296.0 + digits[i];
    return value;
}

int LongWhole::Compare(const LongWhole& a, const LongWhole& b) {
    std::size_t n = a.digits.size(), m = b.digits.size();
    while (n > 0 && a.digits[n - 1] == 0) --n;
    while (m > 0 && b.digits[m - 1] == 0) --m;
    if (n != m) return n < m ? -1 : 1;
    for (std::size_t i = n; i-- > 0;)
        if (a.digits[i] != b.digits[i]) return a.digits[i] < b.digits[i] ? -1 : 1;
    return 0;
}
