#ifndef LEM_DISCRETIZE_STOREDTABLE_H
#define LEM_DISCRETIZE_STOREDTABLE_H

#include <cstdio>
#include <vector>

#include "isf/AttributeInfo.h"

// A whole information system in memory: one descriptor per declared
// attribute, in declaration order, and the stored values of every row, row
// after row, as the reader coded them (list names and omitted texts as
// positions, numbers as themselves, "?" as MissingValue). Cuts are learned
// from it and applied to it.
struct StoredTable {
    std::vector<AttributeInfo> attributes;
    std::vector<double> values;   // RowCount() rows of attributes.size() values

    int AttributeCount() const { return static_cast<int>(attributes.size()); }
    int RowCount() const { return attributes.empty() ? 0 : static_cast<int>(values.size() / attributes.size()); }
    double& Value(int row, int attribute) { return values[Offset(row, attribute)]; }
    double Value(int row, int attribute) const { return values[Offset(row, attribute)]; }
    std::vector<double> Column(int attribute) const;
    // The first attribute of that name, or -1.
    int Find(const char* name) const;

    // Reads an information system file with the program's reader, whose
    // messages go through LogMessage (standard output, then log when not
    // null). False when the reader failed; its message has been written.
    bool Read(const char* path, std::FILE* log);

private:
    std::size_t Offset(int row, int attribute) const {
        return static_cast<std::size_t>(row) * attributes.size() + static_cast<std::size_t>(attribute);
    }
};

#endif
