#ifndef LEM_TESTS_SUPPORT_TESTTABLE_H
#define LEM_TESTS_SUPPORT_TESTTABLE_H

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/CurrentDataSet.h"
#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "roughset/ObjectSet.h"
#include "roughset/TNRSDataSystem.h"
#include "tests/support/MemoryStream.h"

// Small tables built by hand for the module tests, filled the way the driver
// fills a parser's arrays (CopyParsedTable), without reading a file. Rows hold
// stored values: list attributes are coded by position, "?" is MissingValue.
struct TableColumn {
    // A constructor rather than an aggregate: GCC 12 at -O3 takes the vector
    // of an aggregate built inside an array of cases for uninitialized.
    TableColumn(const char* name, unsigned char kind, bool decision = false, std::vector<const char*> values = {})
        : name(name), kind(kind), decision(decision), values(std::move(values)) {}

    const char* name;
    unsigned char kind;
    bool decision;
    std::vector<const char*> values;  // names of a list kind
};

// The data system over a table; it owns the descriptors and examples.
std::unique_ptr<TNRSDataSystem> MakeDataSystem(const std::vector<TableColumn>& columns,
                                               const std::vector<std::vector<double>>& rows);

// A data system with the attribute subset it keeps a reference to.
struct Table {
    std::unique_ptr<TNRSDataSystem> data;
    ObjectSet subset;
    float quality = 0.0f;

    // Sets the decision and forms the atoms over every attribute but the
    // excluded ones.
    void Form(const char* decision, std::initializer_list<unsigned> excluded = {});
};
Table MakeTable(const std::vector<TableColumn>& columns, const std::vector<std::vector<double>>& rows);

// A table with descriptors, examples and concept values of its own, installed
// as CurrentDataSet while it lives, for the covering and the rule output.
class TestTable {
public:
    using Column = TableColumn;

    TestTable(const std::vector<TableColumn>& columns, const std::vector<std::vector<double>>& rows,
              std::vector<double> concepts = {});
    TestTable(const TestTable&) = delete;
    TestTable& operator=(const TestTable&) = delete;

    // The examples with the given one-based numbers.
    ObjectSet Set(std::initializer_list<unsigned> numbers) const;
    // The table as a data set: what CurrentDataSet holds while it lives.
    CurrentDataSetValues Values() const;

    int attributeCount;
    int exampleCount;
    std::unique_ptr<AttributeInfo[]> infos;
    std::unique_ptr<TExample[]> examples;
    std::vector<double> conceptValues;

private:
    struct Arrays {
        std::unique_ptr<AttributeInfo[]> infos;
        std::unique_ptr<TExample[]> examples;
    };
    static Arrays MakeArrays(const std::vector<TableColumn>& columns, const std::vector<std::vector<double>>& rows);
    TestTable(Arrays arrays, int attributeTotal, int exampleTotal, std::vector<double> concepts);

    CurrentDataSetScope current;  // last: made once the arrays are
};

// The table of the rule-file sample: integer attributes a and b and the
// decision d [yes, no], with x1 (1, 1, yes), x2 (1, 2, yes), x3 (2, 1, no),
// x4 (2, 2, yes), x5 (2, 2, no). Concepts: yes (0), no (1).
class SmallTable : public TestTable {
public:
    SmallTable();
    static constexpr int decisionIndex = 2;
};

// The members of a set, ascending.
std::vector<unsigned> SetMembers(const ObjectSet& set);
// first, first + 1, ..., last.
std::vector<unsigned> Range(unsigned first, unsigned last);

#endif
