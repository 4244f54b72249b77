/*
 * Chooses the width: a positive COLUMNS value, else the terminal's column count from TIOCGWINSZ,
 * else DefaultReportWidth.
 */
#include "classify/ReportWidth.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>

#include "programs/CommandLine.h"

std::size_t ReportWidth(const char* columns, int fd) {
    std::uint64_t width = 0;
    if (ParseWholeNumber(columns, width) && width > 0) return static_cast<std::size_t>(width);
    winsize size{};
    if (isatty(fd) && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return DefaultReportWidth;
}
