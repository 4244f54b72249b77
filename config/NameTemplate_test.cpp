/*
 * Checks FormatPassName on valid templates: plain formatting, "%%", a name of exactly 259
 * characters (the null name checks only its size), and widths or precisions past the limit. Those
 * include digit strings too long for any integer, which must be rejected without formatting.
 */
#include "config/NameTemplate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameTemplateTest, FormatsPassNumberOrRejectsLongNames) {
    struct Case { const char* text; unsigned pass; bool ok; const char* name; };
    const Case cases[] = {
        {"data%d.isf", 3, true, "data3.isf"},
        {"set%03d", 7, true, "set007"},
        {"100%%_%x", 255, true, "100%_ff"},
        {"fixed", 2, true, "fixed"},
        {"%0259d", 1, true, nullptr},
        {"%0260d", 1, false, ""},
        {"%.260d", 1, false, ""},
        // Widths that printf would spend seconds padding, or cannot print.
        {"data%01372957131d", 1, false, ""},
        {"data%000000000000000000000000000000001372957131d", 1, false, ""},
        {"data%.2000000000u", 1, false, ""},
        {"data%2147483648d", 1, false, ""},
        {"data%99999999999999999999999d", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(IsValidNameTemplate(c.text));
        // Seeded so the test sees that a failure leaves name empty.
        RXString name = "left over";
        EXPECT_EQ(c.ok, FormatPassName(c.text, c.pass, name));
        if (c.name)
            EXPECT_EQ(c.name, name);
        else
            EXPECT_EQ(259u, name.size());
    }
}

}  // namespace
