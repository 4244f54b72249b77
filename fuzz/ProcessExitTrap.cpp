/*
 * Relies on the linker's --wrap, which sends calls to exit, malloc, free, fopen and fclose to the
 * __wrap_ functions; these forward to the __real_ ones. While active is set, every block allocated
 * and every file opened is recorded in sets that themselves allocate through the real calls. A
 * call to exit longjmps back to the setjmp in Run, which closes and frees whatever the run still
 * held. active, exitJump, exitStatus and both sets are shared file-level state, so only one Run at
 * a time can use them.
 */
#include "fuzz/ProcessExitTrap.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unordered_set>

extern "C" {
[[noreturn]] void __real_exit(int status);
void* __real_malloc(std::size_t size);
void __real_free(void* p);
std::FILE* __real_fopen(const char* name, const char* mode);
int __real_fclose(std::FILE* file);
}

namespace {

// The bookkeeping must not go through the wrapped calls it keeps.
template <class T>
struct RealAllocator {
    using value_type = T;
    RealAllocator() = default;
    template <class U>
    RealAllocator(const RealAllocator<U>&) {}
    // The allocator aborts when the real malloc returns null instead of throwing, so no allocation
    // by the bookkeeping goes through the wrapped calls.
    T* allocate(std::size_t n) {
        if (void* p = __real_malloc(n * sizeof(T))) return static_cast<T*>(p);
        std::abort();
    }
    void deallocate(T* p, std::size_t) { __real_free(p); }
    // The allocator holds no state, so all instances compare equal and any of them may free memory
    // that another allocated.
    template <class U>
    bool operator==(const RealAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const RealAllocator<U>&) const { return false; }
};

template <class T>
using RealSet = std::unordered_set<T, std::hash<T>, std::equal_to<T>, RealAllocator<T>>;

bool active = false;
std::jmp_buf exitJump;
int exitStatus = 0;
// Built on first use and never destroyed, so that they outlive every call.
RealSet<void*>& Blocks() {
    // The set is built in storage from the real malloc and never destroyed, so no static
    // destructor tears it down while wrapped calls can still arrive during process exit.
    static RealSet<void*>* blocks = new (__real_malloc(sizeof(RealSet<void*>))) RealSet<void*>();
    return *blocks;
}
RealSet<std::FILE*>& Files() {
    static RealSet<std::FILE*>* files = new (__real_malloc(sizeof(RealSet<std::FILE*>))) RealSet<std::FILE*>();
    return *files;
}

}  // namespace

extern "C" {

void __wrap_exit(int status) {
    // active is cleared before the jump, so the frees and closes Run makes afterwards are not
    // recorded while it walks the sets.
    if (!active) __real_exit(status);
    active = false;
    exitStatus = status;
    std::longjmp(exitJump, 1);
}

void* __wrap_malloc(std::size_t size) {
    void* p = __real_malloc(size);
    if (active && p) Blocks().insert(p);
    return p;
}

void __wrap_free(void* p) {
    // Erasing a pointer that was never recorded does nothing, so blocks allocated before Run can
    // be freed during it.
    if (active && p) Blocks().erase(p);
    __real_free(p);
}

std::FILE* __wrap_fopen(const char* name, const char* mode) {
    std::FILE* file = __real_fopen(name, mode);
    if (active && file) Files().insert(file);
    return file;
}

int __wrap_fclose(std::FILE* file) {
    if (active) Files().erase(file);
    return __real_fclose(file);
}

}  // extern "C"

bool ProcessExitTrap::Run(int (*entry)(int, char**), int argc, char** argv, int& status) {
    Blocks().clear();
    Files().clear();
    // setjmp returns 0 on the direct call and 1 when __wrap_exit jumps back here.
    if (setjmp(exitJump) == 0) {
        active = true;
        status = entry(argc, argv);
        active = false;
        // What the run left allocated is its own leak: leave it to the leak
        // checker.
        Blocks().clear();
        Files().clear();
        return true;
    }
    // This is reached only after exit jumped back. It closes and frees through the real calls what
    // the run still held, as process exit would have.
    for (std::FILE* file : Files()) __real_fclose(file);
    for (void* p : Blocks()) __real_free(p);
    Blocks().clear();
    Files().clear();
    status = exitStatus;
    return false;
}
