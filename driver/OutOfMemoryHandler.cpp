#include "driver/OutOfMemoryHandler.h"

#include "util/EndRun.h"

namespace {

bool handlerInstalled = false;

}  // namespace

void OutOfMemoryHandler(std::size_t size) {
    EndRunOutOfMemory(size);
}

void InstallOutOfMemoryHandler() {
    handlerInstalled = true;
}

bool OutOfMemoryHandlerInstalled() {
    return handlerInstalled;
}
