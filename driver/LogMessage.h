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

// Sends the console half of every later message to stream instead of standard
// output (nullptr: back to standard output) and returns the stream used
// before. Companion programs that read tables with the parser use it to keep
// the parser's messages off their results.
std::FILE* SetMessageConsole(std::FILE* stream);

#endif
