#ifndef LEM_DRIVER_LOGMESSAGE_H
#define LEM_DRIVER_LOGMESSAGE_H

#include <cstdio>

// Writes a message of record: printf-formatted, first to standard output, then
// to the log stream (when there is one). Both streams are flushed, so the
// console shows the line at once even through a pipe, and the log keeps it
// whatever way the process ends.
void LogMessage(std::FILE* log, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

#endif
