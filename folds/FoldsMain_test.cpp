#include "folds/FoldsMain.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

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
    // The folder is named by its absolute path here, as are the configuration's names.
    EXPECT_NE(std::string::npos, study.find("lem -q --passes \"$first-$last\" " + Path("s/t_cv.cfg") + "\n")) << study;
    EXPECT_NE(std::string::npos, ReadFile("s/t_score.sbatch").find("exec lem-classify " + Path("s/t_cv.cfg") + "\n"));
    EXPECT_NE(std::string::npos, out.find("slurm: " + Path("s/t_study.sbatch") + " (3 array tasks)")) << out;
}

}  // namespace
