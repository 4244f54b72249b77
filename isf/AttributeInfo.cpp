#include "isf/AttributeInfo.h"

#include <cstdint>

#include "isf/TExample.h"

namespace {

// The entry of list at value truncated toward zero; empty outside 0..size-1.
RXString ListEntry(const RXStringVector& list, double value) {
    if (!(value >= 0) || !(value < static_cast<double>(list.size()))) return RXString();
    return list[static_cast<std::size_t>(value)];
}

// Truncation toward zero to a 32-bit integer. Values that do not fit (never
// produced by the reader for integer kinds) saturate instead of overflowing.
std::int32_t TruncateToInt32(double value) {
    if (value != value) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool AttributeInfo::SetName(const char* text) {
    name = text ? text : "";
    return true;
}

bool AttributeInfo::SetIndex(int i) {
    index = i;
    return true;
}

bool AttributeInfo::SetKind(unsigned char k) {
    kind = k;
    return true;
}

void AttributeInfo::SetDecision(unsigned char flag) {
    isDecision = flag;
}

void AttributeInfo::SetValues(const RXStringVector& list) {
    if (&list != &values) values = list;
}

void AttributeInfo::SetSeenValues(const RXStringVector& list) {
    if (&list != &seenValues) seenValues = list;
}

RXString AttributeInfo::ValueText(double value) const {
    if (IsMissing(value)) return RXString("?");
    char buffer[64];
    switch (kind) {
    case Omit:
        return ListEntry(seenValues, value);
    case Continuous:
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return RXString(buffer);
    case Integer:
    case NumberCoded:
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(TruncateToInt32(value)));
        return RXString(buffer);
    case Enlisted:
    case Ordered:
        return ListEntry(values, value);
    default:
        return RXString();
    }
}

RXString AttributeInfo::DomainText() const {
    switch (kind) {
    case Enlisted:
    case Ordered: {
        RXString text(kind == Enlisted ? "[" : "<");
        text += ValueText(0);
        for (int code = 1; code < ValueCount(); ++code) {
            text += ", ";
            text += ValueText(code);
        }
        text += kind == Enlisted ? "]" : ">";
        return text;
    }
    case Omit:
        return RXString("(omit)");
    case Integer:
        return RXString("(integer)");
    case Continuous:
        return RXString("(continuous)");
    case NumberCoded:
        return RXString("(numbercoded)");
    default:
        return RXString();
    }
}

void AttributeInfo::PrintDeclaration(std::FILE* stream) const {
    std::fprintf(stream, "%s: %s\n", name.c_str(), DomainText().c_str());
}

void AttributeInfo::PrintValue(std::FILE* stream, double value) const {
    std::fprintf(stream, "%s", ValueText(value).c_str());
}
