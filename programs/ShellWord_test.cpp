/*
 * Checks ShellWord against a table of cases: plain text, including a path and a name with % and _,
 * stays bare, while a space, a quote, $, ; and the empty text come out in single quotes.
 */
#include "programs/ShellWord.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellWordTest, QuotesWhatTheShellWouldRead) {
    struct Case {
        const char* text;
        const char* word;
    };
    const Case cases[] = {
        {"study/Glass_cv.cfg", "study/Glass_cv.cfg"},
        {"a b", "'a b'"},
        {"it's", "'it'\\''s'"},
        {"$HOME", "'$HOME'"},
        {"x;rm -rf y", "'x;rm -rf y'"},
        {"", "''"},
        {"Glass_slurm_%a.out", "Glass_slurm_%a.out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.word, ShellWord(c.text));
    }
}

}  // namespace
