#ifndef LEM_ISF_RCOLUMNSTORE_H
#define LEM_ISF_RCOLUMNSTORE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The stored values of a table's rows, kept as coded columns: per column, a
// dictionary of its distinct values in order of first appearance, and for
// every row the code of its value there. Values are told apart by their bit
// pattern, never by comparison, so -0.0 and 0.0, and NaNs of different
// payloads, keep codes of their own and come back bit for bit. A column's
// codes take one byte each while it has at most 256 distinct values; the
// column is re-coded to two, then four bytes per code when it needs them.
//
// The parser appends rows as it reads them, so that a table is never held as
// doubles; the examples made from the table then read their values here. The
// codes are also meant to be used directly: row r's code in column j is an
// index into that column's dictionary. A failed allocation ends the run
// through the out-of-memory handler.
class RColumnStore {
public:
    explicit RColumnStore(int columnCount = 0);
    RColumnStore(const RColumnStore&) = delete;
    RColumnStore& operator=(const RColumnStore&) = delete;
    // The moved-from store is left empty, with no columns.
    RColumnStore(RColumnStore&& other) noexcept;
    RColumnStore& operator=(RColumnStore&& other) noexcept;
    ~RColumnStore();

    // Frees every row and dictionary and leaves columnCount empty columns.
    void Reset(int columnCount);
    // Appends a row of ColumnCount() values.
    void AppendRow(const double* values);
    // Gives back the room kept for rows to come and the lookups that code new
    // rows; call once the last row is in. A row appended later has the
    // lookups made again.
    void Trim();

    int ColumnCount() const { return static_cast<int>(columns.size()); }
    int RowCount() const { return rowCount; }

    // Bytes per code of column j: 1, 2 or 4 (std::uint8_t, std::uint16_t or
    // std::uint32_t codes, RowCount() of them, at Codes(j)).
    int CodeWidth(int j) const { return columns[static_cast<std::size_t>(j)].width; }
    const void* Codes(int j) const { return columns[static_cast<std::size_t>(j)].codes; }
    // Codes of column j run from 0 to DistinctCount(j) - 1.
    int DistinctCount(int j) const { return static_cast<int>(columns[static_cast<std::size_t>(j)].values.size()); }
    double ValueOf(int j, std::uint32_t code) const { return columns[static_cast<std::size_t>(j)].values[code]; }

    std::uint32_t Code(int row, int j) const {
        const Column& column = columns[static_cast<std::size_t>(j)];
        const std::size_t r = static_cast<std::size_t>(row);
        switch (column.width) {
        case 1: return column.codes[r];
        case 2: return reinterpret_cast<const std::uint16_t*>(column.codes)[r];
        default: return reinterpret_cast<const std::uint32_t*>(column.codes)[r];
        }
    }
    double Value(int row, int j) const { return ValueOf(j, Code(row, j)); }

private:
    struct Column {
        // rowCapacity codes of width bytes each, from malloc.
        unsigned char* codes = nullptr;
        int width = 1;
        std::vector<double> values;  // the dictionary: code -> value
        // The lookups that code new rows, freed by Trim. Open addressing
        // over the bit patterns of values: each slot holds a code plus one,
        // 0 when empty; a power of two in size, at most half full. And the
        // code plus one of each whole number below SmallLimit, by value; 0
        // for one not met yet.
        std::vector<std::uint32_t> slots;
        std::vector<std::uint32_t> smallCodes;
    };
    static constexpr int SmallLimit = 256;

    static std::uint64_t BitsOf(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    // The slot holding bits in column, or the empty slot where it would go.
    static std::size_t SlotOf(const Column& column, std::uint64_t bits);
    static bool IsSmallWhole(double value);
    std::uint32_t CodeOf(Column& column, double value);
    std::uint32_t HashedCodeOf(Column& column, double value);
    void GrowSlots(Column& column);
    void RestoreLookups();
    void Widen(Column& column);
    void SetRowCapacity(std::size_t rows);
    void FreeColumns();

    std::vector<Column> columns;
    int rowCount = 0;
    std::size_t rowCapacity = 0;
    bool lookupsFreed = false;
};

#endif
