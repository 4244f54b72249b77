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

}  // namespace
