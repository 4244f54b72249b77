#include "classify/ReportWidth.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Digits only, above 0 and without overflow; 0 otherwise.
std::size_t PositiveWholeNumber(const char* text) {
    if (!text || !*text) return 0;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') return 0;
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (errno != 0 || value > static_cast<unsigned long long>(static_cast<std::size_t>(-1))) return 0;
    return static_cast<std::size_t>(value);
}

}  // namespace

std::size_t ReportWidth(const char* columns, int fd) {
    if (const std::size_t width = PositiveWholeNumber(columns); width > 0) return width;
    winsize size{};
    if (isatty(fd) && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return DefaultReportWidth;
}
