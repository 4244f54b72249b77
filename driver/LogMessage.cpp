#include "driver/LogMessage.h"

#include <cstdarg>

namespace {

std::FILE* console = nullptr;   // nullptr: standard output
bool quietConsole = false;

}  // namespace

std::FILE* SetMessageConsole(std::FILE* stream) {
    std::FILE* before = console;
    console = stream;
    return before;
}

void LogMessage(std::FILE* log, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::FILE* out = console ? console : stdout;
    std::vfprintf(out, format, args);
    va_end(args);
    std::fflush(out);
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
