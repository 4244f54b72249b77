#ifndef LEM_UTIL_NUMBERS_H
#define LEM_UTIL_NUMBERS_H

#include <cstdint>

// Conversions of stored values to 32-bit integers, named after what they do
// with a value outside the 32-bit range, since their callers need different
// answers there.

// Truncation toward zero; values beyond the range give its nearest end and
// NaN gives 0. For writing numbers: the text stays as close as it can.
inline std::int32_t TruncateToInt32Saturating(double value) {
    if (value != value) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Truncation toward zero; values outside the range (and NaN) give -2^31, the
// result the x86 conversion instruction gives for them. For comparing codes:
// no value outside the range can then match a code by accident, except -2^31
// itself.
inline std::int32_t TruncateToInt32OrMinimum(double value) {
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<std::int32_t>(value);
    return INT32_MIN;
}

#endif
