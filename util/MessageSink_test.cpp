#include "util/MessageSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The text of a stream written so far.
std::string TextOf(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    for (int c; (c = std::getc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
}

// One message of each kind, as the parser gives them.
void ReportEachKind(MessageSink& messages) {
    messages.Error("Missing data file %s.", "data.isf");
    messages.Note("%d examples described by %d attributes", 3, 2);
    messages.Warning("Attribute %s has not been found.", "d");
    messages.UnmarkedError("':' is missing at line %d.", 4);
    messages.Add(MessageKind::Error, std::string("whole \0text", 11));
}

// Live, each message goes to the console and the log at once, with lem's
// prefixes and a line end, the same bytes on both; nothing is kept.
TEST(MessageSinkTest, LiveWritesEachMessageToConsoleAndLog) {
    std::FILE* log = std::tmpfile();
    MessageSink messages = MessageSink::Live(log);
    testing::internal::CaptureStdout();
    ReportEachKind(messages);
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string expected =
        "Error: Missing data file data.isf.\n"
        "3 examples described by 2 attributes\n"
        "Warning: Attribute d has not been found.\n"
        "':' is missing at line 4.\n"
        "Error: whole " +
        std::string(1, '\0') + "text\n";
    EXPECT_EQ(expected, console);
    EXPECT_EQ(expected, TextOf(log));
    std::fclose(log);
    EXPECT_TRUE(messages.Errors().empty() && messages.Warnings().empty() && messages.Notes().empty());

    // Without a log, the console alone.
    MessageSink consoleOnly = MessageSink::Live(nullptr);
    testing::internal::CaptureStdout();
    consoleOnly.Warning("Type '%s' is not a valid attribute type", "x");
    EXPECT_EQ("Warning: Type 'x' is not a valid attribute type\n", testing::internal::GetCapturedStdout());
}

// Keeping, nothing is written: the texts are kept by kind, in order, without
// prefix or line end; an unmarked error is an error.
TEST(MessageSinkTest, KeepingKeepsTextsByKind) {
    MessageSink messages = MessageSink::Keeping();
    testing::internal::CaptureStdout();
    ReportEachKind(messages);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ((std::vector<std::string>{"Missing data file data.isf.", "':' is missing at line 4.",
                                        std::string("whole \0text", 11)}),
              messages.Errors());
    EXPECT_EQ(std::vector<std::string>{"Attribute d has not been found."}, messages.Warnings());
    EXPECT_EQ(std::vector<std::string>{"3 examples described by 2 attributes"}, messages.Notes());

    MessageSink outer = MessageSink::Keeping();
    outer.Error("first");
    outer.AddKept(messages, "t.isf: ");
    EXPECT_EQ((std::vector<std::string>{"first", "t.isf: Missing data file data.isf.",
                                        "t.isf: ':' is missing at line 4.", "t.isf: " + messages.Errors()[2]}),
              outer.Errors());
    EXPECT_EQ(std::vector<std::string>{"t.isf: Attribute d has not been found."}, outer.Warnings());

    messages.Clear();
    EXPECT_TRUE(messages.Errors().empty() && messages.Warnings().empty() && messages.Notes().empty());
}

// Reporting, errors and warnings go to standard error at once, in the order
// given and in the companion programs' form; everything is kept as well.
TEST(MessageSinkTest, ReportingWritesProgramLinesInOrderAndKeeps) {
    MessageSink messages = MessageSink::Reporting("lem-x");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ReportEachKind(messages);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(std::string("lem-x: error: Missing data file data.isf.\n"
                          "lem-x: warning: Attribute d has not been found.\n"
                          "lem-x: error: ':' is missing at line 4.\n"
                          "lem-x: error: whole \0text\n",
                          156),
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(3u, messages.Errors().size());
    EXPECT_EQ(1u, messages.Warnings().size());
    EXPECT_EQ(std::vector<std::string>{"3 examples described by 2 attributes"}, messages.Notes());
    EXPECT_EQ("a\\0b", messages.Quoted(std::string("a\0b", 3)));
}

// A quoted text is whole, on one line and free of control characters in
// kept messages (bytes of UTF-8 stay); live ones take it as it is, and
// printf ends it at its first NUL byte, as lem always has.
TEST(MessageSinkTest, QuotedTextsShowWholeOnOneLineWhenKept) {
    struct Case {
        std::string text;
        const char* kept;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {std::string("z\0w", 3), "z\\0w"},
        {std::string("\0", 1), "\\0"},
        {"in\nteger", "in\\nteger"},
        {"a\r\nb\rc", "a\\r\\nb\\rc"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"a\tb\x7f\x01", "a\\tb\\x7f\\x01"},
        {"caf\xc3\xa9 ~", "caf\xc3\xa9 ~"},
    };
    const MessageSink live = MessageSink::Live(nullptr);
    const MessageSink keeping = MessageSink::Keeping();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        EXPECT_EQ(c.kept, keeping.Quoted(c.text));
        EXPECT_EQ(c.text, live.Quoted(c.text));
    }
    MessageSink messages = MessageSink::Keeping();
    messages.Error("Unknown value '%s'", std::string("z\0w", 3).c_str());
    messages.Error("Unknown value '%s'", messages.Quoted(std::string("z\0w", 3)).c_str());
    EXPECT_EQ((std::vector<std::string>{"Unknown value 'z'", "Unknown value 'z\\0w'"}), messages.Errors());
}

}  // namespace
