#ifndef LEM_ISF_TABLEWRITER_H
#define LEM_ISF_TABLEWRITER_H

#include <cstdio>
#include <string>
#include <vector>

#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "util/MessageSink.h"
#include "util/RXString.h"

// Writes an information system file from descriptors and stored rows: the
// attribute section (one declaration per descriptor as DomainText gives it,
// then a decision line for every descriptor marked decision) and one row per
// line, written so that reading the file back gives exactly the stored values:
// list names and omitted texts by name, "?" for a missing value, numbers with
// as many digits as it takes to read back to the same double. The descriptors
// may be made or changed by the caller; Check finds the values no row could
// carry (a code outside its list, a name that reads as something else), so
// that nothing is written from a table that would not read back.
class TableWriter {
public:
    // infos: attributeCount descriptors, index k describing value k of a row.
    TableWriter(const AttributeInfo* infos, int attributeCount);

    // A comment line written before the attribute section ("! " is added).
    void AddComment(const std::string& text);

    // The text that stands for value in a row of attribute k; false when no
    // text reads back to it.
    bool RowText(int k, double value, RXString& text) const;
    // The same text appended to line; false (line unchanged) when there is none.
    bool AppendRowText(int k, double value, RXString& line) const;

    // True when every declaration and every value of the given rows can be
    // written; otherwise false after an error to messages saying which (rows
    // by position in rows, counted from 1).
    bool Check(const TExample* examples, const std::vector<int>& rows, MessageSink& messages);
    // Writes the file: the rows are examples[rows[0]], examples[rows[1]], ...
    // False after the error of Check when a value cannot be written (nothing
    // is written then), or false with errno saying why, and no message, when
    // the stream failed.
    bool Write(std::FILE* out, const TExample* examples, const std::vector<int>& rows, MessageSink& messages);

private:
    bool CheckDeclarations(MessageSink& messages);
    RXString Declaration(int k) const;
    // Whether the name of list value v (or seen text v) of attribute k reads
    // back to v: from names when they have been weighed (WeighNames), which
    // Check does once for all the rows it is given.
    bool NameReadsBack(int k, std::size_t v) const;
    void WeighNames();

    const AttributeInfo* infos;
    int attributeCount;
    std::vector<std::string> comments;
    std::vector<std::vector<char>> names;  // by attribute, by value: the name reads back
};

#endif
