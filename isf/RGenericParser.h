#ifndef LEM_ISF_RGENERICPARSER_H
#define LEM_ISF_RGENERICPARSER_H

#include <cstdio>
#include <string>
#include <vector>

#include "isf/AttributeInfo.h"
#include "isf/RCodeTable.h"
#include "isf/RColumnStore.h"
#include "isf/TExample.h"
#include "util/MessageSink.h"
#include "util/RXString.h"
#include "util/RXStringVector.h"
#include "util/TextFile.h"

// One declared attribute as the parser found it.
struct AttributeEntry {
    RXString name;
    int index = 0;
    int kind = Omit;
    unsigned char isDecision = 0;
    RXStringVector values;      // declared names of a list attribute, duplicates kept
    RXStringVector seenValues;  // texts met in the rows of an omitted attribute
};

// Reads one information system file: the attribute declarations, then the
// example rows (possibly from an included file), coding every value as a
// 64-bit float and storing each complete row in a column store (rows) as it
// is read. Every message goes to the sink given (live in the rule learner,
// keeping in the companion programs), which must outlive the parser. After a
// successful read the driver takes the attribute entries and rows, and has the
// parser allocate the descriptor and example arrays, which it owns until a
// data system takes them over (ownsArrays cleared).
//
// The file is read in large blocks and, but for the rows' values and the
// blanks between them, which are taken from the block where they lie, a
// character at a time with push-back; CR LF counts as one line end, and
// lineNumber is always the number of the physical line the next character
// lies on, so messages name the line where a fault was met. Nothing is read
// into a fixed buffer: names, values and file names of any length are whole.
template <class Example>
class RGenericParser {
public:
    RGenericParser(const char* fileName, MessageSink& messages);
    RGenericParser(const RGenericParser&) = delete;
    RGenericParser& operator=(const RGenericParser&) = delete;
    virtual ~RGenericParser();

    virtual AttributeInfo* CreateAttributeInfos(int count);
    virtual Example* CreateExamples(int count);

    // True on success; on failure the message has gone to the sink and the
    // file is closed. Call once per parser.
    bool ReadInformationSystem();

    // The information system file and every file it included, in the order
    // they were opened.
    const std::vector<InputFile>& InputFiles() const { return openedFiles; }
    // Frees the attribute entries and rows once the driver has copied them.
    void FreeLists();

    MessageSink& messages;
    int attributeCount = 0;
    int decisionCount = 0;
    int weightCount = 0;
    int lineNumber = 0;
    int exampleCount = 0;
    std::vector<AttributeEntry> attributes;  // declaration order
    RColumnStore rows;                       // exampleCount rows of attributeCount values, file order
    RXString fileName;
    AttributeInfo* infos = nullptr;
    Example* examples = nullptr;
    unsigned char hasMissing = 0;
    unsigned char hasContinuous = 0;
    unsigned char warnMissing = 1;
    unsigned char warnContinuous = 1;
    unsigned char ownsArrays = 1;

private:
    static constexpr int NoChar = -2;

    // Reading the stream: Get counts every line end it returns and Unget
    // takes the count back, so a character can be looked at and left unread.
    int Get();
    void Unget(int c);
    int ReadByte();
    static constexpr std::size_t BlockSize = 1 << 16;

    // A value text of the rows, where it lies in memory: in the block read
    // or in valueText. Valid until the stream is read again.
    struct ValueText {
        const char* data;
        std::size_t size;
    };
    ValueText ReadValueText(int c);
    bool FillBuffer();
    // The line a fault met at character c lies on: a line end belongs to the
    // line it ends.
    int LineOf(int c) const { return c == '\n' ? lineNumber - 1 : lineNumber; }
    bool OpenFile(const char* name);
    void CloseFile();
    void Rewind();

    bool FindAttributesHeader();
    bool FindExamplesHeader();
    bool ReadExamplesSection();
    bool ReadAttributes();
    bool ReadDeclaration(const RXString& word, bool& lineClean);
    bool ReadValueList(AttributeEntry& entry, int closing);
    int ReadListValue(int closing, AttributeEntry& entry);
    bool SkipRestOfLine(bool inComment);
    void MarkDecisions();
    bool ReadExamples();
    // The codes of the list values and how each attribute's values read.
    void PrepareValueReading();
    // Reads the next row into rowBuffer; sectionEnded when the section ended
    // before the row was complete (that row is dropped). next: the first
    // character of the next value when read already. False on a fault,
    // reported.
    bool ReadRow(int& next, bool& sectionEnded);
    // Skips the blanks and commas after a value; returns the character after
    // them (carriage returns read from the stream skipped too).
    int SkipSeparators();
    bool ConvertValue(ValueText text, int position, double& value);
    bool ConvertOtherValue(ValueText text, int position, double& value);
    void LogSummary();

    std::FILE* file = nullptr;
    int pushed = NoChar;                  // the character given back by Unget, or NoChar
    std::vector<RXString> decisionNames;  // newest last
    // Per attribute, the code of each text met so far or declared (first
    // occurrence wins).
    std::vector<RCodeTable> valueCodes;
    std::vector<const AttributeKindInfo*> valueKinds;  // per attribute, how its values are read
    std::vector<ValueReading> valueReadings;           // per attribute, its kind's reading, at hand
    std::vector<double> rowBuffer;                     // the row being read, stored once complete
    RXString valueText;                                // a value's text when it is needed whole
    // The file is read in blocks; Get takes its characters from here.
    std::vector<char> readBuffer;
    std::size_t readPos = 0;
    std::size_t readEnd = 0;
    // The files read so far, to catch include cycles.
    std::vector<InputFile> openedFiles;
};

extern template class RGenericParser<TExample>;

#endif
