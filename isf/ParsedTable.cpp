#include "isf/ParsedTable.h"

void CopyParsedTable(RGenericParser<TExample>& parser) {
    AttributeInfo* infos = parser.CreateAttributeInfos(parser.attributeCount);
    for (int k = 0; k < parser.attributeCount; ++k) {
        const AttributeEntry& entry = parser.attributes[k];
        AttributeInfo& info = infos[k];
        info.SetName(entry.name.c_str());
        info.SetKind(static_cast<unsigned char>(entry.kind));
        info.SetIndex(entry.index);
        info.SetDecision(entry.isDecision ? 1 : 0);
        if (IsListKind(static_cast<unsigned char>(entry.kind))) info.SetValues(entry.values);
        info.SetSeenValues(entry.seenValues);
    }
    TExample* examples = parser.CreateExamples(parser.exampleCount);
    for (int j = 0; j < parser.exampleCount; ++j) {
        const double* row = parser.Row(j);
        examples[j].Init(parser.attributeCount);
        for (int k = 0; k < parser.attributeCount; ++k) examples[j].SetValue(k, row[k]);
    }
}
