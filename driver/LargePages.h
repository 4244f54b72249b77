#ifndef LEM_DRIVER_LARGEPAGES_H
#define LEM_DRIVER_LARGEPAGES_H

#include <cstddef>
#include <new>

// The covering of a large table reads a few large arrays (the row codes, the
// blocks) at places far apart, and with the usual small pages spends a good
// part of its time looking pages up. LargePageAllocator places each array of
// at least LargeArrayBytes on whole large pages and, where the system gives
// such pages on request (Linux: transparent huge pages in "madvise" mode),
// asks for them before the array is first written. Smaller arrays are
// allocated as by std::allocator. Contents and use do not change; a failed
// allocation is handled as by operator new (OutOfMemoryHandler once
// installed, std::bad_alloc before).
constexpr std::size_t LargePageBytes = std::size_t(2) << 20;
constexpr std::size_t LargeArrayBytes = LargePageBytes;

// Room for bytes on whole large pages; freed by FreeLargePages with the
// same bytes.
void* AllocateLargePages(std::size_t bytes);
void FreeLargePages(void* room, std::size_t bytes) noexcept;

template <class T>
struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) >= LargeArrayBytes) return static_cast<T*>(AllocateLargePages(n * sizeof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= LargeArrayBytes)
            FreeLargePages(p, n * sizeof(T));
        else
            ::operator delete(p);
    }

    template <class U>
    bool operator==(const LargePageAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const LargePageAllocator<U>&) const {
        return false;
    }
};

#endif
