#include "folds/FoldPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "isf/LoadedTable.h"
#include "programs/CommandLine.h"
#include "tests/support/ProgramDirectory.h"

namespace {

// Six examples of two classes, one "?" in x.
const char* const Table =
    "**ATTRIBUTES\nx: (continuous)\ny: [a, b]\nd: [p, q]\ndecision: d\n"
    "**EXAMPLES\n1 a p\n? b q\n3 a p\n4 b q\n5 a p\n2.5 b q\n**END\n";

class FoldPlanTest : public ProgramDirectoryTest {
protected:
    FoldPlanTest() : ProgramDirectoryTest("lem_fold_plan", nullptr) {}

    // Plans lem-folds with args (the table, written as t.isf, and K last).
    bool Plan(std::vector<std::string> args, const char* text = Table) {
        WriteFile("t.isf", text);
        args.insert(args.begin(), "lem-folds");
        args.insert(args.end() - 1, Path("t.isf"));
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        options = FoldsOptions();
        EXPECT_EQ(ContinueRun, ParseFoldsOptions(static_cast<int>(args.size()), argv.data(), options));
        EXPECT_TRUE(table.Read(options.tablePath));
        plan = FoldPlan();
        messages.Clear();
        return MakeFoldPlan(options, table, messages, plan);
    }
    // The files of the plan as "KIND:NAME:GROUP:BAG", the folder left out.
    std::vector<std::string> Files() const {
        const char* kinds[] = {"train", "bag", "test", "cuts", "fills", "cfg"};
        std::vector<std::string> files;
        for (const FoldFile& file : plan.files)
            files.push_back(std::string(kinds[file.kind]) + ":" + file.path.substr(file.path.rfind('/') + 1) + ":" +
                            std::to_string(file.group) + ":" + std::to_string(file.bag));
        return files;
    }

    FoldsOptions options;
    LoadedTable table;
    FoldPlan plan;
    MessageSink messages = MessageSink::Keeping();
};

// The files of a run, in the order written: per group its training table or
// bags, test table, cuts and fills; the configuration last.
TEST_F(FoldPlanTest, ListsEveryFileInTheOrderWritten) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{"2"},
         {"train:t_fold1_train.isf:0:-1", "test:t_fold1_test.isf:0:-1", "train:t_fold2_train.isf:1:-1",
          "test:t_fold2_test.isf:1:-1", "cfg:t_cv.cfg:-1:-1"}},
        {{"--bag", "2", "--repeat", "2", "--impute", "mode", "--discretize", "width", "2"},
         {"bag:t_bag1_train.isf:0:0",   "bag:t_bag2_train.isf:0:1",   "test:t_fold1_test.isf:0:-1",
          "cuts:t_fold1.cuts:0:-1",     "fills:t_fold1.fills:0:-1",   "bag:t_bag3_train.isf:1:0",
          "bag:t_bag4_train.isf:1:1",   "test:t_fold2_test.isf:1:-1", "cuts:t_fold2.cuts:1:-1",
          "fills:t_fold2.fills:1:-1",   "bag:t_bag5_train.isf:2:0",   "bag:t_bag6_train.isf:2:1",
          "test:t_fold3_test.isf:2:-1", "cuts:t_fold3.cuts:2:-1",     "fills:t_fold3.fills:2:-1",
          "bag:t_bag7_train.isf:3:0",   "bag:t_bag8_train.isf:3:1",   "test:t_fold4_test.isf:3:-1",
          "cuts:t_fold4.cuts:3:-1",     "fills:t_fold4.fills:3:-1",   "cfg:t_cv.cfg:-1:-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ASSERT_TRUE(Plan(c.args));
        EXPECT_EQ(c.files, Files());
        EXPECT_EQ("t", plan.stem);  // in the current folder
        EXPECT_EQ("d", plan.decisionName);
    }
}

// In every repetition each example is in the test set of one fold and the
// training set of the others, each class spread over the folds; a bag draws
// as many rows as its training set from it; fills and cuts are learned per
// group.
TEST_F(FoldPlanTest, DealsEveryExampleToOneTestSetPerRepetition) {
    ASSERT_TRUE(Plan({"--seed", "5", "--repeat", "2", "--bag", "3", "--impute", "mode", "--discretize", "width", "3"}));
    EXPECT_EQ("seeds 5 to 6", plan.SeedText());
    ASSERT_EQ(6, plan.Groups());
    std::vector<int> timesTested(static_cast<std::size_t>(2 * table.ExampleCount()), 0);
    for (int g = 0; g < plan.Groups(); ++g) {
        SCOPED_TRACE(g);
        std::vector<int> train, test;
        plan.Rows(g, train, test);
        EXPECT_EQ(6u, train.size() + test.size());
        EXPECT_EQ(2u, test.size());
        EXPECT_NE(table.Examples()[test[0]].GetValue(2), table.Examples()[test[1]].GetValue(2));
        for (int row : test) ++timesTested[static_cast<std::size_t>(plan.Repetition(g) * 6 + row)];
        for (int b = 0; b < plan.bags; ++b) {
            const std::vector<int> positions = plan.BagPositions(g, b, train.size());
            EXPECT_EQ(train.size(), positions.size());
            EXPECT_TRUE(std::all_of(positions.begin(), positions.end(),
                                    [&](int p) { return p >= 0 && p < static_cast<int>(train.size()); }));
        }
    }
    EXPECT_TRUE(std::all_of(timesTested.begin(), timesTested.end(), [](int n) { return n == 1; }));
    EXPECT_EQ(6u, plan.fills.size());
    EXPECT_EQ(6u, plan.cuts.size());
    EXPECT_EQ(6u, plan.filled.size());
}

// A plan that cannot be carried out fails before anything is written, with
// the reason; warnings about kept "?" are given with a plan that holds.
TEST_F(FoldPlanTest, ReportsWhyARunCannotBePlanned) {
    EXPECT_FALSE(Plan({"7"}));
    EXPECT_EQ(std::vector<std::string>{options.tablePath + ": 7 folds need at least as many examples; the table has 6"},
              messages.Errors());

    const char* const allMissing =
        "**ATTRIBUTES\nx: (continuous)\nd: [p, q]\ndecision: d\n**EXAMPLES\n? p\n? q\n? p\n? q\n**END\n";
    EXPECT_TRUE(Plan({"--impute", "mode", "2"}, allMissing));
    EXPECT_EQ(std::vector<std::string>{options.tablePath + ": every value of attribute 'x' is ?; they are kept"},
              messages.Warnings());

    EXPECT_FALSE(Plan({"--out", "a#b", "2"}));
    EXPECT_EQ(std::vector<std::string>{"the file names 'a#b/t_...' cannot stand in a configuration file (they hold "
                                       "'!', '#', '|' or start with a blank)"},
              messages.Errors());
}

}  // namespace
