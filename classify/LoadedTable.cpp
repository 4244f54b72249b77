/*
 * Reads an ISF table through a generic parser while sending the parser's console output to a
 * memory stream. The captured lines are then sorted into warnings and errors by their prefixes. On
 * success the parsed table is copied out and the parser's lists are freed. FindAttribute and
 * DecisionAttributes then look through the attribute infos the parser keeps, so they need a prior
 * Read.
 */
#include "classify/LoadedTable.h"

#include <cstdio>
#include <cstdlib>

#include "driver/LogMessage.h"
#include "isf/ParsedTable.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

bool LoadedTable::Read(const std::string& path) {
    errors.clear();
    warnings.clear();
    // Each read makes a fresh parser and drops the one from the previous read.
    parser = std::make_unique<RGenericParser<TExample>>(path.c_str(), nullptr);

    // The parser's console messages go to a memory stream for the time of the read.
    char* captured = nullptr;
    std::size_t capturedSize = 0;
    // open_memstream is POSIX; if it fails, the messages go to stderr and none are sorted into
    // errors or warnings.
    std::FILE* memory = open_memstream(&captured, &capturedSize);
    std::FILE* before = SetMessageConsole(memory ? memory : stderr);
    const bool ok = parser->ReadInformationSystem();
    // The old console is restored before the buffer is read, whatever the outcome of the read.
    SetMessageConsole(before);
    std::string messages;
    if (memory) {
        // captured and capturedSize hold their final values only after fclose.
        std::fclose(memory);
        messages.assign(captured, capturedSize);
        std::free(captured);
    }

    std::size_t start = 0;
    while (start < messages.size()) {
        std::size_t end = messages.find('\n', start);
        if (end == std::string::npos) end = messages.size();
        const std::string line = messages.substr(start, end - start);
        start = end + 1;
        // 9 and 7 are the lengths of the prefixes "Warning: " and "Error: ", which are cut off.
        if (StartsWith(line, "Warning: "))
            warnings.push_back(line.substr(9));
        else if (StartsWith(line, "Error: "))
            errors.push_back(line.substr(7));
        else if (!ok && !StartsWith(line, "Including ") && line.find(" examples described by ") == std::string::npos)
            errors.push_back(line);   // a message without a prefix, such as "':' is missing at line 3."
    }
    if (!ok) {
        if (errors.empty()) errors.push_back("cannot read the table");
        return false;
    }
    // The table is copied before FreeLists releases the parser's lists.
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
