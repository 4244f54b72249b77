#ifndef LEM_ISF_RVALUEBLOCK_H
#define LEM_ISF_RVALUEBLOCK_H

#include <cstddef>

// The stored values of a table's rows in one block of memory, row after row.
// It grows through realloc, which moves a large block by remapping it rather
// than copying, so that a big table is not held twice while it is read; once
// read, the block is handed whole to the examples (Release) instead of being
// copied row by row. A failed allocation ends the run through the
// out-of-memory handler.
class RValueBlock {
public:
    RValueBlock() = default;
    RValueBlock(const RValueBlock&) = delete;
    RValueBlock& operator=(const RValueBlock&) = delete;
    ~RValueBlock();

    std::size_t size() const { return count; }
    const double* data() const { return values; }
    double& operator[](std::size_t i) { return values[i]; }

    // New values are left unset.
    void resize(std::size_t n);
    void Append(const double* more, std::size_t n);
    // Frees the block.
    void clear();
    // Gives up the block, trimmed to its size, and leaves this one empty. The
    // caller frees it with std::free; null when the block is empty.
    double* Release();

private:
    double* values = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
};

#endif
