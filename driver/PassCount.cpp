/*
 * Parses an optionally signed decimal count after leading spaces, stopping at the first non-digit;
 * values outside int give 0.
 */
#include "driver/PassCount.h"

#include <cctype>
#include <climits>

int ParsePasses(const char* text) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Stopping past INT_MAX + 1, which INT_MIN needs, keeps the running sum from overflowing.
        if (value > static_cast<long long>(INT_MAX) + 1) return 0;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}
