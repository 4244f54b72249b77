/*
 * Reads whole input files and splits them into lines of blank-separated words, skipping comment
 * lines. Attribute files are checked line by line for NUL bytes and repeated names. The file also
 * parses leading integers as atoi does but with a range check, tells two names of one file apart
 * by device and inode, and detects numbers that strtod rounds to zero.
 */
#include "util/TextFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

bool ReadLeadingInt32(const char* text, std::int32_t& value) {
    const char* p = text;
    while (IsWhiteSpace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Stopping just past 2147483648, the magnitude of INT32_MIN, keeps a long run of digits
        // from overflowing 64 bits.
        if (magnitude > INT64_C(2147483648)) return false;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // "-2147483648" fits, while "2147483648" exceeds INT32_MAX and gives false.
    if (signedValue > INT32_MAX || signedValue < INT32_MIN) return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

void RewindPastByteOrderMark(std::FILE* file) {
    std::rewind(file);
    // The && stops at the first mismatch, so a file starting EF 41 has read two bytes and is
    // rewound again.
    if (std::getc(file) == 0xEF && std::getc(file) == 0xBB && std::getc(file) == 0xBF) return;
    std::rewind(file);
}

bool ReadWholeFile(const char* name, std::string& text, bool& opened) {
    text.clear();
    // Binary mode keeps the bytes as they are, so a CR before an LF stays for WordLines to drop.
    std::FILE* file = std::fopen(name, "rb");
    opened = file != nullptr;
    if (!file) return false;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // ferror separates a read error from a normal end of file.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

bool ReadInputFile(const char* name, const char* what, std::string& text, MessageSink& messages) {
    bool opened = false;
    if (ReadWholeFile(name, text, opened)) return true;
    messages.Add(MessageKind::Error,
                 opened ? std::string("cannot read ") + what + " " + name
                        : std::string("cannot open ") + what + " " + name + ": " + std::strerror(errno));
    return false;
}

// stat follows links, so a link and its target share device and inode.
bool IdentifyFile(const char* name, InputFile& file) {
    struct stat info;
    if (stat(name, &info) != 0) return false;
    file.device = static_cast<unsigned long long>(info.st_dev);
    file.inode = static_cast<unsigned long long>(info.st_ino);
    file.name = name;
    return true;
}

const InputFile* FindSameFile(const char* name, const std::vector<InputFile>& inputs) {
    InputFile file;
    // A name that does not exist yet, such as an output file, matches nothing.
    if (!IdentifyFile(name, file)) return nullptr;
    for (const InputFile& input : inputs)
        if (input.SameFileAs(file)) return &input;
    return nullptr;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only blanks and tabs separate words, so other white space stays inside a word.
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

}  // namespace

std::vector<WordLine> WordLines(const std::string& text) {
    std::vector<WordLine> lines;
    int number = 0;
    // A text shorter than three bytes compares unequal and starts at 0.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        WordLine line;
        // The number is counted before any skip, so it matches the file's line even after blank or
        // comment lines.
        line.number = ++number;
        line.text = text.substr(start, end - start);
        // When the last line has no LF, end is the size and start passes it, which ends the loop.
        // A final LF produces no extra empty line.
        start = end + 1;
        if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        line.words = Words(line.text);
        // Words are never empty, so [0][0] exists. Only a first word starting with '#' marks a
        // comment, so "a #b" is kept.
        if (line.words.empty() || line.words[0][0] == '#') continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string ShownWord(const std::string& word) {
    // A 50-character word is shown as its first 40 characters followed by "...".
    return word.size() > 40 ? word.substr(0, 40) + "..." : word;
}

bool ReadAttributeLines(const std::string& text, const char* name, const char* again, MessageSink& messages,
                        const std::function<bool(const WordLine& line, const std::string& where)>& take) {
    std::unordered_map<std::string, int> firstLine;  // attribute name -> its line
    for (const WordLine& line : WordLines(text)) {
        const std::string where = std::string(name) + ":" + std::to_string(line.number) + ": ";
        // No name or value of a table holds one, and the rest of the program
        // would cut a name short at it.
        if (line.text.find('\0') != std::string::npos) {
            messages.Add(MessageKind::Error, where + "NUL byte in the line");
            return false;
        }
        // take sees a line before its name is checked, and the name is recorded only if take
        // succeeds.
        if (!take(line, where)) return false;
        const auto known = firstLine.emplace(line.words[0], line.number);
        if (!known.second) {
            messages.Add(MessageKind::Error, where + "attribute '" + messages.Quoted(ShownWord(line.words[0])) +
                                                 "' already has " + again + " at line " +
                                                 std::to_string(known.first->second));
            return false;
        }
    }
    return true;
}

bool UnderflowsToZero(const std::string& text) {
    // strtod sets errno only on a range error, so a stale ERANGE must be cleared first.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so a trailing blank fails. ERANGE with 0 picks out
    // underflow: "1e-400" is true, "1e400" gives HUGE_VAL and is false, and "0" sets no ERANGE.
    return end != text.c_str() && *end == '\0' && errno == ERANGE && value == 0;
}
