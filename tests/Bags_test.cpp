/*
 * End-to-end tests that run lem-folds, lem and lem-classify as separate programs on small tables
 * and check their standard output, standard error, exit status and written files. Each test makes
 * a scratch directory with MakeRunDirectory and calls the programs in the order a user would.
 * First lem-folds writes fold and bag tables and a configuration, then lem induces a rule file per
 * pass, and then lem-classify scores the series. Each test reads back the files each run returned
 * and removes the directory with RemoveRunDirectory. The helpers in the anonymous namespace turn
 * tables and predictions files into sorted rows and CSV fields. This lets bags be compared with
 * training sets as multisets and lets votes be recounted by hand. lem-classify needs rule files
 * written after their training tables, so lem must run between the other two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/RunLem.h"
#include "tests/StudyTables.h"
#include "tests/support/ThreadsScope.h"

namespace fs = std::filesystem;

// Bagged rule sets (lem-folds --bag, the vote of lem-classify) and repeated
// cross-validation (lem-folds --repeat), run as a user runs them.
namespace {

// The example rows of a written table, sorted.
std::vector<std::string> SortedRows(const std::string& table) {
    // Rows comes from StudyTables. Sorting lets set_difference and binary_search work on the
    // result, and it makes two tables holding the same rows in another order compare equal.
    std::vector<std::string> rows = Rows(table);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows of all minus the rows of part (multisets, sorted).
std::vector<std::string> Without(const std::vector<std::string>& all, const std::vector<std::string>& part) {
    std::vector<std::string> rest;
    // set_difference removes one copy of a row for each copy in part, so duplicates in all survive
    // as often as they outnumber part. For example, {a, a, b} without {a} leaves {a, b}. Both
    // inputs must already be sorted.
    std::set_difference(all.begin(), all.end(), part.begin(), part.end(), std::back_inserter(rest));
    return rest;
}

// The fields of the data lines of a predictions file (no field is quoted in
// these tables).
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(text)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        // getline on ',' gives one field per separator but no field after a trailing comma, so
        // "a,b," yields only a and b.
        for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
        // Puts back the empty last field a trailing comma stands for, so every row keeps the
        // header's column count and indexes such as fields[10] stay valid. line.back() needs a
        // nonempty line.
        if (line.back() == ',') fields.push_back("");
        rows.push_back(fields);
    }
    // The first line is the column header. Dropping it makes rows[i] the data row of example i +
    // 1, which the tests index by example number.
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
}

// Formats a percentage with two decimals and a percent sign, as lem-classify's report prints error
// rates: 12.5 gives "12.50%".
std::string Percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", value);
    return text;
}

// The bags of every fold are bootstrap samples of its training set: as many
// rows as the set, each one of its rows; the test sets are those of the run
// without bags; the same seed draws the same bags, and lem makes of each bag
// in the series the rules it makes of the bag alone.
TEST(LemFolds, BagsAreBootstrapSamplesOfEachTrainingSet) {
    // The expected summary shows that FluTable has 12 examples, so 3 folds give 4 test and 8
    // training rows each, and every bag has 8 rows.
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    // No --out is given, so these files land in the run directory itself. The later runs write to
    // subdirectories so they do not overwrite them.
    LemRun bags = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", "5", "--bag", "4"});
    ASSERT_EQ(0, bags.exitStatus) << bags.err;
    EXPECT_EQ(NumericValuesNote("flu.isf"), bags.err);
    // Bag numbers run across folds: with 4 bags per fold, fold 2 holds bags (2-1) x 4 + 1 = 5 to 2
    // x 4 = 8.
    EXPECT_EQ(
        "flu.isf: 12 examples, decision flu, 3 folds, seed 5, 4 bags per fold\n"
        "fold  training      test      bags  bag rows\n"
        "   1         8         4         4         8\n"
        "   2         8         4         4         8\n"
        "   3         8         4         4         8\n"
        "bags: flu_bag1_train.isf to flu_bag12_train.isf, fold f in bags (f-1) x 4 + 1 to f x 4\n"
        "configuration: flu_cv.cfg\n",
        bags.out);
    const std::string config = bags.files["flu_cv.cfg"];
    EXPECT_NE(
        std::string::npos,
        config.find("! 3-fold cross-validation with 4 bags per fold of flu.isf, written by lem-folds (seed 5).\n"));
    // The series has one pass per bag, 3 folds x 4 bags = 12 passes. The bag line groups
    // consecutive passes into folds, as a later test shows with fold 2 reported as passes 4 to 6
    // when there are 3 bags.
    EXPECT_NE(std::string::npos, config.find("*RIR\n"
                                             "in:       flu_bag%d_train.isf\n"
                                             "out:      flu_bag%d_rules.isf\n"
                                             "test:     flu_fold%d_test.isf\n"
                                             "passes:   12\n"
                                             "decision: flu\n"
                                             "bag:      4\n"))
        << config;
    // With bags, a fold's whole training table is not written out; only its bags and its test
    // table are.
    EXPECT_EQ(0u, bags.files.count("flu_fold1_train.isf"));

    // plain deals the same folds without bags, again repeats seed 5 to show the bags are
    // reproducible, and other changes the seed to show the bags depend on it.
    LemRun plain = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", "5", "--out", "plain"});
    LemRun again = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", "5", "--bag", "4", "--out", "again"});
    LemRun other = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", "6", "--bag", "4", "--out", "other"});
    ASSERT_EQ(0, plain.exitStatus) << plain.err;
    // Every row as the fold tables write it.
    std::vector<std::string> table = SortedRows(plain.files["plain/flu_fold1_train.isf"]);
    for (const std::string& row : SortedRows(plain.files["plain/flu_fold1_test.isf"])) table.push_back(row);
    std::sort(table.begin(), table.end());
    bool differs = false;
    for (int k = 1; k <= 3; ++k) {
        const std::string fold = std::to_string(k);
        // Bagging must not change how the folds are dealt: each test table matches the plain run's
        // byte for byte.
        EXPECT_EQ(plain.files["plain/flu_fold" + fold + "_test.isf"], bags.files["flu_fold" + fold + "_test.isf"]);
        // A fold's training rows are the whole table minus its test rows, taken as a multiset, so
        // a row repeated in the table stays as often as it occurs outside the test set.
        const std::vector<std::string> training =
            Without(table, SortedRows(bags.files["flu_fold" + fold + "_test.isf"]));
        // Holds each bag's sorted rows. More than one distinct set per fold shows that the bags of
        // a fold are not all the same sample.
        std::set<std::vector<std::string>> distinct;
        for (int b = 1; b <= 4; ++b) {
            // Bag b of fold k is number (k-1) x 4 + b: fold 3, bag 2 is flu_bag10_train.isf.
            const std::string name = "flu_bag" + std::to_string((k - 1) * 4 + b) + "_train.isf";
            SCOPED_TRACE(name);
            const std::string& bag = bags.files[name];
            // find returning 0 checks that this comment is the very first text of the file, not
            // just present somewhere in it.
            EXPECT_EQ(0u, bag.find("! flu.isf, fold " + fold + " of 3: bag " + std::to_string(b) +
                                   " of 4, a bootstrap sample of its training set (8 examples)\n"));
            const std::vector<std::string> rows = SortedRows(bag);
            // A bootstrap sample has as many rows as its training set, here 8, and each row must
            // be one of the training rows. The same row may appear more than once.
            EXPECT_EQ(training.size(), rows.size());
            for (const std::string& row : rows)
                EXPECT_TRUE(std::binary_search(training.begin(), training.end(), row)) << row;
            // The same seed must give the same bag, byte for byte.
            EXPECT_EQ(bag, again.files["again/" + name]);
            // Only one bag among all 12 has to differ from seed 6's, since two seeds could by
            // chance draw an equal bag.
            differs = differs || SortedRows(bag) != SortedRows(other.files["other/" + name]);
            distinct.insert(rows);
        }
        EXPECT_GT(distinct.size(), 1u);
    }
    EXPECT_TRUE(differs);

    // lem runs the series unchanged; a bag alone gives the same rules.
    LemRun lem = RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"});
    ASSERT_EQ(0, lem.exitStatus) << lem.out;
    // Trains bag 7, the third bag of fold 2 ((2-1) x 4 + 3), alone with a one-pass configuration,
    // to compare its rules with those the series made for it.
    std::ofstream(dir + "/alone.cfg")
        << "*RIR\nin: flu_bag7_train.isf\nout: alone_rules.isf\npasses: 1\ndecision: flu\n";
    LemRun alone = RunProgramIn(LEM_BINARY, dir, {"alone.cfg"});
    // Every run has already returned its files, so the directory can be removed before the checks.
    // An ASSERT that failed later would otherwise leave the directory behind.
    RemoveRunDirectory(dir);
    ASSERT_EQ(0, alone.exitStatus) << alone.out;
    EXPECT_EQ(MaskClock(lem.files["flu_bag7_rules.isf"]), MaskClock(alone.files["alone_rules.isf"]));
    // One rule file per pass: 3 folds x 4 bags. The lem run came before alone.cfg, so
    // alone_rules.isf is not among its files.
    EXPECT_EQ(12u, std::count_if(lem.files.begin(), lem.files.end(),
                                 [](const auto& file) { return file.first.find("_rules.isf") != std::string::npos; }));
}

// --bag-seed draws other bags on the same folds: the test sets stay, the
// bags are still bootstrap samples of their fold's training set but others
// than those of the folds' seed, which --bag-seed equal to --seed gives
// again. Repetition r draws with the bag seed + r - 1, as a single run of the
// repetition's seeds does.
TEST(LemFolds, BagSeedRedrawsTheBagsOnTheSameFolds) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    // Appends the common arguments after the given options, so each run writes into its own
    // subdirectory under the run directory. The again case puts --bag-seed before --seed to show
    // that order does not matter.
    const auto folds = [&dir](const std::string& out, std::vector<std::string> args) {
        for (const char* arg : {"flu.isf", "3", "--bag", "4", "--out"}) args.push_back(arg);
        args.push_back(out);
        LemRun run = RunProgramIn(LEM_FOLDS_BINARY, dir, args);
        EXPECT_EQ(0, run.exitStatus) << run.err;
        return run;
    };
    // today draws bags with the fold seed, same gives that seed again as bag seed, and other and
    // again use bag seed 9. repeated makes two repetitions with bag seed 9, and its second should
    // equal second's single run with seed 6 and bag seed 10.
    LemRun today = folds("today", {"--seed", "5"});
    LemRun same = folds("same", {"--seed", "5", "--bag-seed", "5"});
    LemRun other = folds("other", {"--seed", "5", "--bag-seed", "9"});
    LemRun again = folds("again", {"--bag-seed", "9", "--seed", "5"});
    LemRun repeated = folds("repeated", {"--seed", "5", "--repeat", "2", "--bag-seed", "9"});
    LemRun second = folds("second", {"--seed", "6", "--bag-seed", "10"});
    RemoveRunDirectory(dir);
    std::string expected = today.out;
    // The only change to the summary is ", bag seed 9" inserted after " per fold" (9 characters
    // long) and the output directory named in the file lines.
    expected.insert(expected.find(" per fold") + 9, ", bag seed 9");
    while (expected.find("today/") != std::string::npos) expected.replace(expected.find("today/"), 6, "other/");
    EXPECT_EQ(expected, other.out);
    EXPECT_NE(std::string::npos, other.files["other/flu_cv.cfg"].find("! Bags drawn with bag seed 9.\n"));
    EXPECT_NE(std::string::npos, repeated.files["repeated/flu_cv.cfg"].find("! Bags drawn with bag seed 9 + r - 1.\n"));
    // Without --bag-seed the configuration never mentions a bag seed.
    EXPECT_EQ(std::string::npos, today.files["today/flu_cv.cfg"].find("bag seed"));
    bool differs = false;
    for (int k = 1; k <= 3; ++k) {
        const std::string test = "flu_fold" + std::to_string(k) + "_test.isf";
        EXPECT_EQ(today.files["today/" + test], other.files["other/" + test]);
        // Fold k's training rows are the test rows of the other two folds, sorted for
        // binary_search.
        std::vector<std::string> training;
        for (int j = 1; j <= 3; ++j)
            if (j != k)
                for (const std::string& row : Rows(today.files["today/flu_fold" + std::to_string(j) + "_test.isf"]))
                    training.push_back(row);
        std::sort(training.begin(), training.end());
        for (int b = 1; b <= 4; ++b) {
            const std::string bag = "flu_bag" + std::to_string((k - 1) * 4 + b) + "_train.isf";
            SCOPED_TRACE(bag);
            // A --bag-seed equal to --seed gives the very bags of the run without it.
            EXPECT_EQ(today.files["today/" + bag], same.files["same/" + bag]);
            EXPECT_EQ(other.files["other/" + bag], again.files["again/" + bag]);
            const std::vector<std::string> rows = SortedRows(other.files["other/" + bag]);
            EXPECT_EQ(training.size(), rows.size());
            for (const std::string& row : rows)
                EXPECT_TRUE(std::binary_search(training.begin(), training.end(), row)) << row;
            // As in the first test, only one bag of the 12 has to differ from the fold seed's
            // bags.
            differs = differs || rows != SortedRows(today.files["today/" + bag]);
            // Repetition 2 holds bags 13 to 24.
            EXPECT_EQ(
                SortedRows(second.files["second/" + bag]),
                SortedRows(repeated.files["repeated/flu_bag" + std::to_string(12 + (k - 1) * 4 + b) + "_train.isf"]));
        }
    }
    EXPECT_TRUE(differs);
}

// Fills and cuts are learned once per fold on its whole training set and
// given to its bags and its test set: the test sets, cuts and fills are
// those of the run without bags, and every bag row is a row of the filled
// and cut training set of that run.
TEST(LemFolds, BagsOfCutAndFilledFoldsComeFromTheWholeTrainingSet) {
    const std::string dir = MakeRunDirectory({{"gap.isf", GappedTable}});
    // With --impute concept and --discretize entropy each fold gets a .cuts and a .fills file. The
    // test checks that adding --bag 3 leaves them unchanged.
    const std::vector<std::string> options{"gap.isf", "3", "--impute", "concept", "--discretize", "entropy"};
    std::vector<std::string> plainArgs = options, bagArgs = options;
    plainArgs.insert(plainArgs.end(), {"--out", "plain"});
    bagArgs.insert(bagArgs.end(), {"--out", "bags", "--bag", "3"});
    LemRun plain = RunProgramIn(LEM_FOLDS_BINARY, dir, plainArgs);
    LemRun bags = RunProgramIn(LEM_FOLDS_BINARY, dir, bagArgs);
    ASSERT_EQ(0, plain.exitStatus) << plain.err;
    ASSERT_EQ(0, bags.exitStatus) << bags.err;
    // Adding --bag must not change any note or warning lead on stderr.
    EXPECT_EQ(plain.err, bags.err);
    for (int k = 1; k <= 3; ++k) {
        const std::string fold = "gap_fold" + std::to_string(k);
        SCOPED_TRACE(fold);
        EXPECT_EQ(plain.files["plain/" + fold + ".cuts"], bags.files["bags/" + fold + ".cuts"]);
        EXPECT_EQ(plain.files["plain/" + fold + ".fills"], bags.files["bags/" + fold + ".fills"]);
        // Test tables are compared through Body, since the two runs write into different output
        // directories.
        EXPECT_EQ(Body(plain.files["plain/" + fold + "_test.isf"]), Body(bags.files["bags/" + fold + "_test.isf"]));
        // The cut and filled training set of the plain run: a bag's rows must come from these, not
        // from the raw table.
        const std::string training = plain.files["plain/" + fold + "_train.isf"];
        const std::vector<std::string> trainingRows = SortedRows(training);
        for (int b = 1; b <= 3; ++b) {
            const std::string& bag = bags.files["bags/gap_bag" + std::to_string((k - 1) * 3 + b) + "_train.isf"];
            // The same declarations: the intervals of the fold's cuts.
            EXPECT_EQ(Body(training).substr(0, Body(training).find("**EXAMPLES")),
                      Body(bag).substr(0, Body(bag).find("**EXAMPLES")));
            const std::vector<std::string> rows = SortedRows(bag);
            EXPECT_EQ(trainingRows.size(), rows.size());
            for (const std::string& row : rows)
                EXPECT_TRUE(std::binary_search(trainingRows.begin(), trainingRows.end(), row)) << row;
        }
    }
    // The bagged series must still run through lem and lem-classify. The summary then counts all
    // 15 examples of GappedTable.
    LemRun lem = RunProgramIn(LEM_BINARY, dir, {"bags/gap_cv.cfg"});
    EXPECT_EQ(0, lem.exitStatus) << lem.out;
    LemRun classify = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"bags/gap_cv.cfg"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, classify.exitStatus) << classify.err;
    EXPECT_NE(std::string::npos, classify.out.find(" in 15 examples, unclassified ")) << classify.out;
}

// Each fold of a bagged series is classified by the vote of its bags' rule
// sets: every prediction is the majority of the predictions each rule set
// makes alone (a tie to the class listed first, none without votes), and
// lem-classify --bag gives the same on the fold's test table.
TEST(LemClassify, BagSeriesIsTheMajorityOfItsRuleSets) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    // 3 folds x 5 bags with seed 2 give 15 bag tables, and lem then writes flu_bag1_rules.isf to
    // flu_bag15_rules.isf.
    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--bag", "5", "--seed", "2"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    LemRun series = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv.cfg", "-p", "p.csv", "--json", "r.json"});
    ASSERT_EQ(0, series.exitStatus) << series.err;
    const nlohmann::json report = nlohmann::json::parse(series.files["r.json"]);
    EXPECT_EQ(5, report["rule_sets_per_pass"].get<int>());
    EXPECT_EQ(3u, report["passes"].size());
    EXPECT_EQ(15u, report["rule_files"].size());
    EXPECT_EQ("", series.err);
    // Three folds of 4 test examples each, and no line for a fourth fold.
    EXPECT_EQ(0u, series.out.find("fold  examples  errors  error rate\n   1         4")) << series.out;
    EXPECT_NE(std::string::npos, series.out.find("\n   3         4 "));
    EXPECT_EQ(std::string::npos, series.out.find("\n   4 "));
    EXPECT_NE(std::string::npos, series.out.find("\nrule sets:           15 (5 per fold), ")) << series.out;
    EXPECT_NE(std::string::npos, series.out.find(" in 12 examples, unclassified "));
    const std::string& predictions = series.files["p.csv"];
    // The series' predictions start with a pass column. The rest of each row is what lem-classify
    // --bag writes for the same example.
    EXPECT_EQ(0u, predictions.find("pass,example,true,predicted,match,support,vote,runner_up,runner_up_support,share,"
                                   "rules_matched,top_rule\n"));
    const std::vector<std::vector<std::string>> rows = CsvRows(predictions);
    ASSERT_EQ(12u, rows.size());

    // row walks the series' predictions across all folds. totalRules sums the rules of all 15 rule
    // files to check the series summary.
    std::size_t row = 0, totalRules = 0;
    for (int k = 1; k <= 3; ++k) {
        const std::string test = "flu_fold" + std::to_string(k) + "_test.isf";
        std::vector<std::string> bagArgs{"--bag", "-p", "bag.csv"};
        std::map<std::size_t, std::map<std::string, int>> votes;  // example -> class -> votes
        // Per example, the number of rule sets that predicted anything, which is the number of
        // votes actually cast.
        std::map<std::size_t, int> cast;
        for (int b = 1; b <= 5; ++b) {
            const std::string rules = "flu_bag" + std::to_string((k - 1) * 5 + b) + "_rules.isf";
            bagArgs.push_back(rules);
            // Each rule file is run alone on the fold's test table to get its own prediction for
            // every example.
            LemRun one = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {rules, test, "-p", "one.csv"});
            ASSERT_EQ(0, one.exitStatus) << one.err;
            // Reads the number after the first " (" in the report as this rule file's rule count.
            totalRules += std::stoul(one.out.substr(one.out.find(" (") + 2));
            for (const std::vector<std::string>& fields : CsvRows(one.files["one.csv"]))
                if (!fields[2].empty()) ++votes[std::stoul(fields[0])][fields[2]], ++cast[std::stoul(fields[0])];
        }
        // lem-classify --bag takes all the rule files first and the table last.
        bagArgs.push_back(test);
        LemRun bag = RunProgramIn(LEM_CLASSIFY_BINARY, dir, bagArgs);
        ASSERT_EQ(0, bag.exitStatus) << bag.err;
        EXPECT_EQ(0u, bag.out.find("rule sets:       5, ")) << bag.out;
        const std::vector<std::vector<std::string>> bagRows = CsvRows(bag.files["bag.csv"]);
        for (std::size_t j = 1; j <= bagRows.size(); ++j, ++row) {
            SCOPED_TRACE("fold " + std::to_string(k) + ", example " + std::to_string(j));
            std::string winner;
            int most = 0;
            for (const char* name : {"yes", "no"})  // the classes in header order
                if (votes[j][name] > most) winner = name, most = votes[j][name];
            ASSERT_LT(row, rows.size());
            const std::vector<std::string>& fields = rows[row];
            // The series columns are: fields[3] predicted, fields[5] support, which is the
            // winner's votes, fields[9] share, and fields[10] rules_matched, which is the votes
            // cast. If 3 sets vote and 2 of them say yes, share is 2 / 3 = 0.666667.
            EXPECT_EQ(std::to_string(k), fields[0]);
            EXPECT_EQ(winner, fields[3]);
            EXPECT_EQ(std::to_string(most), fields[5]);
            EXPECT_NEAR(cast[j] == 0 ? 0.0 : static_cast<double>(most) / cast[j], std::stod(fields[9]), 1e-5);
            EXPECT_EQ(std::to_string(cast[j]), fields[10]);
            // Apart from the pass column, the series row equals lem-classify --bag's row for the
            // same example of that fold.
            EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), bagRows[j - 1]);
        }
    }
    // The series summary's rule count is the sum over all 15 rule files.
    EXPECT_NE(std::string::npos, series.out.find("(5 per fold), " + std::to_string(totalRules) + " rules\n"));
    RemoveRunDirectory(dir);
}

// A bag series whose passes lem made in ranges, some at once, on two
// threads, is scored as the series made by one run: the same report and
// predictions.
TEST(LemClassify, SeriesMadeInPassRangesScoresAsOneRun) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--bag", "3", "--seed", "4"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    const std::vector<std::string> score{"flu_cv.cfg", "-p", "p.csv", "--json", "r.json"};
    const LemRun whole = RunProgramIn(LEM_CLASSIFY_BINARY, dir, score);
    ASSERT_EQ(0, whole.exitStatus) << whole.err;
    // Deletes all 9 rule files and the log, so the ranged runs below must rebuild every pass.
    for (int pass = 1; pass <= 9; ++pass) fs::remove(dir + "/flu_bag" + std::to_string(pass) + "_rules.isf");
    fs::remove(dir + "/lem.log");
    {
        // ThreadsScope("2") wraps the three lem runs of this block only.
        ThreadsScope threads("2");
        // With 3 bags per fold, fold 2 is passes 4 to 6, so its three rule files come from three
        // different runs. Fold 1 (passes 1 to 3) and fold 3 (passes 7 to 9) each come from one
        // run.
        for (const char* range : {"1-4", "5", "6-9"})
            ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"-q", "--passes", range, "flu_cv.cfg"}).exitStatus) << range;
    }
    const LemRun ranged = RunProgramIn(LEM_CLASSIFY_BINARY, dir, score);
    RemoveRunDirectory(dir);
    ASSERT_EQ(0, ranged.exitStatus) << ranged.err;
    // The quiet ranged runs leave no lem.log, and scoring does not write one either.
    EXPECT_EQ(0u, ranged.files.count("lem.log"));
    EXPECT_EQ(whole.out, ranged.out);
    EXPECT_EQ(whole.err, ranged.err);
    EXPECT_EQ(whole.files.at("r.json"), ranged.files.at("r.json"));
    EXPECT_EQ(whole.files.at("p.csv"), ranged.files.at("p.csv"));
}

// Hand-made rule sets on three examples: a tie of votes goes to the class
// listed first, a rule set that matches nothing casts no vote, a lone vote
// decides, no vote leaves the example unclassified; rule sets whose classes
// differ do not vote together.
TEST(LemClassify, BagVoteOnHandMadeRuleSets) {
    // The leading comment of a rule file as lem writes it. The classes line is added separately so
    // its order can differ between files.
    const std::string header =
        "!\tLEM Single Local Covering\n!\tt.isf\n!\tobjects = 3\n!\tattributes = 2\n"
        "!\tdecision = d\n";
    // Builds rule n, (a = value) => (d = decision), with counts as its class-count list.
    const auto rule = [](int n, const char* value, const char* decision, const char* counts) {
        return "rule " + std::to_string(n) + ". (a = " + value + ") => (d = " + decision +
               "); [1, 1, 100.00%, 100.00%]" + counts + "\n[{1}, {}]\n";
    };
    const std::string yesFirst = "!\tclasses = {yes, no}\n!\n";
    // yes.isf predicts yes for p and q, and no.isf predicts no for them. nor.isf predicts no only
    // for r. nofirst lists the classes as {no, yes}, and other.isf names decision e, so
    // lem-classify must refuse both beside yes.isf.
    const std::string yesPQ =
        header + yesFirst + rule(1, "p", "yes", "[1, 0]") + rule(2, "q", "yes", "[1, 0]") + "**END\n";
    const std::string noPQ =
        header + yesFirst + rule(1, "p", "no", "[0, 1]") + rule(2, "q", "no", "[0, 1]") + "**END\n";
    const std::string noR = header + yesFirst + rule(1, "r", "no", "[0, 1]") + "**END\n";
    const std::string noFirst = header + "!\tclasses = {no, yes}\n!\n" + rule(1, "r", "no", "[1, 0]") + "**END\n";
    const std::string otherDecision =
        "!\tLEM Single Local Covering\n!\tt.isf\n!\tobjects = 3\n!\tattributes = 2\n"
        "!\tdecision = e\n" +
        yesFirst + "**END\n";
    // Three examples, p, q and r, whose true classes under d are yes, no and yes.
    const std::string dir =
        MakeRunDirectory({{"t.isf",
                           "**ATTRIBUTES\na: [p, q, r]\nd: [yes, no]\ne: [yes, no]\ndecision: d\n**EXAMPLES\n"
                           "p yes yes\nq no yes\nr yes yes\n**END\n"},
                          {"yes.isf", yesPQ},
                          {"no.isf", noPQ},
                          {"nor.isf", noR},
                          {"nofirst.isf", noFirst},
                          {"other.isf", otherDecision}});
    struct Case {
        std::vector<std::string> rules;
        const char* predictions;
    };
    const Case cases[] = {
        // p and q: one vote each way, yes listed first; r: no rule set matches.
        {{"yes", "no"},
         "1,yes,yes,complete,1,conditions,no,1,0.5,2,\n2,no,yes,complete,1,conditions,no,1,0.5,2,\n"
         "3,yes,,none,0,conditions,,,,0,\n"},
        // nor matches r alone: it abstains on p and q and decides r by its vote.
        {{"no", "nor", "yes"},
         "1,yes,yes,complete,1,conditions,no,1,0.5,2,\n2,no,yes,complete,1,conditions,no,1,0.5,2,\n"
         "3,yes,no,complete,1,conditions,,,1,1,\n"},
        {{"no", "nor", "nor"},
         "1,yes,no,complete,1,conditions,,,1,1,\n2,no,no,complete,1,conditions,,,1,1,\n"
         "3,yes,no,complete,2,conditions,,,1,2,\n"},
    };
    for (const Case& c : cases) {
        // Rule files and the table are given without .isf, as the report's names and the
        // "absent.isf" error show they are completed.
        std::vector<std::string> args{"--bag-vote", "majority", "--bag", "--predictions", "p.csv"};
        args.insert(args.end(), c.rules.begin(), c.rules.end());
        args.push_back("t");
        SCOPED_TRACE(c.predictions);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, args);
        EXPECT_EQ(0, run.exitStatus) << run.err;
        EXPECT_EQ(
            "example,true,predicted,match,support,vote,runner_up,runner_up_support,share,rules_matched,top_rule\n" +
                std::string(c.predictions),
            run.files["p.csv"]);
    }
    // In this tie p goes to yes (correct) and q goes to yes (wrong, true class no), while r stays
    // unclassified: 1 correct, 2 errors.
    LemRun tie = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--bag-vote", "majority", "--bag", "yes", "no", "t"});
    EXPECT_EQ(
        "rule sets:       2, 4 rules\n"
        "                 yes.isf (2 rules)\n"
        "                 no.isf (2 rules)\n"
        "bag vote:        majority\n"
        "table:           t.isf\n"
        "vote:            conditions\n"
        "examples:        3\n"
        "correct:         1\n"
        "errors:          2 (unclassified 1)\n",
        tie.out.substr(0, tie.out.find("error rate:")));

    struct Refused {
        std::vector<std::string> args;
        std::string error;
    };
    // These are errors in the rule files, found after the arguments were accepted, so they exit 1,
    // not with the usage status 2.
    const Refused refused[] = {
        {{"--bag", "yes", "nofirst", "t"},
         "lem-classify: error: nofirst.isf has decision d and classes [no, yes], yes.isf decision d and classes "
         "[yes, no]: rule sets that vote together must have the same decision and classes, in the same order\n"},
        {{"--bag", "yes", "other", "t"},
         "lem-classify: error: other.isf has decision e and classes [yes, no], yes.isf decision d and classes "
         "[yes, no]: rule sets that vote together must have the same decision and classes, in the same order\n"},
        {{"--bag", "yes", "absent", "t"}, "lem-classify: error: absent.isf: cannot open rule file"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.error);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, c.args);
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ("", run.out);
        // The message must open stderr; anything after it is not compared.
        EXPECT_EQ(0u, run.err.find(c.error)) << run.err;
    }
    RemoveRunDirectory(dir);
}

// --partial closest works inside each rule set of a bag: on "p r r" the set
// near lets only its rule of 2 of 3 conditions (no) vote, not the one of 1 of
// 3 with the larger count (yes); the set far matches nothing and abstains.
// The scheme shows in the predictions, the report and the JSON only when it
// is not the default.
TEST(LemClassify, ClosestPartialMatchesVoteInsideEachRuleSet) {
    const std::string header =
        "!\tLEM Single Local Covering\n!\tt.isf\n!\tobjects = 1\n!\tattributes = 4\n!\tdecision = d\n"
        "!\tclasses = {yes, no}\n!\n";
    // On p r r, near's rule 1 (a = p, b = q, c = q) meets only a, 1 of 3 conditions, but has count
    // 4. Rule 2 (a = p, b = r, c = q) meets a and b, 2 of 3, with count 1. far's only condition, a
    // = q, is not met.
    const std::string near = header +
                             "rule 1. (a = p) & (b = q) & (c = q) => (d = yes); [1, 1, 100.00%, 100.00%][4, 0]\n"
                             "[{1}, {}]\n"
                             "rule 2. (a = p) & (b = r) & (c = q) => (d = no); [1, 1, 100.00%, 100.00%][0, 1]\n"
                             "[{}, {1}]\n**END\n";
    const std::string far = header + "rule 1. (a = q) => (d = yes); [1, 1, 100.00%, 100.00%][1, 0]\n[{1}, {}]\n**END\n";
    const std::string dir =
        MakeRunDirectory({{"t.isf",
                           "**ATTRIBUTES\na: [p, q, r]\nb: [p, q, r]\nc: [p, q, r]\nd: [yes, no]\ndecision: d\n"
                           "**EXAMPLES\np r r no\n**END\n"},
                          {"near.isf", near},
                          {"far.isf", far}});
    struct Case {
        std::vector<std::string> options;
        const char* header;  // of the predictions, up to the confidence columns
        const char* row;     // the same part of the example's row
        const char* reportLine;
        const char* jsonPartial;  // "": no key
    };
    // By default and with --partial all, rule 1's larger count wins and the prediction is yes.
    // closest keeps only rule 2 and predicts no, the true class, and only then do the partial
    // column, the report line and the JSON key appear.
    const Case cases[] = {
        {{}, "example,true,predicted,match,support,vote,runner_up", "1,no,yes,partial,1,conditions,", "", ""},
        {{"--partial", "all"},
         "example,true,predicted,match,support,vote,runner_up",
         "1,no,yes,partial,1,conditions,",
         "",
         ""},
        {{"--partial", "closest"},
         "example,true,predicted,match,support,vote,partial,runner_up",
         "1,no,no,partial,1,conditions,closest,",
         "vote:            conditions\npartial matches: closest\n",
         "closest"},
        {{"--partial=closest", "--vote", "counts"},
         "example,true,predicted,match,support,vote,partial,runner_up",
         "1,no,no,partial,1,counts,closest,",
         "vote:            counts\npartial matches: closest\n",
         "closest"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        for (const char* arg :
             {"--bag-vote", "majority", "--predictions", "p.csv", "--json", "r.json", "--bag", "near", "far", "t"})
            args.push_back(arg);
        // With no options the first argument is "--bag-vote", which only labels the trace.
        SCOPED_TRACE(args.front());
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, args);
        ASSERT_EQ(0, run.exitStatus) << run.err;
        const std::string& csv = run.files["p.csv"];
        EXPECT_EQ(0u, csv.find(c.header)) << csv;
        // The example's row must start right after the header line.
        EXPECT_EQ(csv.find('\n') + 1, csv.find(c.row)) << csv;
        if (*c.reportLine) {
            EXPECT_NE(std::string::npos, run.out.find(c.reportLine)) << run.out;
        }
        // "partial matches:" appears in the report exactly when the case expects a report line.
        EXPECT_EQ(*c.reportLine != 0, run.out.find("partial matches:") != std::string::npos) << run.out;
        const nlohmann::json report = nlohmann::json::parse(run.files["r.json"]);
        if (*c.jsonPartial)
            EXPECT_EQ(c.jsonPartial, report.value("partial", ""));
        else
            EXPECT_FALSE(report.contains("partial"));
    }
    // An unknown scheme is a usage error and exits 2.
    LemRun bad = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--partial", "nearest", "near", "t"});
    EXPECT_EQ(2, bad.exitStatus);
    EXPECT_NE(std::string::npos, bad.err.find("unknown partial-match scheme 'nearest' (expected all or closest)"))
        << bad.err;
    RemoveRunDirectory(dir);
}

// --bag-vote soft: two rule sets that lean to no (supports 2 and 3) lose to
// one sure of yes: 0.4 + 0.4 + 1 against 0.6 + 0.6, where the majority says
// no; the columns hold the sums, and the report names the bag vote.
TEST(LemClassify, SoftBagVoteWeighsHowSureEachRuleSetIs) {
    const std::string header =
        "!\tLEM Single Local Covering\n!\tt.isf\n!\tobjects = 2\n!\tattributes = 2\n"
        "!\tdecision = d\n!\tclasses = {yes, no}\n!\n";
    // One rule, (a = p) => (d = decision), with the given class counts for {yes, no}. Example q
    // meets no rule and stays unclassified.
    const auto rules = [&header](const char* decision, const char* counts) {
        return header + "rule 1. (a = p) => (d = " + decision + "); [1, 1, 100.00%, 100.00%]" + counts +
               "\n[{1}, {}]\n**END\n";
    };
    const std::string dir = MakeRunDirectory({{"t.isf",
                                               "**ATTRIBUTES\na: [p, q]\nd: [yes, no]\ndecision: d\n**EXAMPLES\n"
                                               "p yes\nq no\n**END\n"},
                                              {"lean.isf", rules("no", "[2, 3]")},
                                              {"sure.isf", rules("yes", "[5, 0]")}});
    const char* const header_line =
        "example,true,predicted,match,support,vote,runner_up,runner_up_support,share,rules_matched,top_rule\n";
    struct Case {
        const char* bagVote;
        const char* predictions;
    };
    // majority: lean, lean and sure vote no, no, yes, so no wins 2 to 1 with share 2 / 3. soft:
    // lean's counts [2, 3] give yes 0.4 and no 0.6, and sure's [5, 0] give yes 1. That makes yes
    // 0.4 + 0.4 + 1 = 1.8 and no 1.2, with share 1.8 / 3 = 0.6.
    const Case cases[] = {
        {"majority", "1,yes,no,complete,2,counts,yes,1,0.666667,3,\n2,no,,none,0,counts,,,,0,\n"},
        {"soft", "1,yes,yes,complete,1.8,counts,no,1.2,0.6,3,\n2,no,,none,0,counts,,,,0,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bagVote);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir,
                                  {"--vote", "counts", "--bag-vote", c.bagVote, "--predictions", "p.csv", "--json",
                                   "r.json", "--bag", "lean", "lean", "sure", "t"});
        ASSERT_EQ(0, run.exitStatus) << run.err;
        EXPECT_EQ(std::string(header_line) + c.predictions, run.files["p.csv"]);
        EXPECT_NE(std::string::npos, run.out.find(std::string("\nbag vote:        ") + c.bagVote + "\n")) << run.out;
        EXPECT_EQ(c.bagVote, nlohmann::json::parse(run.files["r.json"])["bag_vote"]);
    }
    // An unknown bag vote is a usage error and exits 2.
    LemRun refused = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--bag-vote", "mean", "--bag", "lean", "sure", "t"});
    EXPECT_EQ(2, refused.exitStatus);
    EXPECT_EQ(0u, refused.err.find("lem-classify: error: unknown bag vote 'mean' (expected majority or soft)\n"))
        << refused.err;
    // --bag-vote with a single rule file, and neither --bag nor a series, is refused.
    LemRun single = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--bag-vote", "soft", "lean", "t"});
    EXPECT_EQ(2, single.exitStatus);
    EXPECT_EQ(0u, single.err.find("lem-classify: error: --bag-vote needs --bag or a series\n")) << single.err;
    RemoveRunDirectory(dir);
}

// A bag's rule file older than its bag, or induced from another bag, stops
// the series as a single rule set's does, naming the fold and its passes.
TEST(LemClassify, StaleRulesOfABagStopTheSeries) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--bag", "3"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    // Back-dates bag 5's rules by an hour so they are older than flu_bag5_train.isf. With 3 bags
    // per fold, bag 5 is fold 2's second bag, in passes 4 to 6.
    fs::last_write_time(dir + "/flu_bag5_rules.isf", fs::file_time_type::clock::now() - std::chrono::hours(1));
    LemRun stale = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv.cfg"});
    EXPECT_EQ(1, stale.exitStatus);
    EXPECT_EQ("", stale.out);
    EXPECT_EQ(
        "lem-classify: error: flu_bag5_rules.isf is older than its training table flu_bag5_train.isf: run lem "
        "again\n"
        "lem-classify: error: fold 2 (passes 4 to 6) of flu_cv.cfg failed\n",
        stale.err);
    fs::remove(dir + "/flu_bag5_rules.isf");
    // With the rule file gone, only the start of the first message is compared, and the fold
    // message must follow it.
    LemRun missing = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv.cfg"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(1, missing.exitStatus);
    EXPECT_EQ(0u, missing.err.find("lem-classify: error: flu_bag5_rules.isf: ")) << missing.err;
    EXPECT_NE(std::string::npos,
              missing.err.find("\nlem-classify: error: fold 2 (passes 4 to 6) of flu_cv.cfg failed\n"));
}

// R repetitions are R x K passes: repetition r's folds are those of a plain
// run with seed s + r - 1; lem-classify gives each repetition's error rate
// over all its test examples, their mean and sample standard deviation.
TEST(LemFolds, RepeatDealsTheFoldsAgainWithTheNextSeeds) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    // 3 repetitions from seed 4 use seeds 4, 5 and 6 and make 3 x 3 = 9 passes.
    LemRun repeated = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--repeat", "3", "--seed", "4"});
    ASSERT_EQ(0, repeated.exitStatus) << repeated.err;
    EXPECT_EQ(
        "flu.isf: 12 examples, decision flu, 3 folds, 3 repetitions, seeds 4 to 6\n"
        " rep  fold  training      test\n"
        "   1     1         8         4\n   1     2         8         4\n   1     3         8         4\n"
        "   2     1         8         4\n   2     2         8         4\n   2     3         8         4\n"
        "   3     1         8         4\n   3     2         8         4\n   3     3         8         4\n"
        "repetition r: flu_fold((r-1) x 3 + 1) to flu_fold(r x 3)\n"
        "configuration: flu_cv.cfg\n",
        repeated.out);
    const std::string& config = repeated.files["flu_cv.cfg"];
    EXPECT_EQ(0u, config.find("! 3 x 3-fold cross-validation of flu.isf, written by lem-folds (seeds 4 to 6).\n"));
    EXPECT_NE(std::string::npos, config.find("\n! Repetition r holds folds (r-1) x 3 + 1 to r x 3, dealt with seed 4 + "
                                             "r - 1.\n! study: table = flu.isf\n"));
    EXPECT_NE(std::string::npos, config.find("\n! study: seed = 4\n! study: repetitions = 3\n! study: bags = 1\n"));
    EXPECT_NE(std::string::npos, config.find("\n*RIR\nin:       flu_fold%d_train.isf\n"));
    EXPECT_NE(std::string::npos, config.find("\npasses:   9\ndecision: flu\nrepeat:   3\n"));
    // Repetition r's fold k is file (r-1) x 3 + k and was dealt with seed 3 + r: repetition 2 uses
    // seed 5 for flu_fold4 to flu_fold6.
    for (int r = 1; r <= 3; ++r) {
        const std::string seed = std::to_string(3 + r);
        LemRun plain = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", seed, "--out", "s" + seed});
        ASSERT_EQ(0, plain.exitStatus) << plain.err;
        for (int k = 1; k <= 3; ++k)
            for (const char* set : {"_train.isf", "_test.isf"}) {
                const std::string name = "flu_fold" + std::to_string((r - 1) * 3 + k) + set;
                SCOPED_TRACE(name);
                // Compared through Body, since the repeated tables' first line names the
                // repetition, which the next check tests.
                EXPECT_EQ(Body(plain.files["s" + seed + "/flu_fold" + std::to_string(k) + set]),
                          Body(repeated.files[name]));
                EXPECT_EQ(0u, repeated.files[name].find("! flu.isf, repetition " + std::to_string(r) + " of 3, fold " +
                                                        std::to_string(k) + " of 3: "));
            }
    }

    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    LemRun classify = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv.cfg", "-p", "p.csv", "--json", "r.json"});
    ASSERT_EQ(0, classify.exitStatus) << classify.err;
    EXPECT_EQ(0u, classify.out.find(" rep  fold  examples  errors  error rate\n   1     1         4 ")) << classify.out;
    // The pass lines by hand: each repetition's errors over its 12 examples.
    const std::vector<std::string> lines = Lines(classify.out);
    double passSum = 0, repetitionRates[3] = {0, 0, 0};
    std::vector<double> passRates;
    for (int p = 1; p <= 9; ++p) {
        // lines[0] is the column header, so pass p's line is lines[p].
        std::istringstream line(lines[static_cast<std::size_t>(p)]);
        int rep = 0, fold = 0, examples = 0, errors = 0;
        line >> rep >> fold >> examples >> errors;
        EXPECT_EQ((p - 1) / 3 + 1, rep);
        EXPECT_EQ((p - 1) % 3 + 1, fold);
        // A repetition's rate is its errors over all 12 of its test examples. With 4 examples in
        // every fold this equals the mean of its three fold rates.
        repetitionRates[rep - 1] += 100.0 * errors / 12;
        // The per-pass rates give the mean error rate, the average over all 9 passes.
        passRates.push_back(100.0 * errors / examples);
        passSum += passRates.back();
    }
    // Mean of the 3 repetition rates. The squared deviations are divided by R - 1 = 2 for the
    // sample standard deviation.
    const double mean = (repetitionRates[0] + repetitionRates[1] + repetitionRates[2]) / 3;
    double squares = 0;
    for (double rate : repetitionRates) squares += (rate - mean) * (rate - mean);
    EXPECT_NE(std::string::npos, classify.out.find("\nmean error rate:     " + Percent(passSum / 9) + "\n"));
    EXPECT_NE(std::string::npos, classify.out.find("\nrepetitions:         3 of 3 folds\n"
                                                   "mean of repetitions: " +
                                                   Percent(mean) +
                                                   "\n"
                                                   "sd of repetitions:   " +
                                                   Percent(std::sqrt(squares / 2)) +
                                                   "\n"
                                                   "overall error rate: "))
        << classify.out;
    // The JSON report gives the same figures unrounded.
    const nlohmann::json report = nlohmann::json::parse(classify.files["r.json"]);
    // The JSON holds fractions rather than percentages, so 25.00% is 0.25, which is why the hand
    // rates are divided by 100.
    ASSERT_EQ(3u, report["repetitions"]["count"].get<std::size_t>());
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(repetitionRates[r] / 100, report["repetitions"]["error_rate_fractions"][r].get<double>(), 1e-12);
    EXPECT_NEAR(mean / 100, report["repetitions"]["mean_error_rate_fraction"].get<double>(), 1e-12);
    EXPECT_NEAR(std::sqrt(squares / 2) / 100, report["repetitions"]["error_rate_sd_fraction"].get<double>(), 1e-12);
    // Without bags there is one rule set per pass.
    EXPECT_EQ(1, report["rule_sets_per_pass"].get<int>());
    EXPECT_EQ(0u, classify.files["p.csv"].find(
                      "pass,example,true,predicted,match,support,vote,runner_up,runner_up_support,share,"
                      "rules_matched,top_rule\n1,1,"));
    // The last row is pass 9, example 4.
    EXPECT_NE(std::string::npos, classify.files["p.csv"].find("\n9,4,"));

    // Both: R x K x B passes, repetition by repetition, fold by fold.
    LemRun both = RunProgramIn(LEM_FOLDS_BINARY, dir,
                               {"flu.isf", "3", "--repeat", "2", "--bag", "2", "--seed", "4", "--out", "both"});
    ASSERT_EQ(0, both.exitStatus) << both.err;
    EXPECT_NE(std::string::npos,
              both.files["both/flu_cv.cfg"].find("\npasses:   12\ndecision: flu\nrepeat:   2\nbag:      2\n"));
    // Fold 5 is repetition 2's fold 2 in both runs, dealt with seed 5 either way, so bagging
    // leaves its test table unchanged.
    EXPECT_EQ(Body(repeated.files["flu_fold5_test.isf"]), Body(both.files["both/flu_fold5_test.isf"]));
    EXPECT_EQ(0u, both.files["both/flu_bag10_train.isf"].find("! flu.isf, repetition 2 of 2, fold 2 of 3: bag 2 of 2"));
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"both/flu_cv.cfg"}).exitStatus);
    LemRun bothClassify = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"both/flu_cv.cfg"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, bothClassify.exitStatus) << bothClassify.err;
    // This is the line for repetition 2, fold 3, with 4 examples.
    EXPECT_NE(std::string::npos, bothClassify.out.find("\n   2     3         4 ")) << bothClassify.out;
    EXPECT_NE(std::string::npos, bothClassify.out.find("\nrule sets:           12 (2 per fold), "));
    // The summary counts repetitions, each made of 3 folds.
    EXPECT_NE(std::string::npos, bothClassify.out.find("\nrepetitions:         2 of 3 folds\n"));
}

// Each case is a usage error: it exits 2, prints nothing on stdout, and stderr holds its message
// followed by the hint to try --help.
TEST(Bags, UsageErrorsExitTwo) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* error;
    };
    // Two repetitions need seeds s and s + 1, and three need bag seeds s to s + 2. From the given
    // values these pass the largest seed, though the value alone is not refused. The --page-fold
    // values that are zero, carry letters before or after the digits, or are too long are all
    // refused with the same message.
    const Case cases[] = {
        {LEM_FOLDS_BINARY,
         {"--bag", "1", "flu", "3"},
         "lem-folds: error: B must be a whole number from 2 to 1000, not '1'\n"},
        {LEM_FOLDS_BINARY,
         {"--bag", "1001", "flu", "3"},
         "lem-folds: error: B must be a whole number from 2 to 1000, not '1001'\n"},
        {LEM_FOLDS_BINARY,
         {"--repeat", "0", "flu", "3"},
         "lem-folds: error: R must be a whole number from 1 to 1000, not '0'\n"},
        {LEM_FOLDS_BINARY,
         {"--repeat", "2", "--seed", "18446744073709551615", "flu", "3"},
         "lem-folds: error: the seeds of 2 repetitions from 18446744073709551615 pass the largest seed\n"},
        {LEM_FOLDS_BINARY, {"--bag-seed", "3", "flu", "3"}, "lem-folds: error: --bag-seed needs --bag\n"},
        {LEM_FOLDS_BINARY, {"--bag", "2", "--bag-seed", "-1", "flu", "3"}, "lem-folds: error: invalid bag seed '-1'\n"},
        {LEM_FOLDS_BINARY,
         {"--bag", "2", "--repeat", "3", "--bag-seed", "18446744073709551614", "flu", "3"},
         "lem-folds: error: the bag seeds of 3 repetitions from 18446744073709551614 pass the largest seed\n"},
        {LEM_CLASSIFY_BINARY,
         {"--bag", "cv.cfg"},
         "lem-classify: error: --bag needs rule files and a table: --bag RULES... TABLE\n"},
        {LEM_CLASSIFY_BINARY, {"r1", "r2", "t"}, "lem-classify: error: too many arguments\n"},
        {LEM_CLASSIFY_BINARY,
         {"--compare", "a.cfg"},
         "lem-classify: error: --compare needs two series: --compare A B\n"},
        {LEM_CLASSIFY_BINARY,
         {"--compare", "--bag", "a", "b"},
         "lem-classify: error: --compare and --bag exclude each other\n"},
        {LEM_CLASSIFY_BINARY,
         {"--compare", "--json", "c.json", "a", "b"},
         "lem-classify: error: --compare writes no --predictions or --json: they are for one series\n"},
        {LEM_CLASSIFY_BINARY,
         {"--page-fold", "0", "--html", "p.html", "cv.cfg"},
         "lem-classify: error: K must be a whole number of at least 1, not '0'\n"},
        {LEM_CLASSIFY_BINARY,
         {"--page-fold", "2x", "--html", "p.html", "cv.cfg"},
         "lem-classify: error: K must be a whole number of at least 1, not '2x'\n"},
        {LEM_CLASSIFY_BINARY,
         {"--page-fold", "x2", "--html", "p.html", "cv.cfg"},
         "lem-classify: error: K must be a whole number of at least 1, not 'x2'\n"},
        {LEM_CLASSIFY_BINARY,
         {"--page-fold", "99999999999999999999", "--html", "p.html", "cv.cfg"},
         "lem-classify: error: K must be a whole number of at least 1, not '99999999999999999999'\n"},
        {LEM_CLASSIFY_BINARY,
         {"--page-fold", "2", "cv.cfg"},
         "lem-classify: error: --page-fold chooses the rules a series' page lists: give it with --html and CONFIG\n"},
        {LEM_CLASSIFY_BINARY,
         {"--page-fold", "2", "--html", "p.html", "r.isf", "t.isf"},
         "lem-classify: error: --page-fold chooses the rules a series' page lists: give it with --html and CONFIG\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case runs in its own empty directory, which run.dir records for removal.
        LemRun run = RunProgramIn(c.program, MakeRunDirectory({}), c.args);
        RemoveRunDirectory(run.dir);
        EXPECT_EQ(2, run.exitStatus);
        EXPECT_EQ("", run.out);
        // The program name in the hint is the text of the message before its first colon.
        const std::string program = std::string(c.error).substr(0, std::string(c.error).find(':'));
        EXPECT_EQ(std::string(c.error) + "Try '" + program + " --help' for more information.\n", run.err);
    }
    // A series whose bag does not divide its passes.
    const std::string dir =
        MakeRunDirectory({{"cv.cfg", "*RIR\nin: a%d\nout: r%d\ntest: t%d\npasses: 10\ndecision: d\nbag: 4\n"}});
    LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"cv.cfg"});
    RemoveRunDirectory(dir);
    // The arguments are valid, but the configuration is not, so the run exits 1 rather than 2.
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ(
        "lem-classify: error: cv.cfg: invalid value of bag parameter (4): a whole number that divides 10 passes\n",
        run.err);
}

}  // namespace
