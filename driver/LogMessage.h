#ifndef LEM_DRIVER_LOGMESSAGE_H
#define LEM_DRIVER_LOGMESSAGE_H

#include <cstdio>

// Writes a message of record: printf-formatted, first to standard output, then
// to the log stream (when there is one). Both streams are flushed, so the
// console shows the line at once even through a pipe, and the log keeps it
// whatever way the process ends. The readers' messages reach the same two
// streams the same way through a live MessageSink. A pass run beside earlier
// ones keeps its lines until they are shown (PassOutput).
void LogMessage(std::FILE* log, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Quiet (lem -q): the console keeps the messages of record and drops the lines
// that are shown there alone. Errors that reach the console alone (before
// the log exists, or from deep inside a library just before the run ends)
// are written directly, never through ConsoleOnly, so quiet hides none. Set
// once, before any covering thread starts.
void SetQuietConsole(bool quiet);
bool QuietConsole();

// Writes a line of the console alone (the banner's, progress, a concept's
// heading, each rule as found, the time), printf-formatted, to standard
// output and flushes it; writes nothing when the console is quiet.
void ConsoleOnly(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

#endif
