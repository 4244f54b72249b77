/*
 * Tests SeriesScorer end to end on files written into a temporary folder: three passes of small
 * training, rule and test tables. SetUp writes the fixture and makes that folder the working
 * directory, so bare names such as "cv" resolve there; TearDown restores the previous directory
 * before removing the folder. Each test gives its scorer a keeping message sink of its own, calls
 * ReadConfiguration and then Run, and checks the printed text, the JSON report built from
 * SeriesFigures and JsonReport, or the error messages in order. Cases that change a file call
 * WriteFixture first, so each case starts from the same files.
 */
#include "classify/SeriesScorer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "classify/JsonReport.h"
#include "classify/ReportFigures.h"

namespace fs = std::filesystem;

namespace {

// A rule file as lem writes it after reading training, a table of four rows.
std::string RuleFile(const std::string& training, const char* classes, const std::string& rules) {
    // The header names the training table and says objects = 4, the row count of every fixture
    // training table. A training table with another name or size no longer matches this header.
    return "!\tLEM Single Local Covering\n!\t" + training +
           "\n!\tobjects = 4\n!\tattributes = 2\n!\tdecision = d\n"
           "!\tclasses = {" +
           classes +
           "}\n!\tSat Dec 12 19:07:46 2026\n!\tLEM2 Single Local Covering\n"
           "!\tDefault parameters\n!\t0 s\n!\n" +
           rules + "**END\n";
}

// Attribute a takes 1, 2 or 3, and d is the decision. Each row gives a value of a, then of d, so a
// row with a = 3 matches neither fixture rule and is left unclassified.
std::string Table(const char* rows) {
    return std::string("**ATTRIBUTES\na: [1, 2, 3]\nd: [yes, no]\ndecision: d\n**EXAMPLES\n") + rows + "**END\n";
}

// Three passes with error rates 0%, 50% and 100%; the third rule file lists
// its classes the other way round, so the summed matrix must match by name.
// Summed, yes is predicted 4 times (2 right) for 3 examples, no twice (1
// right) for 4 examples, one of them unclassified.
// Every rule file names its pass's training table and is a minute younger.
class SeriesScorerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing a folder.
        dir = fs::path(testing::TempDir()) / ("series_test_" + std::to_string(::getpid()));
        WriteFixture();
        previous = fs::current_path();
        // Working inside the folder lets the tests pass bare names, and the pass files are found
        // beside cv.cfg.
        fs::current_path(dir);
    }
    void TearDown() override {
        // The previous directory is restored before the folder is removed, so the process is not
        // left inside a deleted folder.
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    // Writes (or rewrites) every file of the three passes.
    void WriteFixture() {
        // Every file is written whole, so whatever a previous case changed or removed is restored.
        // create_directories does nothing when the folder already exists.
        fs::create_directories(dir);
        // yesNo maps a = 1 to yes and a = 2 to no. noYes has the same two rules in the other order
        // and is paired with the class list "no, yes" in pass 3.
        const std::string yesNo =
            "rule 1. (a = 1) => (d = yes); [1, 1, 100.00%, 100.00%][1, 0]\n[{1}, {}]\n"
            "rule 2. (a = 2) => (d = no); [1, 1, 100.00%, 100.00%][0, 1]\n[{}, {2}]\n";
        const std::string noYes =
            "rule 1. (a = 2) => (d = no); [1, 1, 100.00%, 100.00%][1, 0]\n[{2}, {}]\n"
            "rule 2. (a = 1) => (d = yes); [1, 1, 100.00%, 100.00%][0, 1]\n[{}, {1}]\n";
        Write("cv.cfg", "*RIR\nin: train%d\nout: rules%d\ntest: test%d\npasses: 3\ndecision: d\n");
        for (const char* pass : {"1", "2", "3"}) {
            Write(std::string("train") + pass + ".isf", Table("1 yes\n2 no\n3 no\n1 yes\n"));
            Write(std::string("rules") + pass + ".isf",
                  RuleFile(std::string("train") + pass + ".isf", *pass == '3' ? "no, yes" : "yes, no",
                           *pass == '3' ? noYes : yesNo));
            // Set a minute ahead of now, each rule file is younger than its training table, which
            // the run requires.
            SetModified(std::string("rules") + pass + ".isf", std::chrono::minutes(1));
        }
        // Under yesNo, test1 has 0 errors in 2 and test2 has 1 in 2, because a = 1 with d = no is
        // called yes. test3 under noYes has 3 errors in 3: 2 yes is called no, 1 no is called yes,
        // and 3 no is unclassified. Summed, that is 4 errors in 7 examples, or 57.14%.
        Write("test1.isf", Table("1 yes\n2 no\n"));
        Write("test2.isf", Table("1 yes\n1 no\n"));
        Write("test3.isf", Table("2 yes\n1 no\n3 no\n"));
    }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, and binary mode
        // writes the newlines exactly as given.
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // Sets the file's modification time to now + offset.
    void SetModified(const std::string& name, fs::file_time_type::duration offset) {
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() + offset);
    }

    // open_memstream collects the printed text in a buffer it allocates. fclose sets text and size
    // before the copy, and the buffer is freed afterwards.
    static std::string Printed(const SeriesScorer& series) {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        series.Print(out);
        std::fclose(out);
        std::string printed(text, size);
        std::free(text);
        return printed;
    }

    fs::path dir, previous;
};

TEST_F(SeriesScorerTest, SummarisesThreePasses) {
    MessageSink messages = MessageSink::Keeping();
    // Counts is chosen so the vote line reads "counts"; the JSON test below uses the default
    // scheme, which is reported as "conditions".
    SeriesScorer series(messages, VoteScheme::Counts);
    // The streamed error is only evaluated when the assertion fails.
    ASSERT_TRUE(series.ReadConfiguration("cv")) << messages.Errors().front();
    ASSERT_TRUE(series.Run()) << messages.Errors().front();
    const ReportFigures figures = SeriesFigures(series, {});
    // The mean of 0, 0.5 and 1 is 0.5. The sample deviation is sqrt((0.25 + 0 + 0.25) / 2) = 0.5.
    EXPECT_DOUBLE_EQ(0.5, figures.meanErrorFraction);
    EXPECT_DOUBLE_EQ(0.5, figures.errorFractionDeviation);
    const ScoreSheet total = series.Total();
    // The total keeps pass 1's class order, yes then no, even though pass 3 lists the classes the
    // other way round.
    EXPECT_EQ((std::vector<std::string>{"yes", "no"}), total.Classes());
    EXPECT_EQ(7, total.Examples());
    EXPECT_EQ(4, total.Errors());
    // Precision of yes is 2 right of 4 predicted, 50%; recall is 2 of 3, 66.67%; F1 is 2 · 0.5 ·
    // 0.6667 / 1.1667 = 57.14%. For no, precision is 1 of 2, recall 1 of 4, and F1 33.33%. The one
    // unclassified example is a true no.
    EXPECT_EQ(
        "pass  examples  errors  error rate\n"
        "   1         2       0       0.00%\n"
        "   2         2       1      50.00%\n"
        "   3         3       3     100.00%\n"
        "\n"
        "vote:                counts\n"
        "mean error rate:     50.00%\n"
        "standard deviation:  50.00%\n"
        "overall error rate:  57.14% (4 errors in 7 examples, unclassified 1)\n"
        "\n"
        "confusion matrix (true class by row, predicted class by column):\n"
        "true \\ predicted  yes  no  unclassified\n"
        "yes                 2   1             0\n"
        "no                  2   1             1\n"
        "\n"
        "class  precision   recall       F1\n"
        "yes       50.00%   66.67%   57.14%\n"
        "no        50.00%   25.00%   33.33%\n",
        Printed(series));
}

// The JSON report of the same series: each pass, the fractions unrounded,
// the summed matrix and the figures of its classes.
TEST_F(SeriesScorerTest, JsonReportHoldsEveryPassAndTheSums) {
    MessageSink messages = MessageSink::Keeping();
    SeriesScorer series(messages);
    ASSERT_TRUE(series.ReadConfiguration("cv") && series.Run());
    const nlohmann::json report = nlohmann::json::parse(JsonReport(SeriesFigures(series, {"lem-classify", "cv"})));
    EXPECT_EQ("series", report["report"]);
    EXPECT_EQ("cv.cfg", report["configuration"]);
    EXPECT_EQ("conditions", report["vote"]);
    ASSERT_EQ(3u, report["passes"].size());
    const double rates[] = {0.0, 0.5, 1.0};
    for (std::size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const nlohmann::json& pass = report["passes"][p];
        const std::string n = std::to_string(p + 1);
        EXPECT_EQ(p + 1, pass["pass"]);
        // Each pass's names are its templates with the pass number filled in: rules1.isf,
        // test1.isf and train1.isf for pass 1.
        EXPECT_EQ("rules" + n + ".isf", pass["rules_file"]);
        EXPECT_EQ("test" + n + ".isf", pass["test_table"]);
        EXPECT_EQ("train" + n + ".isf", pass["training_table"]);
        EXPECT_EQ(2, pass["rules"]);
        // The fractions 0, 0.5 and 1 are exact in binary, so exact equality holds.
        EXPECT_EQ(rates[p], pass["error_rate_fraction"]);
        EXPECT_EQ(report["rule_files"][p], (nlohmann::json{{"file", "rules" + n + ".isf"}, {"rules", 2}}));
    }
    EXPECT_EQ(0.5, report["mean_error_rate_fraction"]);
    EXPECT_EQ(0.5, report["error_rate_sd_fraction"]);
    // Compared exactly, the overall fraction must be the unrounded 4 errors over 7 examples, not
    // the rounded 57.14.
    EXPECT_EQ(4.0 / 7.0, report["error_rate_fraction"].get<double>());
    // The rows are true yes and true no; the columns are predicted yes, predicted no and
    // unclassified.
    EXPECT_EQ((nlohmann::json{{2, 1, 0}, {2, 1, 1}}), report["confusion_matrix"]["rows"]);
    EXPECT_EQ(2.0 / 3.0, report["classes"][0]["recall_fraction"].get<double>());
    EXPECT_EQ(4.0 / 7.0, report["classes"][0]["f1_fraction"].get<double>());
    EXPECT_EQ(0.25, report["classes"][1]["recall_fraction"]);
}

// "repeat" groups the passes into repetitions, one of them too: the text
// and the JSON report give the repetitions' figures from the same source.
TEST_F(SeriesScorerTest, RepetitionsAreReportedForEveryRepeatKey) {
    struct Case {
        const char* repeat;
        std::vector<double> fractions;
        double mean, deviation;
        const char* lines;
    };
    // With repeat 1, the single repetition's fraction is pooled over its three folds, 4 errors in
    // 7 examples, not the mean 0.5 of their rates, and its deviation is 0. With repeat 3, each
    // repetition is one fold, so the fractions are the pass rates.
    const Case cases[] = {
        {"1", {4.0 / 7}, 4.0 / 7, 0, "mean of repetitions: 57.14%\nsd of repetitions:   0.00%\n"},
        {"3", {0, 0.5, 1}, 0.5, 0.5, "mean of repetitions: 50.00%\nsd of repetitions:   50.00%\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        // Only cv.cfg is rewritten for each case; the pass files from SetUp stay as they are.
        Write("cv.cfg", std::string("*RIR\nin: train%d\nout: rules%d\ntest: test%d\npasses: 3\ndecision: d\nrepeat: ") +
                            c.repeat + "\n");
        MessageSink messages = MessageSink::Keeping();
        SeriesScorer series(messages);
        ASSERT_TRUE(series.ReadConfiguration("cv") && series.Run());
        const nlohmann::json report = nlohmann::json::parse(JsonReport(SeriesFigures(series, {})));
        ASSERT_TRUE(report.contains("repetitions"));
        const nlohmann::json& repetitions = report["repetitions"];
        EXPECT_EQ(c.fractions.size(), repetitions["count"]);
        ASSERT_EQ(c.fractions.size(), repetitions["error_rate_fractions"].size());
        for (std::size_t r = 0; r < c.fractions.size(); ++r)
            EXPECT_DOUBLE_EQ(c.fractions[r], repetitions["error_rate_fractions"][r].get<double>());
        EXPECT_DOUBLE_EQ(c.mean, repetitions["mean_error_rate_fraction"].get<double>());
        // The deviation gets an absolute tolerance of 1e-12 instead of the ulp-based comparison
        // used for the mean.
        EXPECT_NEAR(c.deviation, repetitions["error_rate_sd_fraction"].get<double>(), 1e-12);
        // The printed text must show the same repetition figures as the report, in percent.
        EXPECT_NE(std::string::npos, Printed(series).find(c.lines)) << Printed(series);
    }
}

TEST_F(SeriesScorerTest, MissingFilesAndBadKeysStopTheSeries) {
    struct Case {
        const char* config;
        const char* removed;
        const char* error;
    };
    // These configurations have no in key, but since in is read last, each still reaches the check
    // its error names. With 3 passes and bag 1 by default, both the bag total and the repeat total
    // are 3, hence "3 passes" and "3 folds".
    const Case cases[] = {
        {nullptr, "rules2.isf", "rules2.isf: cannot open rule file: No such file or directory"},
        {nullptr, "test3.isf", "test3.isf: cannot be opened: No such file or directory"},
        {"*RIR\nout: rules%d\npasses: 3\n", nullptr, "cv.cfg: the *RIR section has no test key"},
        {"*RIR\nout: rules%d\ntest: test%s\npasses: 3\n", nullptr,
         "cv.cfg: invalid template of test parameter (test%s)"},
        {"*RIR\nout: rules%d\ntest: test%d\npasses: x\n", nullptr, "cv.cfg: invalid value of passes parameter (x)"},
        {"*RIR\nout: rules%d\ntest: test%d\npasses: 3\nbag: 3x\n", nullptr,
         "cv.cfg: invalid value of bag parameter (3x): a whole number that divides 3 passes"},
        {"*RIR\nout: rules%d\ntest: test%d\npasses: 3\nrepeat: 1.5\n", nullptr,
         "cv.cfg: invalid value of repeat parameter (1.5): a whole number that divides 3 folds"},
        {"! no section\n", nullptr, "cv.cfg: *RIR section not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Restores the file removed, or the cv.cfg rewritten, by the previous case.
        WriteFixture();
        if (c.config) Write("cv.cfg", c.config);
        if (c.removed) fs::remove(dir / c.removed);
        MessageSink messages = MessageSink::Keeping();
        SeriesScorer series(messages);
        // Run is only called when reading succeeds, and a failure at either step must leave an
        // error.
        EXPECT_FALSE(series.ReadConfiguration("cv.cfg") && series.Run());
        ASSERT_FALSE(messages.Errors().empty());
        EXPECT_EQ(c.error, messages.Errors().front());
    }
    MessageSink messages = MessageSink::Keeping();
    SeriesScorer series(messages);
    // The message shows the .cfg extension was added before opening.
    EXPECT_FALSE(series.ReadConfiguration("absent"));
    EXPECT_EQ("absent.cfg: configuration file not found: No such file or directory", messages.Errors().front());
    // A folder with the configuration's name is refused with a message of its own.
    fs::create_directory(dir / "folder.cfg");
    MessageSink folderMessages = MessageSink::Keeping();
    SeriesScorer folder(folderMessages);
    EXPECT_FALSE(folder.ReadConfiguration("folder"));
    EXPECT_EQ("folder.cfg: is a folder, not a configuration file", folderMessages.Errors().front());
}

// The rules of a pass must come from that pass's training table as lem
// formats its name: named in their header with its number of examples, and
// written after it. And every pass needs examples to classify.
TEST_F(SeriesScorerTest, RulesOfAnotherTableAndEmptyTestTablesStopTheSeries) {
    const std::string rules = "rule 1. (a = 1) => (d = yes); [1, 1, 100.00%, 100.00%][1, 0]\n[{1}, {}]\n";
    struct Case {
        std::function<void()> change;
        std::string error;
    };
    const Case cases[] = {
        {[&] { Write("rules2.isf", RuleFile("other2.isf", "yes, no", rules)); },
         "rules2.isf was induced from other2.isf (4 examples), not from the training table train2.isf (4 examples): "
         "run lem again"},
        {[&] { Write("train2.isf", Table("1 yes\n2 no\n3 no\n")); },
         "rules2.isf was induced from train2.isf (4 examples), not from the training table train2.isf (3 examples): "
         "run lem again"},
        {[&] { SetModified("rules2.isf", -std::chrono::minutes(1)); },
         "rules2.isf is older than its training table train2.isf: run lem again"},
        {[&] {
             // A rule file one millisecond older than its table is already too old, so
             // modification times are compared more finely than whole seconds.
             fs::last_write_time(dir / "rules2.isf",
                                 fs::last_write_time(dir / "train2.isf") - std::chrono::milliseconds(1));
         },
         "rules2.isf is older than its training table train2.isf: run lem again"},
        {[&] { fs::remove(dir / "train2.isf"); }, "train2.isf: cannot be opened: No such file or directory"},
        {[&] { Write("test2.isf", Table("! no rows\n")); }, "test2.isf holds no examples to classify"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        WriteFixture();
        c.change();
        MessageSink messages = MessageSink::Keeping();
        SeriesScorer series(messages);
        ASSERT_TRUE(series.ReadConfiguration("cv.cfg")) << messages.Errors().front();
        EXPECT_FALSE(series.Run());
        // Each case breaks pass 2 only: pass 1 succeeds and pass 3 never runs, so the messages are
        // exactly the cause followed by the pass's failure line.
        EXPECT_EQ((std::vector<std::string>{c.error, "pass 2 of cv.cfg failed"}), messages.Errors());
    }
    // A rule file exactly as old as its table is its table's, and so is one
    // that names the table in another folder (the study folder moved, or
    // lem run from elsewhere): the folder is not compared.
    for (const std::function<void()>& change : std::vector<std::function<void()>>{
             [&] { fs::last_write_time(dir / "rules2.isf", fs::last_write_time(dir / "train2.isf")); },
             [&] {
                 // Rewriting resets the file's time to now, so it is set a minute ahead again as
                 // in the fixture, leaving only the named folder different.
                 Write("rules2.isf", RuleFile("old/place/train2.isf", "yes, no", rules));
                 SetModified("rules2.isf", std::chrono::minutes(1));
             }}) {
        WriteFixture();
        change();
        MessageSink messages = MessageSink::Keeping();
        SeriesScorer series(messages);
        ASSERT_TRUE(series.ReadConfiguration("cv.cfg"));
        EXPECT_TRUE(series.Run()) << messages.Errors().front();
    }
    MessageSink messages = MessageSink::Keeping();
    SeriesScorer series(messages);

    // Without the in key there is nothing to check the rules against.
    Write("cv.cfg", "*RIR\nout: rules%d\ntest: test%d\npasses: 3\n");
    // out, test and passes are valid here, so the missing in key, read last, is the error
    // reported.
    EXPECT_FALSE(series.ReadConfiguration("cv.cfg"));
    EXPECT_EQ("cv.cfg: the *RIR section has no in key", messages.Errors().back());
}

}  // namespace
