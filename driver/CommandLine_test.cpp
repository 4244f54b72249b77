/*
 * Checks ParseCommandLine on option order, "--", command words and the missing configuration, and
 * ParsePassRange on valid and invalid ranges with the names that Text gives them.
 */
#include "driver/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The strings and argv are kept in statics so that the char pointers in the returned CommandLine
// (config, commandWord) stay valid until the next call.
CommandLine Parse(std::vector<std::string> args) {
    static std::vector<std::string> kept;
    kept = std::move(args);
    // Adds the program name as argv[0], which the parser skips.
    kept.insert(kept.begin(), "lem");
    static std::vector<char*> argv;
    argv.clear();
    for (std::string& arg : kept) argv.push_back(&arg[0]);
    // Ends argv with a null pointer, as a real one ends.
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(kept.size()), argv.data());
}

// Options before or after the configuration file, up to "--"; the first other
// argument is the configuration file.
TEST(CommandLineTest, ReadsOptionsAnywhere) {
    struct Case {
        std::vector<std::string> args;
        bool quiet;
        const char* word;
        const char* config;
        unsigned first, last;
    };
    // After "--", "-q" becomes the configuration and "--passes" is ignored; "other" after the
    // configuration is ignored; no arguments at all give no configuration and no error.
    const Case cases[] = {
        {{"run"}, false, nullptr, "run", 0, 0},
        {{"-q", "run"}, true, nullptr, "run", 0, 0},
        {{"run", "--quiet"}, true, nullptr, "run", 0, 0},
        {{"run", "--passes", "3-5"}, false, nullptr, "run", 3, 5},
        {{"--passes=7", "-q", "run", "other"}, true, nullptr, "run", 7, 7},
        {{"--", "-q", "--passes"}, false, nullptr, "-q", 0, 0},
        {{"run", "--version", "--help"}, false, "--version", "run", 0, 0},
        {{}, false, nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandLine line = Parse(c.args);
        EXPECT_EQ("", line.usageError);
        EXPECT_EQ(c.quiet, line.quiet);
        EXPECT_STREQ(c.word, line.commandWord);
        EXPECT_STREQ(c.config, line.config);
        EXPECT_EQ(c.first, line.passes.first);
        EXPECT_EQ(c.last, line.passes.last);
    }
}

TEST(CommandLineTest, PassRangesAndTheirNames) {
    struct Case {
        const char* text;
        bool valid;
        unsigned first, last;
        const char* name;
    };
    // The bounds are INT_MAX, which is accepted, and one above it, which is not. "4-4" is named
    // "4".
    const Case cases[] = {
        {"1", true, 1, 1, "1"},          {"2-9", true, 2, 9, "2-9"},
        {"4-4", true, 4, 4, "4"},        {"2147483647", true, 2147483647u, 2147483647u, "2147483647"},
        {"2147483648", false, 0, 0, ""}, {"0", false, 0, 0, ""},
        {"0-3", false, 0, 0, ""},        {"5-4", false, 0, 0, ""},
        {"", false, 0, 0, ""},           {"-", false, 0, 0, ""},
        {"3-", false, 0, 0, ""},         {"-3", false, 0, 0, ""},
        {"1-2-3", false, 0, 0, ""},      {"+1", false, 0, 0, ""},
        {"1 ", false, 0, 0, ""},         {"1,3", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PassRange range;
        ASSERT_EQ(c.valid, ParsePassRange(c.text, range));
        // Invalid cases check only the result, since range is left untouched.
        if (!c.valid) continue;
        EXPECT_EQ(c.first, range.first);
        EXPECT_EQ(c.last, range.last);
        EXPECT_EQ(c.name, range.Text());
    }
}

}  // namespace
