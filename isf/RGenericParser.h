#ifndef LEM_ISF_RGENERICPARSER_H
#define LEM_ISF_RGENERICPARSER_H

#include <cstdio>
#include <vector>

#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "util/RXString.h"
#include "util/RXStringVector.h"

// One declared attribute as the parser found it.
struct AttributeEntry {
    RXString name;
    int index = 0;
    int kind = Omit;
    unsigned char isDecision = 0;
    RXStringVector values;       // declared names of a list attribute, duplicates kept
    RXStringVector seenValues;   // texts met in the rows of an omitted attribute
};

// Reads one information system file: the attribute declarations, then the
// example rows (possibly from an included file), coding every value as a
// 64-bit float. Every message goes through LogMessage with logStream. After a
// successful read the driver takes the attribute entries and rows, and has the
// parser allocate the descriptor and example arrays, which it owns until a
// data system takes them over (ownsArrays cleared).
template <class Example>
class RGenericParser {
public:
    RGenericParser(const char* fileName, std::FILE* logStream);
    RGenericParser(const RGenericParser&) = delete;
    RGenericParser& operator=(const RGenericParser&) = delete;
    virtual ~RGenericParser();

    virtual AttributeInfo* CreateAttributeInfos(int count);
    virtual Example* CreateExamples(int count);

    // True on success; on failure the message has been logged.
    bool ReadInformationSystem();

    // Row j's values, attributeCount of them, j in file order.
    const double* Row(int j) const { return rowValues.data() + static_cast<std::size_t>(j) * attributeCount; }
    // Frees the attribute entries and rows once the driver has copied them.
    void FreeLists();

    std::FILE* logStream;
    int attributeCount = 0;
    int decisionCount = 0;
    int weightCount = 0;
    int lineNumber = 0;
    int exampleCount = 0;
    std::vector<AttributeEntry> attributes;   // declaration order
    std::vector<double> rowValues;            // exampleCount rows of attributeCount values
    RXString fileName;
    AttributeInfo* infos = nullptr;
    Example* examples = nullptr;
    unsigned char hasMissing = 0;
    unsigned char hasContinuous = 0;
    unsigned char warnMissing = 1;
    unsigned char warnContinuous = 1;
    unsigned char ownsArrays = 1;

private:
    // Implementation details (reading state, helpers) are the reader's own.
    struct Reader;
};

extern template class RGenericParser<TExample>;

#endif
