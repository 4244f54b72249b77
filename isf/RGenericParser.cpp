#include "isf/RGenericParser.h"

#include <sys/stat.h>

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "util/TextFile.h"

namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}

bool IsCommentChar(int c) {
    return c == '!' || c == '#' || c == '|';
}

// A word of the attribute section: an attribute name, the word "decision",
// the attribute named by a decision declaration, or the "**" word that ends
// the section.
bool IsWordChar(int c) {
    return c != EOF && !IsBlank(c) && c != ':' && c != '\n' && !IsCommentChar(c);
}

// A value text of an example row. A carriage return that is not part of a
// line end ends a value and is then passed over like a blank. Asked for every
// character of the rows, so answered from a table.
struct ValueCharTable {
    bool allowed[256];
    ValueCharTable() {
        for (int c = 0; c < 256; ++c)
            allowed[c] = c != ',' && !IsBlank(c) && c != '\\' && !IsCommentChar(c) && c != '\n' && c != '\r';
    }
};
const ValueCharTable valueChars;

// What separates the values of a row on a line: blanks and commas (a lone
// carriage return too, which the stream is left to tell from a line end).
struct SeparatorCharTable {
    bool allowed[256];
    SeparatorCharTable() {
        for (int c = 0; c < 256; ++c) allowed[c] = IsBlank(c) || c == ',';
    }
};
const SeparatorCharTable separatorChars;

inline bool IsValueChar(int c) {
    return c != EOF && valueChars.allowed[static_cast<unsigned char>(c)];
}

// A value of a declared list; ']' also ends a value in an angled list.
bool IsListValueChar(int c, int closing) {
    return c != EOF && !IsBlank(c) && c != '\n' && c != ',' && c != '\\' && c != ']' && c != closing;
}

bool StartsWithTwoAsterisks(const RXString& text) {
    return text.size() >= 2 && text[0] == '*' && text[1] == '*';
}

}  // namespace

template <class Example>
RGenericParser<Example>::RGenericParser(const char* name, MessageSink& messages) : messages(messages), fileName(name) {}

template <class Example>
RGenericParser<Example>::~RGenericParser() {
    CloseFile();
    if (ownsArrays) {
        delete[] infos;
        delete[] examples;
    }
}

template <class Example>
AttributeInfo* RGenericParser<Example>::CreateAttributeInfos(int count) {
    infos = new AttributeInfo[count];
    return infos;
}

template <class Example>
Example* RGenericParser<Example>::CreateExamples(int count) {
    examples = new Example[count];
    return examples;
}

template <class Example>
void RGenericParser<Example>::FreeLists() {
    std::vector<AttributeEntry>().swap(attributes);
    rows.Reset(0);
    std::vector<RCodeTable>().swap(valueCodes);
    std::vector<double>().swap(rowBuffer);
}

// ---- The stream ----

template <class Example>
inline int RGenericParser<Example>::Get() {
    int c;
    if (pushed != NoChar) {
        c = pushed;
        pushed = NoChar;
    } else {
        c = ReadByte();
        if (c == '\r') {
            // CR LF is one line end; a lone CR stays.
            const int next = ReadByte();
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                --readPos;
        }
    }
    if (c == '\n') ++lineNumber;
    return c;
}

// One byte of the file, from the block read last; EOF at the end.
template <class Example>
inline int RGenericParser<Example>::ReadByte() {
    if (readPos == readEnd && !FillBuffer()) return EOF;
    return static_cast<unsigned char>(readBuffer[readPos++]);
}

template <class Example>
bool RGenericParser<Example>::FillBuffer() {
    // Eight bytes more than a block, never read into, so that a value text in
    // the block is followed by at least seven readable bytes.
    if (readBuffer.size() != BlockSize + 8) readBuffer.assign(BlockSize + 8, 0);
    readPos = 0;
    readEnd = std::fread(readBuffer.data(), 1, BlockSize, file);
    return readEnd > 0;
}

// The text of a value whose first character c Get has just returned. A value
// character is never part of a line end, so Get took it from the block just
// before readPos (given back by Unget or not). The text is shown where it
// lies in the block when it ends there; one that runs on into the next block
// is gathered in valueText.
template <class Example>
inline typename RGenericParser<Example>::ValueText RGenericParser<Example>::ReadValueText(int c) {
    const char* block = readBuffer.data();
    assert(readPos > 0 && block[readPos - 1] == static_cast<char>(c));
    static_cast<void>(c);
    const std::size_t begin = readPos - 1;
    const std::size_t blockEnd = readEnd;  // a local, which the character reads cannot change
    std::size_t end = readPos;
    while (end < blockEnd && valueChars.allowed[static_cast<unsigned char>(block[end])]) ++end;
    readPos = end;
    if (end < blockEnd) return {block + begin, end - begin};
    valueText.assign(block + begin, end - begin);
    while (FillBuffer()) {
        block = readBuffer.data();
        end = 0;
        while (end < readEnd && valueChars.allowed[static_cast<unsigned char>(block[end])]) ++end;
        valueText.append(block, end);
        readPos = end;
        if (end < readEnd) break;
    }
    return {valueText.data(), valueText.size()};
}

template <class Example>
inline void RGenericParser<Example>::Unget(int c) {
    if (c == EOF) return;  // the stream gives the end again anyway
    if (c == '\n') --lineNumber;
    pushed = c;
}

// Opens name for reading; false for a file that cannot be opened and for a
// directory, which fopen would accept. Records the file's identity.
template <class Example>
bool RGenericParser<Example>::OpenFile(const char* name) {
    CloseFile();
    file = std::fopen(name, "r");
    if (!file) return false;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        CloseFile();
        return false;
    }
    openedFiles.push_back(
        {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino), RXString(name)});
    RewindPastByteOrderMark(file);
    return true;
}

template <class Example>
void RGenericParser<Example>::CloseFile() {
    if (file) std::fclose(file);
    file = nullptr;
    pushed = NoChar;
    readPos = readEnd = 0;
}

template <class Example>
void RGenericParser<Example>::Rewind() {
    RewindPastByteOrderMark(file);
    pushed = NoChar;
    readPos = readEnd = 0;
    lineNumber = 1;
}

// ---- The file ----

template <class Example>
bool RGenericParser<Example>::ReadInformationSystem() {
    lineNumber = 1;
    attributeCount = decisionCount = weightCount = exampleCount = 0;
    hasMissing = hasContinuous = 0;
    attributes.clear();
    decisionNames.clear();
    rows.Reset(0);
    valueCodes.clear();
    openedFiles.clear();

    if (!OpenFile(fileName.c_str())) {
        messages.Error("Missing data file %s.", fileName.c_str());
        return false;
    }
    if (!FindAttributesHeader()) {
        messages.Error("Missing ATTRIBUTES section in file %s.", fileName.c_str());
        CloseFile();
        return false;
    }
    // Other text on the header line is where the declarations begin.
    SkipRestOfLine(false);
    bool ok = ReadAttributes();
    if (ok && attributeCount == 0) {
        // Rows of no values would never end.
        messages.Error("No attribute declared in file %s.", fileName.c_str());
        ok = false;
    }
    if (ok) {
        Rewind();
        ok = ReadExamplesSection();
    }
    CloseFile();
    return ok;
}

// Passes over everything up to "**ATTRIBUTES" outside a comment; the word
// after the two asterisks may follow white space and ends at white space.
template <class Example>
bool RGenericParser<Example>::FindAttributesHeader() {
    for (;;) {
        int c = Get();
        if (c == EOF) return false;
        if (IsCommentChar(c)) {
            while (c != '\n' && c != EOF) c = Get();
            continue;
        }
        if (c != '*' || Get() != '*') continue;
        do c = Get();
        while (IsWhiteSpace(c));
        RXString word;
        for (; c != EOF && !IsWhiteSpace(c); c = Get()) word += static_cast<char>(c);
        Unget(c);
        if (word == "ATTRIBUTES") return true;
    }
}

// Passes over everything up to "**EXAMPLES" outside a comment; the word
// follows the asterisks directly and ends at a blank, a line end or ':'.
template <class Example>
bool RGenericParser<Example>::FindExamplesHeader() {
    for (;;) {
        int c = Get();
        if (c == EOF) return false;
        if (IsCommentChar(c)) {
            while (c != '\n' && c != EOF) c = Get();
            continue;
        }
        if (c != '*' || Get() != '*') continue;
        RXString word;
        for (c = Get(); c != EOF && !IsBlank(c) && c != '\n' && c != ':'; c = Get()) word += static_cast<char>(c);
        Unget(c);
        if (word == "EXAMPLES") return true;
    }
}

// From the examples header on: the header line, then either an include line,
// which sends the search on to the named file, or the rows.
template <class Example>
bool RGenericParser<Example>::ReadExamplesSection() {
    for (;;) {
        if (!FindExamplesHeader()) {
            messages.Error("Missing EXAMPLES section in file %s", fileName.c_str());
            return false;
        }
        if (!SkipRestOfLine(false)) {
            const int c = Get();
            if (c == EOF)
                messages.Error("Unexpected end of file.");
            else
                messages.Error("Unexpected text after examples header at line %d.", LineOf(c));
            return false;
        }
        int c = Get();
        if (c != '*') {
            Unget(c);
            return ReadExamples();
        }
        // An include line: what follows the '*' up to the first ':' is passed
        // over, across line ends if need be; the rest of the line after that
        // ':' names the file. A file that ends before any ':' names none.
        while (c != ':' && c != EOF) c = Get();
        RXString includeName;
        if (c == ':')
            for (c = Get(); c != '\n' && c != EOF; c = Get()) includeName += static_cast<char>(c);
        CloseFile();
        messages.Note("Including examples section from: %s.", messages.Quoted(includeName).c_str());
        lineNumber = 1;
        const std::size_t filesBefore = openedFiles.size();
        if (!OpenFile(includeName.c_str())) {
            messages.Error("Cannot open include file: %s.", messages.Quoted(includeName).c_str());
            return false;
        }
        for (std::size_t i = 0; i < filesBefore; ++i) {
            if (openedFiles[i].SameFileAs(openedFiles.back())) {
                messages.Error("Include cycle: file %s includes itself.", messages.Quoted(includeName).c_str());
                return false;
            }
        }
    }
}

// Passes over the rest of a line whose construct is complete: blanks, a
// comment, a period with the blanks after it (and the one character after
// them, unless it ends the line). True at the line end, which is read; false
// at any other text, which is left unread, and at the end of the file outside
// a comment.
template <class Example>
bool RGenericParser<Example>::SkipRestOfLine(bool inComment) {
    for (;;) {
        int c = Get();
        if (c == '\n') return true;
        if (inComment) {
            if (c == EOF) return true;
            continue;
        }
        if (IsBlank(c)) continue;
        if (IsCommentChar(c)) {
            inComment = true;
            continue;
        }
        if (c == '.') {
            do c = Get();
            while (IsBlank(c));
            if (c == '\n') return true;
            continue;
        }
        Unget(c);
        return false;
    }
}

// ---- The attribute section ----

template <class Example>
bool RGenericParser<Example>::ReadAttributes() {
    // False while text is left over after the last complete declaration on
    // the current line; that text is read as the next declaration.
    bool lineClean = true;
    for (;;) {
        int c;
        do c = Get();
        while (IsBlank(c));
        RXString word;
        for (; IsWordChar(c); c = Get()) word += static_cast<char>(c);
        Unget(c);
        if (StartsWithTwoAsterisks(word)) {
            if (!lineClean) {
                messages.Error("Unexpected text after declaration at line %d.", lineNumber);
                return false;
            }
            break;
        }
        if (word.empty()) {
            if (c == EOF) {
                messages.Error("Unexpected end of file.");
                return false;
            }
            if (c == ':') {
                messages.Error("Missing attribute name at line %d.", lineNumber);
                return false;
            }
            lineClean = SkipRestOfLine(false);  // an empty line or a comment
            continue;
        }
        if (!ReadDeclaration(word, lineClean)) return false;
    }
    MarkDecisions();
    return true;
}

// One declaration after its first word: the colon, blanks (a backslash after
// a blank continues on the next line), then the type part.
template <class Example>
bool RGenericParser<Example>::ReadDeclaration(const RXString& word, bool& lineClean) {
    const bool isDecision = word == "decision";
    AttributeEntry* entry = nullptr;
    if (isDecision) {
        ++decisionCount;
        decisionNames.emplace_back();
    } else {
        attributes.emplace_back();
        entry = &attributes.back();
        entry->name = word;
        entry->index = attributeCount;
    }
    int c = Get();
    if (c != ':') {
        messages.UnmarkedError("':' is missing at line %d.", LineOf(c));
        return false;
    }
    bool afterBlank = false;
    for (c = Get(); IsBlank(c) || (c == '\\' && afterBlank); c = Get()) {
        afterBlank = IsBlank(c);
        if (c == '\\') SkipRestOfLine(false);  // text after it, if any, holds the type part
    }

    if (isDecision) {
        if (!IsWordChar(c) || c == '(' || c == '[' || c == '<') {
            messages.Error("Attribute name expected in decision declaration at line %d.", LineOf(c));
            return false;
        }
        RXString& name = decisionNames.back();
        for (; IsWordChar(c); c = Get()) name += static_cast<char>(c);
        Unget(c);
        lineClean = SkipRestOfLine(false);
        return true;
    }

    AttributeKind listKind = Omit;
    if (c == '(') {
        RXString type;
        for (c = Get(); c != ')' && c != EOF; c = Get()) type += static_cast<char>(c);
        AttributeKind kind = Omit;
        if (!KindOfTypeWord(type, kind))
            messages.Warning("Type '%s' is not a valid attribute type", messages.Quoted(type).c_str());
        entry->kind = kind;
        if (kind == Continuous) hasContinuous = 1;
        if (c != ')') {
            messages.Error("')' expected at line %d.", lineNumber);
            return false;
        }
    } else if (KindOfListOpening(c, listKind)) {
        if (!ReadValueList(*entry, KindInfo(listKind).closing)) return false;
        entry->kind = listKind;
    } else {
        messages.Error("Unknown attribute type at line %d.", LineOf(c));
        return false;
    }
    ++attributeCount;
    lineClean = SkipRestOfLine(false);
    return true;
}

// Reads one value of a declared list, appends it when it is not empty, and
// returns the character after it (read).
template <class Example>
int RGenericParser<Example>::ReadListValue(int closing, AttributeEntry& entry) {
    RXString value;
    int c = Get();
    for (; IsListValueChar(c, closing); c = Get()) value += static_cast<char>(c);
    if (!value.empty()) entry.values.push_back(value);
    return c;
}

// The values after an opening bracket, up to the closing one. Commas and
// blanks separate values; a backslash continues the list on the next line.
template <class Example>
bool RGenericParser<Example>::ReadValueList(AttributeEntry& entry, int closing) {
    const char closingText[2] = {static_cast<char>(closing), '\0'};
    entry.values.clear();
    for (;;) {
        int c = ReadListValue(closing, entry);
        if (c == ',' || IsBlank(c) || (c == ']' && closing != ']')) continue;
        if (c == closing) return true;
        if (c == '\\') {
            if (SkipRestOfLine(false)) continue;
            // Text after the backslash: one more value is read, then the list fails.
            c = ReadListValue(closing, entry);
        }
        messages.Error("',' or '%s' or '\\' expected at line %d.", closingText, LineOf(c));
        return false;
    }
}

// Sets the decision flag of the attribute each decision declaration names,
// newest declaration first, stopping at the first name that is not declared.
template <class Example>
void RGenericParser<Example>::MarkDecisions() {
    // The first attribute of each name, so that a file with many decision
    // declarations is not searched once per declaration.
    std::unordered_map<std::string, std::size_t> firstWithName;
    if (!decisionNames.empty()) {
        firstWithName.reserve(attributes.size());
        for (std::size_t k = 0; k < attributes.size(); ++k) firstWithName.emplace(attributes[k].name, k);
    }
    for (auto name = decisionNames.rbegin(); name != decisionNames.rend(); ++name) {
        const auto found = firstWithName.find(*name);
        if (found == firstWithName.end()) {
            messages.Warning("Attribute %s has not been found.", messages.Quoted(*name).c_str());
            break;
        }
        attributes[found->second].isDecision = 1;
    }
    decisionNames.clear();
}

// ---- The examples section ----

// Codes one value text of the attribute at position: "?" is missing for every
// kind; list names and omitted texts become positions; numbers are checked
// against the plain decimal grammar and the range of their kind. A known name
// of a list, the most common case, is coded here; the rest is left to
// ConvertOtherValue.
template <class Example>
inline bool RGenericParser<Example>::ConvertValue(ValueText text, int position, double& value) {
    if (text.size == 1 && text.data[0] == '?') {
        value = MissingValue;
        return true;
    }
    if (valueReadings[static_cast<std::size_t>(position)] == ValueReading::ListName) {
        const RCodeTable& codes = valueCodes[static_cast<std::size_t>(position)];
        const int* code =
            text.data == valueText.data() ? codes.Find(text.data, text.size) : codes.FindPadded(text.data, text.size);
        if (code) {
            value = *code;
            return true;
        }
    }
    return ConvertOtherValue(text, position, value);
}

template <class Example>
bool RGenericParser<Example>::ConvertOtherValue(ValueText text, int position, double& value) {
    AttributeEntry& entry = attributes[static_cast<std::size_t>(position)];
    RCodeTable& codes = valueCodes[static_cast<std::size_t>(position)];
    const AttributeKindInfo& kind = *valueKinds[static_cast<std::size_t>(position)];
    // The number readers want a string of their own, ended by a null.
    if (kind.reading != ValueReading::FirstAppearance && kind.reading != ValueReading::ListName &&
        text.data != valueText.data())
        valueText.assign(text.data, text.size);
    switch (kind.reading) {
    case ValueReading::FirstAppearance: {
        if (const int* code = codes.Find(text.data, text.size)) {
            value = *code;
            return true;
        }
        const int code = static_cast<int>(entry.seenValues.size());
        entry.seenValues.push_back(RXString(text.data, text.size));
        codes.Add(entry.seenValues.back(), code);
        value = code;
        return true;
    }
    case ValueReading::RealNumber:
    case ValueReading::TruncatedNumber:
    case ValueReading::LeadingInteger:
        if (ReadNumberValue(kind.reading, valueText, value)) return true;
        messages.Error(kind.invalidValueMessage, messages.Quoted(valueText).c_str(),
                       messages.Quoted(entry.name).c_str(), position + 1, lineNumber);
        return false;
    case ValueReading::ListName: {
        const int* code = codes.Find(text.data, text.size);
        if (!code) {
            messages.Error("Unknown value '%s' of enlisted or ordered attribute '%s' (value no %d in line %d).",
                           messages.Quoted(RXString(text.data, text.size)).c_str(), messages.Quoted(entry.name).c_str(),
                           position + 1, lineNumber);
            return false;
        }
        value = *code;
        return true;
    }
    case ValueReading::NoValue:
        messages.Error("Unimplemented type STRUCTURED.");
        return false;
    }
    return false;
}

template <class Example>
bool RGenericParser<Example>::ReadExamples() {
    // The steps in order: the section must not be empty; the codes of the
    // list values; the rows, each stored once complete; the summary.
    int c = Get();
    if (c == EOF) {
        messages.Error("Unexpected end of file.");
        return false;
    }
    Unget(c);
    PrepareValueReading();
    rows.Reset(attributeCount);
    rowBuffer.assign(static_cast<std::size_t>(attributeCount), 0.0);
    // The first character of the next value when it has been read already.
    int next = NoChar;
    for (bool sectionEnded = false; !sectionEnded;) {
        if (!ReadRow(next, sectionEnded)) return false;
        // The row begun last when the section ended is dropped, complete or
        // not.
        if (!sectionEnded) rows.AppendRow(rowBuffer.data());
    }
    rows.Trim();
    exampleCount = rows.RowCount();
    LogSummary();
    return true;
}

template <class Example>
void RGenericParser<Example>::PrepareValueReading() {
    const int n = attributeCount;
    valueCodes.assign(static_cast<std::size_t>(n), {});
    valueKinds.assign(static_cast<std::size_t>(n), nullptr);
    valueReadings.assign(static_cast<std::size_t>(n), ValueReading::NoValue);
    for (int k = 0; k < n; ++k) {
        valueKinds[k] = &KindInfo(static_cast<unsigned char>(attributes[k].kind));
        valueReadings[k] = valueKinds[k]->reading;
    }
    for (int k = 0; k < n; ++k) {
        const AttributeEntry& entry = attributes[k];
        if (!IsListKind(static_cast<unsigned char>(entry.kind))) continue;
        for (std::size_t i = 0; i < entry.values.size(); ++i)
            valueCodes[k].Add(entry.values[i], static_cast<int>(i));  // the first equal name keeps its code
    }
}

template <class Example>
inline int RGenericParser<Example>::SkipSeparators() {
    // Blanks and commas straight from the block first, and the character
    // after them too unless it is a carriage return, which may begin a line
    // end; the stream reads whatever is left.
    int c = NoChar;
    if (pushed == NoChar) {
        const char* block = readBuffer.data();
        const std::size_t blockEnd = readEnd;
        std::size_t pos = readPos;
        while (pos < blockEnd && separatorChars.allowed[static_cast<unsigned char>(block[pos])]) ++pos;
        if (pos < blockEnd && block[pos] != '\r') {
            c = static_cast<unsigned char>(block[pos++]);
            if (c == '\n') ++lineNumber;
        }
        readPos = pos;
    }
    if (c == NoChar) {
        do c = Get();
        while (IsBlank(c) || c == ',' || c == '\r');
    }
    return c;
}

template <class Example>
bool RGenericParser<Example>::ReadRow(int& next, bool& sectionEnded) {
    const int n = attributeCount;
    int stored = 0;
    while (stored < n) {
        int c;
        if (next != NoChar) {
            c = next;
            next = NoChar;
        } else {
            c = Get();
        }
        if (c == EOF) {
            sectionEnded = true;
            return true;
        }
        ValueText text = {nullptr, 0};
        if (IsValueChar(c))
            text = ReadValueText(c);
        else
            Unget(c);
        if (text.size >= 2 && text.data[0] == '*' && text.data[1] == '*') {
            sectionEnded = true;
            return true;
        }
        if (text.size > 0) {
            double value;
            if (!ConvertValue(text, stored, value)) return false;
            if (IsMissing(value)) hasMissing = 1;
            rowBuffer[static_cast<std::size_t>(stored)] = value;
            ++stored;
        }
        c = SkipSeparators();
        if (IsValueChar(c)) {
            if (stored == n) {
                messages.Error("Too much values (%d vs. required %d) in line %d.", n, n, lineNumber);
                return false;
            }
            next = c;
        } else if (c == '\n' || c == EOF) {
            // A row may break after its first value, not after later ones.
            if (stored < n && stored >= 2) {
                messages.Error("Too few values (%d vs. required %d) in line %d.", stored, n, LineOf(c));
                return false;
            }
        } else {
            // A comment or a backslash: the rest of the line goes.
            while (c != '\n' && c != EOF) c = Get();
        }
    }
    return true;
}

template <class Example>
void RGenericParser<Example>::LogSummary() {
    messages.Note("%d examples described by %d attributes, %d decisions, %d weights", exampleCount,
                  attributeCount - decisionCount - weightCount, decisionCount, weightCount);
}

template class RGenericParser<TExample>;
