#include "folds/FoldsMain.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "cuts/CutsFile.h"
#include "cuts/TableCuts.h"
#include "programs/StoredTable.h"
#include "tests/support/ProgramDirectory.h"
#include "tests/support/StopDuringRenames.h"

namespace {

class FoldsMainTest : public ProgramDirectoryTest {
protected:
    FoldsMainTest() : ProgramDirectoryTest("lem-folds", LemFoldsMain) {}
};

// A study replaced by a run that is stopped while it puts its files in
// place is the new study whole: every file names the new seed.
TEST_F(FoldsMainTest, StopDuringTheRenamesLeavesTheNewStudyWhole) {
    WriteFile("t.isf",
              "**ATTRIBUTES\nx: [a, b, c]\nd: [p, q]\ndecision: d\n**EXAMPLES\n"
              "a p\nb q\nc p\na q\nb p\nc q\na p\nb q\n**END\n");
    ASSERT_EQ(0, Run({"--seed", "1", "--bag", "3", "--out", "@s", "@t.isf", "3"})) << err;
    const pid_t child = fork();
    if (child == 0) {
        stopAfterRenames = 2;
        Run({"--seed", "2", "--bag", "3", "--out", "@s", "@t.isf", "3"});
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Path("s"))) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_NE('.', name[0]);  // no temporary file
        EXPECT_NE(std::string::npos, ReadFile("s/" + name).find("seed 2"));
        ++files;
    }
    EXPECT_EQ(13, files);  // 9 bags, 3 test sets, the configuration
}

// --slurm adds the job array and the scoring job to the study's files; the
// array has one task per --per-task passes, and --per-task alone is a
// usage error that writes nothing.
TEST_F(FoldsMainTest, SlurmScriptsComeWithTheStudy) {
    WriteFile("t.isf",
              "**ATTRIBUTES\nx: [a, b, c]\nd: [p, q]\ndecision: d\n**EXAMPLES\n"
              "a p\nb q\nc p\na q\nb p\nc q\na p\nb q\n**END\n");
    EXPECT_EQ(2, Run({"--bag", "3", "--per-task", "4", "--out", "@s", "@t.isf", "3"}));
    EXPECT_NE(std::string::npos, err.find("--per-task needs --slurm")) << err;
    EXPECT_FALSE(std::filesystem::exists(Path("s")));
    std::filesystem::create_directory(Path("s"));
    ASSERT_EQ(0, Run({"--bag", "3", "--slurm", "--per-task", "4", "--out", "@s", "@t.isf", "3"})) << err;
    const std::string study = ReadFile("s/t_study.sbatch");
    EXPECT_NE(std::string::npos, study.find("#SBATCH --array=1-3\n")) << study;  // 9 passes, 4 a task
    // The scripts run in the study folder, which the configuration's names are relative to.
    EXPECT_NE(std::string::npos, study.find("lem -q --passes \"$first-$last\" t_cv.cfg\n")) << study;
    EXPECT_NE(std::string::npos, ReadFile("s/t_score.sbatch").find("exec lem-classify t_cv.cfg\n"));
    EXPECT_NE(std::string::npos, out.find("slurm: " + Path("s/t_study.sbatch") + " (3 array tasks)")) << out;
}

// Four numeric attributes, one list attribute, and a class that follows x.
const char* const Numbers =
    "**ATTRIBUTES\nx: (continuous)\ny: (continuous)\nc: [a, b]\nz: (integer)\nw: (continuous)\nd: [p, q]\n"
    "decision: d\n**EXAMPLES\n"
    "1.5 7 a 3 0.25 p\n2.5 6 b 4 0.5 p\n3.5 5 a 5 ? p\n4.5 4 b 6 1 p\n5.5 3 a 7 1.25 p\n6.5 2 b 8 1.5 q\n"
    "7.5 1 a 9 1.75 q\n8.5 0 b 10 2 q\n9.5 -1 a 11 2.25 q\n10.5 -2 b 12 2.5 q\n11.5 -3 a 1 2.75 p\n"
    "12.5 -4 b 2 3 q\n**END\n";

// The (omit) declarations of a table's text.
int OmittedCount(const std::string& text) {
    int count = 0;
    for (std::size_t at = text.find(": (omit)"); at != std::string::npos; at = text.find(": (omit)", at + 1)) ++count;
    return count;
}

// Options that need others, and fractions out of range, are usage errors.
TEST_F(FoldsMainTest, ForestOptionsRefuseWhatTheyCannotDo) {
    WriteFile("t.isf", Numbers);
    const std::vector<std::vector<std::string>> refused{
        {"--subspace", "0.5", "@t.isf", "3"},
        {"--bag", "3", "--subspace", "0", "@t.isf", "3"},
        {"--bag", "3", "--subspace", "1.5", "@t.isf", "3"},
        {"--bag", "3", "--subspace", "half", "@t.isf", "3"},
        {"--bag", "3", "--subspace", "nan", "@t.isf", "3"},
        {"--cuts-per-bag", "--discretize", "entropy", "@t.isf", "3"},
        {"--cuts-per-bag", "--bag", "3", "@t.isf", "3"},
        {"--cuts-per-bag", "--bag", "3", "--intervals", "@t.isf", "3"},
    };
    for (const std::vector<std::string>& args : refused) {
        SCOPED_TRACE(args[1] + " " + args[2] + " " + args[3]);
        EXPECT_EQ(2, Run(args));
        EXPECT_FALSE(err.empty());
        EXPECT_FALSE(Exists("t_cv.cfg"));
    }
}

// Every bag keeps ceil(F x 5) of the five condition attributes and omits the
// others, naming the kept in its first line; the rows are those of the bag
// with all attributes, and F = 1 changes no byte.
TEST_F(FoldsMainTest, SubspaceBagsKeepTheirShareOfTheAttributes) {
    WriteFile("t.isf", Numbers);
    ASSERT_EQ(0, Run({"--bag", "4", "--out", "@all", "@t.isf", "3"})) << err;
    ASSERT_EQ(0, Run({"--bag", "4", "--subspace", "1", "--out", "@one", "@t.isf", "3"})) << err;
    for (const char* half : {"half", "again"})
        ASSERT_EQ(0, Run({"--bag", "4", "--subspace", "0.5", "--out", std::string("@") + half, "@t.isf", "3"})) << err;
    std::set<std::string> firstLines;
    for (int bag = 1; bag <= 12; ++bag) {
        const std::string name = "/t_bag" + std::to_string(bag) + "_train.isf";
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFile("all" + name), ReadFile("one" + name));
        const std::string half = ReadFile("half" + name);
        EXPECT_EQ(half, ReadFile("again" + name));
        EXPECT_EQ(2, OmittedCount(half));  // 3 of 5 kept
        const std::string first = half.substr(0, half.find('\n'));
        EXPECT_NE(std::string::npos, first.find(", keeping 3 of 5 attributes: ")) << first;
        firstLines.insert(first.substr(first.find("attributes: ")));
        for (const char* name : {"x", "y", "c", "z", "w"}) {
            const bool kept = first.find(std::string(" ") + name + ",") != std::string::npos ||
                              first.substr(first.size() - 2) == std::string(" ") + name;
            EXPECT_EQ(!kept, half.find(std::string("\n") + name + ": (omit)") != std::string::npos) << name;
        }
        // The same rows: the texts of the examples are unchanged.
        const std::string all = ReadFile("all" + name);
        EXPECT_EQ(all.substr(all.find("**EXAMPLES")), half.substr(half.find("**EXAMPLES")));
    }
    EXPECT_GT(firstLines.size(), 3u);
    EXPECT_EQ(ReadFile("all/t_fold1_test.isf"), ReadFile("one/t_fold1_test.isf"));
    EXPECT_EQ(ReadFile("all/t_fold2_test.isf"), ReadFile("half/t_fold2_test.isf"));
}

// With --cuts-per-bag each bag's cuts are those learned on that bag alone
// (its rows as drawn, filled first), not on its fold's training set; the
// test sets keep their numbers.
TEST_F(FoldsMainTest, CutsPerBagAreLearnedOnTheBagAlone) {
    WriteFile("t.isf", Numbers);
    ASSERT_EQ(0, Run({"--bag", "3", "--impute", "mode", "--out", "@raw", "@t.isf", "2"})) << err;
    ASSERT_EQ(0, Run({"--bag", "3", "--impute", "mode", "--discretize", "entropy", "--out", "@fold", "@t.isf", "2"}))
        << err;
    ASSERT_EQ(0, Run({"--bag", "3", "--impute", "mode", "--discretize", "entropy", "--cuts-per-bag", "--out", "@bag",
                      "@t.isf", "2"}))
        << err;
    EXPECT_FALSE(Exists("bag/t_fold1.cuts"));
    int differing = 0;
    for (int bag = 1; bag <= 6; ++bag) {
        const std::string number = std::to_string(bag);
        SCOPED_TRACE(number);
        StoredTable drawn;
        MessageSink found = MessageSink::Keeping();
        ASSERT_TRUE(drawn.Read(Path("raw/t_bag" + number + "_train.isf"), found));
        const int decision = drawn.FindAttribute("d");
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* memory = open_memstream(&text, &size);
        ASSERT_TRUE(CutsFile::Write(memory, TableCuts::Learn(drawn, CutMethod::Entropy, 0, decision)));
        std::fclose(memory);
        const std::string learned(text, size);
        std::free(text);
        EXPECT_EQ(learned, ReadFile("bag/t_bag" + number + ".cuts"));
        differing += learned != ReadFile("fold/t_fold" + std::to_string((bag - 1) / 3 + 1) + ".cuts");
        EXPECT_NE(std::string::npos, ReadFile("bag/t_bag" + number + "_train.isf").find("x: <"));
    }
    EXPECT_GT(differing, 0);
    EXPECT_EQ(ReadFile("raw/t_fold1_test.isf"), ReadFile("bag/t_fold1_test.isf"));
    EXPECT_EQ(ReadFile("raw/t_fold2_test.isf"), ReadFile("bag/t_fold2_test.isf"));
}

}  // namespace
