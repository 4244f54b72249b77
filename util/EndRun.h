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
// A thread may install an ending of its own (SetThreadRunEnding), which
// comes first: a pass run beside others ends that pass alone, and the run
// ends when its turn comes.
[[noreturn]] void EndRun(int status);

// Ends the run after a failed allocation of size bytes: "Critical error: Not
// enough free memory." on standard error, "Missing <size>bytes." after it on
// the same line when size is not 0, then EndProcess(1): at once, even in a
// pass run beside others. The out-of-memory handler of the driver ends this
// way, and so does code that allocates past operator new (a column store
// grown with realloc), in every program.
[[noreturn]] void EndRunOutOfMemory(std::size_t size);

// Ends the run with the host's ending or the default one, never the calling
// thread's: for an end that cannot wait (exhausted memory).
[[noreturn]] void EndProcess(int status);

using RunEnding = void (*)(int status);

// Installs ending (null restores the default) and returns the one it replaces.
RunEnding SetRunEnding(RunEnding ending);
// The same for the calling thread alone (null: none of its own).
RunEnding SetThreadRunEnding(RunEnding ending);

#endif
