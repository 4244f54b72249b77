#ifndef LEM_UTIL_NUMBERS_H
#define LEM_UTIL_NUMBERS_H

#include <cstdint>

// Conversion of stored values to 32-bit integers, named after what it does
// with a value outside the 32-bit range.

// Truncation toward zero; values beyond the range give its nearest end and
// NaN gives 0. For writing numbers: the text stays as close as it can.
inline std::int32_t TruncateToInt32Saturating(double value) {
    if (value != value) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

#endif
