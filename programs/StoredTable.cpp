/*
 * Fills, reads and writes a StoredTable, whose values sit in one row-major vector behind its
 * attribute list. Both Assign overloads end in the row-list form, which copies each chosen row's
 * values attribute by attribute. Write goes the other way, rebuilding TExample rows from the
 * stored values so TableWriter can write them.
 */
#include "programs/StoredTable.h"

#include "isf/LoadedTable.h"
#include "isf/TableWriter.h"

std::vector<double> StoredTable::Column(int attribute) const {
    std::vector<double> column;
    column.reserve(static_cast<std::size_t>(RowCount()));
    // Each entry comes from offset r times the attribute count plus attribute; with 3 attributes,
    // column 1 reads offsets 1, 4, 7 and so on.
    for (int r = 0; r < RowCount(); ++r) column.push_back(Value(r, attribute));
    return column;
}

int StoredTable::FindAttribute(const std::string& name) const {
    return ::FindAttribute(attributes.data(), AttributeCount(), name);
}

void StoredTable::Assign(const AttributeInfo* infos, int attributeCount, const TExample* examples,
                         const std::vector<int>& rows) {
    attributes.assign(infos, infos + attributeCount);
    // RowCount is derived from values.size() divided by the attribute count, so any old values
    // left here would change the row count.
    values.clear();
    values.reserve(rows.size() * static_cast<std::size_t>(attributeCount));
    for (int row : rows)
        for (int k = 0; k < attributeCount; ++k) values.push_back(examples[row].GetValue(k));
}

bool StoredTable::Read(const std::string& path, MessageSink& messages) {
    LoadedTable table;
    const bool read = table.Read(path);
    // The reader's messages are passed on before the result is checked, so a failed read still
    // says why.
    messages.AddKept(table.Messages());
    if (!read) return false;
    Assign(table);
    return true;
}

void StoredTable::Assign(const LoadedTable& table) {
    // The identity list 0 to n-1 selects every example, in file order.
    std::vector<int> rows(static_cast<std::size_t>(table.ExampleCount()));
    for (int j = 0; j < table.ExampleCount(); ++j) rows[j] = j;
    Assign(table.Infos(), table.AttributeCount(), table.Examples(), rows);
    inputFiles = table.InputFiles();
}

bool StoredTable::Write(std::FILE* out, const std::vector<std::string>& comments, MessageSink& messages) const {
    const int rowCount = RowCount();
    std::vector<TExample> examples(static_cast<std::size_t>(rowCount));
    std::vector<int> rows(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        examples[r].Init(AttributeCount());
        for (int k = 0; k < AttributeCount(); ++k) examples[r].SetValue(k, Value(r, k));
        // Rows 0 to rowCount-1 in order, so the writer writes each rebuilt example once, in stored
        // order.
        rows[r] = r;
    }
    TableWriter writer(attributes.data(), AttributeCount());
    for (const std::string& comment : comments) writer.AddComment(comment);
    return writer.Write(out, examples.data(), rows, messages);
}
