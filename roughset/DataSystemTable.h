/*
 * Test helpers that build a TNRSDataSystem from attributes and rows written in code, filling a
 * parser's attribute descriptors and examples directly. MakeTable wraps the system in a Table.
 * Form then picks the decision, marks every attribute but the excluded ones in subset, and keeps
 * the quality that SetAttributeSubset returns. Members and Range turn a set and an inclusive span
 * into vectors that tests can compare.
 */
#ifndef LEM_ROUGHSET_DATASYSTEMTABLE_H
#define LEM_ROUGHSET_DATASYSTEMTABLE_H

#include <initializer_list>
#include <memory>
#include <vector>

#include "isf/AttributeInfo.h"
#include "isf/RGenericParser.h"
#include "isf/TExample.h"
#include "roughset/ObjectSet.h"
#include "roughset/TNRSDataSystem.h"
#include "util/RXStringVector.h"

// Test helper: builds a data system from a table written in the test, the way
// the driver fills the parser's arrays, without reading a file.
struct TableAttribute {
    const char* name;
    unsigned char kind;
    bool decision = false;
    // The names of the attribute's listed values, handed to SetValues; empty by default.
    std::vector<const char*> values = {};
};

inline std::unique_ptr<TNRSDataSystem> MakeDataSystem(const std::vector<TableAttribute>& attributes,
                                                      const std::vector<std::vector<double>>& rows) {
    RGenericParser<TExample> parser("table", nullptr);
    parser.attributeCount = static_cast<int>(attributes.size());
    parser.exampleCount = static_cast<int>(rows.size());
    AttributeInfo* infos = parser.CreateAttributeInfos(parser.attributeCount);
    for (int k = 0; k < parser.attributeCount; ++k) {
        const TableAttribute& attribute = attributes[k];
        infos[k].SetName(attribute.name);
        infos[k].SetKind(attribute.kind);
        // Each descriptor's index is its position k in attributes.
        infos[k].SetIndex(k);
        infos[k].SetDecision(attribute.decision ? 1 : 0);
        RXStringVector values;
        for (const char* value : attribute.values) values.push_back(value);
        infos[k].SetValues(values);
    }
    TExample* examples = parser.CreateExamples(parser.exampleCount);
    for (int j = 0; j < parser.exampleCount; ++j) {
        examples[j].Init(parser.attributeCount);
        // Each row is read up to the attribute count without a bounds check, so every row needs at
        // least that many values.
        for (int k = 0; k < parser.attributeCount; ++k) examples[j].SetValue(k, rows[j][k]);
    }
    return std::make_unique<TNRSDataSystem>(parser);
}

// A built data system with the attribute subset it keeps a reference to.
struct Table {
    std::unique_ptr<TNRSDataSystem> data;
    ObjectSet subset;
    float quality = 0.0f;

    // Sets the decision and forms the atoms over every attribute but the
    // excluded ones.
    void Form(const char* decision, std::initializer_list<unsigned> excluded = {}) {
        data->SetDecisionAttribute(decision);
        // Every attribute position starts as a member; with 4 attributes and excluded {3}, the
        // subset is {0, 1, 2}.
        subset = ObjectSet(static_cast<unsigned>(data->GetAttributeCount()), true);
        for (unsigned j : excluded) subset.Remove(j);
        quality = data->SetAttributeSubset(subset);
    }
};

inline Table MakeTable(const std::vector<TableAttribute>& attributes, const std::vector<std::vector<double>>& rows) {
    Table table;
    table.data = MakeDataSystem(attributes, rows);
    return table;
}

inline std::vector<unsigned> Members(const ObjectSet& set) {
    std::vector<unsigned> members;
    // The members come out in ascending order, because ForEachMember visits them that way.
    set.ForEachMember([&](unsigned position) { members.push_back(position); });
    return members;
}

// Both ends are included: Range(2, 4) gives 2, 3, 4, and Range(5, 4) gives nothing.
inline std::vector<unsigned> Range(unsigned first, unsigned last) {
    std::vector<unsigned> members;
    for (unsigned i = first; i <= last; ++i) members.push_back(i);
    return members;
}

#endif
