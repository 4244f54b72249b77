#include "isf/AttributeKind.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "util/TextFile.h"

namespace {

// By code: kind, type word, brackets, gives conditions, numeric, reading,
// writing, message for a value that is no number of the kind.
const AttributeKindInfo Kinds[] = {
    {Omit, "omit", 0, 0, false, false, ValueReading::FirstAppearance, ValueWriting::SeenText, nullptr},
    {Continuous, "continuous", 0, 0, true, true, ValueReading::RealNumber, ValueWriting::RealNumber,
     "Invalid value '%s' of continuous attribute '%s' (value no %d in line %d)."},
    {Integer, "integer", 0, 0, true, true, ValueReading::TruncatedNumber, ValueWriting::WholeNumber,
     "Invalid value '%s' of integer attribute %s (value no %d in line %d)."},
    {NumberCoded, "numbercoded", 0, 0, true, true, ValueReading::LeadingInteger, ValueWriting::WholeNumber,
     "Invalid value '%s' of numbercoded attribute %s (value no %d in line %d)."},
    {Structured, "structured", 0, 0, true, false, ValueReading::NoValue, ValueWriting::Nothing, nullptr},
    {Enlisted, nullptr, '[', ']', true, false, ValueReading::ListName, ValueWriting::ListName, nullptr},
    {Ordered, nullptr, '<', '>', true, false, ValueReading::ListName, ValueWriting::ListName, nullptr},
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The plain decimal grammar and nothing else: optional white space, optional
// sign, digits with an optional decimal point (at least one digit), and an
// optional exponent of 'e' or 'E', an optional sign and at least one digit.
// The C library would also take hexadecimal numbers, "inf" and "nan".
bool IsDecimalNumber(const RXString& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsWhiteSpace(static_cast<unsigned char>(*p))) ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    bool digits = false;
    while (p < end && IsDigit(*p)) ++p, digits = true;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && IsDigit(*p)) ++p, digits = true;
    }
    if (!digits) return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !IsDigit(*p)) return false;
        while (p < end && IsDigit(*p)) ++p;
    }
    return p == end;
}

}  // namespace

const AttributeKindInfo& KindInfo(unsigned char kind) {
    return IsKnownKind(kind) ? Kinds[kind] : Kinds[Omit];
}

bool IsKnownKind(unsigned char kind) {
    return kind < sizeof Kinds / sizeof Kinds[0];
}

bool KindOfTypeWord(const RXString& word, AttributeKind& kind) {
    if (word == "omitt") {
        kind = Omit;
        return true;
    }
    for (const AttributeKindInfo& info : Kinds) {
        if (info.typeWord && word == info.typeWord) {
            kind = info.kind;
            return true;
        }
    }
    return false;
}

bool KindOfListOpening(int c, AttributeKind& kind) {
    for (const AttributeKindInfo& info : Kinds) {
        if (info.opening != 0 && c == info.opening) {
            kind = info.kind;
            return true;
        }
    }
    return false;
}

bool ReadNumberValue(ValueReading reading, const RXString& text, double& value) {
    if (!IsDecimalNumber(text)) return false;
    switch (reading) {
    case ValueReading::RealNumber:
        value = std::strtod(text.c_str(), nullptr);
        return !std::isinf(value);
    case ValueReading::TruncatedNumber: {
        const double number = std::trunc(std::strtod(text.c_str(), nullptr));
        if (!(number >= INT32_MIN && number <= INT32_MAX)) return false;
        value = static_cast<std::int32_t>(number);
        return true;
    }
    case ValueReading::LeadingInteger: {
        std::int32_t number = 0;
        if (!ReadLeadingInt32(text.c_str(), number)) return false;
        value = number;
        return true;
    }
    default:
        return false;
    }
}
