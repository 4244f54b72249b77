#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/RunLem.h"
#include "tests/support/ThreadsScope.h"

// Passes run side by side (LEM_THREADS) and runs of a range of the passes
// (--passes): what they write must be what one thread writes for the whole
// configuration.
namespace {

const char* const Banner = "lem: Tessaly 1.00 (build 2000-06-27)\n\n";

// A table of rows drawn from seed over three attributes of three values and
// a decision of two; some rows repeat with another decision, so a pass has
// boundary classes as well as concepts.
std::string DrawnTable(unsigned rows, unsigned seed, const char* decision = "d") {
    std::string text = "**ATTRIBUTES\na: [x, y, z]\nb: [x, y, z]\nc: [x, y, z]\n";
    text += std::string(decision) + ": [p, q]\ndecision: " + decision + "\n**EXAMPLES\n";
    unsigned state = seed * 2654435761u + 1;
    auto draw = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    const char* values[] = {"x", "y", "z"};
    for (unsigned r = 0; r < rows; ++r) {
        for (int k = 0; k < 3; ++k) text += std::string(values[draw(3)]) + " ";
        text += draw(3) == 0 ? "q\n" : "p\n";
    }
    return text + "**END\n";
}

enum class Fault { None, MissingTable, UnreadableRow, UnknownDecision };

// The files of a run of passes passes, the first pass on a larger table (so
// that later passes, on small ones, are done first), pass faulty spoiled by
// fault. sharedOut: every pass writes the same rule file.
std::map<std::string, std::string> Study(unsigned passes, Fault fault, unsigned faulty, bool sharedOut = false) {
    std::map<std::string, std::string> files;
    files["run.cfg"] = "*RIR\nin: data%d\nout: " + std::string(sharedOut ? "rules" : "rules%d") +
                       "\npasses: " + std::to_string(passes) + "\ndecision: d\n";
    for (unsigned pass = 1; pass <= passes; ++pass) {
        const std::string name = "data" + std::to_string(pass) + ".isf";
        const unsigned rows = pass == 1 ? 600 : 20 + 7 * pass;
        if (pass != faulty || fault == Fault::None)
            files[name] = DrawnTable(rows, pass);
        else if (fault == Fault::UnreadableRow)
            files[name] = DrawnTable(rows, pass).insert(DrawnTable(rows, pass).find("**END"), "x y\n");
        else if (fault == Fault::UnknownDecision)
            files[name] = DrawnTable(rows, pass, "e");
    }
    return files;
}

void ExpectSameRun(const LemRun& expected, const LemRun& run) {
    EXPECT_EQ(expected.exitStatus, run.exitStatus);
    EXPECT_EQ(MaskClock(expected.out), MaskClock(run.out));
    EXPECT_EQ(expected.err, run.err);
    ASSERT_EQ(expected.files.size(), run.files.size());
    for (const auto& file : expected.files) {
        SCOPED_TRACE(file.first);
        ASSERT_EQ(1u, run.files.count(file.first));
        EXPECT_EQ(MaskClock(file.second), MaskClock(run.files.at(file.first)));
    }
}

// On any number of threads a run writes what one thread writes, in pass
// order: console, log and rule files, at 1, 2, 3 and 7 passes; a pass that
// fails in the middle (a missing table, a row that cannot be read, a decision
// attribute the table lacks) ends the run there with the same lines and
// status, and no rule file of a later pass appears.
TEST(EndToEnd, PassesSideBySideWriteWhatOneThreadWrites) {
    struct Case {
        const char* name;
        Fault fault;
        const char* failure;
    };
    const Case faults[] = {
        {"no fault", Fault::None, nullptr},
        {"missing table", Fault::MissingTable, "Error: Missing data file "},
        {"unreadable row", Fault::UnreadableRow, "Error: "},
        {"unknown decision", Fault::UnknownDecision, "Cannot find d attribute\n"},
    };
    for (unsigned passes : {1u, 2u, 3u, 7u}) {
        for (const Case& c : faults) {
            const unsigned faulty = (passes + 1) / 2;
            SCOPED_TRACE(testing::Message() << passes << " passes, " << c.name << " in pass " << faulty);
            const std::map<std::string, std::string> files = Study(passes, c.fault, faulty);
            LemRun one;
            {
                ThreadsScope threads("1");
                one = RunLemWith(files, {"run.cfg"});
            }
            ASSERT_EQ(c.failure ? 1 : 0, one.exitStatus) << one.out;
            if (c.failure) {
                EXPECT_NE(std::string::npos, one.out.find(c.failure)) << one.out;
                EXPECT_EQ(0u, one.files.count("rules" + std::to_string(faulty) + ".isf"));
            }
            for (const char* count : {"2", "3", "8"}) {
                SCOPED_TRACE(testing::Message() << "LEM_THREADS=" << count);
                ThreadsScope threads(count);
                ExpectSameRun(one, RunLemWith(files, {"run.cfg"}));
            }
        }
    }
}

// Passes that write one rule file leave the last pass's rules in it, and a
// quiet run keeps to the log's lines, whatever the threads.
TEST(EndToEnd, PassesSideBySideKeepSharedRuleFileAndQuietConsole) {
    const std::map<std::string, std::string> files = Study(5, Fault::None, 0, true);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"run.cfg"}, {"-q", "run.cfg"}}) {
        LemRun one;
        {
            ThreadsScope threads("1");
            one = RunLemWith(files, args);
        }
        ASSERT_EQ(0, one.exitStatus);
        ASSERT_EQ(1u, one.files.count("rules.isf"));
        EXPECT_NE(std::string::npos, one.files["rules.isf"].find("!\tdata5.isf\n"));
        ThreadsScope threads("4");
        ExpectSameRun(one, RunLemWith(files, args));
    }
}

// Rule files written through links (here all to one file) are written in
// pass order, each once the earlier passes are finished: the file holds the
// last pass's rules, or, when a pass in the middle fails, those of the pass
// before it.
TEST(EndToEnd, PassesSideBySideWriteThroughLinksInPassOrder) {
    const Prepare links = [](const std::string& dir) {
        std::ofstream(dir + "/shared.isf").close();
        for (int pass = 1; pass <= 5; ++pass)
            std::filesystem::create_symlink("shared.isf", dir + "/rules" + std::to_string(pass) + ".isf");
    };
    for (Fault fault : {Fault::None, Fault::MissingTable}) {
        SCOPED_TRACE(fault == Fault::None ? "no fault" : "missing table in pass 3");
        const std::map<std::string, std::string> files = Study(5, fault, 3);
        LemRun one;
        {
            ThreadsScope threads("1");
            one = RunLemWith(files, {"run.cfg"}, links);
        }
        ASSERT_NE(std::string::npos,
                  one.files["shared.isf"].find(fault == Fault::None ? "!\tdata5.isf\n" : "!\tdata2.isf\n"));
        ThreadsScope threads("4");
        ExpectSameRun(one, RunLemWith(files, {"run.cfg"}, links));
    }
}

// The lines a log holds for passes first to last (the passes of a log of the
// whole run start with "Pass: N...").
std::string LogOfPasses(const std::string& log, unsigned first, unsigned last) {
    const std::size_t begin = log.find("Pass: " + std::to_string(first) + "...\n");
    const std::size_t end = log.find("Pass: " + std::to_string(last + 1) + "...\n");
    return log.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Ranges of the passes, run one after another or at once in one folder,
// make the rule files of the whole run; each logs to a file of its own with
// the lines of its passes (the whole run's lem.log is not touched), and the
// console shows the same lines.
TEST(EndToEnd, PassRangesMakeTheRuleFilesOfTheWholeRun) {
    std::map<std::string, std::string> files = Study(7, Fault::None, 0);
    files["run.cfg"] += "*VPM\nalpha: 0\nbeta: 0.75\n";
    const LemRun whole = RunLemWith(files, {"run.cfg"});
    ASSERT_EQ(0, whole.exitStatus) << whole.out;
    const std::string vpmLine = "Using VPM with ALFA=0, BETA=0.75\n";
    ASSERT_EQ(0u, whole.files.at("lem.log").find(vpmLine));

    struct Range {
        const char* argument;
        unsigned first, last;
        const char* log;
    };
    const Range ranges[] = {{"1-3", 1, 3, "lem.1-3.log"},
                            {"4", 4, 4, "lem.4.log"},
                            {"5-7", 5, 7, "lem.5-7.log"},
                            {"6-6", 6, 6, "lem.6.log"}};
    const std::string dir = MakeRunDirectory(files);
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.argument);
        for (const char* threads : {"1", "2"}) {
            ThreadsScope scope(threads);
            const LemRun run = RunProgramIn(LEM_BINARY, dir, {"run.cfg", "--passes", range.argument});
            ASSERT_EQ(0, run.exitStatus) << run.out << run.err;
            EXPECT_EQ("", run.err);
            const std::string lines = vpmLine + LogOfPasses(whole.files.at("lem.log"), range.first, range.last);
            EXPECT_EQ(lines, run.files.at(range.log));
            EXPECT_EQ(MaskClock(Banner + vpmLine + LogOfPasses(whole.out, range.first, range.last)),
                      MaskClock(run.out));
            EXPECT_EQ(0u, run.files.count("lem.log"));
        }
    }
    const LemRun after = RunProgramIn(LEM_BINARY, dir, {"--passes=2-2", "-q", "run.cfg"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, after.exitStatus);
    for (unsigned pass = 1; pass <= 7; ++pass) {
        const std::string name = "rules" + std::to_string(pass) + ".isf";
        SCOPED_TRACE(name);
        ASSERT_EQ(1u, after.files.count(name));
        EXPECT_EQ(MaskClock(whole.files.at(name)), MaskClock(after.files.at(name)));
    }
    EXPECT_EQ(7u + 7u + 1u + 5u, after.files.size());  // tables, rule files, configuration, five logs
}

// A range that is malformed or outside the configuration's passes is a
// usage error: status 2, the reason and the usage on standard error, no log
// and no rule file.
TEST(EndToEnd, BadPassRangesAreUsageErrors) {
    const char* const usage = "Usage: lem [-q | --quiet] [--passes K[-L]] config_file[.cfg]\n";
    const std::map<std::string, std::string> files = Study(3, Fault::None, 0);
    struct Case {
        const char* range;
        const char* fault;
    };
    const Case cases[] = {
        {"0", "Error: Invalid pass range 0: give K or K-L, whole numbers with 1 <= K <= L.\n"},
        {"3-2", "Error: Invalid pass range 3-2: give K or K-L, whole numbers with 1 <= K <= L.\n"},
        {"1-", "Error: Invalid pass range 1-: give K or K-L, whole numbers with 1 <= K <= L.\n"},
        {"-2", "Error: Invalid pass range -2: give K or K-L, whole numbers with 1 <= K <= L.\n"},
        {"1-2-3", "Error: Invalid pass range 1-2-3: give K or K-L, whole numbers with 1 <= K <= L.\n"},
        {"a", "Error: Invalid pass range a: give K or K-L, whole numbers with 1 <= K <= L.\n"},
        {" 1", "Error: Invalid pass range  1: give K or K-L, whole numbers with 1 <= K <= L.\n"},
        {"99999999999", "Error: Invalid pass range 99999999999: give K or K-L, whole numbers with 1 <= K <= L.\n"},
        {"4", "Error: Pass range 4 lies outside the passes 1 to 3 of the configuration.\n"},
        {"2-9", "Error: Pass range 2-9 lies outside the passes 1 to 3 of the configuration.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        LemRun run = RunLemWith(files, {"--passes", c.range, "run.cfg"});
        EXPECT_EQ(2, run.exitStatus);
        EXPECT_EQ(Banner, run.out);
        EXPECT_EQ(c.fault + std::string(usage), run.err);
        EXPECT_EQ(files.size(), run.files.size());
    }
}

}  // namespace
