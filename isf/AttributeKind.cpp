#include "isf/AttributeKind.h"

#include <cstring>

namespace {

const AttributeKindInfo Kinds[] = {
    {Omit, "omit", 0, 0, false, ValueReading::FirstAppearance, ValueWriting::SeenText, nullptr},
    {Continuous, "continuous", 0, 0, true, ValueReading::RealNumber, ValueWriting::RealNumber,
     "Error: Invalid value '%s' of continuous attribute '%s' (value no %d in line %d).\n"},
    {Integer, "integer", 0, 0, true, ValueReading::TruncatedNumber, ValueWriting::WholeNumber,
     "Error: Invalid value '%s' of integer attribute %s (value no %d in line %d).\n"},
    {NumberCoded, "numbercoded", 0, 0, true, ValueReading::LeadingInteger, ValueWriting::WholeNumber,
     "Error: Invalid value '%s' of numbercoded attribute %s (value no %d in line %d).\n"},
    {Structured, "structured", 0, 0, true, ValueReading::NoValue, ValueWriting::Nothing, nullptr},
    {Enlisted, nullptr, '[', ']', true, ValueReading::ListName, ValueWriting::ListName, nullptr},
    {Ordered, nullptr, '<', '>', true, ValueReading::ListName, ValueWriting::ListName, nullptr},
};

}  // namespace

const AttributeKindInfo& KindInfo(unsigned char kind) {
    return kind < sizeof Kinds / sizeof Kinds[0] ? Kinds[kind] : Kinds[Omit];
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
