#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/RunLem.h"

namespace {

const char* const SmallTable =
    "**ATTRIBUTES\na: (integer)\nb: (integer)\nd: [yes, no]\ndecision: d\n"
    "**EXAMPLES\n1 1 yes\n1 2 yes\n2 1 no\n2 2 yes\n2 2 no\n**END\n";

const char* const SmallConfig = "*RIR\nin: small\nout: small_rules\npasses: 1\ndecision: d\n";

// Twelve patients with a list, an integer and a continuous attribute and a
// missing value, so the folds carry every kind of row text.
const char* const FluTable =
    "! twelve patients\n"
    "**ATTRIBUTES\n"
    "temperature: [normal, high, very_high]\n"
    "headache: [yes, no]\n"
    "age: (integer)\n"
    "weight: (continuous)\n"
    "flu: [yes, no]\n"
    "decision: flu\n"
    "**EXAMPLES\n"
    "high yes 30 70.5 yes\nhigh yes 41 80.25 yes\nhigh yes 52 ? yes\nhigh yes 30 65.1 yes\n"
    "high yes 25 90 yes\nhigh yes 33 71.3 no\nnormal no 19 60 no\nnormal no 61 59.9 no\n"
    "normal no 45 88.8 no\nvery_high no 38 77 yes\nvery_high no 29 66.6 no\nnormal yes 50 1e-5 yes\n"
    "**END\n";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The example rows of a written table: the lines between the section words.
std::vector<std::string> Rows(const std::string& table) {
    std::vector<std::string> rows;
    bool inExamples = false;
    for (const std::string& line : Lines(table)) {
        if (line == "**EXAMPLES") inExamples = true;
        else if (line == "**END") inExamples = false;
        else if (inExamples) rows.push_back(line);
    }
    return rows;
}

TEST(LemClassify, ClassifiesATableWithItsRules) {
    const std::string dir = MakeRunDirectory({{"small.isf", SmallTable}, {"run.cfg", SmallConfig}});
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"run.cfg"}).exitStatus);
    // Examples 1 to 3 by their exact rules; 4 and 5 by the approximate rule,
    // whose tie goes to yes, the first class: example 5 is the one error.
    LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--predictions", "out.csv", "small_rules", "small"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ("", run.err);
    EXPECT_EQ("rules:           small_rules.isf (3 rules)\n"
              "table:           small.isf\n"
              "examples:        5\n"
              "correct:         4\n"
              "errors:          1 (unclassified 0)\n"
              "error rate:      20.00%\n"
              "accuracy:        80.00%\n"
              "complete match:  5\n"
              "partial match:   0\n"
              "no match:        0\n"
              "\n"
              "confusion matrix (true class by row, predicted class by column):\n"
              "true \\ predicted  yes  no  unclassified\n"
              "yes                 3   0             0\n"
              "no                  1   1             0\n",
              run.out);
    EXPECT_EQ("example,true,predicted,match,support\n"
              "1,yes,yes,complete,2\n2,yes,yes,complete,2\n3,no,no,complete,2\n4,yes,yes,complete,2\n"
              "5,no,yes,complete,2\n",
              run.files["out.csv"]);
}

TEST(LemClassify, UsageErrorsExitTwo) {
    struct Case { std::vector<std::string> args; const char* error; };
    const Case cases[] = {
        {{}, "lem-classify: error: missing arguments: RULES TABLE or CONFIG\n"},
        {{"a", "b", "c"}, "lem-classify: error: too many arguments\n"},
        {{"--frobnicate", "a"}, "lem-classify: error: unknown option '--frobnicate'\n"},
        {{"a", "--predictions"}, "lem-classify: error: option '--predictions' needs an argument\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, MakeRunDirectory({}), c.args);
        RemoveRunDirectory(run.dir);
        EXPECT_EQ(2, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(std::string(c.error) + "Try 'lem-classify --help' for more information.\n", run.err);
    }
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, MakeRunDirectory({}), {option});
        RemoveRunDirectory(run.dir);
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ(0u, run.out.find(option == std::string("--help") ? "Usage: lem-classify" : "lem-classify "));
    }
}

TEST(LemClassify, FailedRunsExitOneAndWriteNothing) {
    const std::string rules =
        "!\tLEM Single Local Covering\n!\tsmall.isf\n!\tobjects = 5\n!\tattributes = 3\n!\tdecision = d\n"
        "!\tclasses = {yes, no}\n!\tdate\n!\n"
        "rule 1. (a = 1) => (d = yes); [2, 2, 66.67%, 100.00%][2, 0]\n[{1, 2}, {}]\n";
    struct Case { std::map<std::string, std::string> files; std::vector<std::string> args; const char* error; };
    const Case cases[] = {
        {{{"r.isf", rules}, {"small.isf", SmallTable}}, {"-p", "p.csv", "r", "small"},
         "lem-classify: error: r.isf:11: a rule, \"! Approximate rules\" or \"**END\" (the file ends)\n"},
        {{{"r.isf", rules + "**END\n"}}, {"-p", "p.csv", "r", "absent"},
         "lem-classify: error: absent.isf: Missing data file absent.isf.\n"},
        {{{"r.isf", rules + "**END\n"}, {"t.isf", "**ATTRIBUTES\na: (integer)\nd: [yes, no]\n**EXAMPLES\n1 maybe\n"}},
         {"-p", "p.csv", "r", "t"},
         "lem-classify: error: t.isf: Unknown value 'maybe' of enlisted or ordered attribute 'd' (value no 2 in line 5).\n"},
        {{{"r.isf", rules + "**END\n"}, {"t.isf", "**ATTRIBUTES\nb: (integer)\nd: [yes, no]\n**EXAMPLES\n1 no\n"}},
         {"-p", "p.csv", "r", "t"},
         "lem-classify: error: t.isf: the rules name the attribute 'a', which the table does not have (rules from "
         "r.isf)\n"},
        {{{"cv.cfg", "*RIR\nout: r%d\ntest: t%d\npasses: 2\n"}, {"r1.isf", rules + "**END\n"}, {"t1.isf", SmallTable}},
         {"-p", "p.csv", "cv"},
         "lem-classify: error: r2.isf: cannot open rule file: No such file or directory\n"
         "lem-classify: error: pass 2 of cv.cfg failed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string dir = MakeRunDirectory(c.files);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, c.args);
        RemoveRunDirectory(dir);
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.error, run.err);
        EXPECT_EQ(0u, run.files.count("p.csv"));
    }
}

// The whole study: lem-folds writes the folds and the configuration, lem
// induces the rules of every training set, lem-classify scores the series.
TEST(LemFolds, FoldsThenLemThenLemClassify) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    LemRun folds = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", "5"});
    EXPECT_EQ(0, folds.exitStatus) << folds.err;
    EXPECT_EQ("", folds.err);
    EXPECT_EQ("flu.isf: 12 examples, decision flu, 3 folds, seed 5\n"
              "fold  training      test\n"
              "   1         8         4\n"
              "   2         8         4\n"
              "   3         8         4\n"
              "configuration: flu_cv.cfg\n",
              folds.out);
    EXPECT_EQ("! 3-fold cross-validation of flu.isf, written by lem-folds (seed 5).\n"
              "! lem flu_cv.cfg induces the rules of every training set;\n"
              "! lem-classify flu_cv.cfg then classifies every test set with them.\n"
              "*RIR\n"
              "in:       flu_fold%d_train.isf\n"
              "out:      flu_fold%d_rules.isf\n"
              "test:     flu_fold%d_test.isf\n"
              "passes:   3\n"
              "decision: flu\n",
              folds.files["flu_cv.cfg"]);

    // Every row lands in exactly one test fold; each training set holds the rest.
    std::vector<std::string> allTests;
    for (int k = 1; k <= 3; ++k) {
        const std::vector<std::string> test = Rows(folds.files["flu_fold" + std::to_string(k) + "_test.isf"]);
        allTests.insert(allTests.end(), test.begin(), test.end());
    }
    std::sort(allTests.begin(), allTests.end());
    EXPECT_EQ(12u, allTests.size());
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("fold " + std::to_string(k));
        std::vector<std::string> both = Rows(folds.files["flu_fold" + std::to_string(k) + "_train.isf"]);
        const std::vector<std::string> test = Rows(folds.files["flu_fold" + std::to_string(k) + "_test.isf"]);
        both.insert(both.end(), test.begin(), test.end());
        std::sort(both.begin(), both.end());
        EXPECT_EQ(allTests, both);
        // Stratified: the seven yes and five no spread 3-2-2 and 2-2-1.
        const long yes = std::count_if(test.begin(), test.end(),
                                       [](const std::string& row) { return row.size() > 4 && row.substr(row.size() - 4) == " yes"; });
        EXPECT_TRUE(yes == 2 || yes == 3) << yes;
    }
    EXPECT_NE(allTests.end(), std::find(allTests.begin(), allTests.end(), "high yes 52 ? yes"));
    EXPECT_NE(allTests.end(), std::find(allTests.begin(), allTests.end(), "normal yes 50 1e-05 yes"));

    LemRun lem = RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"});
    EXPECT_EQ(0, lem.exitStatus) << lem.out;
    LemRun classify = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv"});
    EXPECT_EQ(0, classify.exitStatus) << classify.err;
    EXPECT_EQ("", classify.err);
    EXPECT_EQ(0u, classify.out.find("pass  examples  errors  error rate\n   1         4"));
    EXPECT_NE(std::string::npos, classify.out.find(" in 12 examples, unclassified "));

    // The same seed gives the same files; another seed other folds.
    LemRun again = RunProgramIn(LEM_FOLDS_BINARY, dir, {"--seed=5", "flu", "3", "--out", "again"});
    LemRun other = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu", "3", "--seed", "6", "--out", "other"});
    RemoveRunDirectory(dir);
    ASSERT_EQ(0, again.exitStatus) << again.err;
    ASSERT_EQ(0, other.exitStatus) << other.err;
    bool differs = false;
    for (const char* part : {"_fold1_train.isf", "_fold1_test.isf", "_fold2_test.isf", "_fold3_test.isf"}) {
        EXPECT_EQ(folds.files[std::string("flu") + part], again.files[std::string("again/flu") + part]);
        differs = differs || folds.files[std::string("flu") + part] != other.files[std::string("other/flu") + part];
    }
    EXPECT_TRUE(differs);
    EXPECT_NE(std::string::npos, again.files["again/flu_cv.cfg"].find("\nin:       again/flu_fold%d_train.isf\n"));
}

TEST(LemFolds, BadArgumentsAndTablesWriteNothing) {
    struct Case { std::vector<std::string> args; int status; const char* error; };
    const Case cases[] = {
        {{"flu.isf"}, 2, "lem-folds: error: missing arguments: TABLE K\n"
                         "Try 'lem-folds --help' for more information.\n"},
        {{"flu.isf", "1"}, 2, "lem-folds: error: K must be a whole number of at least 2, not '1'\n"
                              "Try 'lem-folds --help' for more information.\n"},
        {{"flu.isf", "3x"}, 2, "lem-folds: error: K must be a whole number of at least 2, not '3x'\n"
                               "Try 'lem-folds --help' for more information.\n"},
        {{"--seed", "-1", "flu.isf", "3"}, 2, "lem-folds: error: invalid seed '-1'\n"
                                              "Try 'lem-folds --help' for more information.\n"},
        {{"flu.isf", "13"}, 1, "lem-folds: error: flu.isf: 13 folds need at least as many examples; the table has 12\n"},
        {{"absent.isf", "3"}, 1, "lem-folds: error: absent.isf: Missing data file absent.isf.\n"},
        {{"plain.isf", "2"}, 1, "lem-folds: error: plain.isf: the table declares no decision attribute; name one with "
                                "--decision\n"},
        {{"--decision", "colour", "flu.isf", "2"}, 1, "lem-folds: error: flu.isf: no attribute named 'colour'\n"},
        {{"--out", "flu.isf/dir", "flu.isf", "2"}, 1,
         "lem-folds: error: cannot create directory flu.isf/dir: Not a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string dir = MakeRunDirectory(
            {{"flu.isf", FluTable}, {"plain.isf", "**ATTRIBUTES\na: [x, y]\n**EXAMPLES\nx\ny\n**END\n"}});
        LemRun run = RunProgramIn(LEM_FOLDS_BINARY, dir, c.args);
        RemoveRunDirectory(dir);
        EXPECT_EQ(c.status, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.error, run.err);
        EXPECT_EQ(2u, run.files.size());
    }
    // With --decision a table that declares none splits by the attribute named.
    const std::string dir = MakeRunDirectory({{"plain.isf", "**ATTRIBUTES\na: [x, y]\n**EXAMPLES\nx\ny\nx\ny\n"}});
    LemRun run = RunProgramIn(LEM_FOLDS_BINARY, dir, {"--decision", "a", "plain.isf", "2"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, run.exitStatus) << run.err;
    EXPECT_EQ("**ATTRIBUTES\na: [x, y]\n**EXAMPLES\nx\ny\n**END\n",
              run.files["plain_fold1_test.isf"].substr(run.files["plain_fold1_test.isf"].find("**ATTRIBUTES")));
}

}  // namespace
