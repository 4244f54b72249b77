/*
 * Checks OutputFile against a fresh folder made for each test, reading the names in the folder,
 * each file's contents and its mode. Any temporary file left behind therefore shows up as an extra
 * name. Endings that stop the process (exit, EndRun, signals) run in a forked child. The parent
 * then inspects the folder the child leaves.
 */
#include "util/OutputFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/FileText.h"
#include "util/EndRun.h"

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lem_output_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
    }
    void TearDown() override {
        // The single quotes keep the command whole; a name from mkdtemp holds no quote.
        const std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(0, std::system(command.c_str()));
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    std::string Read(const std::string& name) const { return FileText(Path(name)); }
    // Every entry but "." and ".." counts, hidden temporary files included, so a leftover changes
    // the set.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        DIR* folder = opendir(dir.c_str());
        while (dirent* entry = readdir(folder))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.insert(entry->d_name);
        closedir(folder);
        return names;
    }
    // Runs body in a child process and returns its wait status.
    static int InChild(const std::function<void()>& body) {
        // The child ends with _exit once body returns, skipping atexit handlers; only the ends a
        // case chooses itself run the exit clean-up.
        const pid_t child = fork();
        if (child == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    std::string dir;
};

TEST_F(OutputFileTest, ReplacesTheOldFileOnlyWhenCommitted) {
    Write("rules.isf", "old\n");
    chmod(Path("rules.isf").c_str(), 0640);
    OutputFile out;
    ASSERT_TRUE(out.Open(Path("rules.isf")));
    EXPECT_TRUE(out.Replaces());
    std::fputs("new\n", out.Stream());
    std::fflush(out.Stream());
    EXPECT_EQ("old\n", Read("rules.isf"));
    // While the file is open, the old file and the hidden temporary file stand side by side.
    EXPECT_EQ(2u, Names().size());  // the file and its temporary file
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ("new\n", Read("rules.isf"));
    EXPECT_EQ(std::set<std::string>({"rules.isf"}), Names());
    struct stat info {};
    ASSERT_EQ(0, stat(Path("rules.isf").c_str(), &info));
    // The committed file keeps the 0640 mode of the file it replaced.
    EXPECT_EQ(0640u, info.st_mode & 07777);
}

// Several files completed one after another appear together at the commits;
// a completed file that is never committed leaves no trace.
TEST_F(OutputFileTest, CompletedFilesWaitForTheirCommit) {
    Write("a.isf", "old a\n");
    Write("b.isf", "old b\n");
    {
        // c is completed but never committed; its destructor at the end of this block abandons it,
        // so c.isf never appears.
        OutputFile a, b, c;
        ASSERT_TRUE(a.Open(Path("a.isf")) && b.Open(Path("b.isf")) && c.Open(Path("c.isf")));
        std::fputs("new a\n", a.Stream());
        std::fputs("new b\n", b.Stream());
        ASSERT_TRUE(a.Complete() && b.Complete() && c.Complete());
        EXPECT_EQ("old a\n", Read("a.isf"));
        EXPECT_EQ("old b\n", Read("b.isf"));
        ASSERT_TRUE(a.Commit() && b.Commit());
    }
    EXPECT_EQ("new a\n", Read("a.isf"));
    EXPECT_EQ("new b\n", Read("b.isf"));
    EXPECT_EQ(std::set<std::string>({"a.isf", "b.isf"}), Names());
}

TEST_F(OutputFileTest, AnUnfinishedFileLeavesTheOldOneAndNoTrace) {
    Write("rules.isf", "old\n");
    struct Case {
        const char* what;
        std::function<void(OutputFile&)> end;  // how the writing ends, in a child process
    };
    // "destroyed" relies on the destructor when the child's lambda returns; the signal cases rely
    // on the handlers Open installs, since the child starts with default actions.
    const Case cases[] = {
        {"abandoned", [](OutputFile& out) { out.Abandon(); }},
        {"destroyed", [](OutputFile&) {}},
        {"exit", [](OutputFile&) { std::exit(1); }},
        {"EndRun", [](OutputFile&) { EndRun(1); }},  // as when memory runs out
        {"SIGTERM", [](OutputFile&) { raise(SIGTERM); }},
        {"SIGINT", [](OutputFile&) { raise(SIGINT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InChild([&] {
            OutputFile out;
            if (!out.Open(Path("rules.isf"))) _exit(2);
            std::fputs("partial", out.Stream());
            c.end(out);
        });
        // All cases reuse rules.isf, so a temporary file left by one case would also break the
        // checks of the next.
        EXPECT_EQ("old\n", Read("rules.isf"));
        EXPECT_EQ(std::set<std::string>({"rules.isf"}), Names());
    }
}

// However many files are pending, a stop or the out-of-memory end removes
// every one of them; files committed before stay.
TEST_F(OutputFileTest, EveryPendingFileGoesOnAStop) {
    const int pendingCount = 1500;
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"SIGTERM", [] { raise(SIGTERM); }},
        {"SIGHUP", [] { raise(SIGHUP); }},
        {"EndRun", [] { EndRun(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InChild([&] {
            // Open files, without the disk writes of Complete, where the
            // limit on open files allows.
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
            // When even the hard limit cannot hold pendingCount plus 100 descriptors (1024 < 1600,
            // say), each file is completed, which closes its stream but keeps it pending.
            const bool complete = limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < pendingCount + 100;
            InstallOutputCleanup();
            OutputFile done;
            // done.isf is committed before the stop and must survive it; its entry goes back to
            // the free list.
            if (!done.Open(Path("done.isf")) || !done.Commit()) _exit(2);
            std::vector<std::unique_ptr<OutputFile>> files;
            for (int n = 0; n < pendingCount; ++n) {
                files.push_back(std::make_unique<OutputFile>());
                if (!files.back()->Open(Path("f" + std::to_string(n))) || (complete && !files.back()->Complete()))
                    _exit(2);
            }
            // The files are still pending here; the process ends without destroying them, so only
            // the clean-up on signal or exit can remove them.
            c.end();
        });
        EXPECT_EQ(std::set<std::string>({"done.isf"}), Names());
    }
}

TEST_F(OutputFileTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    Write("table.isf", "old\n");
    const int status = InChild([&] {
        // With SIGXFSZ ignored, a write past the 100-byte limit fails with an error instead of
        // ending the child; 1000 lines of 11 bytes reach 11000.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        OutputFile out;
        if (!out.Open(Path("table.isf"))) _exit(2);
        for (int i = 0; i < 1000; ++i) std::fputs("0123456789\n", out.Stream());
        // 0 means Commit failed as expected, 3 that it wrongly succeeded, 2 that Open failed.
        _exit(out.Commit() ? 3 : 0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ("old\n", Read("table.isf"));
    EXPECT_EQ(std::set<std::string>({"table.isf"}), Names());
}

// Links and files that are no regular files are written through and never
// removed, even when the write fails.
TEST_F(OutputFileTest, WritesThroughLinksAndDevices) {
    Write("target.isf", "old\n");
    ASSERT_EQ(0, symlink("target.isf", Path("link.isf").c_str()));
    OutputFile out;
    ASSERT_TRUE(out.Open(Path("link.isf")));
    // lstat sees a link, so the output goes through to target.isf.
    EXPECT_FALSE(out.Replaces());
    std::fputs("new\n", out.Stream());
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ("new\n", Read("target.isf"));
    struct stat info {};
    ASSERT_EQ(0, lstat(Path("link.isf").c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    OutputFile full;
    // Writes to /dev/full fail for lack of space, so Commit reports the failed flush, and the
    // device, written through, is left in place.
    ASSERT_TRUE(full.Open("/dev/full"));
    EXPECT_FALSE(full.Replaces());
    std::fputs("text\n", full.Stream());
    EXPECT_FALSE(full.Commit());
    ASSERT_EQ(0, stat("/dev/full", &info));
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(OutputFileTest, NewFilesAndFailedOpens) {
    OutputFile out;
    ASSERT_TRUE(out.Open(Path("new.csv")));
    std::fputs("a,b\n", out.Stream());
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ("a,b\n", Read("new.csv"));

    // Clearing errno first shows that the failed Open sets it itself.
    errno = 0;
    // The missing folder makes lstat fail with ENOENT, and then mkstemp fails there too.
    EXPECT_FALSE(out.Open(Path("no/such/folder.csv")));
    EXPECT_EQ(ENOENT, errno);
    // A folder exists but is no regular file, so Open falls to fopen, which refuses it, and
    // nothing new is created.
    EXPECT_FALSE(out.Open(dir));  // a folder
    EXPECT_EQ(std::set<std::string>({"new.csv"}), Names());
}

}  // namespace
