/*
 * Keeps RValueBlock's doubles in one std::realloc buffer: resize grows it geometrically, Append
 * copies onto its end, and clear or Release empties it, Release handing the buffer to the caller.
 */
#include "isf/RValueBlock.h"

#include <cstdlib>
#include <cstring>

#include "driver/OutOfMemoryHandler.h"

namespace {

double* Reallocate(double* values, std::size_t n) {
    void* moved = std::realloc(values, n * sizeof(double));
    if (!moved) OutOfMemoryHandler(n * sizeof(double));
    return static_cast<double*>(moved);
}

}  // namespace

RValueBlock::~RValueBlock() {
    std::free(values);
}

void RValueBlock::resize(std::size_t n) {
    if (n > capacity) {
        // Half as much again, so that growing row by row stays linear.
        std::size_t grown = capacity + capacity / 2;
        // For example, capacity 2048 and n 2049 give 3072, and a first resize from capacity 0 to n
        // 5 gives 1024.
        if (grown < n) grown = n;
        if (grown < 1024) grown = 1024;
        values = Reallocate(values, grown);
        capacity = grown;
    }
    count = n;
}

void RValueBlock::Append(const double* more, std::size_t n) {
    // Read before resize, which sets count to the new size.
    const std::size_t at = count;
    resize(count + n);
    if (n > 0) std::memcpy(values + at, more, n * sizeof(double));
}

void RValueBlock::clear() {
    std::free(values);
    values = nullptr;
    count = capacity = 0;
}

double* RValueBlock::Release() {
    double* block = nullptr;
    if (count > 0) {
        block = count < capacity ? Reallocate(values, count) : values;
    } else {
        std::free(values);
    }
    values = nullptr;
    count = capacity = 0;
    return block;
}
