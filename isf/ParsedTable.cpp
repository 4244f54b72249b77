/*
 * Fills descriptor k from attribute entry k, then hands the parser's whole row store to the
 * examples instead of copying it.
 */
#include "isf/ParsedTable.h"

#include <utility>

void CopyParsedTable(RGenericParser<TExample>& parser) {
    AttributeInfo* infos = parser.CreateAttributeInfos(parser.attributeCount);
    for (int k = 0; k < parser.attributeCount; ++k) {
        const AttributeEntry& entry = parser.attributes[k];
        AttributeInfo& info = infos[k];
        info.SetName(entry.name.c_str());
        info.SetKind(static_cast<unsigned char>(entry.kind));
        info.SetIndex(entry.index);
        info.SetDecision(entry.isDecision ? 1 : 0);
        // Only attributes of a list kind carry their list of values.
        if (IsListKind(static_cast<unsigned char>(entry.kind))) info.SetValues(entry.values);
        info.SetSeenValues(entry.seenValues);
    }
    // The rows are handed over whole: example j reads row j of the store, and
    // example 0 deletes it.
    TExample* examples = parser.CreateExamples(parser.exampleCount);
    // With no rows there is nothing to share, so the store is reset to no columns instead of being
    // moved out.
    if (parser.exampleCount == 0) {
        parser.rows.Reset(0);
        return;
    }
    // Moved onto the heap so that every example can point into it; only example 0 is passed true,
    // as its owner.
    const RColumnStore* rows = new RColumnStore(std::move(parser.rows));
    for (int j = 0; j < parser.exampleCount; ++j) examples[j].ShareColumns(rows, j, j == 0);
}
