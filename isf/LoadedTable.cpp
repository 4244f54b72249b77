#include "isf/LoadedTable.h"

#include <utility>

#include "isf/ParsedTable.h"
#include "isf/ParserMessages.h"

bool LoadedTable::Read(const std::string& path) {
    parser = std::make_unique<RGenericParser<TExample>>(path.c_str(), nullptr);
    ParserMessages messages;
    const bool ok = messages.Read(*parser);
    errors = std::move(messages.errors);
    warnings = std::move(messages.warnings);
    if (!ok) return false;
    CopyParsedTable(*parser);
    parser->FreeLists();
    return true;
}

int LoadedTable::FindAttribute(const std::string& name) const {
    for (int k = 0; k < parser->attributeCount; ++k)
        if (name == parser->infos[k].GetName()) return k;
    return -1;
}

std::vector<int> LoadedTable::DecisionAttributes() const {
    std::vector<int> found;
    for (int k = 0; k < parser->attributeCount; ++k)
        if (parser->infos[k].IsDecision()) found.push_back(k);
    return found;
}
