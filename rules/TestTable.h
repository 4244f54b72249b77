#ifndef LEM_RULES_TESTTABLE_H
#define LEM_RULES_TESTTABLE_H

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "driver/CurrentDataSet.h"
#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "roughset/ObjectSet.h"

// A small data set built by hand for the rule tests: descriptors, examples and
// concept values, installed as CurrentDataSet while the table lives. Rows hold
// stored values; list attributes are coded by position.
class TestTable {
public:
    struct Column {
        const char* name;
        unsigned char kind;
        bool decision;
        std::vector<const char*> values;  // names of a list kind
    };

    TestTable(const std::vector<Column>& columns, const std::vector<std::vector<double>>& rows,
              std::vector<double> concepts = {})
        : attributeCount(static_cast<int>(columns.size())),
          exampleCount(static_cast<int>(rows.size())),
          infos(new AttributeInfo[columns.size()]),
          examples(new TExample[rows.size()]),
          conceptValues(std::move(concepts)) {
        for (int k = 0; k < attributeCount; ++k) {
            const Column& column = columns[k];
            infos[k].SetName(column.name);
            infos[k].SetKind(column.kind);
            infos[k].SetIndex(k);
            infos[k].SetDecision(column.decision ? 1 : 0);
            RXStringVector names;
            for (const char* value : column.values) names.push_back(value);
            infos[k].SetValues(names);
        }
        for (int e = 0; e < exampleCount; ++e) {
            examples[e].Init(attributeCount);
            for (int k = 0; k < attributeCount; ++k) examples[e].SetValue(k, rows[e][k]);
        }
        CurrentDataSet.examples = examples.get();
        CurrentDataSet.attributeCount = attributeCount;
        CurrentDataSet.descriptors = infos.get();
        CurrentDataSet.exampleCount = exampleCount;
        CurrentDataSet.conceptCount = static_cast<int>(conceptValues.size());
        CurrentDataSet.conceptValues = conceptValues.empty() ? nullptr : conceptValues.data();
    }
    ~TestTable() { CurrentDataSet = CurrentDataSetValues(); }
    TestTable(const TestTable&) = delete;
    TestTable& operator=(const TestTable&) = delete;

    // The examples with the given one-based numbers.
    ObjectSet Set(std::initializer_list<unsigned> numbers) const {
        ObjectSet set(static_cast<unsigned>(exampleCount));
        for (unsigned n : numbers) set.Add(n - 1);
        return set;
    }

    int attributeCount;
    int exampleCount;
    std::unique_ptr<AttributeInfo[]> infos;
    std::unique_ptr<TExample[]> examples;
    std::vector<double> conceptValues;
};

// The table of the rule-file sample: integer attributes a and b and the
// decision d [yes, no], with x1 (1, 1, yes), x2 (1, 2, yes), x3 (2, 1, no),
// x4 (2, 2, yes), x5 (2, 2, no). Concepts: yes (0), no (1).
class SmallTable : public TestTable {
public:
    SmallTable()
        : TestTable({{"a", Integer, false, {}}, {"b", Integer, false, {}}, {"d", Enlisted, true, {"yes", "no"}}},
                    {{1, 1, 0}, {1, 2, 0}, {2, 1, 1}, {2, 2, 0}, {2, 2, 1}}, {0, 1}) {}
    static constexpr int decisionIndex = 2;
};

// A stream writing into memory, for comparing printed text.
class MemoryStream {
public:
    MemoryStream() : stream(open_memstream(&buffer, &length)) {}
    ~MemoryStream() {
        std::fclose(stream);
        std::free(buffer);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* Stream() { return stream; }
    std::string Text() {
        std::fflush(stream);
        return std::string(buffer, length);
    }

private:
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream;
};

#endif
