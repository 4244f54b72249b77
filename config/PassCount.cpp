/*
 * Returns the leading 32-bit integer that ReadLeadingInt32 reads, or 0 when it reports failure.
 */
#include "config/PassCount.h"

#include <cstdint>

#include "util/TextFile.h"

int ParsePasses(const char* text) {
    std::int32_t value = 0;
    return ReadLeadingInt32(text, value) ? value : 0;
}
