/*
 * Builds small test tables by hand. A parser is filled with attribute entries and stored rows, and
 * CopyParsedTable turns them into descriptor and example arrays, as a read of a file would.
 * MakeDataSystem and MakeTable give the filled parser to a TNRSDataSystem. TestTable instead takes
 * the arrays out of the parser, owns them itself and installs them as the current data set.
 * Table::Form works on a data system that already exists: it sets the decision and then the
 * attribute subset on it.
 */
#include "tests/support/TestTable.h"

#include "isf/ParsedTable.h"
#include "isf/RGenericParser.h"

namespace {

// Gives parser the entries and rows a read of the table would give, and has
// it fill its arrays from them.
void FillParser(RGenericParser<TExample>& parser, const std::vector<TableColumn>& columns,
                const std::vector<std::vector<double>>& rows) {
    // The counts are set first because Reset takes the attribute count as the width of each row.
    parser.attributeCount = static_cast<int>(columns.size());
    parser.exampleCount = static_cast<int>(rows.size());
    for (std::size_t k = 0; k < columns.size(); ++k) {
        AttributeEntry entry;
        entry.name = columns[k].name;
        entry.index = static_cast<int>(k);
        entry.kind = columns[k].kind;
        // Each column marked as a decision adds one to decisionCount, so more than one decision
        // column is counted rather than rejected.
        entry.isDecision = columns[k].decision ? 1 : 0;
        parser.decisionCount += entry.isDecision;
        for (const char* value : columns[k].values) entry.values.push_back(value);
        parser.attributes.push_back(entry);
    }
    // AppendRow gets only the row's data pointer and no length, so each row must hold at least
    // attributeCount values.
    parser.rows.Reset(parser.attributeCount);
    for (const std::vector<double>& row : rows) parser.rows.AppendRow(row.data());
    // CopyParsedTable reads the entries and rows, so the lists are freed only after the copy is
    // made.
    CopyParsedTable(parser);
    parser.FreeLists();
}

}  // namespace

std::unique_ptr<TNRSDataSystem> MakeDataSystem(const std::vector<TableColumn>& columns,
                                               const std::vector<std::vector<double>>& rows) {
    // Messages are kept rather than printed, and nothing here looks at them.
    MessageSink messages = MessageSink::Keeping();
    RGenericParser<TExample> parser("table", messages);
    FillParser(parser, columns, rows);
    // The parser is a local that ends when this returns, so the data system must take what it
    // needs from it while it is being constructed.
    return std::make_unique<TNRSDataSystem>(parser);
}

void Table::Form(const char* decision, std::initializer_list<unsigned> excluded) {
    data->SetDecisionAttribute(decision);
    // subset is a member because the data system keeps a reference to it. It starts full with
    // attributeCount members and loses each excluded index as given, so three attributes with
    // excluded {2} keep {0, 1}.
    subset = ObjectSet(static_cast<unsigned>(data->GetAttributeCount()), true);
    for (unsigned j : excluded) subset.Remove(j);
    quality = data->SetAttributeSubset(subset);
}

Table MakeTable(const std::vector<TableColumn>& columns, const std::vector<std::vector<double>>& rows) {
    Table table;
    table.data = MakeDataSystem(columns, rows);
    return table;
}

TestTable::Arrays TestTable::MakeArrays(const std::vector<TableColumn>& columns,
                                        const std::vector<std::vector<double>>& rows) {
    MessageSink messages = MessageSink::Keeping();
    RGenericParser<TExample> parser("table", messages);
    FillParser(parser, columns, rows);
    // Clearing ownsArrays leaves the infos and examples to the returned unique_ptrs instead of to
    // the parser.
    parser.ownsArrays = 0;
    return {std::unique_ptr<AttributeInfo[]>(parser.infos), std::unique_ptr<TExample[]>(parser.examples)};
}

TestTable::TestTable(const std::vector<TableColumn>& columns, const std::vector<std::vector<double>>& rows,
                     std::vector<double> concepts)
    : TestTable(MakeArrays(columns, rows), static_cast<int>(columns.size()), static_cast<int>(rows.size()),
                std::move(concepts)) {}

// Members are initialized in declaration order with current last, so Values() already sees the
// arrays and the concepts when it installs them.
TestTable::TestTable(Arrays arrays, int attributeTotal, int exampleTotal, std::vector<double> concepts)
    : attributeCount(attributeTotal),
      exampleCount(exampleTotal),
      infos(std::move(arrays.infos)),
      examples(std::move(arrays.examples)),
      conceptValues(std::move(concepts)),
      current(Values()) {}

CurrentDataSetValues TestTable::Values() const {
    CurrentDataSetValues values{};
    values.examples = examples.get();
    values.attributeCount = attributeCount;
    values.descriptors = infos.get();
    values.exampleCount = exampleCount;
    values.conceptCount = static_cast<int>(conceptValues.size());
    // An empty concept list goes out as a null pointer with a count of 0.
    values.conceptValues = conceptValues.empty() ? nullptr : conceptValues.data();
    return values;
}

ObjectSet TestTable::Set(std::initializer_list<unsigned> numbers) const {
    ObjectSet set(static_cast<unsigned>(exampleCount));
    // Numbers are one-based, as examples are named x1, x2 and so on, so Set({1, 3}) holds
    // positions 0 and 2.
    for (unsigned n : numbers) set.Add(n - 1);
    return set;
}

// The decision column stores list positions, yes as 0 and no as 1, so the row {2, 2, 1} is x5 (2,
// 2, no); the concepts {0, 1} are those two codes.
SmallTable::SmallTable()
    : TestTable({{"a", Integer, false, {}}, {"b", Integer, false, {}}, {"d", Enlisted, true, {"yes", "no"}}},
                {{1, 1, 0}, {1, 2, 0}, {2, 1, 1}, {2, 2, 0}, {2, 2, 1}}, {0, 1}) {}

std::vector<unsigned> SetMembers(const ObjectSet& set) {
    std::vector<unsigned> members;
    set.ForEachMember([&](unsigned position) { members.push_back(position); });
    return members;
}

// Both ends are included, so Range(2, 4) is {2, 3, 4}; a first greater than last gives an empty
// vector.
std::vector<unsigned> Range(unsigned first, unsigned last) {
    std::vector<unsigned> members;
    for (unsigned i = first; i <= last; ++i) members.push_back(i);
    return members;
}
