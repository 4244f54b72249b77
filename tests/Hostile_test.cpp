// Runs of the built program on hostile files: garbage, NUL bytes, huge lines,
// huge tables, include cycles, files that cannot be read and places that
// cannot be written. Each run must end with its message and status 1 (or
// succeed where the input is valid), never crash or hang, and leave the rule
// files of earlier passes as they were. Big inputs are made here at run time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "tests/RunLem.h"

namespace {

const char* const TwoPassConfig = "*RIR\nin: data%d\nout: rules%d\npasses: 2\ndecision: d\n";
const char* const GoodTable =
    "**ATTRIBUTES\na: (integer)\nb: (integer)\nd: [yes, no]\ndecision: d\n**EXAMPLES\n"
    "1 1 yes\n1 2 yes\n2 1 no\n2 2 yes\n2 2 no\n**END\n";
// What a run leaves in the rule file of a pass that failed before its rule
// file was opened: the file of an earlier run, untouched.
const char* const StaleRules = "rules of an earlier run\n";

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The rule file that pass 1 writes for GoodTable, clock masked.
const std::string& FirstPassRules() {
    static const std::string rules = [] {
        LemRun run = RunLemWith({{"run.cfg", "*RIR\nin: data%d\nout: rules%d\npasses: 1\ndecision: d\n"},
                                 {"data1.isf", GoodTable}},
                                {"run"});
        EXPECT_EQ(0, run.exitStatus) << run.out << run.err;
        return MaskClock(run.files["rules1.isf"]);
    }();
    return rules;
}

// The last line of text, without its line end.
std::string LastLine(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);  // npos + 1 is 0
}

// Pass 1 reads GoodTable; pass 2 meets what files and prepare set up. The
// run must end with status 1 and message (the last line of the console, and
// of the log too when logged is set), pass 1's rule file complete, and the
// rule file of pass 2 as an earlier run left it when failedBeforeRules is set.
struct SecondPass {
    const char* what;
    std::map<std::string, std::string> files;
    std::string message;
    bool logged = true;
    bool failedBeforeRules = true;
    Prepare prepare = nullptr;
};

void ExpectSecondPassFails(const SecondPass& c) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> files = c.files;
    files.emplace("run.cfg", TwoPassConfig);
    files.emplace("data1.isf", GoodTable);
    if (c.failedBeforeRules) files.emplace("rules2.isf", StaleRules);
    LemRun run = RunLemWith(files, {"run"}, c.prepare);
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(c.message, LastLine(run.out).substr(0, c.message.size()));
    const std::string& log = run.files["lem.log"];
    EXPECT_NE(std::string::npos, log.find("Total number of rules 3\nPass: 2...\n"));
    if (c.logged) {
        EXPECT_EQ(c.message, LastLine(log).substr(0, c.message.size()));
    }
    EXPECT_EQ(FirstPassRules(), MaskClock(run.files["rules1.isf"]));
    if (c.failedBeforeRules) {
        EXPECT_EQ(StaleRules, run.files["rules2.isf"]);
    }
}

// A file with the declarations of GoodTable followed by rows.
std::string GoodHead() {
    return "**ATTRIBUTES\na: (integer)\nb: (integer)\nd: [yes, no]\ndecision: d\n**EXAMPLES\n";
}

TEST(Hostile, GarbageDataFilesEndWithTheirMessage) {
    const std::string tenMegabytes(10 << 20, 'x');
    const SecondPass cases[] = {
        {"binary garbage", {{"data2.isf", RandomBytes(1 << 20, 1)}},
         "Error: Missing ATTRIBUTES section in file data2.isf."},
        {"garbage after the attribute header", {{"data2.isf", "**ATTRIBUTES\n" + RandomBytes(1 << 16, 2)}}, ""},
        {"garbage rows", {{"data2.isf", GoodHead() + "1 1 yes\n" + RandomBytes(1 << 16, 3)}}, ""},
        {"empty file", {{"data2.isf", ""}}, "Error: Missing ATTRIBUTES section in file data2.isf."},
        {"NUL byte in a value", {{"data2.isf", GoodHead() + "1 1 yes\n2 1 n" + std::string(1, '\0') + "o\n"}},
         "Error: Unknown value 'n' of enlisted or ordered attribute 'd' (value no 3 in line 8)."},
        {"NUL bytes only", {{"data2.isf", std::string(4096, '\0')}},
         "Error: Missing ATTRIBUTES section in file data2.isf."},
        {"a single line of 10 MB", {{"data2.isf", tenMegabytes}},
         "Error: Missing ATTRIBUTES section in file data2.isf."},
        {"a declaration of 10 MB", {{"data2.isf", "**ATTRIBUTES\n" + tenMegabytes}}, "':' is missing at line 2."},
        {"a value of 10 MB", {{"data2.isf", GoodHead() + "1 1 " + tenMegabytes + "\n"}},
         "Error: Unknown value 'xxxxxxxx"},
        {"a row of 10 MB", {{"data2.isf", GoodHead() + std::string(5 << 20, '1') + std::string(5 << 20, ' ')}},
         "Error: Invalid value '1111111"},
        {"a row cut short", {{"data2.isf", GoodHead() + "1 1 yes\n1 2\n"}},
         "Error: Too few values (2 vs. required 3) in line 8."},
    };
    for (const SecondPass& c : cases) {
        if (!c.message.empty()) {
            ExpectSecondPassFails(c);
            continue;
        }
        // Random bytes after a valid start: whatever the message, it is an
        // error of the reader, and pass 1 stays as it was.
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> files = c.files;
        files.emplace("run.cfg", TwoPassConfig);
        files.emplace("data1.isf", GoodTable);
        files.emplace("rules2.isf", StaleRules);
        LemRun run = RunLemWith(files, {"run"});
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ("", run.err);
        const std::string last = LastLine(run.files["lem.log"]);
        EXPECT_TRUE(last.rfind("Error: ", 0) == 0 || last.rfind("':' is missing", 0) == 0) << last;
        EXPECT_EQ(FirstPassRules(), MaskClock(run.files["rules1.isf"]));
        EXPECT_EQ(StaleRules, run.files["rules2.isf"]);
    }
}

TEST(Hostile, IncludeCyclesAndUnreadableFilesEndWithTheirMessage) {
    const auto symlinkTo = [](const char* target, const char* name) {
        return [target, name](const std::string& dir) {
            ASSERT_EQ(0, symlink(target, (dir + "/" + name).c_str()));
        };
    };
    const std::string includeHead = GoodHead();
    const SecondPass cases[] = {
        {"a file that includes itself", {{"data2.isf", includeHead + "*include:data2.isf\n"}},
         "Error: Include cycle: file data2.isf includes itself."},
        {"two files that include each other",
         {{"data2.isf", includeHead + "*include:part.isf\n"}, {"part.isf", "**EXAMPLES\n*include:data2.isf\n"}},
         "Error: Include cycle: file data2.isf includes itself."},
        {"an include file that is a directory", {{"data2.isf", includeHead + "*include:part\n"}, {"part/keep", ""}},
         "Error: Cannot open include file: part."},
        {"a missing include file", {{"data2.isf", includeHead + "*include:part.isf\n"}},
         "Error: Cannot open include file: part.isf."},
        {"a data file that is a directory", {{"data2.isf/keep", ""}}, "Error: Missing data file data2.isf."},
        {"a dangling symbolic link", {}, "Error: Missing data file data2.isf.", true, true,
         symlinkTo("nowhere.isf", "data2.isf")},
        {"a symbolic link to itself", {}, "Error: Missing data file data2.isf.", true, true,
         symlinkTo("data2.isf", "data2.isf")},
        {"a file whose every read fails", {}, "Error: Missing ATTRIBUTES section in file data2.isf.", true, true,
         symlinkTo("/proc/self/mem", "data2.isf")},
        {"a dangling link as include file", {{"data2.isf", includeHead + "*include:part.isf\n"}},
         "Error: Cannot open include file: part.isf.", true, true, symlinkTo("nowhere", "part.isf")},
        {"a decision attribute it lacks", {{"data2.isf", "**ATTRIBUTES\na: [u]\n**EXAMPLES\nu\n"}},
         "Cannot find d attribute", false},
    };
    for (const SecondPass& c : cases) ExpectSecondPassFails(c);
}

TEST(Hostile, RuleFilePlacesThatCannotBeWrittenEndWithTheirMessage) {
    struct Case { const char* what; const char* out; const char* message; Prepare prepare; };
    const Case cases[] = {
        {"a directory", "rules%d", "Error: Cannot create rule file rules2.isf.",
         [](const std::string& dir) { ASSERT_EQ(0, mkdir((dir + "/rules2.isf").c_str(), 0755)); }},
        {"a folder that does not exist", "rules%d", "Error: Cannot create rule file rules2.isf.",
         [](const std::string& dir) { ASSERT_EQ(0, symlink("none/rules2.isf", (dir + "/rules2.isf").c_str())); }},
        {"a path under a missing folder", "none%d/rules", "Error: Cannot create rule file none2/rules.isf.",
         [](const std::string& dir) { ASSERT_EQ(0, mkdir((dir + "/none1").c_str(), 0755)); }},
        {"a full device", "rules%d", "Error: Cannot write rule file rules2.isf completely.",
         [](const std::string& dir) { ASSERT_EQ(0, symlink("/dev/full", (dir + "/rules2.isf").c_str())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The run stops at the failing pass: pass 3 never starts.
        const std::string config = std::string("*RIR\nin: data%d\nout: ") + c.out + "\npasses: 3\ndecision: d\n";
        LemRun run = RunLemWith(
            {{"run.cfg", config}, {"data1.isf", GoodTable}, {"data2.isf", GoodTable}, {"data3.isf", GoodTable}},
            {"run"}, c.prepare);
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ("", run.err);
        const std::string& log = run.files["lem.log"];
        EXPECT_EQ(std::string(c.message), LastLine(log));
        EXPECT_NE(std::string::npos, log.find("Total number of rules 3\nPass: 2...\n"));
        EXPECT_EQ(std::string::npos, log.find("Total number of rules", log.find("Pass: 2...")));
        EXPECT_EQ(std::string::npos, log.find("Pass: 3"));
        const char* first = std::string(c.out) == "rules%d" ? "rules1.isf" : "none1/rules.isf";
        EXPECT_EQ(FirstPassRules(), MaskClock(run.files[first]));
    }
}

// A log that cannot be written (a full disk) fails the run at its end, the
// rule files written as ever.
TEST(Hostile, ALogThatCannotBeWrittenEndsTheRunWithItsMessage) {
    LemRun run = RunLemWith({{"run.cfg", TwoPassConfig}, {"data1.isf", GoodTable}, {"data2.isf", GoodTable}},
                            {"run"},
                            [](const std::string& dir) { ASSERT_EQ(0, symlink("/dev/full", (dir + "/lem.log").c_str())); });
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ("Error: Cannot write log file lem.log completely.", LastLine(run.out));
    EXPECT_EQ(FirstPassRules(), MaskClock(run.files["rules1.isf"]));
    EXPECT_EQ(LastLine(FirstPassRules()), LastLine(run.files["rules2.isf"]));
}

TEST(Hostile, RuleFilesThatWouldOverwriteAnInputEndWithTheirMessage) {
    const auto link = [](const char* target, const char* name) -> Prepare {
        return [target, name](const std::string& dir) {
            ASSERT_EQ(0, symlink(target, (dir + "/" + name).c_str()));
        };
    };
    const std::string includeHead = GoodHead() + "*include:part.isf\n";
    const std::string partRows = "**EXAMPLES\n1 1 yes\n2 1 no\n";
    struct Case { const char* what; std::string config; std::map<std::string, std::string> files;
                  std::string message; Prepare prepare; };
    const Case cases[] = {
        {"the data file itself", "*RIR\nin: same\nout: same\npasses: 1\ndecision: d\n", {{"same.isf", GoodTable}},
         "Error: Rule file same.isf would overwrite input file same.isf.", nullptr},
        {"the data file by another name", "*RIR\nin: data%d\nout: ./data%d\npasses: 2\ndecision: d\n",
         {{"data1.isf", GoodTable}}, "Error: Rule file ./data1.isf would overwrite input file data1.isf.", nullptr},
        {"an included file", "*RIR\nin: data\nout: part\npasses: 1\ndecision: d\n",
         {{"data.isf", includeHead}, {"part.isf", partRows}},
         "Error: Rule file part.isf would overwrite input file part.isf.", nullptr},
        {"the configuration file", "*RIR\nin: data\nout: run.cfg\npasses: 1\ndecision: d\n",
         {{"data.isf", GoodTable}}, "Error: Rule file run.cfg would overwrite input file run.cfg.", nullptr},
        {"a link to the second pass's data", TwoPassConfig, {{"data1.isf", GoodTable}, {"data2.isf", GoodTable}},
         "Error: Rule file rules2.isf would overwrite input file data2.isf.", link("data2.isf", "rules2.isf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> files = c.files;
        files.emplace("run.cfg", c.config);
        LemRun run = RunLemWith(files, {"run"}, c.prepare);
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ("", run.err);
        EXPECT_EQ(c.message, LastLine(run.out));
        EXPECT_EQ(c.message, LastLine(run.files["lem.log"]));
        for (const auto& [name, text] : files) {
            EXPECT_EQ(text, run.files[name]) << name;
        }
        if (c.prepare) {
            EXPECT_EQ(FirstPassRules(), MaskClock(run.files["rules1.isf"]));
        }
    }
}

TEST(Hostile, ConfigurationsThatPointNowhereEndWithTheirMessage) {
    struct Case { const char* what; std::string config; const char* message; Prepare prepare; };
    const Case cases[] = {
        {"binary garbage", RandomBytes(1 << 16, 4), "Error: *RIR section not found", nullptr},
        {"a line of 10 MB", "*RIR\nin: " + std::string(10 << 20, 'd') + "\npasses: 1\n",
         "Error: File name made from template dddddddd", nullptr},
        {"NUL bytes", std::string("*RIR\0\nin: data\n", 15), "Error: *RIR section not found", nullptr},
        {"a data file under a missing folder", "*RIR\nin: none\\data\npasses: 1\n",
         "Error: Missing data file none\\data.isf.", nullptr},
        {"a data file path under a missing folder", "*RIR\nin: none/data\npasses: 1\n",
         "Error: Missing data file none/data.isf.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LemRun run = RunLemWith({{"run.cfg", c.config}}, {"run"}, c.prepare);
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ("", run.err);
        const std::string message = c.message;
        EXPECT_EQ(message, LastLine(run.files["lem.log"]).substr(0, message.size()));
    }
}

TEST(Hostile, ConfigurationThatCannotBeReadEndsWithItsMessage) {
    struct Case { const char* what; Prepare prepare; };
    const Case cases[] = {
        {"a directory", [](const std::string& dir) { ASSERT_EQ(0, mkdir((dir + "/run.cfg").c_str(), 0755)); }},
        {"a dangling link", [](const std::string& dir) { ASSERT_EQ(0, symlink("x.cfg", (dir + "/run.cfg").c_str())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LemRun run = RunLemWith({}, {"run"}, c.prepare);
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ("", run.err);
        EXPECT_EQ("File not found run.cfg", LastLine(run.out));
        EXPECT_EQ("", run.files["lem.log"]);
    }
}

// Valid but extreme tables: they are read and their rules written.
TEST(Hostile, ExtremeValidTablesGiveRules) {
    // 10,000 attributes; only the last one tells the classes apart.
    std::string many = "**ATTRIBUTES\n";
    for (int k = 0; k < 10000; ++k) many += "a" + std::to_string(k) + ": [0, 1]\n";
    many += "d: [yes, no]\ndecision: d\n**EXAMPLES\n";
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 9999; ++k) many += "0 ";
        many += row % 2 ? "1 yes\n" : "0 no\n";
    }
    // Names and values of 100,000 characters.
    const std::string longName(100000, 'n');
    const std::string longValue(100000, 'v');
    const std::string longNames = "**ATTRIBUTES\n" + longName + ": [" + longValue + ", w]\nd: [yes, no]\n" +
                                  "decision: d\n**EXAMPLES\n" + longValue + " yes\nw no\n";
    // A comment line of 10 MB before the header, and NUL bytes in comments.
    const std::string longComment = "!" + std::string(10 << 20, 'c') + "\n" + GoodTable;
    const std::string nulComments = std::string("! a\0b\n", 6) + GoodHead() + "1 1 yes ! \0\n1 2 yes\n" +
                                    "2 1 no\n2 2 yes\n2 2 no\n**END\n";

    // 100,000 decision declarations, all naming the last of 100,001 attributes.
    std::string decisions = "**ATTRIBUTES\n";
    for (int k = 0; k < 100000; ++k) decisions += "o" + std::to_string(k) + ": (omit)\n";
    decisions += "c: [p, q]\nd: [x, y]\n";
    for (int k = 0; k < 100000; ++k) decisions += "decision: d\n";
    decisions += "**EXAMPLES\n";
    for (const char* row : {"p x\n", "q y\n"}) {
        for (int k = 0; k < 100000; ++k) decisions += "u ";
        decisions += row;
    }

    struct Case { const char* what; const std::string& table; const char* rule; };
    const Case cases[] = {
        {"10,000 attributes", many, "rule 1. (a9999 = 1) => (d = yes); [2, 2, 100.00%, 100.00%][2, 0]\n"},
        {"long names", longNames, nullptr},
        {"a comment of 10 MB", longComment, "rule 1. (a = 1) => (d = yes);"},
        {"NUL bytes in comments", nulComments, "rule 1. (a = 1) => (d = yes);"},
        {"100,000 decision declarations", decisions, "rule 1. (c = p) => (d = x);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LemRun run = RunLemWith({{"run.cfg", "*RIR\nin: data\nout: rules\npasses: 1\ndecision: d\n"},
                                 {"data.isf", c.table}},
                                {"run"});
        ASSERT_EQ(0, run.exitStatus) << LastLine(run.out);
        EXPECT_EQ("", run.err);
        const std::string& rules = run.files["rules.isf"];
        const std::string expected = c.rule ? c.rule : "rule 1. (" + longName + " = " + longValue + ") => (d = yes);";
        EXPECT_NE(std::string::npos, rules.find(expected));
        EXPECT_EQ("**END\n", rules.substr(rules.size() - 6));
    }
}

}  // namespace

namespace {

// A table whose rules fill far more than a pipe's buffer (64 KB) on the console: some 300 KB.
std::string ManyRulesTable() {
    std::mt19937 random(5);
    std::string table = "**ATTRIBUTES\na: (integer)\nb: (integer)\nc: (integer)\nd: [p, q, r]\ndecision: d\n**EXAMPLES\n";
    for (int row = 0; row < 20000; ++row)
        table += std::to_string(random() % 40) + " " + std::to_string(random() % 40) + " " +
                 std::to_string(random() % 40) + " " + "pqr"[random() % 3] + "\n";
    return table + "**END\n";
}

bool HasTemporaryFile(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".rules.isf.", 0) == 0) return true;
    return false;
}

// A run stopped while it covers leaves the rule file of an earlier run as it
// was, and no temporary file. The console is a pipe nobody reads, so the run
// waits on it before it can finish the rule file.
TEST(Hostile, AStoppedRunLeavesThePreviousRuleFile) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const std::string dir = MakeRunDirectory({{"run.cfg", "*RIR\nin: data\nout: rules\npasses: 1\ndecision: d\n"},
                                                  {"data.isf", ManyRulesTable()},
                                                  {"rules.isf", StaleRules}});
        int console[2];
        ASSERT_EQ(0, pipe(console));
        const pid_t child = fork();
        if (child == 0) {
            dup2(console[1], 1);
            close(console[0]);
            if (chdir(dir.c_str()) != 0) _exit(127);
            execl(LEM_BINARY, LEM_BINARY, "run", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(console[1]);
        for (int wait = 0; wait < 2000 && !HasTemporaryFile(dir); ++wait) usleep(5000);
        EXPECT_TRUE(HasTemporaryFile(dir));
        kill(child, signal);
        close(console[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(HasTemporaryFile(dir));
        std::ifstream rules(dir + "/rules.isf");
        EXPECT_EQ(StaleRules, std::string(std::istreambuf_iterator<char>(rules), {}));
        RemoveRunDirectory(dir);
    }
}

// A rule file that meets the file size limit (a full disk alike) ends the run
// with its message and status 1, the earlier rule file kept.
TEST(Hostile, ARuleFileBeyondTheSizeLimitKeepsThePreviousOne) {
    const std::string dir = MakeRunDirectory({{"run.cfg", "*RIR\nin: data\nout: rules\npasses: 1\ndecision: d\n"},
                                              {"data.isf", ManyRulesTable()},
                                              {"rules.isf", StaleRules}});
    const std::string command = std::string("ulimit -f 16; exec ") + LEM_BINARY + " run";
    LemRun run = RunProgramIn("/bin/sh", dir, {"-c", command});
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ("Error: Cannot write rule file rules.isf completely.", LastLine(run.files["lem.log"]));
    EXPECT_EQ(StaleRules, run.files["rules.isf"]);
    EXPECT_FALSE(HasTemporaryFile(dir));
    RemoveRunDirectory(dir);
}

}  // namespace

namespace {

// Under a limit on processes the system refuses every covering thread: the
// pass is covered on the main thread, with the rules of any other run.
TEST(Hostile, ARunThatGetsNoThreadsCoversOnItsOwn) {
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0 || access("/usr/bin/prlimit", X_OK) != 0)
        GTEST_SKIP() << "needs root, setpriv and prlimit to run as a user with a process limit";
    const std::map<std::string, std::string> files = {
        {"run.cfg", "*RIR\nin: data\nout: rules\npasses: 1\ndecision: d\n"}, {"data.isf", ManyRulesTable()}};
    const std::string dir = MakeRunDirectory(files);
    // A copy of lem that nobody may run, wherever the build lies.
    std::filesystem::copy_file(LEM_BINARY, dir + "/lem");
    ASSERT_EQ(0, chmod(dir.c_str(), 0777));
    // nobody has no other process, so a limit of one leaves room for lem alone.
    LemRun limited = RunProgramIn("/usr/bin/setpriv", dir,
                                  {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/prlimit", "--nproc=1:1",
                                   "env", "LEM_THREADS=2", "ASAN_OPTIONS=detect_leaks=0", "./lem", "run"});
    RemoveRunDirectory(dir);
    LemRun plain = RunLemWith(files, {"run"});
    ASSERT_EQ(0, plain.exitStatus);
    EXPECT_EQ(0, limited.exitStatus) << limited.out << limited.err;
    EXPECT_EQ(MaskClock(plain.out), MaskClock(limited.out));
    EXPECT_EQ(MaskClock(plain.files["rules.isf"]), MaskClock(limited.files["rules.isf"]));
}

}  // namespace
