#ifndef LEM_ISF_ATTRIBUTEINFO_H
#define LEM_ISF_ATTRIBUTEINFO_H

#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "isf/AttributeKind.h"
#include "util/RXString.h"
#include "util/RXStringVector.h"

// Describes one attribute for the rest of the run: its name, position and kind,
// whether the file declared it a decision, and the names behind its coded
// values. Turns stored values back into text for the console and rule files.
class AttributeInfo {
public:
    const char* GetName() const { return name.c_str(); }
    bool SetName(const char* text);
    bool SetIndex(int i);
    int GetIndex() const { return index; }
    unsigned char GetKind() const { return kind; }
    bool SetKind(unsigned char k);
    unsigned char IsDecision() const { return isDecision; }
    void SetDecision(unsigned char flag);
    void SetValues(const RXStringVector& list);
    void SetSeenValues(const RXStringVector& list);
    const RXStringVector& Values() const { return values; }
    const RXStringVector& SeenValues() const { return seenValues; }

    int ValueCount() const { return static_cast<int>(values.size()); }
    const RXString& ValueName(int position) const { return values[position]; }

    // The text of a stored value: "?" for a missing one, the list name for list
    // kinds and omitted attributes, the number for numeric kinds; empty for a
    // code outside the attribute's list.
    RXString ValueText(double value) const;
    // The type part of the declaration: "[a, b]", "<a, b>", "(integer)", ...
    RXString DomainText() const;
    void PrintDeclaration(std::FILE* stream) const;
    void PrintValue(std::FILE* stream, double value) const;

private:
    RXString name;
    int index = 0;
    unsigned char kind = Omit;
    unsigned char isDecision = 0;
    RXStringVector values;
    RXStringVector seenValues;
};

// The attribute takes part in atoms and rule conditions: it is no decision
// and its kind gives conditions. The data system, the covering and the plain
// covering it is tested against all ask this.
inline bool GivesConditions(const AttributeInfo& info) {
    return !info.IsDecision() && KindInfo(info.GetKind()).givesConditions;
}

// The first of the count descriptors of infos that bears name, matched whole
// and case-sensitively; -1 when none does. Every lookup of an attribute by
// name (the decision of a pass, the attributes of a rule file, a --decision
// option) is this one.
int FindAttribute(const AttributeInfo* infos, int count, std::string_view name);

// The same lookup for many names at a time (the attributes of a large rule
// file): the answers of FindAttribute, each in constant time. The
// descriptors must outlive the index.
class AttributeIndex {
public:
    AttributeIndex(const AttributeInfo* infos, int count);
    int Find(std::string_view name) const;

private:
    std::unordered_map<std::string_view, int> byName;   // the first attribute of each name
};

#endif
