/*
 * Fills a StoredTable from an information system read by RGenericParser. Each parsed attribute
 * entry is copied into a descriptor, then the parser's row values are taken over. Column and Find
 * then look up values and attributes by position and by name.
 */
#include "discretize/StoredTable.h"

#include <cstring>
#include <utility>

#include "isf/RGenericParser.h"

std::vector<double> StoredTable::Column(int attribute) const {
    std::vector<double> column;
    // Reserving one slot per row avoids regrowth while the column is filled.
    column.reserve(static_cast<std::size_t>(RowCount()));
    for (int r = 0; r < RowCount(); ++r) column.push_back(Value(r, attribute));
    return column;
}

// A linear scan, so with duplicate names the first one declared wins.
int StoredTable::Find(const char* name) const {
    for (int k = 0; k < AttributeCount(); ++k)
        if (std::strcmp(attributes[k].GetName(), name) == 0) return k;
    return -1;
}

bool StoredTable::Read(const char* path, std::FILE* log) {
    RGenericParser<TExample> parser(path, log);
    // On failure the descriptors and values are left as they were.
    if (!parser.ReadInformationSystem()) return false;
    // Replaces any descriptors from an earlier Read.
    attributes.assign(parser.attributes.size(), AttributeInfo());
    for (std::size_t k = 0; k < parser.attributes.size(); ++k) {
        const AttributeEntry& entry = parser.attributes[k];
        AttributeInfo& info = attributes[k];
        info.SetName(entry.name.c_str());
        info.SetKind(static_cast<unsigned char>(entry.kind));
        info.SetIndex(entry.index);
        info.SetDecision(entry.isDecision ? 1 : 0);
        // Only Enlisted and Ordered attributes carry value names; numeric kinds keep none.
        if (entry.kind == Enlisted || entry.kind == Ordered) info.SetValues(entry.values);
        info.SetSeenValues(entry.seenValues);
    }
    // Moves the parser's row-major values in rather than copying them.
    values = std::move(parser.rowValues);
    return true;
}
