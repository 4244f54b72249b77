#include "fills/TableFills.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/StoredTableText.h"
#include "util/MessageSink.h"

namespace {

class TableFillsTest : public ::testing::Test {
protected:
    // text read as an information system file.
    StoredTable Table(const std::string& text) { return StoredTableOf(text); }

    // The rows of the table as the table writer writes them.
    static std::string Rows(const StoredTable& table) {
        const std::string text = WrittenText(table);
        const std::size_t start = text.find("**EXAMPLES\n") + 11;
        return text.substr(start, text.find("**END") - start);
    }

    // name=text for every fill.
    static std::string Texts(const std::vector<AttributeFill>& fills) {
        std::string texts;
        for (const AttributeFill& fill : fills) texts += fill.attribute + "=" + fill.text + " ";
        return texts;
    }

    // What learning the fills of a table and applying them gives.
    struct Filled {
        std::vector<AttributeFill> fills;
        std::vector<int> counts;  // as Apply returns them
        std::string rows;         // as Rows gives them
    };

    // Learns the fills of the table of text, with the attribute d as its
    // decision, and applies them by method.
    Filled LearnAndApply(const std::string& text, FillMethod method) {
        StoredTable table = Table(text);
        const int d = table.FindAttribute("d");
        Filled filled;
        filled.fills = TableFills::Learn(table, d);
        filled.counts = TableFills::Apply(table, filled.fills, method, d);
        filled.rows = Rows(table);
        return filled;
    }

    static AttributeFill Saved(const char* name, const std::string& text) {
        AttributeFill fill;
        fill.attribute = name;
        fill.text = text;
        return fill;
    }
};

// A tie goes to the value declared first, whatever the order of the rows
// (y is met first here); the decision and the omitted attribute keep their
// "?".
TEST_F(TableFillsTest, ModeFillsListsByMostCommonValueATieToTheFirstDeclared) {
    const Filled filled = LearnAndApply(
        "**ATTRIBUTES\na: [x, y, z]\nb: <low, mid, high>\nnote: (omit)\nd: [yes, no]\ndecision: d\n**EXAMPLES\n"
        "y low  n1 yes\n"
        "x high ?  no\n"
        "? high n2 ?\n"
        "x low  ?  yes\n"
        "y ?    n1 no\n"
        "? mid  n1 no\n**END\n",
        FillMethod::Mode);
    EXPECT_EQ("a=x b=low ", Texts(filled.fills));
    EXPECT_EQ((std::vector<int>{2, 1}), filled.counts);
    EXPECT_EQ("y low n1 yes\nx high ? no\nx high n2 ?\nx low ? yes\ny low n1 no\nx mid n1 no\n", filled.rows);
}

// The fills of a table and of the same rows in other orders are the same,
// ties and all, for both methods.
TEST_F(TableFillsTest, FillsDoNotDependOnTheOrderOfTheRows) {
    const std::string header = "**ATTRIBUTES\na: <lo, mid, hi>\nb: [p, q, r]\nd: [yes, no]\ndecision: d\n**EXAMPLES\n";
    const std::vector<std::string> rows = {"hi q yes\n", "mid r yes\n", "hi p no\n",  "mid p no\n",
                                           "? r no\n",   "lo ? yes\n",  "mid q no\n", "hi ? yes\n"};
    std::string forward, backward, fillsForward;
    for (const std::string& row : rows) forward += row;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) backward += *row;
    const std::string rotated = forward.substr(forward.find("? r no"));
    for (FillMethod method : {FillMethod::Mode, FillMethod::Concept}) {
        SCOPED_TRACE(FillMethodName(method));
        std::vector<std::string> filled;
        for (const std::string& order : {forward, backward, rotated + forward.substr(0, forward.find("? r no"))}) {
            const Filled result = LearnAndApply(header + order + "**END\n", method);
            std::string text = Texts(result.fills) + "|";
            // The filled rows, in the order of the first table.
            const std::string& written = result.rows;
            for (const std::string& row : rows) {
                const std::size_t at = order.find(row);
                std::size_t line = 0;
                for (std::size_t i = 0; i < at; ++i) line += order[i] == '\n';
                std::size_t start = 0;
                for (std::size_t i = 0; i < line; ++i) start = written.find('\n', start) + 1;
                text += written.substr(start, written.find('\n', start) - start) + ";";
            }
            filled.push_back(text);
        }
        EXPECT_EQ(filled[0], filled[1]);
        EXPECT_EQ(filled[0], filled[2]);
    }
}

// Continuous attributes take the exact mean, written in the shortest text
// that reads back to it; integer and numbercoded ones the mean rounded to a
// whole number, halves away from zero. An attribute that is all "?" has no
// fill and keeps them.
TEST_F(TableFillsTest, NumericFillsAreMeansRoundedForWholeNumbers) {
    const Filled filled = LearnAndApply(
        "**ATTRIBUTES\nt: (continuous)\ni: (integer)\nn: (integer)\nc: (numbercoded)\nq: (integer)\n"
        "m: (continuous)\nd: [yes, no]\ndecision: d\n**EXAMPLES\n"
        "1.1 1 -1 3 ? 0.1 yes\n"
        "2.2 2 -2 4 ? ?   no\n"
        "3.3 ? ?  ? ? 0.2 no\n"
        "?   ? -2 4 ? ?   yes\n**END\n",
        FillMethod::Mode);
    // t: 2.2 (in doubles 2.1999999999999997); i: 1.5 up; n: -5/3 to -2;
    // c: 11/3 to 4; m: halfway between two doubles, the even one.
    EXPECT_EQ("t=2.2 i=2 n=-2 c=4 q=? m=0.15000000000000002 ", Texts(filled.fills));
    EXPECT_FALSE(filled.fills[4].Known());
    EXPECT_EQ((std::vector<int>{1, 2, 1, 1, 4, 2}), filled.counts);
    EXPECT_EQ(
        "1.1 1 -1 3 ? 0.1 yes\n"
        "2.2 2 -2 4 ? 0.15000000000000002 no\n"
        "3.3 2 -2 4 ? 0.2 no\n"
        "2.2 2 -2 4 ? 0.15000000000000002 yes\n",
        filled.rows);
    // Negative halves round away from zero too.
    StoredTable negative = Table(
        "**ATTRIBUTES\nn: (integer)\nd: [yes]\ndecision: d\n**EXAMPLES\n"
        "-1 yes\n-2 yes\n? yes\n**END\n");
    EXPECT_EQ("n=-2 ", Texts(TableFills::Learn(negative, 1)));
}

// Concept fills: over the examples of the same decision value; an example
// whose decision is "?", or whose class has no value of the attribute, gets
// the table-wide fill.
TEST_F(TableFillsTest, ConceptFillsByClassWithTableWideFallBack) {
    const Filled filled = LearnAndApply(
        "**ATTRIBUTES\na: [x, y]\nt: (continuous)\nd: [yes, no, maybe]\ndecision: d\n**EXAMPLES\n"
        "x 1  yes\n"
        "x 2  yes\n"
        "? ?  yes\n"  // a: x, t: 1.5 (class yes)
        "y 10 no\n"
        "y ?  no\n"     // t: 10.5
        "? 11 no\n"     // a: y
        "x ?  ?\n"      // t: 6, table-wide
        "? 5  ?\n"      // a: x, table-wide (x 3 times, y twice)
        "? 7  maybe\n"  // a: x, table-wide: no a in class maybe
        "**END\n",
        FillMethod::Concept);
    EXPECT_EQ("a=x t=6 ", Texts(filled.fills));
    EXPECT_EQ((std::vector<int>{4, 3}), filled.counts);
    EXPECT_EQ("x 1 yes\nx 2 yes\nx 1.5 yes\ny 10 no\ny 10.5 no\ny 11 no\nx 6 ?\nx 5 ?\nx 7 maybe\n", filled.rows);

    // A numeric decision: each value met is a class, "?" none.
    const Filled numeric = LearnAndApply(
        "**ATTRIBUTES\na: [x, y]\nd: (integer)\ndecision: d\n**EXAMPLES\n"
        "y 1\nx 2\nx 2\n? 1\n? 2\n? ?\n**END\n",
        FillMethod::Concept);
    EXPECT_EQ("y 1\nx 2\nx 2\ny 1\nx 2\nx ?\n", numeric.rows);
}

// Saved fills are read as row texts of the attributes they name, whatever
// the order of the file; the attribute named as decision is not filled.
TEST_F(TableFillsTest, MatchReadsSavedFillsAsValuesOfTheTable) {
    StoredTable table = Table(
        "**ATTRIBUTES\na: [x, y]\nt: (continuous)\ni: (integer)\ns: (omit)\nd: [yes, no]\ndecision: d\n"
        "**EXAMPLES\n? ? ? ? ?\nx 1 1 s yes\n**END\n");
    std::vector<AttributeFill> fills = {Saved("i", "7"), Saved("t", "2.50"), Saved("a", "y")};
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(TableFills::Match(table, fills, 4, "f", messages));
    EXPECT_EQ("a=y t=2.5 i=7 ", Texts(fills));
    EXPECT_EQ((std::vector<int>{1, 1, 1}), TableFills::Apply(table, fills, FillMethod::Mode, 4));
    EXPECT_EQ("y 2.5 7 ? ?\nx 1 1 s yes\n", Rows(table));

    // "?" is no fill; with i as the decision, i needs none.
    fills = {Saved("t", "?"), Saved("a", "x")};
    ASSERT_TRUE(TableFills::Match(table, fills, 2, "f", messages));
    EXPECT_TRUE(messages.Errors().empty() && messages.Warnings().empty());
    EXPECT_EQ("a=x t=? ", Texts(fills));
    EXPECT_FALSE(fills[1].Known());

    struct Case {
        std::vector<AttributeFill> fills;
        const char* error;
    };
    const Case cases[] = {
        {{Saved("a", "x"), Saved("t", "1")}, "no fill for attribute 'i'"},
        {{Saved("a", "x"), Saved("t", "1"), Saved("i", "1"), Saved("s", "s")},
         "the fills name 's', which is no condition attribute of the table"},
        {{Saved("a", "x"), Saved("t", "1"), Saved("i", "1"), Saved("d", "yes")},
         "the fills name 'd', which is no condition attribute of the table"},
        {{Saved("a", "z"), Saved("t", "1"), Saved("i", "1")}, "the fill 'z' of attribute 'a' is no value it can hold"},
        {{Saved("a", "x"), Saved("t", "1e999"), Saved("i", "1")},
         "the fill '1e999' of attribute 't' is no value it can hold"},
        {{Saved("a", "x"), Saved("t", "1"), Saved("i", "one")},
         "the fill 'one' of attribute 'i' is no value it can hold"},
        // Texts are shown whole on one line.
        {{Saved("a", std::string("x\0\ry", 4)), Saved("t", "1"), Saved("i", "1")},
         "the fill 'x\\0\\ry' of attribute 'a' is no value it can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<AttributeFill> given = c.fills;
        messages.Clear();
        EXPECT_FALSE(TableFills::Match(table, given, 4, "f", messages));
        EXPECT_EQ(std::vector<std::string>{std::string("f: ") + c.error}, messages.Errors());
        EXPECT_EQ(Texts(c.fills), Texts(given));
    }
    StoredTable twice = Table("**ATTRIBUTES\nx: [a]\nx: [a]\n**EXAMPLES\na a\n**END\n");
    fills = {Saved("x", "a")};
    messages.Clear();
    EXPECT_FALSE(TableFills::Match(twice, fills, -1, "f", messages));
    EXPECT_EQ(std::vector<std::string>{"f: two condition attributes are named 'x'"}, messages.Errors());
}

// A number so close to 0 that it reads as 0 is taken as 0, with a warning
// naming the file, the line and the text; elsewhere the texts stay quiet.
TEST_F(TableFillsTest, MatchWarnsOfANumberThatReadsAsZero) {
    StoredTable table =
        Table("**ATTRIBUTES\nt: (continuous)\nu: (continuous)\na: [1e-400]\n**EXAMPLES\n? ? 1e-400\n**END\n");
    std::vector<AttributeFill> fills = {Saved("t", "1e-400"), Saved("u", "0e-400"), Saved("a", "1e-400")};
    fills[0].line = 3;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(TableFills::Match(table, fills, -1, "f.fills", messages));
    EXPECT_EQ(std::vector<std::string>{"f.fills:3: the fill '1e-400' of attribute 't' is too small for a double: "
                                       "read as 0"},
              messages.Warnings());
    EXPECT_EQ("t=0 u=0 a=1e-400 ", Texts(fills));
}

}  // namespace
