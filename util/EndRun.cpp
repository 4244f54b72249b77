#include "util/EndRun.h"

#include <cstdio>
#include <cstdlib>

#include "util/OutputFile.h"

namespace {

RunEnding installedEnding = nullptr;
thread_local RunEnding threadEnding = nullptr;

}  // namespace

void EndRun(int status) {
    if (threadEnding) threadEnding(status);
    EndProcess(status);
}

void EndProcess(int status) {
    if (installedEnding) installedEnding(status);
    // The run may end inside a worker thread of the covering (memory
    // exhausted) while others still run: every stream is flushed, as exit
    // would, but the process ends without running the destructors of static
    // objects that those threads may still be using.
    // Outputs not yet complete are removed, as exit would remove them.
    std::fflush(nullptr);
    RemovePendingOutputs();
    std::_Exit(status);
}

void EndRunOutOfMemory(std::size_t size) {
    std::fputs("Critical error: Not enough free memory.", stderr);
    if (size != 0) std::fprintf(stderr, "Missing %zubytes.", size);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    EndProcess(1);
}

RunEnding SetRunEnding(RunEnding ending) {
    const RunEnding previous = installedEnding;
    installedEnding = ending;
    return previous;
}

RunEnding SetThreadRunEnding(RunEnding ending) {
    const RunEnding previous = threadEnding;
    threadEnding = ending;
    return previous;
}
