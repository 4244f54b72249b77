/*
 * Reads and writes fills files. Each line holds an attribute name and its fill separated by
 * blanks, and blank lines and lines whose first word starts with # are skipped. Parse splits the
 * text on newlines, drops a leading UTF-8 byte order mark and one trailing carriage return per
 * line, and stops with a single error at the first bad line. Unwritable gives the reason a list of
 * fills could not be written and read back unchanged, or an empty string when it can be.
 */
#include "impute/FillsFile.h"

#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "util/TextFile.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs separate words, and runs of them collapse: " a\tb  " gives a and b.
// Carriage returns and NUL bytes stay inside words.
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

// The text of a word in a message: a long word is cut short.
std::string Shown(const std::string& word) {
    // A word longer than 40 characters is shown as its first 40 followed by "...", so a 100-byte
    // word shows as 43 characters.
    return word.size() > 40 ? word.substr(0, 40) + "..." : word;
}

bool IsWord(const std::string& text) {
    // The set string is built with length 5 so that it includes the NUL byte; a plain literal
    // would stop at the NUL.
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
        // A name starting with # would read back as a comment. Indexing [0] is safe because IsWord
        // has already refused an empty name.
        if (!IsWord(fill.attribute) || fill.attribute[0] == '#')
            return "the name of attribute '" + Shown(fill.attribute) + "' cannot stand in a fills file";
        if (!IsWord(fill.text))
            return "the fill '" + Shown(fill.text) + "' of attribute '" + Shown(fill.attribute) +
                   "' cannot stand in a fills file";
        // insert reports false on a repeated name; Parse would refuse the second line naming it.
        if (!names.insert(fill.attribute).second)
            return "two attributes are named '" + Shown(fill.attribute) + "': a fills file cannot tell them apart";
    }
    return "";
}

// The header line starts with #, so Parse skips it. The result is false when flushing fails or the
// stream shows an error.
bool FillsFile::Write(std::FILE* stream, const std::vector<AttributeFill>& fills) {
    std::fprintf(stream, "# attribute, fill\n");
    for (const AttributeFill& fill : fills) std::fprintf(stream, "%s %s\n", fill.attribute.c_str(), fill.text.c_str());
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

bool FillsFile::Read(const char* path, std::vector<AttributeFill>& fills, MessageSink& messages) {
    std::string text;
    bool opened = false;
    if (!ReadWholeFile(path, text, opened)) {
        // opened tells a file that could not be opened, reported with errno's reason, from one
        // that was opened but could not be read.
        return Fail(messages, opened ? std::string("cannot read fills file ") + path
                       : std::string("cannot open fills file ") + path + ": " + std::strerror(errno));
    }
    return Parse(text, path, fills, messages);
}

bool FillsFile::Parse(const std::string& text, const char* name, std::vector<AttributeFill>& fills,
                      MessageSink& messages) {
    // fills is cleared first; after a failure it holds the lines accepted before the bad one.
    fills.clear();
    std::unordered_map<std::string, int> firstLine;   // attribute name -> its line
    int lineNumber = 0;
    // Editors that save a UTF-8 byte order mark put it before the first name.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a newline and then runs to the end; start then passes the text's
        // size, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Dropping one carriage return before the newline lets CRLF files read like LF files; any
        // other carriage return fails below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Words(line);
        // Words never returns an empty word, so words[0][0] exists; a line holding only blanks is
        // skipped.
        if (words.empty() || words[0][0] == '#') continue;

        // The error prefix reads like "data.fills:3: ".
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
            return Fail(messages, where + "no fill after attribute '" + Shown(words[0]) + "'");
        }
        if (words.size() > 2) {
            return Fail(messages, where + "text after the fill of attribute '" + Shown(words[0]) + "': '" + Shown(words[2]) + "'");
        }
        const auto known = firstLine.emplace(words[0], lineNumber);
        if (!known.second) {
            return Fail(messages, where + "attribute '" + Shown(words[0]) + "' already has a fill at line " +
                    std::to_string(known.first->second));
        }
        AttributeFill fill;
        fill.attribute = words[0];
        fill.text = words[1];
        fills.push_back(std::move(fill));
    }
    return true;
}
