#ifndef LEM_PROGRAMS_STOREDTABLE_H
#define LEM_PROGRAMS_STOREDTABLE_H

#include <cstdio>
#include <string>
#include <vector>

#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "util/MessageSink.h"
#include "util/TextFile.h"

class LoadedTable;

// A whole information system in memory: one descriptor per declared
// attribute, in declaration order, and the stored values of every row, row
// after row, as the reader coded them (list names and omitted texts as
// positions, numbers as themselves, "?" as MissingValue). Cuts are learned
// from it and applied to it.
struct StoredTable {
    std::vector<AttributeInfo> attributes;
    std::vector<double> values;         // RowCount() rows of attributes.size() values
    std::vector<InputFile> inputFiles;  // the files Read opened: the table and its includes

    int AttributeCount() const { return static_cast<int>(attributes.size()); }
    int RowCount() const { return attributes.empty() ? 0 : static_cast<int>(values.size() / attributes.size()); }
    double& Value(int row, int attribute) { return values[Offset(row, attribute)]; }
    double Value(int row, int attribute) const { return values[Offset(row, attribute)]; }
    std::vector<double> Column(int attribute) const;
    // The first attribute of that name, or -1.
    int FindAttribute(const std::string& name) const;

    // The given rows of a table already read, in the order given.
    void Assign(const AttributeInfo* infos, int attributeCount, const TExample* examples, const std::vector<int>& rows);
    // Every row of a table read, with the files its read opened.
    void Assign(const LoadedTable& table);

    // Reads an information system file with the program's reader, its
    // messages kept in messages (see LoadedTable::Read); false when the read
    // failed.
    bool Read(const std::string& path, MessageSink& messages);

    // Writes the table as an information system file that reads back to the
    // same stored values, after a comment line for each of comments. False
    // after an error to messages when a value cannot be written so (nothing
    // is written then), or false with errno saying why when the stream
    // failed (see TableWriter::Write).
    bool Write(std::FILE* out, const std::vector<std::string>& comments, MessageSink& messages) const;

private:
    std::size_t Offset(int row, int attribute) const {
        return static_cast<std::size_t>(row) * attributes.size() + static_cast<std::size_t>(attribute);
    }
};

#endif
