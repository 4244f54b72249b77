/*
 * Captures the parser's console output for one read in a memory stream and sorts its lines into
 * errors and warnings by their prefix. ShowNulBytes writes NUL bytes as \0 for those messages.
 */
#include "isf/ParserMessages.h"

#include <cstdio>
#include <cstdlib>

#include "driver/LogMessage.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

bool ParserMessages::Read(RGenericParser<TExample>& parser) {
    errors.clear();
    warnings.clear();
    char* captured = nullptr;
    std::size_t capturedSize = 0;
    std::FILE* memory = open_memstream(&captured, &capturedSize);
    // If the memory stream cannot be opened, messages go to standard error and nothing is
    // captured, so a failed read falls back to the generic error.
    std::FILE* before = SetMessageConsole(memory ? memory : stderr);
    parser.showNulBytes = 1;
    const bool ok = parser.ReadInformationSystem();
    // The earlier console is put back straight after the read, whatever its result.
    SetMessageConsole(before);
    std::string messages;
    if (memory) {
        std::fclose(memory);
        messages.assign(captured, capturedSize);
        std::free(captured);
    }

    std::size_t start = 0;
    while (start < messages.size()) {
        std::size_t end = messages.find('\n', start);
        if (end == std::string::npos) end = messages.size();
        const std::string line = messages.substr(start, end - start);
        // A last message with no newline is still taken, because end is then the size of the text.
        start = end + 1;
        if (StartsWith(line, "Warning: "))
            warnings.push_back(line.substr(9));
        else if (StartsWith(line, "Error: "))
            errors.push_back(line.substr(7));
        else if (!ok && !StartsWith(line, "Including ") && line.find(" examples described by ") == std::string::npos)
            errors.push_back(line);   // a message without a prefix, such as "':' is missing at line 3."
    }
    if (!ok && errors.empty()) errors.push_back("cannot read the table");
    return ok;
}

std::string ShowNulBytes(const std::string& text) {
    if (text.find('\0') == std::string::npos) return text;
    std::string shown;
    // Eight bytes of extra room cover the first escapes, each of which adds one byte.
    shown.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    return shown;
}
