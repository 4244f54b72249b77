/*
 * Tests the reading of folds lines and JSON reports, the refusal of series made on other folds,
 * and the test-to-training ratio of a repeated cross-validation. Each test writes its files into
 * its own temporary folder through TempFolderTest, and Series builds a ComparedSeries from literal
 * counts.
 */
#include "classify/SeriesComparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

class SeriesComparisonTest : public TempFolderTest {
protected:
    SeriesComparisonTest() : TempFolderTest("series_comparison") {}
};

// Leaves source empty. An empty folds string means unknown, so SameFolds skips the folds check for
// such a series.
ComparedSeries Series(std::vector<long> examples, std::vector<long> errors, int repetitions = 1,
                      const std::string& folds = "") {
    ComparedSeries series;
    series.examples = std::move(examples);
    series.errors = std::move(errors);
    series.repetitions = repetitions;
    series.folds = folds;
    return series;
}

TEST_F(SeriesComparisonTest, FoldsLineOfWhatLemFoldsWrites) {
    struct Case {
        const char* first;
        const char* folds;
    };
    // The bags clause and a trailing carriage return vanish from the folds; a line not in
    // lem-folds's form gives an empty string.
    const Case cases[] = {
        {"! 10-fold cross-validation of glass.isf, written by lem-folds (seed 1).",
         "10-fold cross-validation of glass.isf (seed 1)"},
        {"! 10-fold cross-validation with 25 bags per fold of glass.isf, written by lem-folds (seed 1).",
         "10-fold cross-validation of glass.isf (seed 1)"},
        {"! 3 x 5-fold cross-validation of a b.isf, written by lem-folds (seeds 4 to 6).\r",
         "3 x 5-fold cross-validation of a b.isf (seeds 4 to 6)"},
        {"*RIR", ""},
        {"! a note of the user's own", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Write returns the path of the file it wrote, which FoldsOfConfiguration then reads.
        EXPECT_EQ(c.folds, FoldsOfConfiguration(Write("s.cfg", std::string(c.first) + "\n*RIR\n")));
    }
    // A file that does not exist gives no folds instead of an error.
    EXPECT_EQ("", FoldsOfConfiguration((dir / "missing.cfg").string()));
}

TEST_F(SeriesComparisonTest, RefusesSeriesOfOtherFolds) {
    const ComparedSeries a = Series({50, 50, 50}, {5, 6, 7}, 1, "3-fold cross-validation of t.isf (seed 1)");
    struct Case {
        const char* what;
        ComparedSeries b;
        const char* why;
    };
    // The "same" case gives B no folds line, so only the counts are compared; the "seed" case
    // differs from A only in its folds line.
    const Case cases[] = {
        {"same", Series({50, 50, 50}, {1, 2, 3}), ""},
        {"seed", Series({50, 50, 50}, {1, 2, 3}, 1, "3-fold cross-validation of t.isf (seed 2)"), "other folds"},
        {"passes", Series({50, 50}, {1, 2}), "3 and 2 passes"},
        {"repetitions", Series({50, 50, 50}, {1, 2, 3}, 3), "1 and 3 repetitions"},
        {"sizes", Series({50, 49, 51}, {1, 2, 3}), "pass 2 tests 50 and 49 examples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_EQ(std::string(c.why).empty(), SameFolds(a, c.b, why));
        // For the accepted case the expected text is empty, which find locates at position 0, so
        // this check holds whatever why contains.
        EXPECT_NE(std::string::npos, why.find(c.why)) << why;
    }
}

TEST_F(SeriesComparisonTest, ReadsTheJsonReportOfASeries) {
    const std::string config =
        Write("t_cv.cfg", "! 2 x 2-fold cross-validation of t.isf, written by lem-folds (seeds 1 to 2).\n");
    // The report names the configuration written above, so the folds come from that file's first
    // line.
    const std::string path = Write("a.json", R"({"report": "series", "configuration": ")" + config +
                                                 R"(", "scored": true, "passes": [
        {"pass": 1, "examples": 10, "errors": 2}, {"pass": 2, "examples": 11, "errors": 3},
        {"pass": 3, "examples": 10, "errors": 1}, {"pass": 4, "examples": 11, "errors": 0}],
        "repetitions": {"count": 2}})");
    ComparedSeries series;
    std::string why;
    ASSERT_TRUE(ReadComparedReport(path, series, why)) << why;
    EXPECT_EQ((std::vector<long>{10, 11, 10, 11}), series.examples);
    EXPECT_EQ((std::vector<long>{2, 3, 1, 0}), series.errors);
    EXPECT_EQ(2, series.repetitions);
    EXPECT_EQ("2 x 2-fold cross-validation of t.isf (seeds 1 to 2)", series.folds);

    struct Case {
        const char* text;
        const char* why;
    };
    // Each bad text is written to the same b.json. The last one lacks a scored key, which counts
    // as scored, so it reaches the check for no passes.
    const Case bad[] = {
        {"not json", "is not a JSON report"},
        {R"({"report": "table", "passes": []})", "is not the report of a series"},
        {R"({"report": "series", "scored": false, "passes": []})", "was not scored"},
        {R"({"report": "series", "passes": [{"examples": 3, "errors": 4}]})", "pass 1 has no valid"},
        {R"({"report": "series", "passes": []})", "reports no pass"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(ReadComparedReport(Write("b.json", c.text), series, why));
        EXPECT_NE(std::string::npos, why.find(c.why)) << why;
    }
}

// Two repetitions of two folds of 20 and 21 examples: each pass trains on
// the other fold of its repetition.
TEST_F(SeriesComparisonTest, TestOverTrainFromTheFoldsOfEachRepetition) {
    // Pass index 2 lies in the second repetition: its table is 21 + 20 = 41 and its training set
    // 20, giving a share of 21 / 20.
    const ComparedSeries a = Series({20, 21, 21, 20}, {4, 5, 3, 6}, 2);
    const ComparedSeries b = Series({20, 21, 21, 20}, {2, 5, 4, 1}, 2);
    const SeriesComparison comparison = CompareSeries(a, b);
    EXPECT_DOUBLE_EQ((20.0 / 21 + 21.0 / 20) / 2, comparison.testOverTrain);
    // Two repetitions rule out the sign test.
    EXPECT_FALSE(comparison.signTestApplies);
    ASSERT_TRUE(comparison.t.defined);
    EXPECT_EQ(3, comparison.t.df);
    // The per-pass differences of A minus B are 2/20, 0, -1/21 and 5/20; the expected value is
    // their mean.
    EXPECT_DOUBLE_EQ((2.0 / 20 + 0 - 1.0 / 21 + 5.0 / 20) / 4, comparison.t.meanDifference);
}

}  // namespace
