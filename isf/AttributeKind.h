#ifndef LEM_ISF_ATTRIBUTEKIND_H
#define LEM_ISF_ATTRIBUTEKIND_H

#include "util/RXString.h"

// Attribute kinds as declared in an information system file.
enum AttributeKind : unsigned char {
    Omit = 0,         // "(omit)" or an unknown type word: no part in conditions
    Continuous = 1,   // "(continuous)": real numbers
    Integer = 2,      // "(integer)": numbers truncated toward zero
    NumberCoded = 3,  // "(numbercoded)": whole numbers
    Structured = 4,   // "(structured)": no value allowed
    Enlisted = 5,     // "[a, b, c]": coded by position in the list
    Ordered = 6,      // "<a, b, c>": coded by position in the list
};

// How a row's value text of a kind becomes a stored value ("?" is missing
// for every kind).
enum class ValueReading : unsigned char {
    FirstAppearance,  // any text, coded by order of first appearance
    RealNumber,       // a decimal number
    TruncatedNumber,  // a decimal number truncated toward zero, in the 32-bit range
    LeadingInteger,   // a decimal number whose leading whole number is kept
    ListName,         // one of the declared names, coded by position
    NoValue,          // any value is an error
};

// How a stored value of a kind becomes text again.
enum class ValueWriting : unsigned char {
    SeenText,     // the text met at that position of first appearance
    RealNumber,   // as "%g" writes it
    WholeNumber,  // truncated toward zero, as "%d" writes it
    ListName,     // the declared name at that position
    Nothing,      // an empty text
};

// Everything the program knows about one kind, in one place: the parser
// reads declarations and values by it, AttributeInfo and TableWriter write
// them back by it, the data system and the covering ask it (through
// GivesConditions of AttributeInfo) which attributes give conditions, and the
// discretizer which attributes hold numbers.
struct AttributeKindInfo {
    AttributeKind kind;
    const char* typeWord;  // the word in parentheses that declares it; null for the list kinds
    char opening;          // the list's brackets: '[' ']' or '<' '>'; 0 for the other kinds
    char closing;
    bool givesConditions;  // takes part in atoms and rule conditions (unless a decision)
    bool numeric;          // its values are numbers, which lem-discretize cuts into intervals
    ValueReading reading;
    ValueWriting writing;
    // For the numeric kinds: the error for a value that is not a number of
    // the kind, with the value text, the attribute name, the value's position
    // in its row and the line number (a MessageSink format: no prefix, no
    // line end).
    const char* invalidValueMessage;

    bool IsList() const { return opening != 0; }
};

// The description of kind; unknown codes are described as Omit.
const AttributeKindInfo& KindInfo(unsigned char kind);
// A code the table describes (Omit to Ordered); KindInfo of any other code
// stands in for Omit.
bool IsKnownKind(unsigned char kind);

inline bool IsListKind(unsigned char kind) {
    return KindInfo(kind).IsList();
}

// Reads the whole of text as a value of a numeric reading (RealNumber,
// TruncatedNumber or LeadingInteger) as a table row's value is read: the plain
// decimal grammar (no hexadecimal, "inf" or "nan"), then the range of the
// reading. False for a text that is no number of the reading, and for every
// other reading; value is then unspecified.
bool ReadNumberValue(ValueReading reading, const RXString& text, double& value);

// The kind a type word in parentheses declares ("omitt" also means Omit);
// false for an unknown word.
bool KindOfTypeWord(const RXString& word, AttributeKind& kind);

// The list kind a value list opened by c declares; false when c opens none.
bool KindOfListOpening(int c, AttributeKind& kind);

#endif
