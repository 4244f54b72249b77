#include "driver/LogMessage.h"

#include <cstdarg>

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
