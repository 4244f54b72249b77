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
    // The rows are handed over whole: example j reads row j of the block, and
    // example 0 frees the block.
    TExample* examples = parser.CreateExamples(parser.exampleCount);
    double* block = parser.rowValues.Release();
    const std::size_t width = static_cast<std::size_t>(parser.attributeCount);
    for (int j = 0; j < parser.exampleCount; ++j)
        examples[j].ShareValues(block + static_cast<std::size_t>(j) * width, parser.attributeCount, j == 0);
}
