#include <gtest/gtest.h>

#include "tests/RunLem.h"

namespace {

const char* const Banner = "lem: Tessaly 1.00 (build 2000-06-27)\n\n";

TEST(EndToEnd, NoArgumentPrintsUsageAndExitsOne) {
    LemRun run = RunLemWith({}, {});
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ(std::string(Banner) + "Missing configuration file\nUsage: RIR config_file[.cfg]\n", run.out);
    EXPECT_EQ("", run.err);
    EXPECT_TRUE(run.files.empty());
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
