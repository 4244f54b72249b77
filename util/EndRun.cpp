#include "util/EndRun.h"

#include <cstdlib>

namespace {

RunEnding installedEnding = nullptr;

}  // namespace

void EndRun(int status) {
    if (installedEnding) installedEnding(status);
    std::exit(status);
}

RunEnding SetRunEnding(RunEnding ending) {
    const RunEnding previous = installedEnding;
    installedEnding = ending;
    return previous;
}
