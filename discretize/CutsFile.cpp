/*
 * Writes learned cuts as a text file and reads them back. The file is a header comment, then one
 * line per attribute with its name, method name and cut points separated by blanks. Parse goes
 * line by line, skips blank lines and lines whose first word starts with '#', and stops at the
 * first bad line with an error naming the file and line. Read only loads the file and hands its
 * text to Parse.
 */
#include "discretize/CutsFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "isf/IntervalName.h"
#include "util/TextFile.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits on spaces and tabs only; runs of blanks never give empty words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A finite number and nothing else; the C library's reading, so that the
// points written come back as the same doubles.
bool ReadNumber(const std::string& word, double& number) {
    char* end = nullptr;
    number = std::strtod(word.c_str(), &end);
    // Rejects an empty word, trailing text such as "2.5x", and the inf and nan that strtod would
    // accept.
    return end != word.c_str() && *end == '\0' && std::isfinite(number);
}

// The text of a word in a message: a long word is cut short.
std::string Shown(const std::string& word) {
    return word.size() > 40 ? word.substr(0, 40) + "..." : word;
}

bool Fail(MessageSink& messages, const std::string& error) {
    messages.Add(MessageKind::Error, error);
    return false;
}

}  // namespace

bool CutsFile::Write(std::FILE* stream, const std::vector<AttributeCuts>& cuts) {
    // The header starts with '#', so Parse skips it when the file is read back.
    std::fprintf(stream, "# attribute, method, cut points\n");
    for (const AttributeCuts& attribute : cuts) {
        std::fprintf(stream, "%s %s", attribute.attribute.c_str(), CutMethodName(attribute.method));
        for (double cut : attribute.cuts) std::fprintf(stream, " %s", CutText(cut).c_str());
        std::fprintf(stream, "\n");
    }
    // fflush forces buffered text out so that a write error shows now; ferror also catches errors
    // from the earlier fprintf calls.
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

bool CutsFile::Read(const char* path, std::vector<AttributeCuts>& cuts, MessageSink& messages) {
    std::string text;
    bool opened = false;
    // The message follows opened: when it is false, the open failed and errno's text is added.
    if (!ReadWholeFile(path, text, opened))
        return Fail(messages, opened ? std::string("cannot read cuts file ") + path
                                     : std::string("cannot open cuts file ") + path + ": " + std::strerror(errno));
    return Parse(text, path, cuts, messages);
}

bool CutsFile::Parse(const std::string& text, const char* name, std::vector<AttributeCuts>& cuts,
                     MessageSink& messages) {
    // Clearing first means the result holds only this text's entries.
    cuts.clear();
    std::unordered_map<std::string, int> firstLine;   // attribute name -> its line
    int lineNumber = 0;
    // Editors that save a UTF-8 byte order mark put it before the first name.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // A last line without '\n' is still read, and a final '\n' ends the loop without an extra
        // empty line.
        start = end + 1;
        ++lineNumber;
        // Removing a trailing '\r' lets files with CRLF line ends parse the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Words(line);
        // A '#' counts only at the start of the first word; a '#' later in the line is read as an
        // ordinary word.
        if (words.empty() || words[0][0] == '#') continue;

        // Example prefix: "cuts.txt:3: ".
        const std::string where = std::string(name) + ":" + std::to_string(lineNumber) + ": ";
        // No attribute name holds one, and the rest of the program would cut
        // a name short at it.
        if (line.find('\0') != std::string::npos) return Fail(messages, where + "NUL byte in the line");
        AttributeCuts attribute;
        attribute.attribute = words[0];
        if (words.size() < 2) return Fail(messages, where + "no method after attribute '" + Shown(words[0]) + "'");
        if (!ParseCutMethod(words[1].c_str(), attribute.method))
            return Fail(messages, where + "unknown method '" + Shown(words[1]) +
                                      "' (expected entropy, frequency, width or discernibility)");
        for (std::size_t w = 2; w < words.size(); ++w) {
            double cut;
            if (!ReadNumber(words[w], cut))
                return Fail(messages, where + "invalid cut point '" + Shown(words[w]) + "'");
            // The negated test also rejects equal points, so "2 2" fails like a falling pair.
            // Points must rise strictly for IntervalOf's upper_bound to place values correctly.
            if (!attribute.cuts.empty() && !(cut > attribute.cuts.back()))
                return Fail(messages, where + "cut point '" + Shown(words[w]) + "' is not above the one before it");
            attribute.cuts.push_back(cut);
        }
        // emplace keeps the first line number, so the error points back to where the name first
        // appeared. It runs only after the line's points are valid.
        const auto known = firstLine.emplace(words[0], lineNumber);
        if (!known.second)
            return Fail(messages, where + "attribute '" + Shown(words[0]) + "' already has cuts at line " +
                                      std::to_string(known.first->second));
        cuts.push_back(std::move(attribute));
    }
    return true;
}
