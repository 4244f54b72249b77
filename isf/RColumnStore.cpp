#include "isf/RColumnStore.h"

#include <cstdlib>
#include <utility>

#include "util/EndRun.h"

namespace {

// realloc moves a large block by remapping it rather than copying, so a
// column grown row by row is never held twice.
unsigned char* Reallocate(unsigned char* codes, std::size_t bytes) {
    void* moved = std::realloc(codes, bytes);
    if (!moved) EndRunOutOfMemory(bytes);
    return static_cast<unsigned char*>(moved);
}

template <class Wide, class Narrow>
void CopyCodes(const unsigned char* from, unsigned char* to, std::size_t n) {
    const Narrow* source = reinterpret_cast<const Narrow*>(from);
    Wide* target = reinterpret_cast<Wide*>(to);
    for (std::size_t r = 0; r < n; ++r) target[r] = source[r];
}

}  // namespace

RColumnStore::RColumnStore(int columnCount) {
    Reset(columnCount);
}

RColumnStore::RColumnStore(RColumnStore&& other) noexcept
    : columns(std::move(other.columns)),
      rowCount(other.rowCount),
      rowCapacity(other.rowCapacity),
      lookupsFreed(other.lookupsFreed) {
    other.columns.clear();
    other.rowCount = 0;
    other.rowCapacity = 0;
}

RColumnStore& RColumnStore::operator=(RColumnStore&& other) noexcept {
    if (this != &other) {
        FreeColumns();
        columns = std::move(other.columns);
        rowCount = other.rowCount;
        rowCapacity = other.rowCapacity;
        lookupsFreed = other.lookupsFreed;
        other.columns.clear();
        other.rowCount = 0;
        other.rowCapacity = 0;
    }
    return *this;
}

RColumnStore::~RColumnStore() {
    FreeColumns();
}

void RColumnStore::FreeColumns() {
    for (Column& column : columns) std::free(column.codes);
    columns.clear();
}

void RColumnStore::Reset(int columnCount) {
    FreeColumns();
    columns.resize(static_cast<std::size_t>(columnCount > 0 ? columnCount : 0));
    for (Column& column : columns) {
        column.smallCodes.assign(SmallLimit, 0);
        column.slots.assign(16, 0);
    }
    rowCount = 0;
    rowCapacity = 0;
    lookupsFreed = false;
}

void RColumnStore::SetRowCapacity(std::size_t rows) {
    for (Column& column : columns) {
        if (rows == 0) {
            std::free(column.codes);
            column.codes = nullptr;
        } else {
            column.codes = Reallocate(column.codes, rows * static_cast<std::size_t>(column.width));
        }
    }
    rowCapacity = rows;
}

void RColumnStore::Trim() {
    if (static_cast<std::size_t>(rowCount) < rowCapacity) SetRowCapacity(static_cast<std::size_t>(rowCount));
    for (Column& column : columns) {
        column.values.shrink_to_fit();
        // A column of a million distinct values has a table of millions of
        // slots; rows to come, if any, have them made again.
        std::vector<std::uint32_t>().swap(column.slots);
        std::vector<std::uint32_t>().swap(column.smallCodes);
    }
    lookupsFreed = true;
}

// The lookups that Trim freed, made again from the dictionaries.
void RColumnStore::RestoreLookups() {
    for (Column& column : columns) {
        column.smallCodes.assign(SmallLimit, 0);
        std::size_t size = 16;
        while (column.values.size() * 2 > size) size *= 2;
        column.slots.assign(size, 0);
        for (std::size_t code = 0; code < column.values.size(); ++code) {
            const double value = column.values[code];
            column.slots[SlotOf(column, BitsOf(value))] = static_cast<std::uint32_t>(code + 1);
            if (IsSmallWhole(value))
                column.smallCodes[static_cast<std::size_t>(value)] = static_cast<std::uint32_t>(code + 1);
        }
    }
    lookupsFreed = false;
}

std::size_t RColumnStore::SlotOf(const Column& column, std::uint64_t bits) {
    const std::size_t mask = column.slots.size() - 1;
    // The high bits of a multiplicative hash; doubles that differ only in
    // their low mantissa bits still spread.
    std::size_t s = static_cast<std::size_t>((bits * UINT64_C(0x9E3779B97F4A7C15)) >> 32) & mask;
    for (;;) {
        const std::uint32_t slot = column.slots[s];
        if (slot == 0 || BitsOf(column.values[slot - 1]) == bits) return s;
        s = (s + 1) & mask;
    }
}

// Small whole numbers (list positions, most integer columns) are looked up by
// value; -0.0 is not one of them. Everything else is hashed.
inline bool RColumnStore::IsSmallWhole(double value) {
    return value >= 0.0 && value < SmallLimit && BitsOf(static_cast<double>(static_cast<int>(value))) == BitsOf(value);
}

inline std::uint32_t RColumnStore::CodeOf(Column& column, double value) {
    if (IsSmallWhole(value)) {
        std::uint32_t& small = column.smallCodes[static_cast<std::size_t>(value)];
        if (small == 0) small = HashedCodeOf(column, value) + 1;
        return small - 1;
    }
    return HashedCodeOf(column, value);
}

std::uint32_t RColumnStore::HashedCodeOf(Column& column, double value) {
    const std::uint64_t bits = BitsOf(value);
    const std::size_t s = SlotOf(column, bits);
    if (column.slots[s] != 0) return column.slots[s] - 1;

    const std::uint32_t code = static_cast<std::uint32_t>(column.values.size());
    if ((column.width == 1 && code == 0x100) || (column.width == 2 && code == 0x10000)) Widen(column);
    column.values.push_back(value);
    column.slots[s] = code + 1;
    if (column.values.size() * 2 > column.slots.size()) GrowSlots(column);
    return code;
}

void RColumnStore::GrowSlots(Column& column) {
    column.slots.assign(column.slots.size() * 2, 0);
    for (std::size_t code = 0; code < column.values.size(); ++code)
        column.slots[SlotOf(column, BitsOf(column.values[code]))] = static_cast<std::uint32_t>(code + 1);
}

// Re-codes the column's rows so far at the next width.
void RColumnStore::Widen(Column& column) {
    const int width = column.width * 2;
    unsigned char* wider = Reallocate(nullptr, rowCapacity * static_cast<std::size_t>(width));
    const std::size_t n = static_cast<std::size_t>(rowCount);
    if (column.width == 1)
        CopyCodes<std::uint16_t, std::uint8_t>(column.codes, wider, n);
    else
        CopyCodes<std::uint32_t, std::uint16_t>(column.codes, wider, n);
    std::free(column.codes);
    column.codes = wider;
    column.width = width;
}

void RColumnStore::AppendRow(const double* row) {
    const std::size_t r = static_cast<std::size_t>(rowCount);
    if (lookupsFreed) RestoreLookups();
    if (r == rowCapacity) {
        // Half as much again, so that growing row by row stays linear.
        std::size_t grown = rowCapacity + rowCapacity / 2;
        if (grown < 1024) grown = 1024;
        SetRowCapacity(grown);
    }
    // The column count and array are held in locals: the stores of codes
    // below could otherwise change them, as far as the compiler knows.
    const std::size_t n = columns.size();
    Column* const first = columns.data();
    for (std::size_t j = 0; j < n; ++j) {
        Column& column = first[j];
        const std::uint32_t code = CodeOf(column, row[j]);
        switch (column.width) {
        case 1:
            column.codes[r] = static_cast<std::uint8_t>(code);
            break;
        case 2:
            reinterpret_cast<std::uint16_t*>(column.codes)[r] = static_cast<std::uint16_t>(code);
            break;
        default:
            reinterpret_cast<std::uint32_t*>(column.codes)[r] = code;
            break;
        }
    }
    ++rowCount;
}
