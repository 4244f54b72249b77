/*
 * Tests the Slurm batch scripts by running them with sh in a temporary folder. Fake lem and
 * lem-classify programs stand first on PATH and append their arguments and LEM_THREADS to
 * calls.txt. The array test runs every task of the study script in turn and reads calls.txt back
 * to check that the pass ranges join up without gap or overlap. The other tests check the score
 * script's single classify call and its report output, and that both scripts stop with status 1
 * and a message when run outside the configuration's folder.
 */
#include "folds/SlurmScripts.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a folder of its own, the current folder while it runs.
class SlurmScriptsTest : public TempFolderTest {
protected:
    SlurmScriptsTest() : TempFolderTest("lem_slurm", true) {}

    // Runs script with sh in folder as array task (0: none), with fake lem and
    // lem-classify first on PATH that write their arguments (and
    // LEM_THREADS) to calls.txt in the folder they ran in.
    int RunScript(const std::string& script, const fs::path& folder, int task) {
        // The fakes live in bin, which the command puts first on PATH, so the scripts' lem and
        // lem-classify calls reach them instead of anything installed.
        fs::create_directories(dir / "bin");
        for (const char* program : {"lem", "lem-classify"}) {
            const std::string fake =
                Write(std::string("bin/") + program,
                      std::string("#!/bin/sh\necho \"") + program + " $* threads=$LEM_THREADS\" >> calls.txt\n");
            // owner_all includes execute permission, which the shell needs before it will run the
            // fake when it finds it on PATH.
            fs::permissions(fake, fs::perms::owner_all);
        }
        Write("job.sh", script);
        // The command changes into folder first, because the scripts check that they run beside
        // the configuration. The script's stderr goes to err.txt in the test folder so its
        // messages can be checked afterwards.
        const std::string command = "cd '" + folder.string() + "' && PATH='" + (dir / "bin").string() +
                                    "':$PATH SLURM_ARRAY_TASK_ID=" + std::to_string(task) + " sh '" +
                                    (dir / "job.sh").string() + "' 2> '" + (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status: the script's exit code when sh exited, and -1 here
        // when it ended some other way, such as by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

SlurmStudy Study(int passes, int perTask) {
    SlurmStudy study;
    study.name = "Glass";
    study.config = "Glass_cv.cfg";
    study.passes = passes;
    study.perTask = perTask;
    return study;
}

TEST_F(SlurmScriptsTest, ArrayTasksCoverEveryPassOnce) {
    struct Case {
        int passes, perTask, tasks;
        const char* lastRange;
    };
    // Worked cases: 250 passes at 25 a task give 10 tasks, the last 226-250; 7 at 3 give 3 tasks,
    // 1-3, 4-6 and a shorter 7-7; 1 pass at 4 gives a single task whose range is clipped to 1-1.
    const Case cases[] = {{10, 1, 10, "10-10"}, {250, 25, 10, "226-250"}, {7, 3, 3, "7-7"}, {1, 4, 1, "1-1"}};
    fs::create_directories(dir / "study");
    // The scripts stop unless the configuration is in the folder they run in, and an empty file is
    // enough for that check.
    Write("study/Glass_cv.cfg", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.passes) + " passes, " + std::to_string(c.perTask) + " a task");
        const SlurmStudy study = Study(c.passes, c.perTask);
        ASSERT_EQ(c.tasks, SlurmTaskCount(study));
        const std::string script = StudyBatchScript(study);
        EXPECT_NE(std::string::npos, script.find("#SBATCH --array=1-" + std::to_string(c.tasks) + "\n"));
        // The fakes append, so calls left by the previous case must go before this case's tasks
        // run.
        fs::remove(dir / "study" / "calls.txt");
        for (int task = 1; task <= c.tasks; ++task) ASSERT_EQ(0, RunScript(script, dir / "study", task));
        // The tasks ran in the study folder, one after another here: their ranges
        // join up from 1 to the last pass.
        std::istringstream calls(FileText(dir / "study" / "calls.txt"));
        std::string line, last;
        int next = 1;
        while (std::getline(calls, line)) {
            int first = 0, end = 0;
            // Every line must be a quiet lem call with a K-L range; sscanf returns the number of
            // the two integers it parsed.
            ASSERT_EQ(2, std::sscanf(line.c_str(), "lem -q --passes %d-%d", &first, &end)) << line;
            EXPECT_EQ(next, first) << line;
            // Each task's lem call gets the configuration's name and sees LEM_THREADS set to 1.
            EXPECT_NE(std::string::npos, line.find(" Glass_cv.cfg threads=1")) << line;
            next = end + 1;
            last = std::to_string(first) + "-" + std::to_string(end);
        }
        // next ends exactly one past the last pass only when the ranges start at 1 and each begins
        // right after the one before it.
        EXPECT_EQ(c.passes + 1, next);
        EXPECT_EQ(c.lastRange, last);
    }
}

TEST_F(SlurmScriptsTest, ScoreScriptClassifiesTheSeriesFromTheStudyFolder) {
    fs::create_directories(dir / "study");
    Write("study/Glass_cv.cfg", "");
    const std::string script = ScoreBatchScript(Study(30, 1));
    EXPECT_NE(std::string::npos, script.find("#SBATCH --output=Glass_report.txt\n"));
    ASSERT_EQ(0, RunScript(script, dir / "study", 0));
    // The score run's lem-classify gets just the configuration's name and sees LEM_THREADS empty.
    EXPECT_EQ("lem-classify Glass_cv.cfg threads=\n", FileText(dir / "study" / "calls.txt"));
}

TEST_F(SlurmScriptsTest, ScriptsSubmittedFromElsewhereStopWithAMessage) {
    const SlurmStudy study = Study(4, 2);
    for (const std::string& script : {StudyBatchScript(study), ScoreBatchScript(study)}) {
        // dir holds no Glass_cv.cfg, so both scripts must exit with 1, say where to submit from,
        // and call neither program.
        EXPECT_EQ(1, RunScript(script, dir, 1));
        EXPECT_NE(std::string::npos, FileText(dir / "err.txt").find("submit it from the folder of Glass_cv.cfg"));
        EXPECT_FALSE(fs::exists(dir / "calls.txt"));
    }
}

}  // namespace
