/*
 * Prints the one-line program banner and an empty line, leaving out an empty title or build date.
 */
#include "driver/Banner.h"

#include <cstdio>

void PrintBanner(const char* module, const char* title, const char* buildDate, int major, int minor) {
    std::printf("%s", module);
    if (title && title[0]) std::printf(": %s", title);
    // %02d pads the minor number to at least two digits: 5 prints as "1.05", while 123 stays
    // "2.123".
    std::printf(" %d.%02d", major, minor);
    if (buildDate && buildDate[0]) std::printf(" (build %s)", buildDate);
    std::printf("\n");
    std::fflush(stdout);
    std::printf("\n");
    std::fflush(stdout);
}
