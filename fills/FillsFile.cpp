#include "fills/FillsFile.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "util/TextFile.h"

namespace {

bool IsWord(const std::string& text) {
    return !text.empty() && text.find_first_of(std::string(" \t\r\n\0", 5)) == std::string::npos;
}

bool Fail(MessageSink& messages, const std::string& error) {
    messages.Add(MessageKind::Error, error);
    return false;
}

}  // namespace

std::string FillsFile::Unwritable(const std::vector<AttributeFill>& fills) {
    std::unordered_set<std::string> names;
    for (const AttributeFill& fill : fills) {
        if (!IsWord(fill.attribute) || fill.attribute[0] == '#')
            return "the name of attribute '" + ShownWord(fill.attribute) + "' cannot stand in a fills file";
        if (!IsWord(fill.text))
            return "the fill '" + ShownWord(fill.text) + "' of attribute '" + ShownWord(fill.attribute) +
                   "' cannot stand in a fills file";
        if (!names.insert(fill.attribute).second)
            return "two attributes are named '" + ShownWord(fill.attribute) + "': a fills file cannot tell them apart";
    }
    return "";
}

bool FillsFile::Write(std::FILE* stream, const std::vector<AttributeFill>& fills) {
    std::fprintf(stream, "# attribute, fill\n");
    for (const AttributeFill& fill : fills) std::fprintf(stream, "%s %s\n", fill.attribute.c_str(), fill.text.c_str());
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

bool FillsFile::Read(const char* path, std::vector<AttributeFill>& fills, MessageSink& messages) {
    std::string text, error;
    if (!ReadInputFile(path, "fills file", text, error)) return Fail(messages, error);
    return Parse(text, path, fills, messages);
}

bool FillsFile::Parse(const std::string& text, const char* name, std::vector<AttributeFill>& fills,
                      MessageSink& messages) {
    fills.clear();
    std::unordered_map<std::string, int> firstLine;  // attribute name -> its line
    for (const WordLine& read : WordLines(text)) {
        const std::string& line = read.text;
        const std::vector<std::string>& words = read.words;
        const int lineNumber = read.number;
        const std::string where = std::string(name) + ":" + std::to_string(lineNumber) + ": ";
        // No name or value of a table holds either, and the writer could not
        // give them back.
        if (line.find('\0') != std::string::npos) {
            return Fail(messages, where + "NUL byte in the line");
        }
        if (line.find('\r') != std::string::npos) {
            return Fail(messages, where + "carriage return inside the line");
        }
        if (words.size() < 2) {
            return Fail(messages, where + "no fill after attribute '" + ShownWord(words[0]) + "'");
        }
        if (words.size() > 2) {
            return Fail(messages, where + "text after the fill of attribute '" + ShownWord(words[0]) + "': '" +
                                      ShownWord(words[2]) + "'");
        }
        const auto known = firstLine.emplace(words[0], lineNumber);
        if (!known.second) {
            return Fail(messages, where + "attribute '" + ShownWord(words[0]) + "' already has a fill at line " +
                                      std::to_string(known.first->second));
        }
        AttributeFill fill;
        fill.attribute = words[0];
        fill.text = words[1];
        fills.push_back(std::move(fill));
    }
    return true;
}
