/*
 * Implements AttributeInfo's setters and the way it turns stored values back into text, choosing
 * the writing by the kind's ValueWriting from KindInfo. It also holds the two name lookups:
 * FindAttribute, a linear scan, and AttributeIndex, a hashed map that gives the same answers.
 */
#include "isf/AttributeInfo.h"

#include <cstdint>

#include "isf/TExample.h"
#include "util/Numbers.h"

namespace {

// The entry of list at value truncated toward zero; empty outside 0..size-1.
RXString ListEntry(const RXStringVector& list, double value) {
    // The negated tests also turn away NaN. For a list of three entries, 1.7 gives entry 1, while
    // 3.0 and -1.0 give an empty text.
    if (!(value >= 0) || !(value < static_cast<double>(list.size()))) return RXString();
    return list[static_cast<std::size_t>(value)];
}

}  // namespace

bool AttributeInfo::SetName(const char* text) {
    // A null text gives an empty name; the setters that return bool always return true.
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
    // Setting the list from itself, as SetValues(Values()) does, is skipped.
    if (&list != &values) values = list;
}

void AttributeInfo::SetSeenValues(const RXStringVector& list) {
    if (&list != &seenValues) seenValues = list;
}

RXString AttributeInfo::ValueText(double value) const {
    // Missing is tested before the kind, so every kind writes it as "?".
    if (IsMissing(value)) return RXString("?");
    char buffer[64];
    switch (KindInfo(kind).writing) {
    case ValueWriting::SeenText:
        return ListEntry(seenValues, value);
    case ValueWriting::RealNumber:
        // "%g" keeps six significant digits: 999999 stays as it is, while 1e6 becomes "1e+06".
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return RXString(buffer);
    case ValueWriting::WholeNumber:
        // Truncates toward zero, so -7.9 is written as "-7".
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(TruncateToInt32Saturating(value)));
        return RXString(buffer);
    case ValueWriting::ListName:
        return ListEntry(values, value);
    case ValueWriting::Nothing:
        break;
    }
    return RXString();
}

RXString AttributeInfo::DomainText() const {
    const AttributeKindInfo& info = KindInfo(kind);
    if (info.IsList()) {
        RXString text(1, info.opening);
        // Entry 0 is written before the loop even for an empty list; ValueText(0) is then empty
        // and the result is "[]".
        text += ValueText(0);
        for (int code = 1; code < ValueCount(); ++code) {
            text += ", ";
            text += ValueText(code);
        }
        text += info.closing;
        return text;
    }
    // A kind that holds no values (structured) has no type part to write.
    if (info.writing == ValueWriting::Nothing) return RXString();
    return RXString("(") + info.typeWord + ")";
}

void AttributeInfo::PrintDeclaration(std::FILE* stream) const {
    std::fprintf(stream, "%s: %s\n", name.c_str(), DomainText().c_str());
}

void AttributeInfo::PrintValue(std::FILE* stream, double value) const {
    std::fprintf(stream, "%s", ValueText(value).c_str());
}

int FindAttribute(const AttributeInfo* infos, int count, std::string_view name) {
    for (int k = 0; k < count; ++k)
        if (name == infos[k].GetName()) return k;
    return -1;
}

AttributeIndex::AttributeIndex(const AttributeInfo* infos, int count) {
    byName.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    // emplace keeps a key already present, so a repeated name keeps its first index, just as
    // FindAttribute stops at its first match.
    for (int k = 0; k < count; ++k) byName.emplace(infos[k].GetName(), k);
}

int AttributeIndex::Find(std::string_view name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? -1 : found->second;
}
