#ifndef LEM_UTIL_ENDRUN_H
#define LEM_UTIL_ENDRUN_H

#include <cstddef>

// How a run ends from inside a library once the reason has been written: a
// missing configuration file, an unknown decision attribute, exhausted
// memory. Every such end goes through EndRun. By default the process exits
// with the status once every output stream is flushed. A host
// that runs the program inside its own process, such as a fuzz target,
// installs its own ending; that ending must not return (it may throw, so that
// the run unwinds to the host and frees what it holds).
[[noreturn]] void EndRun(int status);

// Ends the run after a failed allocation of size bytes: "Critical error: Not
// enough free memory." on standard error, "Missing <size>bytes." after it on
// the same line when size is not 0, then EndRun(1). The out-of-memory
// handler of the driver ends this way, and so does code that allocates
// past operator new (a column store grown with realloc), in every program.
[[noreturn]] void EndRunOutOfMemory(std::size_t size);

using RunEnding = void (*)(int status);

// Installs ending (null restores the default) and returns the one it replaces.
RunEnding SetRunEnding(RunEnding ending);

#endif
