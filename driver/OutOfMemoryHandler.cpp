#include "driver/OutOfMemoryHandler.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

bool handlerInstalled = false;

// What operator new does on its own, with the handler in place of bad_alloc
// once installed. Before that it keeps the standard behaviour: call the
// standard new-handler if any, otherwise throw.
void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        if (handlerInstalled) OutOfMemoryHandler(size);
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateNoThrow(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void OutOfMemoryHandler(std::size_t size) {
    std::fputs("Critical error: Not enough free memory.", stderr);
    if (size != 0) std::fprintf(stderr, "Missing %zubytes.", size);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    std::exit(1);
}

void InstallOutOfMemoryHandler() {
    handlerInstalled = true;
}

// The replaced global allocation operators. Deletion must match: memory comes
// from malloc, so it goes back through free.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
