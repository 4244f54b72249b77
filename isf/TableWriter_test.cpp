#include "isf/TableWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "isf/ParsedTable.h"
#include "isf/RGenericParser.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

class TableWriterTest : public TempFolderTest {
protected:
    TableWriterTest() : TempFolderTest("table_writer_test") {}

    using TempFolderTest::Write;

    std::unique_ptr<RGenericParser<TExample>> Read(const std::string& name, const std::string& text) {
        const std::string path = Write(name, text);
        auto parser = std::make_unique<RGenericParser<TExample>>(path.c_str(), messages);
        EXPECT_TRUE(parser->ReadInformationSystem()) << text;
        CopyParsedTable(*parser);
        return parser;
    }

    std::string Write(const RGenericParser<TExample>& parser, std::vector<int> rows) {
        const std::string path = (dir / "written.isf").string();
        std::FILE* out = std::fopen(path.c_str(), "w");
        TableWriter writer(parser.infos, parser.attributeCount);
        writer.AddComment("written back");
        MessageSink messages = MessageSink::Keeping();
        EXPECT_TRUE(writer.Write(out, parser.examples, rows, messages));
        EXPECT_TRUE(messages.Errors().empty());
        std::fclose(out);
        return FileText(path);
    }

    MessageSink messages = MessageSink::Keeping();  // the parsers' messages, outliving them
};

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every kind, "?" anywhere, omitted texts, numbers that "%g" would round, a
// first value that starts with '*', rows continued and separated by commas.
const char* const Source =
    "! every kind of attribute\n"
    "**ATTRIBUTES\n"
    "colour: [*red, green, blue, green]\n"
    "size: <small, medium, large>\n"
    "note: (omit)\n"
    "note2: (whatever)\n"
    "weight: (continuous)\n"
    "count: (integer)\n"
    "code: (numbercoded)\n"
    "class: [yes, no]\n"
    "decision: class\n"
    "**EXAMPLES\n"
    "green, medium, a, y, 29.399999999999999, -7, 1e3, no\n"
    "*red small b x 0.1 2.9 12 yes\n"
    "blue large b ? 1e-300 ? 3.7 ?\n"
    "?    \\\n"
    "  ? ? z 123456789.123456789 2147483647 -2147483648 yes\n"
    "green small a x -0 0 0 no ! comment\n"
    "blue small a x 99999.99 1 1 no\n"
    "**END\n";

TEST_F(TableWriterTest, RowsReadBackToTheSameStoredValues) {
    auto source = Read("source.isf", Source);
    ASSERT_EQ(6, source->exampleCount);
    // The row that starts with '*' goes first, where a line starting with
    // '*' would be an include line.
    const std::vector<int> order{1, 0, 2, 3, 4, 5};
    const std::string written = Write(*source, order);
    auto back = Read("back.isf", written);
    ASSERT_EQ(source->attributeCount, back->attributeCount);
    ASSERT_EQ(source->exampleCount, back->exampleCount);
    EXPECT_EQ(source->decisionCount, back->decisionCount);
    for (int k = 0; k < source->attributeCount; ++k) {
        SCOPED_TRACE(source->infos[k].GetName());
        EXPECT_STREQ(source->infos[k].GetName(), back->infos[k].GetName());
        EXPECT_EQ(source->infos[k].DomainText(), back->infos[k].DomainText());
        EXPECT_EQ(source->infos[k].IsDecision(), back->infos[k].IsDecision());
        for (int j = 0; j < source->exampleCount; ++j) {
            SCOPED_TRACE("row " + std::to_string(j + 1));
            const double stored = source->examples[order[static_cast<std::size_t>(j)]].GetValue(k);
            // Omitted texts are coded by first appearance, so their codes
            // follow the order of the rows written: compare the texts.
            if (source->infos[k].GetKind() == Omit) {
                EXPECT_EQ(source->infos[k].ValueText(stored), back->infos[k].ValueText(back->examples[j].GetValue(k)));
            } else {
                EXPECT_TRUE(SameBits(stored, back->examples[j].GetValue(k)))
                    << stored << " came back as " << back->examples[j].GetValue(k);
            }
        }
    }
    EXPECT_NE(std::string::npos, written.find("\n**EXAMPLES\n *red small b x 0.1 2 12 yes\n")) << written;
    EXPECT_NE(std::string::npos, written.find("\ngreen medium a y 29.4 -7 1 no\n")) << written;
}

// Each kind is declared with its type word or its list; a kind the program
// does not know is refused, and none of its values can be written.
TEST_F(TableWriterTest, DeclaresEveryKindAndRefusesAnUnknownOne) {
    const unsigned char kinds[] = {Omit, Continuous, Integer, NumberCoded, Structured, Enlisted, Ordered};
    AttributeInfo infos[7];
    for (int k = 0; k < 7; ++k) {
        infos[k].SetName(std::string(1, static_cast<char>('a' + k)).c_str());
        infos[k].SetKind(kinds[k]);
    }
    infos[5].SetValues(RXStringVector{"x", "y"});
    infos[6].SetValues(RXStringVector{"p", "q"});
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    TableWriter writer(infos, 7);
    MessageSink messages = MessageSink::Keeping();
    EXPECT_TRUE(writer.Write(out, nullptr, {}, messages));
    std::fclose(out);
    EXPECT_EQ(
        "**ATTRIBUTES\na: (omit)\nb: (continuous)\nc: (integer)\nd: (numbercoded)\ne: (structured)\n"
        "f: [x, y]\ng: <p, q>\n**EXAMPLES\n**END\n",
        std::string(buffer, size));
    std::free(buffer);

    infos[0].SetKind(Ordered + 1);
    infos[0].SetSeenValues(RXStringVector{"north"});
    TableWriter unknown(infos, 7);
    RXString text;
    EXPECT_FALSE(unknown.RowText(0, 0, text));
    messages.Clear();
    EXPECT_FALSE(unknown.Check(nullptr, {}, messages));
    EXPECT_EQ(std::vector<std::string>{"attribute 'a' has an unknown kind"}, messages.Errors());
}

TEST_F(TableWriterTest, ChosenRowsInTheGivenOrder) {
    auto source = Read("source.isf", Source);
    auto back = Read("back.isf", Write(*source, {4, 0}));
    ASSERT_EQ(2, back->exampleCount);
    EXPECT_EQ("green", back->infos[0].ValueText(back->examples[0].GetValue(0)));
    EXPECT_EQ("green", back->infos[0].ValueText(back->examples[1].GetValue(0)));
    // Omitted texts are coded again in order of first appearance.
    EXPECT_EQ((RXStringVector{"a"}), back->infos[2].SeenValues());
    EXPECT_EQ((RXStringVector{"x", "y"}), back->infos[3].SeenValues());
}

TEST_F(TableWriterTest, ValuesThatCannotReadBackAreRefused) {
    AttributeInfo infos[2];
    infos[0].SetName("colour");
    infos[0].SetKind(Enlisted);
    infos[0].SetValues(RXStringVector{"red", "dark green", "?", "**x", "red"});
    infos[1].SetName("t");
    infos[1].SetKind(Integer);
    struct Case {
        double colour;
        double t;
        bool ok;
    };
    const Case cases[] = {
        {0, 1, true},
        {1, 1, false},    // a name with a blank
        {2, 1, false},    // "?" would read back as missing
        {3, 1, false},    // "**x" would end the section
        {4, 1, false},    // reads back as the first "red"
        {5, 1, false},    // outside the list
        {0, 2.5, false},  // not a whole number
        {0, 3e9, false},  // outside the integer range
        {0, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colour) + " " + std::to_string(c.t));
        TExample example;
        example.Init(2);
        example.SetValue(0, c.colour);
        example.SetValue(1, c.t);
        RXString text;
        TableWriter writer(infos, 2);
        EXPECT_EQ(c.ok, writer.RowText(0, c.colour, text) && writer.RowText(1, c.t, text));
    }
    TableWriter writer(infos, 2);
    TExample example;
    example.Init(2);
    example.SetValue(0, 0);
    example.SetValue(1, 1);
    MessageSink messages = MessageSink::Keeping();
    EXPECT_FALSE(writer.Check(&example, {0}, messages));
    EXPECT_EQ(std::vector<std::string>{"attribute 'colour' has a value that cannot be declared: 'dark green'"},
              messages.Errors());
}

}  // namespace

// Whole numbers in the digits "%.0f" gives them, the sign of minus zero
// included, at both ends of the range a numbercoded value may take.
TEST(TableWriterWholeNumbers, WrittenAsPrintfWritesThem) {
    for (const unsigned char kind : {Integer, NumberCoded}) {
        AttributeInfo info;
        info.SetName("n");
        info.SetKind(kind);
        const TableWriter writer(&info, 1);
        for (const double value : {0.0, -0.0, 7.0, -7.0, 1e9, 2147483647.0, -2147483648.0}) {
            SCOPED_TRACE(value);
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.0f", value);
            RXString text;
            ASSERT_TRUE(writer.RowText(0, value, text));
            EXPECT_EQ(expected, text);
        }
        RXString text;
        EXPECT_FALSE(writer.RowText(0, 2147483648.0, text));
        EXPECT_FALSE(writer.RowText(0, 0.5, text));
    }
}
