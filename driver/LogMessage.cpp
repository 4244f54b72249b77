#include "driver/LogMessage.h"

#include <cstdarg>

namespace {

bool quietConsole = false;

}  // namespace

void LogMessage(std::FILE* log, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
    if (log) {
        va_start(args, format);
        std::vfprintf(log, format, args);
        va_end(args);
        std::fflush(log);
    }
}

void SetQuietConsole(bool quiet) {
    quietConsole = quiet;
}

bool QuietConsole() {
    return quietConsole;
}

void ConsoleOnly(const char* format, ...) {
    if (quietConsole) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}
