#include "classify/SummaryLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A series of passes with the given rule counts and error fractions.
ReportFigures Series(const StudyFacts& study, const std::vector<std::size_t>& rules, int ruleSets = 1) {
    ReportFigures figures;
    figures.series = true;
    figures.configPath = "cv/glass_cv.cfg";
    figures.study = study;
    figures.ruleSetsPerPass = ruleSets;
    for (const std::size_t count : rules) {
        PassFigures pass;
        pass.ruleCount = count;
        figures.passes.push_back(pass);
    }
    figures.meanErrorFraction = 0.3085;
    figures.errorFractionDeviation = 0.0444;
    return figures;
}

StudyFacts Facts(const std::string& repetitions, const std::string& bags, const std::string& cuts) {
    return {{"table", "data/Vehicle.isf"}, {"examples", "846"}, {"folds", "10"}, {"seed", "1"},
            {"repetitions", repetitions},  {"bags", bags},      {"cuts", cuts},  {"fills", "none"},
            {"numeric", "values"}};
}

// The line names the study as lem-folds recorded it, the spread of the
// repetitions when there are several (else of the folds, and says which),
// and the rules per fold (per rule set with bags); a configuration without
// the record is named by its file.
TEST(SummaryLineTest, QuotesTheStudyAndItsFigures) {
    ReportFigures repeated = Series(Facts("3", "1", "entropy"), {180, 186, 183});
    repeated.repetitionErrorFractions = {0.31, 0.30, 0.315};
    repeated.meanRepetitionErrorFraction = 0.3085;
    repeated.repetitionErrorFractionDeviation = 0.0052;
    struct Case {
        const char* name;
        ReportFigures figures;
        const char* line;
    };
    const Case cases[] = {
        {"repeated", repeated,
         "Vehicle, 10-fold CV x 3 (seed 1), entropy cuts: error 30.85% +- 0.52 (repetitions), 183.0 rules per fold\n"},
        {"single", Series(Facts("1", "1", "none"), {10, 11}),
         "Vehicle, 10-fold CV (seed 1): error 30.85% +- 4.44 (folds), 10.5 rules per fold\n"},
        {"bagged", Series(Facts("1", "4", "none"), {40, 48}, 4),
         "Vehicle, 10-fold CV (seed 1), 4 bags: error 30.85% +- 4.44 (folds), 11.0 rules per set\n"},
        {"by hand", Series({}, {3, 4}), "glass_cv, 2 passes: error 30.85% +- 4.44 (folds), 3.5 rules per fold\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line, SummaryLine(c.figures, SummaryFormat::Text));
    }
}

// The table rows hold the same figures, the text escaped for the format.
TEST(SummaryLineTest, TableRowsEscapeTheirText) {
    StudyFacts facts = Facts("1", "1", "none");
    facts[0].second = "my_table|x.isf";
    const ReportFigures figures = Series(facts, {10, 11});
    EXPECT_EQ("| my_table\\|x | 10-fold CV (seed 1) | 30.85 | 4.44 (folds) | 10.5 |\n",
              SummaryLine(figures, SummaryFormat::Markdown));
    EXPECT_EQ("my\\_table|x & 10-fold CV (seed 1) & 30.85 & 4.44 (folds) & 10.5 \\\\\n",
              SummaryLine(figures, SummaryFormat::Latex));
    SummaryFormat format = SummaryFormat::Text;
    EXPECT_TRUE(ParseSummaryFormat("latex", format));
    EXPECT_EQ(SummaryFormat::Latex, format);
    EXPECT_FALSE(ParseSummaryFormat("html", format));
}

}  // namespace
