/*
 * Reads one table through the shared parser. The path is checked first, then the parser runs, and
 * its entries and rows are copied into descriptor and example arrays. Every accessor reads through
 * the parser pointer, so Read has to come before any of them.
 */
#include "isf/LoadedTable.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "isf/ParsedTable.h"

namespace {

// Why path cannot be read as a table before the parser tries it: the
// system's reason, or what the name is instead of a file; empty when it
// opens.
std::string Unreadable(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::string("cannot be opened: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "is a folder, not a table file";
    if (!S_ISREG(info.st_mode)) return "is no regular file (a pipe or a device): give a table file";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return std::string("cannot be opened: ") + std::strerror(errno);
    std::fclose(file);
    return "";
}

}  // namespace

bool LoadedTable::Read(const std::string& path) {
    messages.Clear();
    // The parser is made before the path check, so a read that fails the check still leaves a
    // parser behind for the accessors; messages from an earlier read were cleared just above.
    parser = std::make_unique<RGenericParser<TExample>>(path.c_str(), messages);
    if (const std::string reason = Unreadable(path); !reason.empty()) {
        messages.Add(MessageKind::Error, reason);
        return false;
    }
    if (!parser->ReadInformationSystem()) {
        // The parser can fail without filing an error; this generic one keeps the rule that a
        // failed read leaves at least one error.
        if (messages.Errors().empty()) messages.Error("cannot read the table");
        return false;
    }
    CopyParsedTable(*parser);
    // FreeLists drops the attribute entries, so it may only run after CopyParsedTable has read
    // them.
    parser->FreeLists();
    return true;
}

int LoadedTable::FindAttribute(const std::string& name) const {
    return ::FindAttribute(parser->infos, parser->attributeCount, name);
}

std::vector<int> LoadedTable::DecisionAttributes() const {
    std::vector<int> found;
    for (int k = 0; k < parser->attributeCount; ++k)
        if (parser->infos[k].IsDecision()) found.push_back(k);
    return found;
}
