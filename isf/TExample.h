#ifndef LEM_ISF_TEXAMPLE_H
#define LEM_ISF_TEXAMPLE_H

#include <cstdint>
#include <cstring>

#include "isf/RColumnStore.h"

// The stored value of "?": the 64-bit float nearest to 99999.99. A number
// 99999.99 written in a continuous column is therefore missing too.
constexpr double MissingValue = 99999.99;

// Missing values are recognised by their exact bit pattern, never by a
// tolerance.
inline bool IsMissing(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == UINT64_C(0x40F869FFD70A3D71);
}

// One example (a row of the information system): the stored value of every
// attribute, indexed by attribute index. Index checks are the caller's affair.
// An example either owns its values (Init, then SetValue) or reads them from
// a row of a column store shared by all the examples of a parsed table.
class TExample {
public:
    TExample() : values(nullptr), count(0) {}
    TExample(const TExample&) = delete;
    TExample& operator=(const TExample&) = delete;
    virtual ~TExample();

    // Allocates count values of its own, left unset. Always true.
    virtual bool Init(int count);
    // Reads its values from row of columns instead of values of its own; the
    // example that is given ownsColumns deletes the store when it goes.
    void ShareColumns(const RColumnStore* columns, int row, bool ownsColumns);

    // Only for an example that owns its values.
    void SetValue(int i, double value) { values[i] = value; }
    double GetValue(int i) const { return storage == Storage::Own ? values[i] : columns->Value(row, i); }
    int Count() const { return storage == Storage::Own ? count : columns->ColumnCount(); }

    // The store the example reads its values from, null when it owns its
    // values; and, only when there is a store, its row there.
    const RColumnStore* Columns() const { return storage == Storage::Own ? nullptr : columns; }
    int Row() const { return row; }

private:
    void FreeValues();

    // The storage decides which member of each pair is in use.
    union {
        double* values;               // Own
        const RColumnStore* columns;  // Shared, ColumnsOwner
    };
    union {
        int count;  // Own
        int row;    // Shared, ColumnsOwner
    };
    enum class Storage : unsigned char { Own, Shared, ColumnsOwner } storage = Storage::Own;
};

#endif
