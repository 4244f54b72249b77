/*
 * Checks that CsvField returns plain texts unchanged, and quotes texts holding a comma, a double
 * quote, a line feed or a carriage return, with the inner quotes doubled.
 */
#include "util/CsvField.h"

#include <gtest/gtest.h>

TEST(CsvFieldTest, QuotesOnlyFieldsThatNeedIt) {
    struct Case { const char* text; const char* field; };
    const Case cases[] = {
        {"", ""},           {"yes", "yes"},           {"a b", "a b"},          {"(a = 1)", "(a = 1)"},
        {"1,5", "\"1,5\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},  {"cr\r", "\"cr\r\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.field, CsvField(c.text));
    }
}
