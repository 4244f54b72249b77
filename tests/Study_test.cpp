// lem-study against the three programs it runs, run by hand the way the
// README shows them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/RunLem.h"
#include "tests/StudyTables.h"
#include "tests/support/FileText.h"

namespace {

// The figures of a JSON report, without the command line that wrote it.
nlohmann::json Figures(const std::string& path) {
    nlohmann::json report = nlohmann::json::parse(FileText(path));
    report.erase("command_line");
    return report;
}

// One command gives the report of lem-folds, lem -q and lem-classify run by
// hand into the same folder, byte for byte, and the same JSON figures: a
// plain series, a repeated one with fills and cuts, a bagged one voting by
// counts. Standard error, not a terminal here, gets lem-folds' messages and
// no progress.
TEST(LemStudy, ReportsWhatTheThreeProgramsReportByHand) {
    struct Case {
        const char* name;
        std::vector<std::string> folds;     // options of lem-folds and lem-study
        std::vector<std::string> classify;  // options of lem-classify and lem-study
        std::string err;
    };
    const Case cases[] = {
        {"plain", {"--seed", "5"}, {}, NumericValuesNote("flu.isf")},
        {"repeated", {"--repeat", "2", "--impute", "mode", "--discretize", "entropy"}, {}, ""},
        {"bagged", {"--bag", "3", "--seed", "2"}, {"--vote", "counts"}, NumericValuesNote("flu.isf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string byHand = MakeRunDirectory({{"flu.isf", FluTable}});
        std::vector<std::string> folds = c.folds;
        folds.insert(folds.end(), {"--out", "flu_study", "flu.isf", "3"});
        ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, byHand, folds).exitStatus);
        ASSERT_EQ(0, RunProgramIn(LEM_BINARY, byHand, {"-q", "flu_study/flu_cv.cfg"}).exitStatus);
        std::vector<std::string> classify = c.classify;
        classify.insert(classify.end(), {"--json", "flu_study/report.json", "flu_study/flu_cv.cfg"});
        const LemRun expected = RunProgramIn(LEM_CLASSIFY_BINARY, byHand, classify);
        ASSERT_EQ(0, expected.exitStatus) << expected.err;

        const std::string oneCommand = MakeRunDirectory({{"flu.isf", FluTable}});
        std::vector<std::string> study = c.folds;
        study.insert(study.end(), c.classify.begin(), c.classify.end());
        study.insert(study.end(), {"--json", "report.json", "flu.isf", "3"});
        const LemRun run = RunProgramIn(LEM_STUDY_BINARY, oneCommand, study);
        EXPECT_EQ(0, run.exitStatus) << run.err;
        EXPECT_EQ(expected.out, run.out);
        EXPECT_EQ(c.err, run.err);
        EXPECT_EQ(Figures(byHand + "/flu_study/report.json"), Figures(oneCommand + "/flu_study/report.json"));
        EXPECT_EQ(FileText(byHand + "/flu_study/lem.log"), FileText(oneCommand + "/flu_study/lem.log"));
        RemoveRunDirectory(byHand);
        RemoveRunDirectory(oneCommand);
    }
}

// The study folder is --out's, the report files go into it unless named
// absolutely, and lem-folds' report is kept there.
TEST(LemStudy, WritesEverythingIntoTheStudyFolder) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    const LemRun run = RunProgramIn(
        LEM_STUDY_BINARY, dir, {"--out", "cv", "--html", "page.html", "--predictions", dir + "/p.csv", "flu.isf", "3"});
    EXPECT_EQ(0, run.exitStatus) << run.err;
    EXPECT_NE(std::string::npos, FileText(dir + "/cv/page.html").find("<html"));
    EXPECT_FALSE(FileText(dir + "/p.csv").empty());
    EXPECT_EQ(0u, FileText(dir + "/cv/folds.txt").find("flu.isf: 12 examples, decision flu, 3 folds, seed 1\n"));
    EXPECT_NE(std::string::npos, FileText(dir + "/cv/lem.log").find("Pass: 3...\n"));
    RemoveRunDirectory(dir);
}

// A stage that fails ends the run with its own message and status, and no
// report; lem-folds failing leaves no study folder, and a usage error of
// lem-study itself runs no stage.
TEST(LemStudy, AFailedStageEndsTheRunWithItsMessageAndStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errStart;
        bool studyFolder;  // lem-folds wrote the study folder
    };
    const Case cases[] = {
        {{"flu.isf", "13"}, 1, "lem-folds: error: flu.isf: 13 folds need at least as many examples", false},
        {{"missing.isf", "3"}, 1, "lem-folds: error: ", false},
        {{"--vote", "loudest", "flu.isf", "3"},
         2,
         NumericValuesNote("flu.isf") + "lem-classify: error: unknown voting",
         true},
        {{"--bogus", "flu.isf", "3"}, 2, "lem-study: error: unknown option '--bogus'", false},
        {{"flu.isf"}, 2, "lem-study: error: ", false},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& arg : c.args) trace += arg + " ";
        SCOPED_TRACE(trace);
        const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
        const LemRun run = RunProgramIn(LEM_STUDY_BINARY, dir, c.args);
        EXPECT_EQ(c.status, run.exitStatus);
        EXPECT_EQ(0u, run.err.find(c.errStart)) << run.err;
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.studyFolder,
                  std::filesystem::exists(dir + "/flu_study") || std::filesystem::exists(dir + "/missing_study"));
        RemoveRunDirectory(dir);
    }
}

}  // namespace

namespace {

// The reports say how the study was made, as lem-folds recorded it in the
// configuration, with lem-classify's version and the date; a repeated
// study's page leads with the repetitions' spread, then the single folds',
// each labelled; a bagged one says how many rule sets voted and their size.
TEST(LemStudy, ReportsSayHowTheStudyWasMade) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    const LemRun repeated = RunProgramIn(LEM_STUDY_BINARY, dir,
                                         {"--repeat", "2", "--seed", "3", "--discretize", "entropy", "--json", "r.json",
                                          "--html", "r.html", "--out", "rep", "flu.isf", "3"});
    ASSERT_EQ(0, repeated.exitStatus) << repeated.err;
    const nlohmann::json report = nlohmann::json::parse(FileText(dir + "/rep/r.json"));
    EXPECT_EQ((nlohmann::json{{"table", "flu.isf"},
                              {"examples", "12"},
                              {"folds", "3"},
                              {"seed", "3"},
                              {"repetitions", "2"},
                              {"bags", "1"},
                              {"cuts", "entropy"},
                              {"fills", "none"},
                              {"numeric", "values"},
                              {"vote", "conditions"}}),
              report["study"]);
    EXPECT_EQ("lem-classify", report["program"]["name"]);
    EXPECT_EQ("1.0", report["program"]["version"]);
    EXPECT_EQ(10u, report["date"].get<std::string>().size());
    const std::string page = FileText(dir + "/rep/r.html");
    EXPECT_NE(std::string::npos, page.find("<h1>Cross-validation of flu.isf</h1>"));
    EXPECT_NE(std::string::npos, page.find("flu.isf (12 examples), 3 folds, seed 3, 2 repetitions, 1 bag per fold, "
                                           "cuts: entropy, fills: none, numeric: values"));
    const std::size_t repetitions = page.find("<th>mean error rate (2 repetitions)</th>");
    const std::size_t repetitionSd = page.find("<th>standard deviation (repetitions)</th>");
    const std::size_t folds = page.find("<th>mean error rate (single folds)</th>");
    const std::size_t foldSd = page.find("<th>standard deviation (single folds)</th>");
    EXPECT_LT(repetitions, repetitionSd);
    EXPECT_LT(repetitionSd, folds);
    EXPECT_LT(folds, foldSd);
    EXPECT_NE(std::string::npos, foldSd);

    // One line to quote, of the same study; a table row; only for a series.
    const LemRun summary = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--summary", "rep/flu_cv.cfg"});
    EXPECT_EQ(0, summary.exitStatus) << summary.err;
    EXPECT_EQ(0u, summary.out.find("flu, 3-fold CV x 2 (seed 3), entropy cuts: error ")) << summary.out;
    EXPECT_NE(std::string::npos, summary.out.find(" (repetitions), ")) << summary.out;
    EXPECT_EQ(1, std::count(summary.out.begin(), summary.out.end(), '\n'));
    const LemRun row = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--format", "markdown", "rep/flu_cv.cfg"});
    EXPECT_EQ(0u, row.out.find("| flu | 3-fold CV x 2 (seed 3), entropy cuts | ")) << row.out;
    const LemRun notASeries =
        RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--summary", "rep/flu_fold1_rules.isf", "rep/flu_fold1_test.isf"});
    EXPECT_EQ(2, notASeries.exitStatus);

    const LemRun bagged =
        RunProgramIn(LEM_STUDY_BINARY, dir, {"--bag", "4", "--html", "b.html", "--out", "bag", "flu.isf", "3"});
    ASSERT_EQ(0, bagged.exitStatus) << bagged.err;
    const std::string bagPage = FileText(dir + "/bag/b.html");
    EXPECT_NE(std::string::npos, bagPage.find("<th>rule sets per fold</th><td>4 (they vote)</td>"));
    EXPECT_NE(std::string::npos, bagPage.find("<th>rules per set (mean)</th>"));
    EXPECT_EQ(std::string::npos, bagPage.find("(single folds)"));
    RemoveRunDirectory(dir);
}

}  // namespace
