/*
 * Keeps the console's quiet flag and writes printf-style lines: messages of record go to standard
 * output and then to the log, while console-only lines are dropped when quiet.
 */
#include "driver/LogMessage.h"

#include <cstdarg>

#include "util/PassOutput.h"

namespace {

bool quietConsole = false;

}  // namespace

void LogMessage(std::FILE* log, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(stdout, format, args);
    va_end(args);
    if (log) {
        // The argument list is started afresh, because the first write has used it up.
        va_start(args, format);
        WriteFormatted(log, format, args);
        va_end(args);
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
    WriteFormatted(stdout, format, args);
    va_end(args);
}
