// The program's replacement of the global allocation operators, linked into
// lem and into the tests that check it (never into the module libraries):
// once InstallOutOfMemoryHandler has run, a failed request calls
// OutOfMemoryHandler with its size instead of throwing. The standard
// new-handler cannot do this, since it is not told the size.
#include <cstdlib>
#include <new>

#include "driver/OutOfMemoryHandler.h"

namespace {

// What operator new does on its own, with the handler in place of bad_alloc
// once installed. Before that it keeps the standard behaviour: call the
// standard new-handler if any, otherwise throw.
void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        if (OutOfMemoryHandlerInstalled()) OutOfMemoryHandler(size);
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

// In a build with AddressSanitizer, a request larger than it can ever serve
// would abort the process inside malloc; let malloc return null instead, as
// the plain allocator does, so that the handler still reports it. Faults the
// sanitizers find end the process with status 23, which no path of the
// program itself uses (a leak would otherwise end with the same status 1 as
// an ordinary error). Options given in ASAN_OPTIONS still take precedence.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEM_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LEM_ADDRESS_SANITIZER 1
#endif
#ifdef LEM_ADDRESS_SANITIZER
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:exitcode=23";
}
// The build option turns on UndefinedBehaviorSanitizer together with it.
extern "C" const char* __ubsan_default_options() {
    return "exitcode=23:print_stacktrace=1";
}
#endif

// Deletion must match: memory comes from malloc, so it goes back through free.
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
