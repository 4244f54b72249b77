/*
 * Tests run LemDiscretizeMain through ProgramDirectoryTest, each in its own directory, and check
 * the exit status, the captured out and err and the files left behind. Arguments starting with '@'
 * name files in that directory, which appear in the expected text as Path() of the bare name. One
 * test learns entropy cuts on a training table, saves them and applies them to a test table.
 * Another runs usage and input faults, each of which must write nothing. The last runs the
 * frequency and discernibility methods on a table that declares two decision attributes.
 */
#include "discretize/DiscretizeMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramDirectory.h"

namespace {

// Runs lem-discretize in a fresh directory of its own.
class DiscretizeMainTest : public ProgramDirectoryTest {
protected:
    DiscretizeMainTest() : ProgramDirectoryTest("lem-discretize", LemDiscretizeMain) {}

    // x runs 1 to 8 with class a for 1–4 and b for 5–8, so the single entropy cut falls between 4
    // and 5 at 4.5. n is 5 in every row but the last, where it is missing, so it gets no cut and
    // the single interval "..".
    const std::string training =
        "**ATTRIBUTES\nx: (continuous)\nn: (integer)\nc: [a, b]\ndecision: c\n**EXAMPLES\n"
        "1 5 a\n2 5 a\n3 5 a\n4 5 a\n5 5 b\n6 5 b\n7 5 b\n8 ? b\n**END\n";
};

TEST_F(DiscretizeMainTest, LearnsOnTrainingTableAndAppliesSavedCutsToTestTable) {
    WriteFile("train.isf", training);
    // --cuts-out also saves the learned cuts; no --method is given, and the summary line reports
    // entropy, the method used by default.
    ASSERT_EQ(0, Run({"@train.isf", "@out.isf", "--cuts-out", "@cuts.txt"})) << err;
    EXPECT_EQ("", err);
    EXPECT_EQ(Path("train.isf") +
                  ": 8 examples, entropy cuts\nx: 1 cut, 2 intervals\n"
                  "n: no cut, a single interval\nwritten: " +
                  Path("out.isf") + ", " + Path("cuts.txt") + "\n",
              out);
    // The cuts file has one line per numeric attribute: its name, the method and the cut points in
    // ascending order. An attribute without cuts still gets a line, with no points after the
    // method.
    EXPECT_EQ("# attribute, method, cut points\nx entropy 4.5\nn entropy\n", ReadFile("cuts.txt"));
    // The written table starts with a "!" comment naming the source and the method. A missing
    // value stays "?" in its row, as n does in the last row.
    EXPECT_EQ(
        "! " + Path("train.isf") +
            " discretized by lem-discretize with entropy cuts\n"
            "**ATTRIBUTES\nx: <..4.5, 4.5..>\nn: <..>\nc: [a, b]\ndecision: c\n**EXAMPLES\n"
            "..4.5 .. a\n..4.5 .. a\n..4.5 .. a\n..4.5 .. a\n4.5.. .. b\n4.5.. .. b\n4.5.. .. b\n4.5.. ? b\n**END\n",
        ReadFile("out.isf"));

    // The test table's values lie outside the training range and on the cut.
    WriteFile("test.isf",
              "**ATTRIBUTES\nx: (continuous)\nn: (integer)\nc: [a, b]\ndecision: c\n**EXAMPLES\n"
              "-50 0 b\n4.5 99 a\n? 5 a\n**END\n");
    // The test table is named without its extension, and the run still reads test.isf. -50 lies
    // below the saved cut, 4.5 itself falls in the upper interval "4.5..", and a missing x stays
    // "?". n values of 0 and 99 lie outside the training range but still map to the one interval
    // "..".
    ASSERT_EQ(0, Run({"@test", "@out2.isf", "--cuts", "@cuts.txt"})) << err;
    // The first line, the "!" comment that names the input path, is cut off before comparing.
    EXPECT_EQ(
        "**ATTRIBUTES\nx: <..4.5, 4.5..>\nn: <..>\nc: [a, b]\ndecision: c\n**EXAMPLES\n"
        "..4.5 .. b\n4.5.. .. a\n? .. a\n**END\n",
        ReadFile("out2.isf").substr(ReadFile("out2.isf").find('\n') + 1));
}

// Every case must fail before any output: nothing on standard output, an error that starts with
// the program prefix, and no out.isf.
TEST_F(DiscretizeMainTest, BadInputWritesNothing) {
    WriteFile("train.isf", training);
    WriteFile("bad.cuts", "x entropy 4.5\nn entropy 2 1\n");
    // Two decision attributes leave the default supervised method without a class unless one is
    // named.
    WriteFile("test.isf",
              "**ATTRIBUTES\nx: (continuous)\nn: (integer)\nc: [a, b]\nd: [a, b]\n"
              "decision: c\ndecision: d\n**EXAMPLES\n1 1 a a\n**END\n");
    // Covers x only, so n has no cuts.
    WriteFile("cuts.txt", "x width 1\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string error;
    };
    // Status 2 marks faults in the arguments themselves, status 1 marks failures to read files or
    // to resolve the decision. --bins 3 fails because the default method takes no bins, and --cuts
    // rules out --method.
    const Case cases[] = {
        {{"@train.isf"}, 2, "lem-discretize: error: missing arguments: TABLE OUT.isf\n"},
        {{"@train.isf", "@out.isf", "--method", "mdl"}, 2, "unknown method 'mdl'"},
        {{"@train.isf", "@out.isf", "--bins", "1", "--method", "width"}, 2, "--bins must be a whole number from 2"},
        {{"@train.isf", "@out.isf", "--bins", "3"}, 2, "--bins applies to the frequency and width methods"},
        {{"@train.isf", "@out.isf", "--cuts", "@cuts.txt", "--method", "width"}, 2, "it takes no --method"},
        {{"@train.isf", "@out.isf", "--color"}, 2, "unknown option '--color'"},
        {{"@missing.isf", "@out.isf"}, 1, "missing.isf: cannot be opened: No such file or directory"},
        {{"@train.isf", "@out.isf", "--decision", "class"}, 1, "train.isf: no attribute named 'class'"},
        {{"@test.isf", "@out.isf"}, 1, "the table declares several decision attributes; name the class"},
        {{"@train.isf", "@out.isf", "--cuts", "@bad.cuts"},
         1,
         "bad.cuts:2: cut point '1' is not above the one before it"},
        {{"@train.isf", "@out.isf", "--cuts", "@cuts.txt"}, 1, "cuts.txt: no cuts for attribute 'n'"},
        {{"@train.isf", "@out.isf", "--cuts", "@none.cuts"}, 1, "cannot open cuts file"},
    };
    for (const Case& c : cases) {
        // Names each case by its first and third argument.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 2 ? c.args[2] : ""));
        EXPECT_EQ(c.status, Run(c.args));
        EXPECT_NE(std::string::npos, err.find(c.error)) << err;
        // find returns 0 only when err starts with the prefix.
        EXPECT_EQ(0u, err.find("lem-discretize: error: ")) << err;
        EXPECT_EQ("", out);
        EXPECT_FALSE(Exists("out.isf"));
    }
}

// The frequency run names no decision, though the table declares two. Splitting x = 1..4 into 2
// bins puts the cut at 2.5. The discernibility run is given d, which alternates a, b, a, b, so
// each pair of neighbouring values differs and gets a cut at its midpoint: 1.5, 2.5 and 3.5.
TEST_F(DiscretizeMainTest, UnsupervisedMethodsNeedNoDecision) {
    WriteFile("test.isf",
              "**ATTRIBUTES\nx: (continuous)\nc: [a, b]\nd: [a, b]\n"
              "decision: c\ndecision: d\n**EXAMPLES\n1 a a\n2 a b\n3 b a\n4 b b\n**END\n");
    ASSERT_EQ(0, Run({"@test.isf", "@out.isf", "--method", "frequency", "--bins", "2"})) << err;
    EXPECT_NE(std::string::npos, ReadFile("out.isf").find("x: <..2.5, 2.5..>\n")) << ReadFile("out.isf");
    ASSERT_EQ(0, Run({"@test.isf", "@out.isf", "--method", "discernibility", "--decision", "d"})) << err;
    EXPECT_NE(std::string::npos, ReadFile("out.isf").find("x: <..1.5, 1.5..2.5, 2.5..3.5, 3.5..>\n"));
}

}  // namespace
