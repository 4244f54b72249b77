#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "tests/RunLem.h"
#include "tests/support/ThreadsScope.h"

namespace {

const char* const Banner = "lem: Tessaly 1.00 (build 2000-06-27)\n\n";
const char* const Usage = "Usage: lem [-q | --quiet] [--passes K[-L]] config_file[.cfg]\n";

TEST(EndToEnd, NoArgumentPrintsUsageAndExitsOne) {
    LemRun run = RunLemWith({}, {});
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ(std::string(Banner) + "Missing configuration file\nUsage: RIR config_file[.cfg]\n", run.out);
    EXPECT_EQ("", run.err);
    EXPECT_TRUE(run.files.empty());
}

TEST(EndToEnd, HelpAndVersionPrintAndCreateNoLog) {
    struct Case { const char* argument; bool help; };
    const Case cases[] = {{"--help", true}, {"-h", true}, {"--version", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        LemRun run = RunLemWith({}, {c.argument, "ignored.cfg"});
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ(0u, run.out.rfind(Banner, 0));
        EXPECT_EQ(c.help, run.out.find("Usage: lem config_file[.cfg]\n") != std::string::npos) << run.out;
        EXPECT_EQ(c.help, run.out.find("man lem") != std::string::npos);
        if (!c.help) {
            EXPECT_EQ(Banner, run.out);
        }
        EXPECT_EQ("", run.err);
        EXPECT_TRUE(run.files.empty());
    }
    // Any other word that looks like an option is refused.
    LemRun run = RunLemWith({}, {"--helps"});
    EXPECT_EQ(2, run.exitStatus);
    EXPECT_EQ(Banner, run.out);
    EXPECT_EQ("Error: Unknown option --helps.\n" + std::string(Usage), run.err);
}

TEST(EndToEnd, MissingConfigurationLeavesEmptyLog) {
    LemRun run = RunLemWith({}, {"run"});
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ(std::string(Banner) + "File not found run.cfg\n", run.out);
    ASSERT_EQ(1u, run.files.count("lem.log"));
    EXPECT_EQ("", run.files["lem.log"]);
}

TEST(EndToEnd, LogFileThatCannotBeOpenedExitsOne) {
    // A directory stands where the log file would go.
    LemRun run = RunLemWith({{"runs/test.cfg", "*RIR\n"}, {"runs/lem.log/keep", ""}}, {"runs/test"});
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ(std::string(Banner) + "Error: Cannot open RIR log file runs/lem.log.\n", run.out);
}

TEST(EndToEnd, LogGoesBesideConfigurationFile) {
    LemRun run = RunLemWith({{"runs/test.cfg", "! nothing here\n"}}, {"runs/test"});
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ(std::string(Banner) + "Error: *RIR section not found\n", run.out);
    EXPECT_EQ("Error: *RIR section not found\n", run.files["runs/lem.log"]);
    EXPECT_EQ(0u, run.files.count("lem.log"));
}

TEST(EndToEnd, InvalidPassesExitsOne) {
    struct Case { const char* line; const char* shown; };
    const Case cases[] = {
        {"", "0"},        {"passes: x\n", "0"},  {"passes: 0\n", "0"},
        {"passes: -3\n", "-3"}, {"passes: 99999999999\n", "0"}, {"passes: -99999999999\n", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LemRun run = RunLemWith({{"run.cfg", std::string("*RIR\nin: data\n") + c.line}}, {"run.cfg"});
        const std::string message = std::string("Invalid value of passes parameter (") + c.shown + ").\n";
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ(Banner + message, run.out);
        EXPECT_EQ(message, run.files["lem.log"]);
    }
}

TEST(EndToEnd, UnsafeTemplateRejectedBeforeFirstPass) {
    struct Case { const char* key; const char* value; };
    const Case cases[] = {
        {"in", "data%s"}, {"in", "data%d%d"}, {"in", "data%"},   {"in", "data%n"},
        {"in", "data%ld"}, {"in", "data%*d"}, {"out", "rules%f"}, {"out", "%c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string other = std::string(c.key) == "in" ? "out: rules\n" : "in: data\n";
        LemRun run = RunLemWith({{"run.cfg", "*RIR\n" + other + c.key + ": " + c.value + "\npasses: 2\n"}},
                                {"run.cfg"});
        const std::string message =
            std::string("Error: Invalid template of ") + c.key + " parameter (" + c.value + ").\n";
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ(Banner + message, run.out);
        EXPECT_EQ(message, run.files["lem.log"]);
    }
}

TEST(EndToEnd, PassFormatsInputNameFromTemplate) {
    struct Case { const char* in; const char* name; };
    const Case cases[] = {
        {"data%d", "data1.isf"},     {"data.%d", "data.1"},   {"set%03d", "set001.isf"},
        {"100%%_%x", "100%_1.isf"},  {"", ".isf"},            {"sub/data%d", "sub/data1.isf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // An empty template stands for a missing key: "in:" alone would take the next line as its value.
        const std::string in = c.in[0] ? std::string("in: ") + c.in + "\n" : "";
        LemRun run = RunLemWith({{"run.cfg", "*RIR\n" + in + "passes: 3\n"}}, {"run"});
        const std::string log = std::string("Pass: 1...\nError: Missing data file ") + c.name + ".\n";
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ(Banner + log, run.out);
        EXPECT_EQ(log, run.files["lem.log"]);
    }
}

TEST(EndToEnd, VariablePrecisionAnnouncedOnce) {
    LemRun run = RunLemWith(
        {{"run.cfg", "*VPM\nalpha: 0.1\nbeta: 0.9\n*RIR\r\nin: data%d\r\npasses: 2\r\ndecision: d\r\n"}}, {"run"});
    const std::string log = "Using VPM with ALFA=0.1, BETA=0.9\nPass: 1...\nError: Missing data file data1.isf.\n";
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ(Banner + log, run.out);
    EXPECT_EQ(log, run.files["lem.log"]);
}

TEST(EndToEnd, FormattedNameTooLongExitsOne) {
    LemRun run = RunLemWith({{"run.cfg", "*RIR\nin: %0300d\npasses: 1\n"}}, {"run"});
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_NE(std::string::npos, run.files["lem.log"].find("Error: File name made from template %0300d"));
}

}  // namespace

namespace {

// Runs a fixture and compares standard output, the log and the named rule
// files exactly, with the clock masked: with the goals covered on one thread,
// on two and on more threads than goals.
void ExpectFixture(const std::string& fixture, const std::vector<std::string>& ruleFiles) {
    for (const char* threads : {"1", "2", "7"}) {
        SCOPED_TRACE(testing::Message() << "LEM_THREADS=" << threads);
        ThreadsScope scope(threads);
        LemRun run = RunLem(fixture, {"run.cfg"});
        ASSERT_EQ(0, run.exitStatus) << run.out << run.err;
        EXPECT_EQ("", run.err);
        EXPECT_EQ(Expected(fixture, "stdout"), MaskClock(run.out));
        EXPECT_EQ(Expected(fixture, "lem.log"), run.files["lem.log"]);
        for (const std::string& name : ruleFiles) {
            SCOPED_TRACE(name);
            ASSERT_EQ(1u, run.files.count(name));
            EXPECT_EQ(Expected(fixture, name), MaskClock(run.files[name]));
        }
    }
}

// A thread count that is no whole number from 1 to 256 is ignored, with one
// warning a run; the output is that of any other count.
TEST(EndToEnd, InvalidThreadCountsAreNamedAndIgnored) {
    for (const char* threads : {"0", "-1", "abc", "2x", "+1", " 1"}) {
        SCOPED_TRACE(threads);
        ThreadsScope scope(threads);
        LemRun run = RunLem("passes", {"run.cfg"});
        ASSERT_EQ(0, run.exitStatus) << run.out << run.err;
        EXPECT_EQ("Warning: LEM_THREADS=" + std::string(threads) + " is not a whole number from 1 to 256; ignored.\n",
                  run.err);
        EXPECT_EQ(Expected("passes", "stdout"), MaskClock(run.out));
        EXPECT_EQ(Expected("passes", "lem.log"), run.files["lem.log"]);
    }
}

TEST(EndToEnd, SmallTableGivesExactAndApproximateRules) {
    ExpectFixture("small", {"small_rules.isf"});
}

TEST(EndToEnd, SeveralBoundaryClassesJoinDecisionsWithOr) {
    ExpectFixture("boundaries", {"rules.isf"});
}

TEST(EndToEnd, VariablePrecisionGivesExactRulesOnly) {
    ExpectFixture("vpm", {"rules.isf"});
}

TEST(EndToEnd, ThreePassesWriteThreeRuleFiles) {
    ExpectFixture("passes", {"rules1.isf", "rules2.isf", "rules3.isf"});
}

TEST(EndToEnd, NumericDecisionWithMissingValues) {
    ExpectFixture("numeric", {"measures_rules.isf"});
}

// numeric: intervals: cuts between the values met, written as the shortest
// text of the number (1e-05, 9.899999999999999), the intervals of a rule on
// one attribute merged, "?" told by its pair, also in a one-valued column.
TEST(EndToEnd, IntervalsGiveRulesOverRawNumbers) {
    ExpectFixture("intervals", {"doses_rules.isf"});
}

// numeric: values is the default: the same files as without the key.
TEST(EndToEnd, NumericValuesIsTheDefault) {
    LemRun run = RunLem("numeric", {"run.cfg"}, [](const std::string& dir) {
        std::FILE* config = std::fopen((dir + "/run.cfg").c_str(), "a");
        std::fputs("numeric: values\n", config);
        std::fclose(config);
    });
    ASSERT_EQ(0, run.exitStatus) << run.out;
    EXPECT_EQ(Expected("numeric", "stdout"), MaskClock(run.out));
    EXPECT_EQ(Expected("numeric", "lem.log"), run.files["lem.log"]);
    EXPECT_EQ(Expected("numeric", "measures_rules.isf"), MaskClock(run.files["measures_rules.isf"]));
}

TEST(EndToEnd, InvalidNumericSettingExitsOne) {
    for (const char* value : {"Intervals", "interval", "values, intervals", "0"}) {
        SCOPED_TRACE(value);
        LemRun run = RunLem("numeric", {"run.cfg"}, [value](const std::string& dir) {
            std::FILE* config = std::fopen((dir + "/run.cfg").c_str(), "a");
            std::fprintf(config, "numeric: %s\n", value);
            std::fclose(config);
        });
        const std::string message = std::string("Error: Invalid value of numeric parameter (") + value + ").\n";
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ(Banner + message, run.out);
        EXPECT_EQ(message, run.files["lem.log"]);
        EXPECT_EQ(0u, run.files.count("measures_rules.isf"));
    }
}

// A numeric decision counts its examples by exact value: a fraction is a
// concept of its own (it used to count the examples of its whole part, none,
// and give a rule with no decision), and -1 counts its own examples (it used
// to count every example, giving one rule without conditions).
TEST(EndToEnd, NumericDecisionsCountByExactValue) {
    const std::string config = "*RIR\nin: data\nout: rules\npasses: 1\ndecision: y\n";
    const std::string head = "**ATTRIBUTES\na: (integer)\ny: (continuous)\ndecision: y\n**EXAMPLES\n";
    struct Case {
        const char* rows;
        const char* rules;   // the rule lines of the rule file, without the class lines
    };
    const Case cases[] = {
        {"1 1.5\n2 1.5\n3 1.5\n4 1.5\n5 1.5\n6 1.5\n7 1.5\n",
         "rule 1.  => (y = 1.5); [7, 7, 100.00%, 100.00%][7]\n"},
        {"1 -1\n2 -1\n3 2\n3 -1\n",
         "rule 1. (a = 1) => (y = -1); [1, 1, 33.33%, 100.00%][1, 0]\n"
         "rule 2. (a = 2) => (y = -1); [1, 1, 33.33%, 100.00%][1, 0]\n"
         "! Approximate rules\n"
         "rule 3. (a = 3) => (y = -1) OR (y = 2); [2, 2, 100.00%, 100.00%][1, 1]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        LemRun run = RunLemWith({{"run.cfg", config}, {"data.isf", head + c.rows + "**END\n"}}, {"run"});
        ASSERT_EQ(0, run.exitStatus) << run.out;
        std::string rules;
        std::istringstream lines(run.files["rules.isf"]);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("rule ", 0) == 0 || line == "! Approximate rules") rules += line + "\n";
        EXPECT_EQ(c.rules, rules);
    }
}

}  // namespace

namespace {

const char* const TinyTable = "**ATTRIBUTES\na: [u, v]\nd: [yes, no]\ndecision: d\n**EXAMPLES\nu yes\nv no\n**END\n";

TEST(EndToEnd, FilesStartingWithByteOrderMarkReadAsWithout) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string config = "*RIR\nin: data\nout: rules\npasses: 1\ndecision: d\n";
    const std::string head = "**ATTRIBUTES\na: [u, v]\nd: [yes, no]\ndecision: d\n**EXAMPLES\n";
    LemRun plain = RunLemWith({{"run.cfg", config}, {"data.isf", head + "u yes\nv no\n"}}, {"run"});
    ASSERT_EQ(0, plain.exitStatus) << plain.out;
    LemRun marked = RunLemWith({{"run.cfg", mark + config},
                                {"data.isf", mark + head + "*include:rows.isf\n"},
                                {"rows.isf", mark + "**EXAMPLES\nu yes\nv no\n"}},
                               {"run"});
    ASSERT_EQ(0, marked.exitStatus) << marked.out;
    EXPECT_EQ(MaskClock(plain.files["rules.isf"]), MaskClock(marked.files["rules.isf"]));
    EXPECT_EQ("Pass: 1...\nIncluding examples section from: rows.isf.\n" + plain.files["lem.log"].substr(11),
              marked.files["lem.log"]);
}

TEST(EndToEnd, MissingDecisionAttributeExitsOne) {
    LemRun run = RunLemWith({{"run.cfg", "*RIR\nin: data1\npasses: 1\ndecision: D\n"}, {"data1.isf", TinyTable}},
                            {"run"});
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ("Cannot find D attribute\n", run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1));
    EXPECT_EQ("Pass: 1...\n2 examples described by 1 attributes, 1 decisions, 0 weights\n", run.files["lem.log"]);
}

}  // namespace

namespace {

// The log's text without its "Boundary N" lines, progress a quiet console
// leaves out.
std::string WithoutBoundaryLines(const std::string& log) {
    std::string kept;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        end = end == std::string::npos ? log.size() : end + 1;
        const std::string line = log.substr(start, end - start);
        if (line.rfind("Boundary ", 0) != 0) kept += line;
        start = end;
    }
    return kept;
}

// Quiet runs beside normal runs of the fixtures (one with warnings, one of
// three passes, one with boundary classes): the same exit status and files,
// and a console that holds exactly the lines of the log but the boundary
// classes' progress, with the goals covered on one thread and on two (whose
// lines are kept and shown in goal order).
TEST(EndToEnd, QuietShowsOnlyTheLogAndWritesTheSameFiles) {
    for (const char* fixture : {"numeric", "passes", "boundaries"}) {
        for (const char* threads : {"1", "2"}) {
            ThreadsScope scope(threads);
            LemRun normal = RunLem(fixture, {"run.cfg"});
            ASSERT_EQ(0, normal.exitStatus) << normal.out;
            for (const char* option : {"-q", "--quiet"}) {
                SCOPED_TRACE(testing::Message() << fixture << " LEM_THREADS=" << threads << " " << option);
                LemRun quiet = RunLem(fixture, {option, "run.cfg"});
                EXPECT_EQ(0, quiet.exitStatus);
                EXPECT_EQ("", quiet.err);
                EXPECT_EQ(Expected(fixture, "lem.log"), quiet.files["lem.log"]);
                EXPECT_EQ(WithoutBoundaryLines(quiet.files["lem.log"]), quiet.out);
                ASSERT_EQ(normal.files.size(), quiet.files.size());
                for (const auto& file : normal.files) {
                    SCOPED_TRACE(file.first);
                    ASSERT_EQ(1u, quiet.files.count(file.first));
                    EXPECT_EQ(MaskClock(file.second), MaskClock(quiet.files[file.first]));
                }
            }
        }
    }
}

// Every error a normal run shows is shown by a quiet run too, with the same
// exit status: the console is the normal one without the banner, also for
// errors that never reach the log.
TEST(EndToEnd, QuietStillShowsErrors) {
    struct Case { std::map<std::string, std::string> files; std::vector<std::string> args; const char* shown; };
    const Case cases[] = {
        {{}, {}, "Missing configuration file\nUsage: RIR config_file[.cfg]\n"},
        {{}, {"run"}, "File not found run.cfg\n"},
        {{{"runs/test.cfg", "*RIR\n"}, {"runs/lem.log/keep", ""}}, {"runs/test"},
         "Error: Cannot open RIR log file runs/lem.log.\n"},
        {{{"run.cfg", "*RIR\nin: data\npasses: 1\n"}}, {"run"}, "Pass: 1...\nError: Missing data file data.isf.\n"},
        {{{"run.cfg", "*RIR\nin: data1\npasses: 1\ndecision: D\n"}, {"data1.isf", TinyTable}}, {"run"},
         "Pass: 1...\n2 examples described by 1 attributes, 1 decisions, 0 weights\nCannot find D attribute\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        LemRun normal = RunLemWith(c.files, c.args);
        ASSERT_EQ(std::string(Banner) + c.shown, normal.out);
        for (const char* option : {"-q", "--quiet"}) {
            SCOPED_TRACE(option);
            std::vector<std::string> args = c.args;
            args.insert(args.begin(), option);
            LemRun quiet = RunLemWith(c.files, args);
            EXPECT_EQ(1, quiet.exitStatus);
            EXPECT_EQ(c.shown, quiet.out);
            EXPECT_EQ(normal.files, quiet.files);
        }
    }
}

// Options count before and after the configuration file, up to "--"; an
// argument that starts with '-' and is no option is a usage error naming it,
// before anything is read or written.
TEST(EndToEnd, OptionsCountAnywhereAndUnknownOnesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"-q", "--help"}, 0, "", ""},
        {{"--quiet", "-q"}, 1, "Missing configuration file\nUsage: RIR config_file[.cfg]\n", ""},
        {{"run", "-q"}, 1, "File not found run.cfg\n", ""},
        {{"--", "-q"}, 1, Banner + std::string("File not found -q.cfg\n"), ""},
        {{"-quiet"}, 2, Banner, "Error: Unknown option -quiet.\n"},
        {{"--quite", "run.cfg"}, 2, Banner, "Error: Unknown option --quite.\n"},
        {{"-q", "run.cfg", "-x"}, 2, "", "Error: Unknown option -x.\n"},
        {{"-"}, 2, Banner, "Error: Unknown option -.\n"},
        {{"run", "--passes"}, 2, Banner, "Error: Option --passes needs a range K or K-L.\n"},
        {{"--passes", "1", "--passes=2", "run"}, 2, Banner, "Error: Option --passes given twice.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        LemRun run = RunLemWith({}, c.args);
        EXPECT_EQ(c.status, run.exitStatus);
        if (c.args.back() == "--help") {
            EXPECT_EQ(0u, run.out.find("Usage: lem config_file[.cfg]\n")) << run.out;
        } else {
            EXPECT_EQ(c.out, run.out);
        }
        EXPECT_EQ(c.err.empty() ? "" : c.err + Usage, run.err);
        if (c.status == 2) {
            EXPECT_TRUE(run.files.empty());
        }
    }
}

}  // namespace
