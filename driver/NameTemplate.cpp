/*
 * Checks file-name templates and expands them with a pass number into a name of bounded length.
 */
#include "driver/NameTemplate.h"

#include <cstdio>
#include <cstring>

// A template is valid with no conversion or exactly one of d, i, o, u, x or X, with optional
// flags, width and precision; "%%" counts as none. For example "t%03u.tab" passes, while "a%s" and
// "%d%d" fail.
bool IsValidNameTemplate(const char* text) {
    int conversions = 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (!*p || !std::strchr("diouxX", *p)) return false;
        if (++conversions > 1) return false;
    }
    return true;
}

bool FormatPassName(const char* templateText, unsigned pass, RXString& name) {
    name.clear();
    char buffer[MaxFileNameLength + 1];
    int length = std::snprintf(buffer, sizeof buffer, templateText, pass);
    // snprintf gives the length it needed, so a name longer than MaxFileNameLength is refused
    // rather than cut short; the name is left empty.
    if (length < 0 || static_cast<unsigned>(length) > MaxFileNameLength) return false;
    name.assign(buffer, static_cast<std::size_t>(length));
    return true;
}
