/*
 * Tests FillsFile. Fills written by Write must parse back to the same names and texts. Hand-made
 * files must read through comments, blank lines, CR LF ends and a byte order mark. Each malformed
 * line or unwritable fill must give exactly one error naming the file, the line or the text.
 * MemoryStream gives Write a stream whose text can be read back, and MessageSink::Keeping collects
 * the errors so they can be compared whole.
 */
#include "fills/FillsFile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/MemoryStream.h"

namespace {

// Builds a fill as a file would give it: index stays -1 and value stays MissingValue, because no
// table has matched it.
AttributeFill Fill(const std::string& name, const std::string& text) {
    AttributeFill fill;
    fill.attribute = name;
    fill.text = text;
    return fill;
}

// Write's result is checked inside, so every use also checks that the stream did not fail.
std::string Written(const std::vector<AttributeFill>& fills) {
    MemoryStream out;
    EXPECT_TRUE(FillsFile::Write(out.Stream(), fills));
    return out.Text();
}

TEST(FillsFileTest, RoundTripKeepsNamesAndTexts) {
    // The texts include a comma, a leading '#' in a fill (only a name may not start with one) and
    // a name with bytes above 0x7F.
    const std::vector<AttributeFill> fills = {
        Fill("outlook", "sunny"),  Fill("temperature", "0.15000000000000002"),
        Fill("windy", "?"),        Fill("x,y", "#a!b|c"),
        Fill("n\xC3\xA4me", "-2"),
    };
    MessageSink writable = MessageSink::Keeping();
    EXPECT_TRUE(FillsFile::Writable(fills, writable));
    const std::string text = Written(fills);
    // Only the lines before "x,y" are compared as text; reading the text back checks the rest.
    EXPECT_EQ("# attribute, fill\noutlook sunny\ntemperature 0.15000000000000002\nwindy ?\n",
              text.substr(0, text.find("x,y")));
    std::vector<AttributeFill> read;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(FillsFile::Parse(text, "fills.txt", read, messages));
    ASSERT_EQ(fills.size(), read.size());
    for (std::size_t i = 0; i < fills.size(); ++i) {
        EXPECT_EQ(fills[i].attribute, read[i].attribute);
        EXPECT_EQ(fills[i].text, read[i].text);
        // Parse never sets index; only Match gives it a table position.
        EXPECT_EQ(-1, read[i].index);
    }
}

TEST(FillsFileTest, ReadsCommentsBlankLinesCrLfAndByteOrderMark) {
    std::vector<AttributeFill> read;
    MessageSink messages = MessageSink::Keeping();
    // The byte order mark comes before a tab-indented line, the comment has leading blanks and a
    // CR LF end, and the last line has no line end; two fills remain.
    ASSERT_TRUE(FillsFile::Parse("\xEF\xBB\xBF\ta \t x\r\n  # made by hand\r\n\nb 2", "f", read, messages));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("a", read[0].attribute);
    EXPECT_EQ("x", read[0].text);
    EXPECT_EQ("b", read[1].attribute);
    EXPECT_EQ("2", read[1].text);
}

TEST(FillsFileTest, MalformedLinesNameFileAndLine) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"a x\nb\n", "f:2: no fill after attribute 'b'"},
        {"a x y\n", "f:1: text after the fill of attribute 'a': 'y'"},
        {"a x\n\na y\n", "f:3: attribute 'a' already has a fill at line 1"},
        {std::string("a x\0y\n", 6), "f:1: NUL byte in the line"},
        {"a\rb x\n", "f:1: carriage return inside the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<AttributeFill> read;
        MessageSink messages = MessageSink::Keeping();
        EXPECT_FALSE(FillsFile::Parse(c.text, "f", read, messages));
        EXPECT_EQ(std::vector<std::string>{c.error}, messages.Errors());
    }
    std::vector<AttributeFill> read;
    MessageSink messages = MessageSink::Keeping();
    // A file that cannot be opened gives one error with the kind of file, the path and the
    // system's reason.
    EXPECT_FALSE(FillsFile::Read("/nonexistent/fills", read, messages));
    EXPECT_EQ(std::vector<std::string>{"cannot open fills file /nonexistent/fills: No such file or directory"},
              messages.Errors());
}

TEST(FillsFileTest, UnwritableFillsAreNamed) {
    struct Case {
        std::vector<AttributeFill> fills;
        const char* error;
    };
    // The quoted texts show a tab and a CR as the escapes \t and \r, so each message stays on one
    // line.
    const Case cases[] = {
        {{Fill("a b", "x")}, "the name of attribute 'a b' cannot stand in a fills file"},
        {{Fill("#a", "x")}, "the name of attribute '#a' cannot stand in a fills file"},
        {{Fill("a", "")}, "the fill '' of attribute 'a' cannot stand in a fills file"},
        {{Fill("a", "x\ty")}, "the fill 'x\\ty' of attribute 'a' cannot stand in a fills file"},
        {{Fill("a", "x"), Fill("a", "y")}, "two attributes are named 'a': a fills file cannot tell them apart"},
        {{Fill("a\rb", "x")}, "the name of attribute 'a\\rb' cannot stand in a fills file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        MessageSink messages = MessageSink::Keeping();
        EXPECT_FALSE(FillsFile::Writable(c.fills, messages));
        EXPECT_EQ(std::vector<std::string>{c.error}, messages.Errors());
    }
}

}  // namespace
