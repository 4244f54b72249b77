/*
 * Tests the table helpers a companion program uses by writing small tables to the test folder,
 * reading them through ReadTable with standard error captured, and comparing the exact lines a
 * reporting sink prints under the program name "prog". The decision test then runs ResolveDecision
 * over a table of cases, checking the result, the index it leaves and the printed error. Each test
 * removes the files it wrote.
 */
#include "programs/ProgramTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "isf/LoadedTable.h"

namespace {

// A table of attributes a and b with these decision declarations, in the
// folder the tests keep their files in.
std::string WriteTable(const std::string& decisions) {
    // The process id in the name keeps concurrent runs of the test binary apart; within one
    // process every call writes this same path, overwriting the table before.
    const std::string path = ::testing::TempDir() + "lem_program_table_" + std::to_string(getpid()) + ".isf";
    std::ofstream(path) << "**ATTRIBUTES\na: [x, y]\nb: [p, q]\n" << decisions << "**EXAMPLES\nx p\ny q\n**END\n";
    return path;
}

// Reads the table as a companion program does; err receives its lines.
bool Read(const std::string& path, LoadedTable& table, std::string& err) {
    ::testing::internal::CaptureStderr();
    // The expected texts below show that this sink prints each message to standard error as "prog:
    // warning: ..." or "prog: error: ...".
    MessageSink messages = MessageSink::Reporting("prog");
    const bool read = ReadTable(path, table, messages);
    err = ::testing::internal::GetCapturedStderr();
    return read;
}

TEST(ProgramTableTest, ReportsWarningsAndErrorsNamingTheTable) {
    LoadedTable table;
    std::string err;
    const std::string path = WriteTable("decision: b\ndecision: c\n");
    EXPECT_TRUE(Read(path, table, err));
    EXPECT_EQ("prog: warning: " + path + ": Attribute c has not been found.\n", err);
    std::remove(path.c_str());
    // The file was removed just above, so this read fails and the open error is the only line
    // printed.
    EXPECT_FALSE(Read(path, table, err));
    EXPECT_EQ("prog: error: " + path + ": cannot be opened: No such file or directory\n", err);
    EXPECT_EQ("t.isf", IsfPath("t"));
    EXPECT_EQ("t.txt", IsfPath("t.txt"));
}

// A number of a continuous attribute that reads as 0 though it is none is
// named with its file and line; the same text as a list value, a true 0 and
// text in comments stay quiet.
TEST(ProgramTableTest, WarnsOfNumbersThatReadAsZero) {
    const std::string path = ::testing::TempDir() + "lem_program_table_small_" + std::to_string(getpid()) + ".isf";
    std::ofstream(path) << "! 1e-400 in a comment\n**ATTRIBUTES\nx: (continuous)\nn: [1e-400, b]\n"
                           "d: [p, q]\ndecision: d\n**EXAMPLES\n1 b p ! 1e-400\n0e-5 1e-400 q\n"
                           "1e-400\nb p\n**END\n";
    LoadedTable table;
    std::string err;
    EXPECT_TRUE(Read(path, table, err));
    EXPECT_EQ("prog: warning: " + path + ":10: value '1e-400' of attribute 'x' is too small for a double: read as 0\n",
              err);
    EXPECT_EQ(0.0, table.Examples()[2].GetValue(0));
    std::remove(path.c_str());
}

TEST(ProgramTableTest, DecisionIsTheOneNamedElseTheOneDeclared) {
    struct Case {
        const char* decisions;
        const char* name;
        bool needed;
        bool ok;
        int index;
        const char* error;
    };
    const Case cases[] = {
        {"decision: b\n", "", true, true, 1, ""},
        {"decision: b\n", "a", true, true, 0, ""},
        {"decision: b\n", "c", false, false, -1, ": no attribute named 'c'"},
        {"", "", true, false, -1, ": the table declares no decision attribute; HINT"},
        {"decision: a\ndecision: b\n", "", true, false, -1, ": the table declares several decision attributes; HINT"},
        {"decision: a\ndecision: b\n", "", false, true, -1, ""},
        {"decision: a\ndecision: b\n", "b", true, true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.decisions) + c.name);
        LoadedTable table;
        std::string err;
        const std::string path = WriteTable(c.decisions);
        // The file is removed right after the read, since ResolveDecision uses only the loaded
        // table and uses the path just in its messages.
        ASSERT_TRUE(Read(path, table, err)) << err;
        std::remove(path.c_str());
        // Starting from 99 shows that ResolveDecision writes index in every case, -1 included.
        int index = 99;
        MessageSink messages = MessageSink::Reporting("prog");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.ok, ResolveDecision(path, table, {c.name, c.needed, "HINT"}, index, messages));
        err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.index, index);
        EXPECT_EQ(c.ok ? "" : "prog: error: " + path + c.error + "\n", err);
    }
}

}  // namespace
