/*
 * Tests lem-impute end to end through the ProgramDirectoryTest fixture, checking each run's exit
 * status, standard output, standard error and the files it leaves. The first test learns concept
 * fills on a training table, saves them, then applies the saved fills to a second table. The
 * second test runs mode with and without a decision. The last two walk tables of cases that must
 * exit 2 (usage errors, with a help hint) or 1 (failed runs), each leaving no output file.
 */
#include "impute/ImputeMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramDirectory.h"

namespace {

// Runs lem-impute in a fresh directory of its own.
class ImputeMainTest : public ProgramDirectoryTest {
protected:
    ImputeMainTest() : ProgramDirectoryTest("lem-impute", LemImputeMain) {}

    // The header both tables share: note is an omit attribute, whose ? are never filled in the
    // expected output, and play is the decision.
    const std::string head =
        "**ATTRIBUTES\noutlook: [sunny, rain]\nt: (continuous)\nh: (integer)\nwindy: [yes, no]\nnote: (omit)\n"
        "play: [yes, no]\ndecision: play\n**EXAMPLES\n";
    // Traced by class: the only other no-class row has t 30 and h 71, so the third row gets 30 71.
    // The only other yes-class row has h 80, so the fourth row gets 80. The last row has class ?,
    // so it takes the table-wide fills; its t equals the mean of 20.5, 30 and 25, which is 75.5 /
    // 3 = 25.166666666666668. windy is ? in all five rows.
    const std::string training = head +
                                 "rain  20.5 80 ? n1 yes\n"
                                 "sunny 30   71 ? ?  no\n"
                                 "sunny ?    ?  ? n1 no\n"
                                 "rain  25   ?  ? n2 yes\n"
                                 "?     ?    70 ? n3 ?\n**END\n";
};

// The training table's fills, learned by class, then saved table-wide and
// given to a test table: the test examples get the table-wide fills whatever
// their class. Outlook ties between rain and sunny: rain, met first. The
// attribute that is all "?" keeps them, with a warning.
TEST_F(ImputeMainTest, LearnsOnTrainingTableAndAppliesSavedFillsToTestTable) {
    WriteFile("train.isf", training);
    // The summary counts each attribute's ?: outlook 1, t 2, h 2 and windy 5. The windy ? that are
    // kept draw a warning on standard error, yet the run still exits 0.
    ASSERT_EQ(0, Run({"@train.isf", "@out.isf", "--method", "concept", "--fills-out", "@fills.txt"})) << err;
    EXPECT_EQ("lem-impute: warning: " + Path("train.isf") + ": every value of attribute 'windy' is ?; they are kept\n",
              err);
    EXPECT_EQ(Path("train.isf") +
                  ": 5 examples, concept fills by decision play\n"
                  "outlook: 1 ? filled by class (table-wide fill sunny)\n"
                  "t: 2 ? filled by class (table-wide fill 25.166666666666668)\n"
                  "h: 2 ? filled by class (table-wide fill 74)\n"
                  "windy: 5 ? kept, no fill\n"
                  "written: " +
                  Path("out.isf") + ", " + Path("fills.txt") + "\n",
              out);
    // The fills file has one line per condition attribute except the omitted note, and writes ?
    // for windy, which has no fill.
    EXPECT_EQ("# attribute, fill\noutlook sunny\nt 25.166666666666668\nh 74\nwindy ?\n", ReadFile("fills.txt"));
    // The written table opens with a "!" line naming the source and the method, repeats the
    // header, and writes each row with single spaces, so "rain  20.5" becomes "rain 20.5".
    EXPECT_EQ("! " + Path("train.isf") + " filled by lem-impute with concept fills by decision play\n" + head +
                  "rain 20.5 80 ? n1 yes\n"
                  "sunny 30 71 ? ? no\n"
                  "sunny 30 71 ? n1 no\n"
                  "rain 25 80 ? n2 yes\n"
                  "sunny 25.166666666666668 70 ? n3 ?\n**END\n",
              ReadFile("out.isf"));

    // The first row is missing every value and has class yes, yet it gets the same table-wide
    // fills as the last training row.
    WriteFile("test.isf", head + "? ? ? ? ? yes\nrain 1 2 no n4 no\n**END\n");
    // With --fills no method is named; the saved line "windy ?" gives windy no fill, hence the
    // warning.
    ASSERT_EQ(0, Run({"@test.isf", "@out.isf", "--fills", "@fills.txt"})) << err;
    EXPECT_EQ("lem-impute: warning: " + Path("fills.txt") + " gives attribute 'windy' no fill; its ? in " +
                  Path("test.isf") + " are kept\n",
              err);
    EXPECT_EQ(Path("test.isf") + ": 2 examples, the fills of " + Path("fills.txt") +
                  "\n"
                  "outlook: 1 ? filled with sunny\n"
                  "t: 1 ? filled with 25.166666666666668\n"
                  "h: 1 ? filled with 74\n"
                  "windy: 1 ? kept, no fill\n"
                  "written: " +
                  Path("out.isf") + "\n",
              out);
    // The second row has no ? among its condition attributes and comes out as it went in.
    EXPECT_EQ("! " + Path("test.isf") + " filled by lem-impute with the fills of " + Path("fills.txt") + "\n" + head +
                  "sunny 25.166666666666668 74 ? ? yes\nrain 1 2 no n4 no\n**END\n",
              ReadFile("out.isf"));
}

// Mode needs no decision: without one every list and numeric attribute is
// filled; --decision keeps the one it names as it is.
TEST_F(ImputeMainTest, ModeFillsEveryConditionAttributeButTheDecision) {
    // a holds x, ?, x and b holds ?, y, y, so mode fills a with x and b with y.
    WriteFile("plain.isf", "**ATTRIBUTES\na: [x, y]\nb: [x, y]\n**EXAMPLES\nx ?\n? y\nx y\n**END\n");
    ASSERT_EQ(0, Run({"@plain.isf", "@out.isf"})) << err;
    EXPECT_EQ("", err);
    EXPECT_NE(std::string::npos, ReadFile("out.isf").find("**EXAMPLES\nx y\nx y\nx y\n**END\n"));
    // Once b is named as the decision, its ? stays in the first row and the summary lists only a.
    ASSERT_EQ(0, Run({"@plain.isf", "@out.isf", "-d", "b"})) << err;
    EXPECT_EQ(Path("plain.isf") + ": 3 examples, mode fills\na: 1 ? filled with x\nwritten: " + Path("out.isf") + "\n",
              out);
    EXPECT_NE(std::string::npos, ReadFile("out.isf").find("**EXAMPLES\nx ?\nx y\nx y\n**END\n"));
}

TEST_F(ImputeMainTest, UsageErrorsExitTwoAndWriteNothing) {
    WriteFile("train.isf", training);
    WriteFile("fills.txt", "outlook sunny\n");
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Each case is rejected on its arguments alone, before any table is written.
    const Case cases[] = {
        {{"@train.isf"}, "missing arguments: TABLE OUT.isf"},
        {{"@train.isf", "@out.isf", "--method", "mean"}, "unknown method 'mean' (expected mode or concept)"},
        {{"@train.isf", "@out.isf", "--fills", "@fills.txt", "--method", "mode"},
         "--fills applies saved fills; it takes no --method"},
        {{"@train.isf", "@out.isf", "--fill-out", "x"}, "unknown option '--fill-out'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A usage error prints the error and a line pointing to --help, and prints nothing on
        // standard output.
        EXPECT_EQ(2, Run(c.args));
        EXPECT_EQ("", out);
        EXPECT_EQ(std::string("lem-impute: error: ") + c.error + "\nTry 'lem-impute --help' for more information.\n",
                  err);
        EXPECT_FALSE(Exists("out.isf"));
    }
}

TEST_F(ImputeMainTest, FailedRunsExitOneAndWriteNothing) {
    WriteFile("train.isf", training);
    WriteFile("plain.isf", "**ATTRIBUTES\na: [x, y]\n**EXAMPLES\nx\n?\n**END\n");
    WriteFile("bad.fills", "outlook sunny\nt 1\nh 2.5\nwindy ?\nplay yes\n");
    WriteFile("fills.txt", "outlook sunny\nt 1\nh x\nwindy ?\n");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The failed runs cover a missing decision, an unknown --decision name, a fills file that
    // names the decision or gives a value the attribute cannot hold, a fills file that cannot be
    // opened, and outputs that would overwrite an input.
    const Case cases[] = {
        {{"@plain.isf", "@out.isf", "--method", "concept"},
         Path("plain.isf") + ": the table declares no decision attribute; name the classes of the concept method "
                             "with --decision"},
        {{"@train.isf", "@out.isf", "--decision", "wind"}, Path("train.isf") + ": no attribute named 'wind'"},
        {{"@train.isf", "@out.isf", "--fills", "@bad.fills"},
         Path("bad.fills") + ": the fills name 'play', which is no condition attribute of the table"},
        {{"@train.isf", "@out.isf", "--fills", "@fills.txt"},
         Path("fills.txt") + ": the fill 'x' of attribute 'h' is no value it can hold"},
        {{"@train.isf", "@out.isf", "--fills", "@absent"},
         "cannot open fills file " + Path("absent") + ": No such file or directory"},
        {{"@train.isf", "@train.isf"}, Path("train.isf") + " would overwrite input file " + Path("train.isf")},
        {{"@train.isf", "@out.isf", "--fills", "@fills.txt", "--fills-out", "@fills.txt"},
         Path("fills.txt") + " would overwrite input file " + Path("fills.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Unlike usage errors, these runs exit 1 and print no --help hint.
        EXPECT_EQ(1, Run(c.args));
        EXPECT_EQ("", out);
        EXPECT_EQ("lem-impute: error: " + c.error + "\n", err);
        EXPECT_FALSE(Exists("out.isf"));
    }
    // The refused --fills-out @fills.txt left the fills file exactly as it was written above.
    EXPECT_EQ("outlook sunny\nt 1\nh x\nwindy ?\n", ReadFile("fills.txt"));
}

}  // namespace
