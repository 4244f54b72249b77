#include "driver/LargePages.h"

#include <cstdint>
#include <cstdlib>

#include "driver/OutOfMemoryHandler.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

std::size_t WholePages(std::size_t bytes) {
    return (bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
}

[[noreturn]] void Failed(std::size_t bytes) {
    if (OutOfMemoryHandlerInstalled()) OutOfMemoryHandler(bytes);
    throw std::bad_alloc();
}

}  // namespace

#if defined(__linux__) && defined(MADV_HUGEPAGE)

// Mapped directly rather than taken from malloc: the room goes back to the
// system when freed, where a heap would keep it, and the alignment costs
// address space only.
void* AllocateLargePages(std::size_t bytes) {
    const std::size_t whole = WholePages(bytes);
    const std::size_t mapped = whole + LargePageBytes;
    void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) Failed(whole);
    // The aligned room, with what lies before and after it unmapped.
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(map);
    const std::uintptr_t room = (begin + LargePageBytes - 1) & ~(std::uintptr_t(LargePageBytes) - 1);
    if (room > begin) munmap(map, room - begin);
    if (room + whole < begin + mapped) munmap(reinterpret_cast<void*>(room + whole), begin + mapped - room - whole);
    // A refusal (no such pages here) leaves the usual pages: nothing to
    // report.
    static_cast<void>(madvise(reinterpret_cast<void*>(room), whole, MADV_HUGEPAGE));
    return reinterpret_cast<void*>(room);
}

void FreeLargePages(void* room, std::size_t bytes) noexcept {
    if (room) munmap(room, WholePages(bytes));
}

#else

void* AllocateLargePages(std::size_t bytes) {
    const std::size_t whole = WholePages(bytes);
    void* room = std::aligned_alloc(LargePageBytes, whole);
    if (!room) Failed(whole);
    return room;
}

void FreeLargePages(void* room, std::size_t) noexcept {
    std::free(room);
}

#endif
