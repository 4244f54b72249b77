/*
 * Reports a failed allocation on standard error, ends the process with status 1, and keeps the
 * installed flag.
 */
#include "driver/OutOfMemoryHandler.h"

#include <cstdio>

#include "util/EndRun.h"

namespace {

bool handlerInstalled = false;

}  // namespace

void OutOfMemoryHandler(std::size_t size) {
    std::fputs("Critical error: Not enough free memory.", stderr);
    // A size of 0 leaves the missing-bytes part out.
    if (size != 0) std::fprintf(stderr, "Missing %zubytes.", size);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    EndProcess(1);
}

void InstallOutOfMemoryHandler() {
    handlerInstalled = true;
}

bool OutOfMemoryHandlerInstalled() {
    return handlerInstalled;
}
