#include "programs/ProgramTable.h"

#include <cstring>
#include <functional>
#include <vector>

#include "isf/AttributeKind.h"
#include "isf/LoadedTable.h"
#include "programs/ProgramMessages.h"
#include "util/FileName.h"
#include "util/TextFile.h"

std::string IsfPath(const std::string& argument) {
    FileName name(argument.c_str());
    name.SetDefaultExtension("isf");
    return name.c_str();
}

namespace {

bool IsCommentCharacter(char c) {
    return c == '!' || c == '#' || c == '|';
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Calls take(word, line) for each word of text from position on (its line
// counted from line), up to the first that begins with "**"; comments left
// out. The word lives as long as text.
void ForEachWordFrom(const std::string& text, std::size_t position, int line,
                     const std::function<void(const char* word, std::size_t length, int line)>& take) {
    while (position < text.size()) {
        const char c = text[position];
        if (c == '\n') ++line;
        if (IsSeparator(c)) {
            ++position;
        } else if (IsCommentCharacter(c)) {
            position = text.find('\n', position);
        } else {
            const std::size_t start = position;
            while (position < text.size() && !IsSeparator(text[position]) && !IsCommentCharacter(text[position]))
                ++position;
            if (text.compare(start, 2, "**") == 0) break;
            take(text.data() + start, position - start, line);
        }
    }
}

// The position just past the line of the examples header of text, and that
// line's number; npos when there is none outside comments.
std::size_t ExamplesStart(const std::string& text, int& line) {
    line = 1;
    for (std::size_t position = 0; position < text.size(); ++position) {
        const char c = text[position];
        if (c == '\n') ++line;
        if (IsCommentCharacter(c)) {
            position = text.find('\n', position);
            if (position == std::string::npos) break;
            ++line;
        } else if (text.compare(position, 10, "**EXAMPLES") == 0) {
            position = text.find('\n', position);
            if (position == std::string::npos) break;
            ++line;
            return position + 1;
        }
    }
    return std::string::npos;
}

// Warns of every number of a continuous attribute among the examples of the
// table file (not of a file it includes) that reads as 0 though it is none
// ("1e-400"): the table reader takes it as 0 without a word.
void WarnOfVanishingNumbers(const std::string& path, const LoadedTable& table, MessageSink& messages) {
    std::string text;
    bool opened = false;
    const int attributeCount = table.AttributeCount();
    if (attributeCount == 0 || !ReadWholeFile(path.c_str(), text, opened)) return;
    int line = 0;
    const std::size_t start = ExamplesStart(text, line);
    if (start == std::string::npos) return;
    std::size_t count = 0;
    ForEachWordFrom(text, start, line, [&](const char* word, std::size_t length, int wordLine) {
        const AttributeInfo& info = table.Infos()[count++ % static_cast<std::size_t>(attributeCount)];
        // Only a number with an exponent, or one of hundreds of digits, can
        // be that small.
        if (KindInfo(info.GetKind()).reading != ValueReading::RealNumber ||
            (length < 300 && !std::memchr(word, 'e', length) && !std::memchr(word, 'E', length)))
            return;
        const std::string number(word, length);
        if (!UnderflowsToZero(number)) return;
        Warning(messages, path + ":" + std::to_string(wordLine) + ": value '" + messages.Quoted(number) +
                              "' of attribute '" + messages.Quoted(info.GetName()) +
                              "' is too small for a double: read as 0");
    });
}

}  // namespace

bool ReadTable(const std::string& path, LoadedTable& table, MessageSink& messages) {
    const bool read = table.Read(path);
    for (const std::string& warning : table.Messages().Warnings()) Warning(messages, path + ": " + warning);
    if (read) WarnOfVanishingNumbers(path, table, messages);
    if (read) return true;
    for (const std::string& error : table.Messages().Errors()) Fail(messages, path + ": " + error);
    return false;
}

bool ResolveDecision(const std::string& path, const LoadedTable& table, const DecisionChoice& choice, int& index,
                     MessageSink& messages) {
    if (!choice.name.empty()) {
        index = table.FindAttribute(choice.name);
        return index >= 0 || Fail(messages, path + ": no attribute named '" + choice.name + "'");
    }
    const std::vector<int> declared = table.DecisionAttributes();
    index = declared.size() == 1 ? declared.front() : -1;
    if (index >= 0 || !choice.needed) return true;
    return Fail(messages, path +
                              (declared.empty() ? ": the table declares no decision attribute"
                                                : ": the table declares several decision attributes") +
                              "; " + choice.hint);
}
