/*
 * Checks and formats printf templates for a pass number. IsValidNameTemplate parses each '%'
 * spec's flags, width, precision and conversion and allows one integer conversion. FormatPassName
 * first bounds that conversion's least output, so snprintf into a buffer of MaxFileNameLength + 1
 * never does huge padding.
 */
#include "config/NameTemplate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

bool IsValidNameTemplate(const char* text) {
    int conversions = 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // "%%" prints a percent sign and takes no argument. A lone '%' at the end reaches the
        // check below as '\0' and fails.
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // No length modifier is accepted: 'l' or 'h' ends the spec and fails.
        if (!*p || !std::strchr("diouxX", *p)) return false;
        if (++conversions > 1) return false;
    }
    return true;
}

namespace {

// The least number of characters the integer conversion of a valid template
// prints: its width or its precision, whichever is larger. printf would spend
// time in proportion to it even when the buffer is small.
unsigned long long LeastConversionLength(const char* text) {
    // Caps width and precision at 2^40, so a digit string of any length cannot overflow:
    // "%99999999999999999999999d" stops at 2^40, far above 259.
    const unsigned long long saturated = 1ULL << 40;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        unsigned long long width = 0;
        for (; *p >= '0' && *p <= '9'; ++p) width = std::min(width * 10 + static_cast<unsigned>(*p - '0'), saturated);
        unsigned long long precision = 0;
        if (*p == '.') {
            for (++p; *p >= '0' && *p <= '9'; ++p)
                precision = std::min(precision * 10 + static_cast<unsigned>(*p - '0'), saturated);
        }
        return std::max(width, precision);
    }
    return 0;
}

}  // namespace

bool FormatPassName(const char* templateText, unsigned pass, RXString& name) {
    name.clear();
    // Checked before snprintf, so "%.2000000000u" never reaches printf; "%0260d" gives 260 > 259
    // and fails.
    if (LeastConversionLength(templateText) > MaxFileNameLength) return false;
    char buffer[MaxFileNameLength + 1];
    int length = std::snprintf(buffer, sizeof buffer, templateText, pass);
    // snprintf returns the untruncated length, so anything above 259 means the buffer cut the name
    // short. "%0259d" gives exactly 259 and passes.
    if (length < 0 || static_cast<unsigned>(length) > MaxFileNameLength) return false;
    name.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

FileName TemplateFileName(const RXString& text) {
    FileName name(text);
    name.SetDefaultExtension("isf");
    return name;
}
