/*
 * Unit tests of AttributeInfo. They cover how each kind writes a value and a declaration, printing
 * to a memory stream, the defaults and setters, which attributes give conditions, and name lookup
 * through both FindAttribute and AttributeIndex.
 */
#include "isf/AttributeInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "isf/TExample.h"

namespace {

// Every test attribute is named "outlook"; values is the declared list, and seen is the
// first-appearance list that Omit writes from.
AttributeInfo Make(unsigned char kind, const RXStringVector& values = {}, const RXStringVector& seen = {}) {
    AttributeInfo info;
    info.SetName("outlook");
    info.SetKind(kind);
    info.SetValues(values);
    info.SetSeenValues(seen);
    return info;
}

const RXStringVector Outlook{"sunny", "overcast", "rain"};

TEST(AttributeInfoTest, ValueText) {
    struct Case { unsigned char kind; double value; const char* text; };
    const Case cases[] = {
        {Enlisted, 2.0, "rain"},      {Enlisted, 1.7, "overcast"}, {Enlisted, 3.0, ""},
        {Enlisted, -1.0, ""},         {Ordered, 0.0, "sunny"},     {Omit, 1.0, "a"},
        {Omit, 2.0, ""},              {Continuous, 2.5, "2.5"},    {Continuous, 29.4, "29.4"},
        {Continuous, 1e6, "1e+06"},   {Continuous, 999999, "999999"}, {Continuous, 0.0001, "0.0001"},
        {Continuous, 0.00001, "1e-05"}, {Integer, 7.9, "7"},       {Integer, -7.9, "-7"},
        {NumberCoded, 7.9, "7"},      {NumberCoded, -2147483648.0, "-2147483648"}, {Structured, 1.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.value));
        // The seen list is {"b", "a"}, so Omit writes 1.0 as "a" and writes 2.0, past the end of
        // that list, as empty.
        EXPECT_EQ(c.text, Make(c.kind, Outlook, {"b", "a"}).ValueText(c.value));
    }
    for (unsigned char kind = Omit; kind <= Ordered; ++kind)
        EXPECT_EQ("?", Make(kind, Outlook, {"b", "a"}).ValueText(99999.99)) << int(kind);
}

TEST(AttributeInfoTest, DomainText) {
    struct Case { unsigned char kind; RXStringVector values; const char* text; };
    const Case cases[] = {
        {Enlisted, Outlook, "[sunny, overcast, rain]"}, {Ordered, {"s", "m", "l"}, "<s, m, l>"},
        {Enlisted, {}, "[]"},                          {Ordered, {"x"}, "<x>"},
        {Omit, {}, "(omit)"},                          {Continuous, {}, "(continuous)"},
        {Integer, {}, "(integer)"},                    {NumberCoded, {}, "(numbercoded)"},
        {Structured, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, Make(c.kind, c.values).DomainText());
    }
}

TEST(AttributeInfoTest, PrintsDeclarationAndValue) {
    char* buffer = nullptr;
    std::size_t size = 0;
    // open_memstream (POSIX) gathers the stream into buffer and size; both are valid after fclose,
    // and buffer is freed at the end.
    std::FILE* stream = open_memstream(&buffer, &size);
    const AttributeInfo info = Make(Enlisted, Outlook);
    info.PrintDeclaration(stream);
    info.PrintValue(stream, 1.0);
    info.PrintValue(stream, MissingValue);
    std::fclose(stream);
    // PrintDeclaration ends with a line break but PrintValue writes none, so "overcast" and "?"
    // run together.
    EXPECT_EQ("outlook: [sunny, overcast, rain]\novercast?", std::string(buffer, size));
    std::free(buffer);
}

TEST(AttributeInfoTest, DefaultsAndSetters) {
    AttributeInfo info;
    EXPECT_STREQ("", info.GetName());
    EXPECT_EQ(0, info.GetIndex());
    EXPECT_EQ(Omit, info.GetKind());
    EXPECT_EQ(0, info.IsDecision());
    EXPECT_EQ(0, info.ValueCount());
    info.SetValues(Outlook);
    // Exercises the self-assignment guard: the list survives being set from itself.
    info.SetValues(info.Values());
    EXPECT_EQ(3, info.ValueCount());
    EXPECT_EQ("rain", info.ValueName(2));
    EXPECT_TRUE(info.SetIndex(4));
    info.SetDecision(1);
    EXPECT_EQ(4, info.GetIndex());
    EXPECT_EQ(1, info.IsDecision());
}

// Every kind but Omit gives conditions, an unknown code none, and no
// decision whatever its kind.
TEST(AttributeInfoTest, GivesConditionsUnlessDecisionOrOmitted) {
    // Codes past Ordered are unknown; KindInfo describes them as Omit, so they give no conditions.
    for (unsigned char kind = Omit; kind <= Ordered + 2; ++kind) {
        SCOPED_TRACE(int(kind));
        AttributeInfo info = Make(kind);
        EXPECT_EQ(kind != Omit && kind <= Ordered, GivesConditions(info));
        info.SetDecision(1);
        EXPECT_FALSE(GivesConditions(info));
    }
}

TEST(AttributeInfoTest, FindAttributeMatchesWholeNameFirstOneWins) {
    AttributeInfo infos[3];
    infos[0].SetName("Class");
    infos[1].SetName("size");
    infos[2].SetName("Class");
    struct Case { std::string name; int count; int found; };
    // "class" fails on case, "size" with count 1 searches only infos[0], and count 0 searches
    // nothing.
    const Case cases[] = {
        {"Class", 3, 0}, {"size", 3, 1}, {"class", 3, -1}, {"Clas", 3, -1}, {"Classes", 3, -1},
        {"", 3, -1},     {"size", 1, -1}, {"Class", 0, -1},
        // A name is matched whole: one that goes on after a NUL is no match.
        {std::string("size\0x", 6), 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " of " + std::to_string(c.count));
        EXPECT_EQ(c.found, FindAttribute(infos, c.count, c.name));
        // A fresh index must agree with FindAttribute on every case, the duplicate "Class"
        // included.
        EXPECT_EQ(c.found, AttributeIndex(infos, c.count).Find(c.name));
    }
}

}  // namespace
