/*
 * Checks, writes and reads fills files. Write prints every fill it is given without checking it,
 * so Writable must pass first for the file to read back. Read loads the file with ReadInputFile
 * and hands the text to Parse. Parse has ReadAttributeLines split the text into lines of words,
 * and the callback turns each line it receives into one AttributeFill.
 */
#include "fills/FillsFile.h"

#include <cstring>
#include <unordered_set>
#include <utility>

#include "programs/ProgramMessages.h"
#include "util/TextFile.h"

namespace {

// The explicit length 5 keeps the NUL in the set of forbidden characters, since a plain C string
// would end before it. Empty text is no word, so an empty name or fill fails.
bool IsWord(const std::string& text) {
    return !text.empty() && text.find_first_of(std::string(" \t\r\n\0", 5)) == std::string::npos;
}

}  // namespace

bool FillsFile::Writable(const std::vector<AttributeFill>& fills, MessageSink& messages) {
    const auto shown = [&](const std::string& word) { return messages.Quoted(ShownWord(word)); };
    // Names already seen: insert reports a repeat through .second being false, so the second fill
    // with a name is refused.
    std::unordered_set<std::string> names;
    for (const AttributeFill& fill : fills) {
        // A name starting with '#' would read back as a comment line, so it is refused along with
        // names holding blanks.
        if (!IsWord(fill.attribute) || fill.attribute[0] == '#')
            return Fail(messages, "the name of attribute '" + shown(fill.attribute) + "' cannot stand in a fills file");
        if (!IsWord(fill.text))
            return Fail(messages, "the fill '" + shown(fill.text) + "' of attribute '" + shown(fill.attribute) +
                                      "' cannot stand in a fills file");
        if (!names.insert(fill.attribute).second)
            return Fail(messages, "two attributes are named '" + shown(fill.attribute) +
                                      "': a fills file cannot tell them apart");
    }
    return true;
}

bool FillsFile::Write(std::FILE* stream, const std::vector<AttributeFill>& fills) {
    std::fprintf(stream, "# attribute, fill\n");
    for (const AttributeFill& fill : fills) std::fprintf(stream, "%s %s\n", fill.attribute.c_str(), fill.text.c_str());
    // fflush pushes the buffered lines out so that a failed write shows up before true is
    // returned, and ferror also catches an error from any earlier fprintf.
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

bool FillsFile::Read(const char* path, std::vector<AttributeFill>& fills, MessageSink& messages) {
    std::string text;
    // Parse runs only when the file was read. On a failed read, the error is the one ReadInputFile
    // gave.
    return ReadInputFile(path, "fills file", text, messages) && Parse(text, path, fills, messages);
}

bool FillsFile::Parse(const std::string& text, const char* name, std::vector<AttributeFill>& fills,
                      MessageSink& messages) {
    // Each fill is pushed as its line passes, so after a failure fills holds the fills of the
    // lines before the faulty one.
    fills.clear();
    return ReadAttributeLines(text, name, "a fill", messages, [&](const WordLine& line, const std::string& where) {
        const std::vector<std::string>& words = line.words;
        const auto shown = [&](const std::string& word) { return messages.Quoted(ShownWord(word)); };
        // No name or value of a table holds one, and the writer could not
        // give it back.
        if (line.text.find('\r') != std::string::npos) return Fail(messages, where + "carriage return inside the line");
        // A lone name fails here: for "a x\nb\n" the error is "f:2: no fill after attribute 'b'".
        if (words.size() < 2) return Fail(messages, where + "no fill after attribute '" + shown(words[0]) + "'");
        if (words.size() > 2)
            return Fail(messages, where + "text after the fill of attribute '" + shown(words[0]) + "': '" +
                                      shown(words[2]) + "'");
        AttributeFill fill;
        fill.attribute = words[0];
        fill.text = words[1];
        // Keeping the line number lets Match warn with "NAME:LINE:" about this fill later.
        fill.line = line.number;
        fills.push_back(std::move(fill));
        return true;
    });
}
