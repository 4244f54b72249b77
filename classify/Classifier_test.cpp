#include "classify/Classifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "classify/TableClassification.h"

namespace fs = std::filesystem;

namespace {

const char* const Header =
    "!\tLEM Single Local Covering\n!\ttrain.isf\n!\tobjects = 9\n!\tattributes = 4\n!\tdecision = d\n"
    "!\tclasses = {yes, no, maybe}\n!\tSat Dec 12 19:07:46 2026\n!\tLEM2 Single Local Covering\n"
    "!\tDefault parameters\n!\t0 s\n!\n";

// Five rules; the counts are made up so that every support is easy to add by hand.
const char* const Rules =
    "rule 1. (a = x) & (b = p) => (d = yes); [4, 3, 100.00%, 75.00%][3, 1, 0]\n[{}, {}, {}]\n"
    "rule 2. (a = x) => (d = no); [2, 2, 100.00%, 100.00%][0, 2, 0]\n[{}, {}, {}]\n"
    "rule 3. (b = q) & (c = 5) => (d = maybe); [4, 4, 100.00%, 100.00%][0, 0, 4]\n[{}, {}, {}]\n"
    "rule 4. (a = z) & (b = q) & (c = 7) => (d = yes); [2, 2, 100.00%, 100.00%][2, 0, 0]\n[{}, {}, {}]\n"
    "! Approximate rules\n"
    "rule 5. (c = ?) => (d = yes) OR (d = no); [2, 2, 100.00%, 100.00%][1, 1, 0]\n[{}, {}, {}]\n"
    "**END\n";

const char* const Table =
    "**ATTRIBUTES\na: [x, y, z]\nb: [p, q]\nc: (integer)\nd: [yes, no, maybe]\ndecision: d\n**EXAMPLES\n"
    "x p 5 yes\n"     // 1: rules 1, 2 complete: yes 3x2 = 6, no 1x2 + 2x1 = 4 -> yes
    "x q 5 no\n"      // 2: rules 2, 3 complete: no 2, maybe 4x2 = 8 -> maybe
    "y q 7 maybe\n"   // 3: partial only: rule 3 1 of 2 (maybe 1x4), rule 4 2 of 3 (yes 2x2): tie 4-4 -> yes
    "y p ? yes\n"     // 4: rule 5 complete on "?": yes 1, no 1, a tie -> yes
    "z p 6 no\n"      // 5: partial: rule 1 1 of 2 (yes 3, no 1), rule 4 1 of 3 (yes 2) -> yes 5
    "y ? 6 yes\n"     // 6: no condition matches: unclassified
    "x p 5 ?\n"       // 7: as example 1, but "?" is not a class: an error of the example
    "**END\n";

class ClassifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("classifier_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path dir;
};

TEST_F(ClassifierTest, VotesByCompleteThenPartialMatches) {
    TableClassification outcome;
    std::vector<std::string> errors, warnings;
    ASSERT_TRUE(ClassifyTable(Write("rules.isf", std::string(Header) + Rules), Write("test.isf", Table), outcome,
                              errors, warnings))
        << (errors.empty() ? "" : errors.front());
    struct Case { int trueClass; int predicted; MatchKind kind; double support; };
    const Case cases[] = {
        {0, 0, MatchKind::Complete, 6}, {1, 2, MatchKind::Complete, 8}, {2, 0, MatchKind::Partial, 4},
        {0, 0, MatchKind::Complete, 1}, {1, 0, MatchKind::Partial, 5}, {0, -1, MatchKind::None, 0},
        {-1, 0, MatchKind::Complete, 6},
    };
    ASSERT_EQ(std::size(cases), outcome.verdicts.size());
    for (std::size_t j = 0; j < std::size(cases); ++j) {
        SCOPED_TRACE("example " + std::to_string(j + 1));
        const Classification& verdict = outcome.verdicts[j];
        EXPECT_EQ(cases[j].trueClass, verdict.trueClass);
        EXPECT_EQ(cases[j].predicted, verdict.predicted);
        EXPECT_EQ(cases[j].kind, verdict.kind);
        EXPECT_DOUBLE_EQ(cases[j].support, verdict.support);
    }
    EXPECT_EQ("?", outcome.verdicts[6].trueText);

    const ScoreSheet& sheet = outcome.sheet;
    EXPECT_EQ(7, sheet.Examples());
    EXPECT_EQ(2, sheet.Correct());
    EXPECT_EQ(5, sheet.Errors());
    EXPECT_EQ(1, sheet.Unclassified());
    EXPECT_EQ(4, sheet.Decided(MatchKind::Complete));
    EXPECT_EQ(2, sheet.Decided(MatchKind::Partial));
    EXPECT_EQ(1, sheet.Decided(MatchKind::None));
    EXPECT_EQ(2, sheet.Cell(0, 0));   // yes taken for yes
    EXPECT_EQ(1, sheet.Cell(0, 3));   // yes left unclassified
    EXPECT_EQ(1, sheet.Cell(1, 2));   // no taken for maybe
    EXPECT_EQ(1, sheet.Cell(3, 0));   // "?" taken for yes
}

TEST_F(ClassifierTest, NumbersMatchAsTheRuleFileWritesThem) {
    const std::string rules = std::string(Header).replace(std::string(Header).find("{yes, no, maybe}"), 16, "{lo, hi}") +
                              "rule 1. (t = 0.333333) => (d = lo); [1, 1, 100.00%, 100.00%][1, 0]\n[{1}, {}]\n"
                              "rule 2. (t = 1e+06) => (d = hi); [1, 1, 100.00%, 100.00%][0, 1]\n[{}, {2}]\n**END\n";
    const std::string table = "**ATTRIBUTES\nt: (continuous)\nd: [lo, hi]\ndecision: d\n**EXAMPLES\n"
                              "0.3333333 lo\n1000000.4 hi\n0.33 lo\n**END\n";
    TableClassification outcome;
    std::vector<std::string> errors, warnings;
    ASSERT_TRUE(ClassifyTable(Write("r.isf", rules), Write("t.isf", table), outcome, errors, warnings));
    ASSERT_EQ(3u, outcome.verdicts.size());
    EXPECT_EQ(0, outcome.verdicts[0].predicted);
    EXPECT_EQ(1, outcome.verdicts[1].predicted);
    EXPECT_EQ(-1, outcome.verdicts[2].predicted);
}

// A rule without conditions (lem writes one when a goal holds every example)
// matches every example completely; times its zero conditions it adds
// nothing, so partial matches are not counted and a tie of zeros goes to the
// first class.
TEST_F(ClassifierTest, RuleWithoutConditionsMatchesEveryExample) {
    const std::string rules = std::string(Header) +
                              "rule 1.  => (d = no); [3, 3, 100.00%, 100.00%][0, 3, 0]\n[{}, {}, {}]\n"
                              "rule 2. (a = x) & (b = q) => (d = maybe); [1, 1, 100.00%, 100.00%][0, 0, 1]\n"
                              "[{}, {}, {}]\n**END\n";
    const std::string table = "**ATTRIBUTES\na: [x, y, z]\nb: [p, q]\nc: (integer)\nd: [yes, no, maybe]\n"
                              "decision: d\n**EXAMPLES\nx q 1 maybe\nx p 1 no\n**END\n";
    TableClassification outcome;
    std::vector<std::string> errors, warnings;
    ASSERT_TRUE(ClassifyTable(Write("r.isf", rules), Write("t.isf", table), outcome, errors, warnings))
        << (errors.empty() ? "" : errors.front());
    ASSERT_EQ(2u, outcome.verdicts.size());
    EXPECT_EQ(2, outcome.verdicts[0].predicted);   // rule 2 complete: maybe 1 x 2
    EXPECT_EQ(MatchKind::Complete, outcome.verdicts[1].kind);
    EXPECT_EQ(0, outcome.verdicts[1].predicted);   // only rule 1: all zero, the first class
    EXPECT_DOUBLE_EQ(0, outcome.verdicts[1].support);
}

TEST_F(ClassifierTest, RulesAndTableThatDoNotFitAreErrors) {
    struct Case { const char* table; const char* error; };
    const Case cases[] = {
        {"**ATTRIBUTES\na: [x, y, z]\nc: (integer)\nd: [yes, no, maybe]\n**EXAMPLES\nx 5 yes\n",
         "the rules name the attribute 'b', which the table does not have"},
        {"**ATTRIBUTES\na: [x, y, z]\nb: [p, q]\nc: (integer)\n**EXAMPLES\nx p 5\n",
         "the table has no attribute 'd', the decision of the rules"},
        {"**ATTRIBUTES\na: [x, y, z]\nb: [p, q]\nc: (integer)\nd: [yes, no]\n**EXAMPLES\nx p 5 perhaps\n",
         "Unknown value 'perhaps' of enlisted or ordered attribute 'd' (value no 4 in line 7)."},
    };
    const std::string rules = Write("rules.isf", std::string(Header) + Rules);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = Write("bad.isf", c.table);
        TableClassification outcome;
        std::vector<std::string> errors, warnings;
        EXPECT_FALSE(ClassifyTable(rules, table, outcome, errors, warnings));
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(0u, errors[0].find(table + ": " + c.error)) << errors[0];
    }
}

}  // namespace
