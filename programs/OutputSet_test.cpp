#include "programs/OutputSet.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ProgramDirectory.h"
#include "tests/support/StopDuringRenames.h"

namespace {

// Files in a fresh directory of their own.
class OutputSetTest : public ProgramDirectoryTest {
protected:
    OutputSetTest() : ProgramDirectoryTest("lem_output_set", nullptr) {}

    std::set<std::string> Names() const {
        std::set<std::string> names;
        DIR* folder = opendir(dir.c_str());
        while (dirent* entry = readdir(folder)) names.insert(entry->d_name);
        closedir(folder);
        names.erase(".");
        names.erase("..");
        return names;
    }

    MessageSink messages = MessageSink::Keeping();
};

// Every name keeps what it held until the whole set is committed; then all
// hold the new texts and no temporary file is left.
TEST_F(OutputSetTest, PutsTheSetInPlaceOnlyOnCommit) {
    WriteFile("a.isf", "old a\n");
    OutputSet outputs(messages);
    for (const char* name : {"a.isf", "b.cuts", "c.cfg"}) {
        std::FILE* out = outputs.Open(Path(name));
        ASSERT_NE(nullptr, out);
        std::fprintf(out, "new %s\n", name);
        ASSERT_TRUE(outputs.Complete());
    }
    EXPECT_EQ("old a\n", ReadFile("a.isf"));
    EXPECT_EQ(4u, Names().size());  // a.isf and three temporary files
    ASSERT_TRUE(outputs.Commit());
    EXPECT_EQ(std::set<std::string>({"a.isf", "b.cuts", "c.cfg"}), Names());
    EXPECT_EQ("new b.cuts\n", ReadFile("b.cuts"));
    EXPECT_TRUE(messages.Errors().empty());
}

// A stop that arrives while the set is put in place ends the run once every
// file is in place: the names hold the new set whole, never part of it.
TEST_F(OutputSetTest, StopDuringTheRenamesLeavesOneWholeSet) {
    const std::vector<std::string> names{"a.isf", "b.isf", "c.cfg", "d.fills"};
    for (const std::string& name : names) WriteFile(name, "old\n");
    const pid_t child = fork();
    if (child == 0) {
        InstallOutputCleanup();
        OutputSet outputs(messages);
        for (const std::string& name : names) {
            std::FILE* out = outputs.Open(Path(name));
            if (!out) _exit(2);
            std::fputs("new\n", out);
            if (!outputs.Complete()) _exit(2);
        }
        stopAfterRenames = 1;
        outputs.Commit();
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGTERM, WTERMSIG(status));
    for (const std::string& name : names) EXPECT_EQ("new\n", ReadFile(name)) << name;
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), Names());
}

// A set given up before its commit, by a failure or by going out of scope,
// leaves the old files as they were and nothing of its own.
TEST_F(OutputSetTest, SetGivenUpLeavesNothingBehind) {
    WriteFile("a.isf", "old a\n");
    {
        OutputSet outputs(messages);
        ASSERT_NE(nullptr, outputs.Open(Path("a.isf")));
        ASSERT_TRUE(outputs.Complete());
        ASSERT_NE(nullptr, outputs.Open(Path("b.isf")));
        EXPECT_FALSE(outputs.Complete(false, "value 'x y' cannot be written"));
    }
    EXPECT_EQ(std::set<std::string>({"a.isf"}), Names());
    EXPECT_EQ("old a\n", ReadFile("a.isf"));
    EXPECT_EQ(std::vector<std::string>{"cannot write " + Path("b.isf") + ": value 'x y' cannot be written"},
              messages.Errors());
}

// Each step's message, with and without the kind of file named.
TEST_F(OutputSetTest, MessagesNameTheFileAndTheReason) {
    WriteFile("t.isf", "table\n");
    InputFile input;
    ASSERT_TRUE(IdentifyFile(Path("t.isf").c_str(), input));
    input.name = "t.isf";
    const std::string missing = Path("no/such.isf");
    struct Case {
        const char* kind;
        std::string refused, created, written;
    };
    const Case cases[] = {
        {"", Path("./t.isf") + " would overwrite input file t.isf",
         "cannot create " + missing + ": No such file or directory",
         "cannot write " + Path("w") + ": No space left on device"},
        {"predictions file", "predictions file " + Path("./t.isf") + " would overwrite input file t.isf",
         "cannot create predictions file " + missing + ": No such file or directory",
         "cannot write predictions file " + Path("w") + ": No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        messages.Clear();
        OutputSet outputs(messages);
        EXPECT_TRUE(outputs.RefuseOverwriting({Path("other.isf")}, {input}, c.kind));
        EXPECT_FALSE(outputs.RefuseOverwriting({Path("other.isf"), Path("./t.isf")}, {input}, c.kind));
        EXPECT_EQ(nullptr, outputs.Open(missing, c.kind));
        ASSERT_NE(nullptr, outputs.Open(Path("w"), c.kind));
        errno = ENOSPC;
        EXPECT_FALSE(outputs.Complete(false));
        EXPECT_EQ((std::vector<std::string>{c.refused, c.created, c.written}), messages.Errors());
    }
    EXPECT_EQ(std::set<std::string>({"t.isf"}), Names());
}

}  // namespace
