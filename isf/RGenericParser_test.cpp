/*
 * Tests the information system parser end to end: each test writes a file into its own temporary
 * directory, reads it with a fresh RGenericParser over a live MessageSink that logs to a temporary
 * file, and compares the log text, the parsed attribute entries and the stored rows against
 * expected strings. The fixture's Read also checks that standard output received exactly what the
 * log received, so each message is checked on both paths at once. Attributes and Rows flatten the
 * parser's results into compact strings, so that a table-driven case can state a whole outcome in
 * one line. Later tests press on read-block boundaries, include files, byte order marks and
 * randomly damaged input, where the only demand on a failed read is a logged error.
 */
#include "isf/RGenericParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "isf/LoadedTable.h"
#include "tests/support/TempFolder.h"

namespace {

// A small sample with a leading comment, list, continuous and integer kinds, a comment after a
// declaration, a missing value, comma separators and an END line; it is parsed whole, rewritten
// with CR LF ends, and used as the seed for random damage in MangledFilesEndCleanly.
const char* const Weather =
    "! weather observations\n"
    "**ATTRIBUTES\n"
    "outlook: [sunny, overcast, rain]\n"
    "temperature: (continuous)\n"
    "humidity: (integer)\n"
    "windy: [yes, no]     ! a comment after a declaration\n"
    "play: [yes, no]\n"
    "decision: play\n"
    "**EXAMPLES\n"
    "sunny     29.4  85  no   no\n"
    "rain      21.1  ?   yes  no\n"
    "overcast, 27.0, 78, no,  yes\n"
    "**END\n";

// The declarations of the weather sample, for tables of example rows.
const std::string WeatherHead =
    "**ATTRIBUTES\n"
    "outlook: [sunny, overcast, rain]\n"
    "temperature: (continuous)\n"
    "humidity: (integer)\n"
    "windy: [yes, no]\n"
    "play: [yes, no]\n"
    "decision: play\n"
    "**EXAMPLES\n";  // the rows begin on line 9

// Each test runs in a fresh directory of its own, so that file names in
// messages are the short relative names written here.
class RGenericParserTest : public TempFolderTest {
protected:
    RGenericParserTest() : TempFolderTest("lem_isf", true) {}

    // Reads the file name with a fresh parser; keeps the log text, and checks
    // that the console showed exactly what the log received.
    bool Read(const char* name = "data.isf") {
        // The log goes to a temporary file so that its text can be read back once the read is
        // done; closing it at the end also removes it.
        std::FILE* logFile = std::tmpfile();
        // The old parser goes before the sink is replaced: the parser holds a reference to the
        // sink, which must outlive it, so replacing messages first would leave that reference
        // dangling for the parser's destructor.
        parser.reset();
        messages = std::make_unique<MessageSink>(MessageSink::Live(logFile));
        // A new parser for every read, since ReadInformationSystem is to be called only once per
        // parser.
        parser = std::make_unique<RGenericParser<TExample>>(name, *messages);
        // The live sink echoes its messages to the console while reading; capturing stdout here
        // lets the check below compare that echo with the log.
        testing::internal::CaptureStdout();
        const bool ok = parser->ReadInformationSystem();
        const std::string console = testing::internal::GetCapturedStdout();
        log.clear();
        // The write position is at the end of the log text, so it must be moved back to the start
        // before reading.
        std::rewind(logFile);
        // Read byte by byte so that NUL bytes, CR characters and line ends in messages are kept
        // exactly as written.
        for (int c; (c = std::getc(logFile)) != EOF;) log += static_cast<char>(c);
        std::fclose(logFile);
        // A message that reached only the console or only the log fails whichever test made this
        // read.
        EXPECT_EQ(log, console);
        return ok;
    }

    // Every Parse writes data.isf afresh, so a test can run many cases in one folder without
    // leftovers from the previous case, apart from other files it wrote itself.
    bool Parse(const std::string& text) {
        Write("data.isf", text);
        return Read();
    }

    // The attributes as "name:kind[values]" with '*' after a decision one.
    std::string Attributes() const {
        std::string text;
        for (const AttributeEntry& entry : parser->attributes) {
            if (!text.empty()) text += ' ';
            // The kind shows as its number; the expectations below bear out 0 for omit and unknown
            // types, 1 continuous, 2 integer, 3 numbercoded, 4 structured, 5 a [ ] list and 6 a <
            // > list.
            text += entry.name + ':' + std::to_string(entry.kind);
            // Only the two list kinds print their declared values, in declaration order and with
            // duplicates kept, so a case can check how a list was split.
            if (entry.kind == Enlisted || entry.kind == Ordered) {
                text += '[';
                for (std::size_t i = 0; i < entry.values.size(); ++i) text += (i ? "," : "") + entry.values[i];
                text += ']';
            }
            if (entry.isDecision) text += '*';
        }
        return text;
    }

    // The rows as "v v v | v v v", missing values as "?".
    std::string Rows() const {
        std::string text;
        for (int j = 0; j < parser->exampleCount; ++j) {
            if (j) text += " | ";
            for (int k = 0; k < parser->attributeCount; ++k) {
                // Row j, column k of the column store; the loop bounds come from the parser's
                // counts, not from the store itself.
                const double v = parser->rows.Value(j, k);
                char buffer[32];
                // Seventeen significant digits tell any two doubles apart, which is why 29.4 shows
                // as 29.399999999999999: the expected strings check the exact value stored.
                std::snprintf(buffer, sizeof buffer, "%.17g", v);
                // A missing value is recognised with IsMissing rather than by its printed digits,
                // and shows as '?', the same mark the data files use.
                text += (k ? " " : "") + std::string(IsMissing(v) ? "?" : buffer);
            }
        }
        return text;
    }

    // Declared before the parser, so at teardown the parser is destroyed first and the sink it
    // refers to is still alive.
    std::unique_ptr<MessageSink> messages;  // live, writing to the log of the last read
    std::unique_ptr<RGenericParser<TExample>> parser;
    std::string log;
};

// The weather sample read whole: counts, kinds, the decision mark, codes of list values and the
// flags for missing and continuous values.
TEST_F(RGenericParserTest, ReadsWeatherSample) {
    ASSERT_TRUE(Parse(Weather)) << log;
    // Five attributes are declared but the summary counts 4 attributes and 1 decision: the
    // decision attribute play is counted only among the decisions.
    EXPECT_EQ("3 examples described by 4 attributes, 1 decisions, 0 weights\n", log);
    EXPECT_EQ("outlook:5[sunny,overcast,rain] temperature:1 humidity:2 windy:5[yes,no] play:5[yes,no]*",
              Attributes());
    // List values are coded by their declared position: sunny 0, overcast 1, rain 2, and for windy
    // and play yes 0 and no 1; so the third row, overcast 27 78 no yes, reads 1 27 78 1 0.
    EXPECT_EQ("0 29.399999999999999 85 1 1 | 2 21.100000000000001 ? 0 1 | 1 27 78 1 0", Rows());
    EXPECT_EQ(5, parser->attributeCount);
    EXPECT_EQ(1, parser->decisionCount);
    EXPECT_EQ(0, parser->weightCount);
    EXPECT_EQ(3, parser->exampleCount);
    // The '?' in the second row sets hasMissing, and the continuous temperature attribute sets
    // hasContinuous.
    EXPECT_EQ(1, parser->hasMissing);
    EXPECT_EQ(1, parser->hasContinuous);
    // Each entry's index is its position in declaration order, starting at 0.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(k, parser->attributes[k].index);
}

TEST_F(RGenericParserTest, ReadsCrLfLineEndsAsNewlines) {
    std::string text;
    // Every LF of the sample becomes CR LF, with nothing else changed, so the outcome must match
    // the LF sample exactly.
    for (const char* p = Weather; *p; ++p) text += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    ASSERT_TRUE(Parse(text)) << log;
    EXPECT_EQ("3 examples described by 4 attributes, 1 decisions, 0 weights\n", log);
    EXPECT_EQ("0 29.399999999999999 85 1 1 | 2 21.100000000000001 ? 0 1 | 1 27 78 1 0", Rows());

    // The rows 1 2 and 3 make only two values for the first row before the file ends, so the read
    // fails.
    ASSERT_FALSE(Parse("**ATTRIBUTES\r\na: (integer)\r\nb: (integer)\r\nc: (integer)\r\n**EXAMPLES\r\n"
                       "1 2\r\n3\r\n"));
    EXPECT_EQ("Error: Too few values (2 vs. required 3) in line 6.\n", log);
}

TEST_F(RGenericParserTest, FailuresLogTheirMessage) {
    struct Case { const char* text; const char* log; };
    // Each case pairs a file's whole text with the exact log it must leave; prefixes differ, most
    // messages starting with Error: or Warning: and the missing-colon message with none, so logs
    // are compared whole. A warning may come before the error, as when a type word runs over a
    // line end to the end of the file.
    const Case cases[] = {
        {"! no header\nx\n", "Error: Missing ATTRIBUTES section in file data.isf.\n"},
        {"! **ATTRIBUTES\n", "Error: Missing ATTRIBUTES section in file data.isf.\n"},
        {"**ATTRIBUTES\n", "Error: Unexpected end of file.\n"},
        {"**ATTRIBUTES", "Error: Unexpected end of file.\n"},
        {"**ATTRIBUTES\na: (integer)\n", "Error: Unexpected end of file.\n"},
        {"**ATTRIBUTES\na: (integer)\n\nage : (integer)\n", "':' is missing at line 4.\n"},
        {"**ATTRIBUTES\nage\n", "':' is missing at line 2.\n"},
        {"**ATTRIBUTES\ndecision :play\n", "':' is missing at line 2.\n"},
        {"**ATTRIBUTES\nage: integer\n", "Error: Unknown attribute type at line 2.\n"},
        {"**ATTRIBUTES\nage:\n(integer)\n", "Error: Unknown attribute type at line 2.\n"},
        {"**ATTRIBUTES\nname:\\\n(integer)\n", "Error: Unknown attribute type at line 2.\n"},
        {"**ATTRIBUTES\nname: \\\n\\\n", "Error: Unknown attribute type at line 3.\n"},
        {"**ATTRIBUTES\na: (integer", "Error: ')' expected at line 2.\n"},
        {"**ATTRIBUTES\na: (in\nteger", "Warning: Type 'in\nteger' is not a valid attribute type\n"
                                        "Error: ')' expected at line 3.\n"},
        {"**ATTRIBUTES\ncolour: [red, green\n", "Error: ',' or ']' or '\\' expected at line 2.\n"},
        {"**ATTRIBUTES\nsize: <small, medium]\n", "Error: ',' or '>' or '\\' expected at line 2.\n"},
        {"**ATTRIBUTES\ncolour: [red, \\ green]\n", "Error: ',' or ']' or '\\' expected at line 2.\n"},
        {"**ATTRIBUTES\ncolour: [red, \\\n\n", "Error: ',' or ']' or '\\' expected at line 3.\n"},
        {"**ATTRIBUTES\ncolour: [", "Error: ',' or ']' or '\\' expected at line 2.\n"},
        {"**ATTRIBUTES\na: (integer)\n", "Error: Unexpected end of file.\n"},
        {"**ATTRIBUTES\na: (integer)\n**END\n", "Error: Missing EXAMPLES section in file data.isf\n"},
        {"**ATTRIBUTES\na: (integer)\n**EXAMPLES: x\n1\n", "Error: Unexpected text after examples header at line 3.\n"},
        {"**ATTRIBUTES\na: (integer)\n**EXAMPLES\n", "Error: Unexpected end of file.\n"},
        {"**ATTRIBUTES\na: (integer)\n**EXAMPLES", "Error: Unexpected end of file.\n"},
        // A line starting with '*' after the header is an include line; its ':'
        // may come lines later, and a file without one names no file.
        {"**ATTRIBUTES\na: (integer)\n**EXAMPLES\n*include\n",
         "Including examples section from: .\nError: Cannot open include file: .\n"},
        {"**ATTRIBUTES\na: (integer)\n**EXAMPLES\n**END\n",
         "Including examples section from: .\nError: Cannot open include file: .\n"},
        {"**ATTRIBUTES\na: (integer)\n**EXAMPLES\n*include\n\nfile: part2.isf\nrest\n",
         "Including examples section from:  part2.isf.\nError: Cannot open include file:  part2.isf.\n"},
        {"**ATTRIBUTES\na: (integer)\n**EXAMPLES\n*:part2.isf",
         "Including examples section from: part2.isf.\nError: Cannot open include file: part2.isf.\n"},
        {"**ATTRIBUTES\na: (integer)\n**EXAMPLES\n*include:part2.isf\n",
         "Including examples section from: part2.isf.\nError: Cannot open include file: part2.isf.\n"},
        {"**ATTRIBUTES\na: (integer)\n**EXAMPLES\n*include: .\n",
         "Including examples section from:  ..\nError: Cannot open include file:  ..\n"},
        {"**ATTRIBUTES\n  : (integer)\n", "Error: Missing attribute name at line 2.\n"},
        {"**ATTRIBUTES\ndecision: play: [a]\n", "Error: Missing attribute name at line 2.\n"},
        {"**ATTRIBUTES\ndecision: (integer)\n", "Error: Attribute name expected in decision declaration at line 2.\n"},
        {"**ATTRIBUTES\ndecision: [a, b]\n", "Error: Attribute name expected in decision declaration at line 2.\n"},
        {"**ATTRIBUTES\ndecision: <a, b>\n", "Error: Attribute name expected in decision declaration at line 2.\n"},
        {"**ATTRIBUTES\ndecision:\nplay: [a]\n", "Error: Attribute name expected in decision declaration at line 2.\n"},
        {"**ATTRIBUTES\ndecision: ! none\n", "Error: Attribute name expected in decision declaration at line 2.\n"},
        {"**ATTRIBUTES\na: [x, y] **EXAMPLES\nx\n", "Error: Unexpected text after declaration at line 2.\n"},
        {"**ATTRIBUTES\ndecision: a\n**EXAMPLES\n",
         "Warning: Attribute a has not been found.\nError: No attribute declared in file data.isf.\n"},
        {"**ATTRIBUTES **EXAMPLES\n1\n", "Error: No attribute declared in file data.isf.\n"},
        {"**ATTRIBUTES\na: (integer)\nb: (integer)\nc: (integer)\n**EXAMPLES\n1 2\n3\n",
         "Error: Too few values (2 vs. required 3) in line 6.\n"},
        {"**ATTRIBUTES\na: (integer)\nb: (integer)\nc: (integer)\n**EXAMPLES\n1 2 3 4\n",
         "Error: Too much values (3 vs. required 3) in line 6.\n"},
        {"**ATTRIBUTES\nv: (continuous)\n**EXAMPLES\n1\n\n2.5.1\n",
         "Error: Invalid value '2.5.1' of continuous attribute 'v' (value no 1 in line 6).\n"},
        {"**ATTRIBUTES\nv: (integer)\n**EXAMPLES\n12x\n",
         "Error: Invalid value '12x' of integer attribute v (value no 1 in line 4).\n"},
        {"**ATTRIBUTES\nv: (numbercoded)\n**EXAMPLES\n12x\n",
         "Error: Invalid value '12x' of numbercoded attribute v (value no 1 in line 4).\n"},
        {"**ATTRIBUTES\nv: (structured)\n**EXAMPLES\n?\nx\n", "Error: Unimplemented type STRUCTURED.\n"},
        {"**ATTRIBUTES\nv: [a, b]\nw: <c, d>\n**EXAMPLES\na c\nb e\n",
         "Error: Unknown value 'e' of enlisted or ordered attribute 'w' (value no 2 in line 6).\n"},
    };
    // SCOPED_TRACE prints the case's file text with any failure, since many cases share the same
    // expected message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case must fail; one that parsed would also end its log with the summary line and
        // fail the comparison below.
        EXPECT_FALSE(Parse(c.text));
        EXPECT_EQ(c.log, log);
    }
}

// A text a message quotes ends at a NUL byte in lem's messages, as it always
// has; the companion programs, reading through LoadedTable, show it whole
// with the NUL as \0 and a line end as \n, each message one line.
TEST_F(RGenericParserTest, NulBytesInQuotedTextsShowInCompanionMessagesOnly) {
    // A one-byte string holding NUL, added into file texts with + since a string literal would end
    // at it.
    const std::string nul(1, '\0');
    const std::string summary = "1 examples described by 1 attributes, 0 decisions, 0 weights\n";
    // companionError is only set when the companion reports an error as well as a warning; it is
    // placed first because errors come first in the list built below.
    struct Case {
        std::string text;
        std::string log;
        const char* companion;
        const char* companionError = nullptr;
    };
    // In the sixth, seventh and ninth cases the read succeeds with a warning, so the expected log
    // ends with the summary; the others fail.
    const Case cases[] = {
        {"**ATTRIBUTES\na: [x, y]\n**EXAMPLES\nz" + nul + "w\n",
         "Error: Unknown value 'z' of enlisted or ordered attribute 'a' (value no 1 in line 4).\n",
         "Unknown value 'z\\0w' of enlisted or ordered attribute 'a' (value no 1 in line 4)."},
        {"**ATTRIBUTES\na" + nul + "b: [x, y]\n**EXAMPLES\nq\n",
         "Error: Unknown value 'q' of enlisted or ordered attribute 'a' (value no 1 in line 4).\n",
         "Unknown value 'q' of enlisted or ordered attribute 'a\\0b' (value no 1 in line 4)."},
        {"**ATTRIBUTES\nv: (continuous)\n**EXAMPLES\n1" + nul + "x\n",
         "Error: Invalid value '1' of continuous attribute 'v' (value no 1 in line 4).\n",
         "Invalid value '1\\0x' of continuous attribute 'v' (value no 1 in line 4)."},
        {"**ATTRIBUTES\nv: (integer)\n**EXAMPLES\n" + nul + "7\n",
         "Error: Invalid value '' of integer attribute v (value no 1 in line 4).\n",
         "Invalid value '\\07' of integer attribute v (value no 1 in line 4)."},
        {"**ATTRIBUTES\nv: (numbercoded)\n**EXAMPLES\n7" + nul + "\n",
         "Error: Invalid value '7' of numbercoded attribute v (value no 1 in line 4).\n",
         "Invalid value '7\\0' of numbercoded attribute v (value no 1 in line 4)."},
        {"**ATTRIBUTES\nv: (int" + nul + "eger)\n**EXAMPLES\n1\n",
         "Warning: Type 'int' is not a valid attribute type\n" + summary,
         "Type 'int\\0eger' is not a valid attribute type"},
        {"**ATTRIBUTES\nv: (integer)\ndecision: v" + nul + "w\n**EXAMPLES\n1\n",
         "Warning: Attribute v has not been found.\n1 examples described by 0 attributes, 1 decisions, 0 weights\n",
         "Attribute v\\0w has not been found."},
        {"**ATTRIBUTES\nv: (integer)\n**EXAMPLES\n*include:pa" + nul + "rt.isf\n",
         "Including examples section from: pa.\nError: Cannot open include file: pa.\n",
         "Cannot open include file: pa\\0rt.isf."},
        // A type word runs on to its ')' across line ends: the companion's
        // message stays one line.
        {"**ATTRIBUTES\nv: (in\nteger)\n**EXAMPLES\n1\n",
         "Warning: Type 'in\nteger' is not a valid attribute type\n" + summary,
         "Type 'in\\nteger' is not a valid attribute type"},
        {"**ATTRIBUTES\nv: (in\r\r\nteger\n",
         "Warning: Type 'in\r\nteger\n' is not a valid attribute type\n"
         "Error: ')' expected at line 4.\n",
         "Type 'in\\r\\nteger\\n' is not a valid attribute type", "')' expected at line 4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.companion);
        // The result is not checked: some cases succeed with a warning and some fail, and only the
        // messages are compared.
        Parse(c.text);
        EXPECT_EQ(c.log, log);
        // The same data.isf is read a second time through LoadedTable, which collects messages
        // instead of printing them.
        LoadedTable table;
        table.Read("data.isf");
        // Errors are taken first and warnings appended after them, so the expected list is built
        // in that order.
        std::vector<std::string> messages = table.Messages().Errors();
        messages.insert(messages.end(), table.Messages().Warnings().begin(), table.Messages().Warnings().end());
        std::vector<std::string> expected{c.companion};
        // The companion's error goes ahead of its warning to match the order built above.
        if (c.companionError) expected.insert(expected.begin(), c.companionError);
        EXPECT_EQ(expected, messages);
    }
}

// A data file that cannot be read gives the missing-file message, whether the name is absent or
// names a directory.
TEST_F(RGenericParserTest, DataFileThatCannotBeReadIsMissing) {
    EXPECT_FALSE(Read("absent.isf"));
    EXPECT_EQ("Error: Missing data file absent.isf.\n", log);
    std::filesystem::create_directory("folder.isf");
    EXPECT_FALSE(Read("folder.isf"));
    EXPECT_EQ("Error: Missing data file folder.isf.\n", log);
}

TEST_F(RGenericParserTest, DeclarationForms) {
    struct Case { const char* declarations; const char* attributes; const char* log; };
    // Type words match only as written in lower case: 'Integer' or ' integer ' give a warning and
    // kind 0. A backslash continues a declaration onto later lines, even past a comment. Lists
    // split at commas and blanks, empty entries between commas are dropped, duplicates and bracket
    // characters within names are kept, and in '<a]b, c>' the ']' splits a from b. Several
    // declarations may share a line, a trailing '.' and text after it are passed over, a decision
    // may name an attribute declared later, and with two attributes named a only the first is
    // marked.
    const Case cases[] = {
        {"   age: (integer)\n", "age:2", ""},
        {"age:(integer)\n", "age:2", ""},
        {"a: (omit)\nb: (omitt)\nc: (continuous)\nd: (numbercoded)\ne: (structured)\n", "a:0 b:0 c:1 d:3 e:4", ""},
        {"age: (Integer)\n", "age:0", "Warning: Type 'Integer' is not a valid attribute type\n"},
        {"age: ( integer )\n", "age:0", "Warning: Type ' integer ' is not a valid attribute type\n"},
        {"name: \\\n(integer)\n", "name:2", ""},
        {"name: \\ ! continued\n  \\\n  (integer)\n", "name:2", ""},
        {"name: \\ (integer)\n", "name:2", ""},
        {"colour: [red,green blue]\n", "colour:5[red,green,blue]", ""},
        {"colour: [red,,green\t, blue ]\n", "colour:5[red,green,blue]", ""},
        {"colour: [red, \\\n  green, \\ ! more\n blue]\n", "colour:5[red,green,blue]", ""},
        {"colour: []\n", "colour:5[]", ""},
        {"colour: [a, a, (b), <c>]\n", "colour:5[a,a,(b),<c>]", ""},
        {"size: <small, medium, large>\n", "size:6[small,medium,large]", ""},
        {"size: <a]b, c>\n", "size:6[a,b,c]", ""},
        {"a: [x, y] b: (integer)\tc: <p>\n", "a:5[x,y] b:2 c:6[p]", ""},
        {"a: (integer).\nb: (integer) .x\nc: (integer) . \nd: (integer). x ! c\n", "a:2 b:2 c:2 d:2", ""},
        {"decision: play\nplay: [yes, no]\n", "play:5[yes,no]*", ""},
        {"play: [yes, no]\ndecision: play outlook: [s]\n", "play:5[yes,no]* outlook:5[s]", ""},
        {"a: [x]\nb: [y]\ndecision: a\ndecision: b\n", "a:5[x]* b:5[y]*", ""},
        {"a: [x]\nb: [y]\ndecision: a\ndecision: c\n", "a:5[x] b:5[y]", "Warning: Attribute c has not been found.\n"},
        {"a: [x]\na: [y]\ndecision: a\n", "a:5[x]* a:5[y]", ""},
        {"! comment\n\n  # another\n| third\na: [x]\n", "a:5[x]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarations);
        // An empty examples section ends every case, so each must succeed with 0 examples and the
        // declarations alone decide the attributes.
        ASSERT_TRUE(Parse(std::string("**ATTRIBUTES\n") + c.declarations + "**EXAMPLES\n\n")) << log;
        EXPECT_EQ(c.attributes, Attributes());
        // Only the log up to 'by ' is compared: any warnings and the 0-example count are checked,
        // but not the attribute and decision counts that follow.
        EXPECT_EQ(c.log + std::string("0 examples described by "), log.substr(0, log.find("by ") + 3));
    }
}

TEST_F(RGenericParserTest, FindsSectionHeaders) {
    struct Case { const char* text; bool ok; const char* attributes; };
    // A header after other text on its line is still found, and '**' and the word may be split by
    // a line end and blanks, but a header inside a comment is passed over; an ATTRIBUTES header
    // directly followed by '!' makes the read fail.
    const Case cases[] = {
        {"! **ATTRIBUTES a: [x]\n**ATTRIBUTES\nb: [y]\n**EXAMPLES\n\n", true, "b:5[y]"},
        {"text **ATTRIBUTES\nb: [y]\n**EXAMPLES\n\n", true, "b:5[y]"},
        {"**\n  ATTRIBUTES\nb: [y]\n**EXAMPLES\n\n", true, "b:5[y]"},
        {"**ATTRIBUTES b: [y]\n**EXAMPLES\n\n", true, "b:5[y]"},
        {"**ATTRIBUTES! x\nb: [y]\n**EXAMPLES\n\n", false, ""},
        {"**ATTRIBUTES\nb: [y]\n! **EXAMPLES\n**EXAMPLES ! rows\n\n", true, "b:5[y]"},
        {"**ATTRIBUTES\nb: [y]\n**EXAMPLES\ny\n**EXAMPLES\ny\ny\n", true, "b:5[y]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.ok, Parse(c.text)) << log;
        if (c.ok) {
            EXPECT_EQ(c.attributes, Attributes());
        }
    }
    // A second EXAMPLES header inside the rows ends the section: only the first y is stored and
    // the two after it are never read.
    ASSERT_TRUE(Parse("**ATTRIBUTES\nb: [y]\n**EXAMPLES\ny\n**EXAMPLES\ny\ny\n"));
    EXPECT_EQ(1, parser->exampleCount);
}

TEST_F(RGenericParserTest, ReadsRows) {
    struct Case { const char* rows; const char* values; const char* log; };
    // Commas and blanks separate values and empty comma entries are dropped; a row may run on over
    // a line end, a backslash or a comment; a lone CR also separates values; blank lines are
    // passed over. A line beginning with '**' ends the section and drops an incomplete row before
    // it. Splitting after two values ('sunny 29.4' then the rest) is an error, as is a row cut
    // short by the end of the file.
    const Case cases[] = {
        {"sunny 29.4 85 no no\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny, 29.4, 85, no, no\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny,,29.4 ,85,no no\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"  sunny\t29.4 85 no no  \n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny 29.4 85 no no", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny\n29.4 85 no no\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny 29.4 \\ rest\n85 no no\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny 29.4 ! comment\n85 no no\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny 29.4 85 no no ! c\nrain 1 2 yes yes\n", "0 29.399999999999999 85 1 1 | 2 1 2 0 0", "2 examples"},
        {"\n\nsunny 29.4 85 no no\n\n \nrain 1 2 yes yes\n\n", "0 29.399999999999999 85 1 1 | 2 1 2 0 0",
         "2 examples"},
        {"sunny 29.4 85 no no\n**END\nrain 1 2 yes yes\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny 29.4 85 no no\nrain 1 **x\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny 29.4 85 no no\nrain\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"sunny\r29.4\r\r85,\rno no\r\n", "0 29.399999999999999 85 1 1", "1 examples"},
        {"? ? ? ? ?\nrain 99999.99 1 no yes\n", "? ? ? ? ? | 2 ? 1 1 0", "2 examples"},
        {"\n", "", "0 examples"},
        {"! no rows\n**END\n", "", "0 examples"},
        {"sunny 29.4\n85 no no\n", "", "Error: Too few values (2 vs. required 5) in line 9.\n"},
        {"sunny 29.4 85 no no no\n", "", "Error: Too much values (5 vs. required 5) in line 9.\n"},
        {"sunny 29.4 85 no no\nrain 1 2 yes", "", "Error: Too few values (4 vs. required 5) in line 10.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const bool ok = Parse(WeatherHead + c.rows);
        // The log must begin with the expected text: success cases give only the start of the
        // summary, failing cases the whole error line.
        EXPECT_EQ(0, log.find(c.log)) << log;
        if (!ok) continue;
        EXPECT_EQ(c.values, Rows());
        // hasMissing is set exactly when some stored value printed as '?', which includes the
        // 99999.99 of the continuous attribute in one case.
        EXPECT_EQ(std::string(c.values).find('?') != std::string::npos, parser->hasMissing != 0);
    }
}

TEST_F(RGenericParserTest, ConvertsValuesByKind) {
    struct Case { const char* kind; const char* text; const char* value; };  // null value: invalid
    // Continuous values take a sign, a bare leading or trailing point and an exponent, and an
    // underflowing 1e-400 reads as 0, while overflow, hex, inf, nan and trailing letters fail.
    // Integers truncate toward zero and must fit 32 bits after that, so 2147483647.9 gives
    // 2147483647 but 2147483648 fails; -0.5 prints as 0, so no negative zero is stored.
    // Numbercoded reads 1e3 as 1 and .5 as 0. A list value is coded by its first declared
    // position, so in [a, b, a] a is 0, names match case by case and whole, so abcdefg is not
    // taken for abcdefgh.
    const Case cases[] = {
        {"(continuous)", "29.4", "29.399999999999999"}, {"(continuous)", "-1.5e3", "-1500"},
        {"(continuous)", ".5", "0.5"},                  {"(continuous)", "5.", "5"},
        {"(continuous)", "+2E+2", "200"},               {"(continuous)", "1e-400", "0"},
        {"(continuous)", "99999.99", "?"},              {"(continuous)", "?", "?"},
        {"(continuous)", "1e400", nullptr},             {"(continuous)", "0x10", nullptr},
        {"(continuous)", "inf", nullptr},               {"(continuous)", "infinity", nullptr},
        {"(continuous)", "nan", nullptr},               {"(continuous)", "1e", nullptr},
        {"(continuous)", ".", nullptr},                 {"(continuous)", "-", nullptr},
        {"(continuous)", "1e+", nullptr},               {"(continuous)", "1.5f", nullptr},
        {"(integer)", "2.9", "2"},                      {"(integer)", "-7.9", "-7"},
        {"(integer)", "-0.5", "0"},                     {"(integer)", "1e3", "1000"},
        {"(integer)", "2147483647.9", "2147483647"},    {"(integer)", "-2147483648", "-2147483648"},
        {"(integer)", "2147483648", nullptr},           {"(integer)", "-2147483649", nullptr},
        {"(integer)", "1e10", nullptr},                 {"(integer)", "0x1A", nullptr},
        {"(integer)", "12x", nullptr},                  {"(integer)", "INF", nullptr},
        {"(numbercoded)", "2.9", "2"},                  {"(numbercoded)", "1e3", "1"},
        {"(numbercoded)", ".5", "0"},                   {"(numbercoded)", "-2147483648", "-2147483648"},
        {"(numbercoded)", "3000000000", nullptr},       {"(numbercoded)", "-2147483649.5", nullptr},
        {"(numbercoded)", "12x", nullptr},              {"(numbercoded)", "nan", nullptr},
        {"[a, b, a]", "a", "0"},                        {"[a, b, a]", "b", "1"},
        {"<a, b>", "B", nullptr},                       {"(structured)", "?", "?"},
        {"[b, ?]", "?", "?"},                           {"[abcdefgh, abcdefg]", "abcdefg", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.text);
        const bool ok = Parse(std::string("**ATTRIBUTES\nv: ") + c.kind + "\n**EXAMPLES\n" + c.text + "\n");
        EXPECT_EQ(c.value != nullptr, ok) << log;
        if (ok) {
            EXPECT_EQ(c.value, Rows());
        } else {
            // A rejected value must appear whole in the message, between single quotes.
            EXPECT_NE(std::string::npos, log.find(std::string("'") + c.text + "'")) << log;
        }
    }
}

// Values of omitted attributes, including one with an unknown type such as junk, are coded by the
// order their texts first appear in the rows: for v, b is 0 and a is 1.
TEST_F(RGenericParserTest, CodesOmittedTextsByFirstAppearance) {
    ASSERT_TRUE(Parse("**ATTRIBUTES\nv: (omit)\nw: (junk)\n**EXAMPLES\nb x\na x\nb y\n? ?\n")) << log;
    EXPECT_EQ("0 0 | 1 0 | 0 1 | ? ?", Rows());
    // seenValues holds each text once, in the order first met; the missing '?' values add nothing
    // to it.
    EXPECT_EQ((RXStringVector{"b", "a"}), parser->attributes[0].seenValues);
    EXPECT_EQ((RXStringVector{"x", "y"}), parser->attributes[1].seenValues);
}

TEST_F(RGenericParserTest, ReadsLongNamesAndValuesWhole) {
    const std::string name(300, 'n'), value(400, 'v'), type(150, 't'), text(500, 'x');
    // A 300-character name, a 400-character list value, a 150-character type word and a
    // 500-character row value all have to come through whole.
    ASSERT_TRUE(Parse("**ATTRIBUTES\n" + name + ": [" + value + ", b]\nw: (" + type + ")\ndecision: " + name +
                      "\n**EXAMPLES\n" + value + " " + text + "\n"))
        << log;
    // The unknown long type leaves w as kind 0, with the warning that names the type whole.
    EXPECT_EQ(name + ":5[" + value + ",b]* w:0", Attributes());
    // attributes[1] is w, whose first seen text is the 500-character value from the row.
    EXPECT_EQ(text, parser->attributes[1].seenValues.at(0));
    EXPECT_EQ("Warning: Type '" + type + "' is not a valid attribute type\n" +
                  "1 examples described by 1 attributes, 1 decisions, 0 weights\n",
              log);
}

TEST_F(RGenericParserTest, IncludesRowsFromOtherFiles) {
    const std::string longName = std::string(100, 'p') + ".isf";
    const std::string including =
        "Including examples section from: part2.isf.\nIncluding examples section from: " + longName + ".\n";
    Write("data.isf", "**ATTRIBUTES\na: (integer)\nb: (integer)\n**EXAMPLES\n*include:part2.isf\n1 1\n");
    // The included file's text before its own EXAMPLES header, an ATTRIBUTES section among it, is
    // passed over; its first row line is itself an include naming a third file.
    Write("part2.isf", "! second\n**ATTRIBUTES\nx: [y]\n**EXAMPLES\n*rows:" + longName + "\n");

    // The rows come only from the innermost file: the expected rows are 1 2 | 3 4, and the 1 1
    // written after the include line in data.isf is not stored.
    Write(longName.c_str(), "text\n**EXAMPLES\n1 2\n3 4\n");
    ASSERT_TRUE(Read()) << log;
    EXPECT_EQ(including + "2 examples described by 2 attributes, 0 decisions, 0 weights\n", log);
    EXPECT_EQ("1 2 | 3 4", Rows());

    Write(longName.c_str(), "text\n**EXAMPLES\n1 2\n3 4\n\n5 6 7\n");
    EXPECT_FALSE(Read());
    EXPECT_EQ(including + "Error: Too much values (2 vs. required 2) in line 6.\n", log);

    Write(longName.c_str(), "text\n**EXAMP\n1 2\n");
    EXPECT_FALSE(Read());
    // When an included file lacks its EXAMPLES header the message names data.isf, the file the
    // read began with.
    EXPECT_EQ(including + "Error: Missing EXAMPLES section in file data.isf\n", log);
}

// The file is read in blocks of 65536 bytes: a line end split across two
// blocks is still one line end, and a lone CR there still ends a value.
TEST_F(RGenericParserTest, ReadsLineEndsAcrossReadBlocks) {
    const std::string head = "**ATTRIBUTES\na: (integer)\nb: (integer)\n**EXAMPLES\n! ";
    struct Split { const char* before; const char* after; };  // around the CR
    // In the first split the CR is part of a CR LF ending the row 1 2; in the second it is a lone
    // CR between the values 1 and 2.
    const Split splits[] = {{"1 2", "\n3 4\n5\n6\n"}, {"1", "2\n3 4\n5\n6\n"}};  // CR LF; a lone CR
    for (const Split& split : splits) {
        // The CR falls at the last two bytes of the first 65536-byte block or the first two of the
        // second, bracketing the boundary.
        for (std::size_t crAt = 65534; crAt <= 65537; ++crAt) {
            SCOPED_TRACE(std::to_string(crAt) + " " + split.after);
            const std::string before = std::string("\n") + split.before;
            // The filler is sized so that the CR lands at index crAt; the '! ' at the end of head
            // makes the filler a comment line.
            const std::string text =
                head + std::string(crAt - head.size() - before.size(), 'x') + before + "\r" + split.after;
            ASSERT_EQ('\r', text[crAt]);
            ASSERT_TRUE(Parse(text)) << log;
            EXPECT_EQ("1 2 | 3 4 | 5 6", Rows());
        }
    }
    // Lines are still counted across the blocks.
    Write("data.isf", head + std::string(65530, 'x') + "\n1 2\r\n3 4\r\n7 8 9\n");
    EXPECT_FALSE(Read());
    EXPECT_EQ("Error: Too much values (2 vs. required 2) in line 8.\n", log);
}

// Values are taken from the read block where they lie: a value, a list name
// of any length or the separators after it split by the end of a block read
// the same as anywhere else.
TEST_F(RGenericParserTest, ReadsValuesAcrossReadBlocks) {
    const std::string head =
        "**ATTRIBUTES\nn: [a, bb, ccccccc, dddddddd, eeeeeeeeeeeee]\nx: (continuous)\nw: (omit)\n**EXAMPLES\n! ";
    const std::string rows = "dddddddd 12.5 zz\nccccccc ,-3 y\r\n bb\t7e1 zz ! c\na, ? \\\ny\neeeeeeeeeeeee 0.25 y\n";
    // List values code dddddddd 3, ccccccc 2, bb 1, a 0 and eeeeeeeeeeeee 4; the omitted w codes
    // zz 0 and y 1 by first appearance; 7e1 reads as 70.
    const std::string values = "3 12.5 0 | 2 -3 1 | 1 70 0 | 0 ? 1 | 4 0.25 1";
    for (std::size_t at = 0; at <= rows.size(); ++at) {
        // The block ends after the first at characters of the rows.
        SCOPED_TRACE(rows.substr(0, at));
        // The filler line ends with the newline added below, so the first block closes after
        // exactly at characters of the rows.
        const std::string filler(65536 - at - head.size() - 1, 'x');
        ASSERT_TRUE(Parse(head + filler + "\n" + rows)) << log;
        EXPECT_EQ(values, Rows());
    }
    // A name missing from the list is named whole in the message, split or not.
    const std::string bad = "dddddddd 1 z\nddddddddd 2 z\n";
    // The first row line is 13 characters, so at 13 to 23 the block boundary moves through the
    // nine-letter unknown name and the blank after it.
    for (std::size_t at = 13; at <= 23; ++at) {
        SCOPED_TRACE(at);
        const std::string filler(65536 - at - head.size() - 1, 'x');
        EXPECT_FALSE(Parse(head + filler + "\n" + bad));
        EXPECT_EQ("Error: Unknown value 'ddddddddd' of enlisted or ordered attribute 'n' (value no 1 in line 8).\n", log);
    }
}

TEST_F(RGenericParserTest, PassesOverByteOrderMarkAtFileStart) {
    const std::string mark = "\xEF\xBB\xBF";
    struct Case { std::string data, part, log; };
    const Case cases[] = {
        {mark + "**ATTRIBUTES\na: (omit)\n**EXAMPLES\nx\n", "",
         "1 examples described by 1 attributes, 0 decisions, 0 weights\n"},
        {mark + "**ATTRIBUTES\na: (integer)\n**EXAMPLES\n1 2\n", "",
         "Error: Too much values (1 vs. required 1) in line 4.\n"},
        {"**ATTRIBUTES\na: (omit)\n**EXAMPLES\n*include:part.isf\n", mark + "**EXAMPLES\n" + mark + "x\n",
         "Including examples section from: part.isf.\n1 examples described by 1 attributes, 0 decisions, 0 weights\n"},
        // Half a mark is text before the header.
        {"\xEF\xBB**ATTRIBUTES\na: (omit)\n**EXAMPLES\nx\n", "",
         "1 examples described by 1 attributes, 0 decisions, 0 weights\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        if (!c.part.empty()) Write("part.isf", c.part);
        Parse(c.data);
        EXPECT_EQ(c.log, log);
    }
    // Only the file's first bytes are a mark: inside a row they are text.
    Write("part.isf", cases[2].part);
    ASSERT_TRUE(Parse(cases[2].data)) << log;
    // The value stored for the omitted attribute is the mark followed by x, proving the mark
    // inside the rows was kept as text.
    EXPECT_EQ((RXStringVector{mark + "x"}), parser->attributes[0].seenValues);
}

TEST_F(RGenericParserTest, RejectsIncludeCycles) {
    // A file that includes itself is caught when the include is opened, after the including
    // message has been logged.
    Write("data.isf", "**ATTRIBUTES\na: (integer)\n**EXAMPLES\n*include:data.isf\n1\n");
    EXPECT_FALSE(Read());
    EXPECT_EQ("Including examples section from: data.isf.\nError: Include cycle: file data.isf includes itself.\n",
              log);

    Write("data.isf", "**ATTRIBUTES\na: (integer)\n**EXAMPLES\n*include:b.isf\n1\n");
    // The second file names data.isf as ./data.isf, and the cycle is still caught, so the check
    // does not rest on names being spelled alike.
    Write("b.isf", "**EXAMPLES\n*include:./data.isf\n");
    EXPECT_FALSE(Read());
    EXPECT_EQ("Including examples section from: b.isf.\nIncluding examples section from: ./data.isf.\n"
              "Error: Include cycle: file ./data.isf includes itself.\n",
              log);
}

// Every outcome of a damaged file is a success or a logged error; the reader
// never crashes or stalls.
bool EndsWithError(const std::string& log) {
    // The missing-colon message carries no Error: prefix, so it is accepted on its own as an error
    // outcome.
    return log.find("Error: ") != std::string::npos || log.find("':' is missing at line") != std::string::npos;
}

TEST_F(RGenericParserTest, EveryPrefixOfAFileEndsCleanly) {
    // The sample mixes CR LF and LF ends, a continued list, a comment after declarations, an
    // ordered decision, an omitted attribute, a row across lines, a continuation and an END line.
    const std::string text = std::string("! sample\r\n**ATTRIBUTES\r\na: [x, y, \\\r\n z] b: (continuous) ! c\n"
                                         "c: <p, q>\ndecision: c\nd: (omit)\n**EXAMPLES\n") +
                             "x 1.5 p t\ny\n 2e3, q u ! c\nz ? \\\n p t\r\n**END\n";
    ASSERT_TRUE(Parse(text)) << log;
    // Every prefix from empty to whole is read; a prefix may succeed, for instance when cut after
    // a complete row, but a failure must leave an error in the log.
    for (std::size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(text.substr(0, length));
        if (!Parse(text.substr(0, length))) {
            EXPECT_TRUE(EndsWithError(log)) << log;
        }
    }
}

TEST_F(RGenericParserTest, MangledFilesEndCleanly) {
    const std::string text = Weather;
    const std::string inserts[] = {":", "[", "]", "(", ")", "<", ">", "*", "**", "\\", "!", ",", "\r", "\n", ".", " ",
                                   "?", "decision: ", ": [", "\\\n", "*x:", std::string(1, '\0'), "**EXAMPLES\n"};
    // A fixed seed makes the same 3000 damaged files on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string mangled = text;
        // Rounds cycle through one, two and three edits, so damage both alone and in combination
        // is tried.
        const int edits = 1 + round % 3;
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % (mangled.size() + 1);
            // Each edit either inserts one of the syntax fragments above, erases 1 to 8 bytes, or
            // copies up to 29 bytes from elsewhere in the text.
            switch (random() % 3) {
            case 0: mangled.insert(at, inserts[random() % (sizeof inserts / sizeof inserts[0])]); break;
            case 1: mangled.erase(at, 1 + random() % 8); break;
            default: mangled.insert(at, mangled.substr(random() % mangled.size(), random() % 30)); break;
            }
        }
        SCOPED_TRACE(mangled);
        // A damaged file may still parse; only a failed read is checked, and it must end with a
        // logged error rather than stop without one.
        if (!Parse(mangled)) {
            ASSERT_TRUE(EndsWithError(log)) << log;
        }
    }
}

}  // namespace
