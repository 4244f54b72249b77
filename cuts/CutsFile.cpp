#include "cuts/CutsFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "isf/IntervalName.h"
#include "util/TextFile.h"

namespace {

// A finite number and nothing else; the C library's reading, so that the
// points written come back as the same doubles.
bool ReadNumber(const std::string& word, double& number) {
    char* end = nullptr;
    number = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && std::isfinite(number);
}

bool Fail(MessageSink& messages, const std::string& error) {
    messages.Add(MessageKind::Error, error);
    return false;
}

}  // namespace

bool CutsFile::Write(std::FILE* stream, const std::vector<AttributeCuts>& cuts) {
    std::fprintf(stream, "# attribute, method, cut points\n");
    for (const AttributeCuts& attribute : cuts) {
        std::fprintf(stream, "%s %s", attribute.attribute.c_str(), CutMethodName(attribute.method));
        for (double cut : attribute.cuts) std::fprintf(stream, " %s", CutText(cut).c_str());
        std::fprintf(stream, "\n");
    }
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

bool CutsFile::Read(const char* path, std::vector<AttributeCuts>& cuts, MessageSink& messages) {
    std::string text, error;
    if (!ReadInputFile(path, "cuts file", text, error)) return Fail(messages, error);
    return Parse(text, path, cuts, messages);
}

bool CutsFile::Parse(const std::string& text, const char* name, std::vector<AttributeCuts>& cuts,
                     MessageSink& messages) {
    cuts.clear();
    std::unordered_map<std::string, int> firstLine;  // attribute name -> its line
    for (const WordLine& read : WordLines(text)) {
        const std::string& line = read.text;
        const std::vector<std::string>& words = read.words;
        const int lineNumber = read.number;
        const std::string where = std::string(name) + ":" + std::to_string(lineNumber) + ": ";
        // No attribute name holds one, and the rest of the program would cut
        // a name short at it.
        if (line.find('\0') != std::string::npos) return Fail(messages, where + "NUL byte in the line");
        AttributeCuts attribute;
        attribute.attribute = words[0];
        if (words.size() < 2) return Fail(messages, where + "no method after attribute '" + ShownWord(words[0]) + "'");
        if (!ParseCutMethod(words[1].c_str(), attribute.method))
            return Fail(messages, where + "unknown method '" + ShownWord(words[1]) +
                                      "' (expected entropy, frequency, width or discernibility)");
        for (std::size_t w = 2; w < words.size(); ++w) {
            double cut;
            if (!ReadNumber(words[w], cut))
                return Fail(messages, where + "invalid cut point '" + ShownWord(words[w]) + "'");
            if (!attribute.cuts.empty() && !(cut > attribute.cuts.back()))
                return Fail(messages, where + "cut point '" + ShownWord(words[w]) + "' is not above the one before it");
            attribute.cuts.push_back(cut);
        }
        const auto known = firstLine.emplace(words[0], lineNumber);
        if (!known.second)
            return Fail(messages, where + "attribute '" + ShownWord(words[0]) + "' already has cuts at line " +
                                      std::to_string(known.first->second));
        cuts.push_back(std::move(attribute));
    }
    return true;
}
