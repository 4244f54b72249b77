/*
 * Runs the lem-rules program on a small rule file in a fresh directory and checks its output and
 * exit codes. RunProgramIn leaves the directory in place, so one directory serves several runs and
 * is removed afterwards. The tests cover three things. Rules go out as CSV on standard output, or
 * as JSON on standard output or into a named file. Usage errors exit with 2 and add a help hint.
 * Failed runs exit with 1, print nothing on standard output and leave the directory's files
 * unchanged.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/RunLem.h"

namespace {

// The header lines start with "!\t". Rule 3 comes after "! Approximate rules" and is reported with
// kind approximate. Rule 1's brackets [2, 2, 66.67%, 100.00%][2, 0] become n=2, m=2, p=66.67,
// q=100, count:yes=2, count:no=0 in the CSV.
const char* const SmallRules =
    "!\tLEM Single Local Covering\n!\tsmall.isf\n!\tobjects = 5\n!\tattributes = 3\n!\tdecision = d\n"
    "!\tclasses = {yes, no}\n!\tSun Dec 13 10:00:00 2026\n!\tLEM2 Single Local Covering\n!\tDefault parameters\n"
    "!\t0 s\n!\n"
    "rule 1. (a = 1) => (d = yes); [2, 2, 66.67%, 100.00%][2, 0]\n[{1, 2}, {}]\n"
    "rule 2. (b = 1) & (a = 2) => (d = no); [1, 1, 50.00%, 100.00%][0, 1]\n[{}, {3}]\n"
    "! Approximate rules\n"
    "rule 3. (a = 2) & (b = 2) => (d = yes) OR (d = no); [2, 2, 100.00%, 100.00%][1, 1]\n[{4}, {5}]\n"
    "**END\n";

TEST(LemRules, WritesCsvToStandardOutputOrJsonToAFile) {
    const std::string dir = MakeRunDirectory({{"small_rules.isf", SmallRules}});
    // The name is given without ".isf", and the program reads small_rules.isf.
    LemRun csv = RunProgramIn(LEM_RULES_BINARY, dir, {"small_rules"});
    EXPECT_EQ(0, csv.exitStatus);
    EXPECT_EQ("", csv.err);
    // The attribute columns repeat once per condition, up to the longest rule's two conditions.
    // Rule 1 has one condition, so its second group is empty. The lower and upper fields stay
    // empty for these plain values.
    EXPECT_EQ("number,kind,conditions,decisions,n,m,p,q,count:yes,count:no,"
              "attribute_1,value_1,lower_1,upper_1,attribute_2,value_2,lower_2,upper_2\n"
              "1,exact,(a = 1),yes,2,2,66.67,100,2,0,a,1,,,,,,\n"
              "2,exact,(b = 1) & (a = 2),no,1,1,50,100,0,1,b,1,,,a,2,,\n"
              "3,approximate,(a = 2) & (b = 2),yes OR no,2,2,100,100,1,1,a,2,,,b,2,,\n",
              csv.out);
    // The long option with the full file name must print the same JSON as the short option with
    // the bare name, which the last expectation compares.
    LemRun json = RunProgramIn(LEM_RULES_BINARY, dir, {"--format", "json", "small_rules.isf"});
    LemRun file = RunProgramIn(LEM_RULES_BINARY, dir, {"-f", "json", "-o", "rules.json", "small_rules"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, json.exitStatus);
    EXPECT_EQ(0u, json.out.find("{\n  \"title\": \"LEM Single Local Covering\",\n  \"input\": \"small.isf\",\n"));
    EXPECT_NE(std::string::npos, json.out.find("\"kind\": \"approximate\""));
    EXPECT_EQ(0, file.exitStatus);
    // With -o the JSON goes only into rules.json, so standard output stays empty.
    EXPECT_EQ("", file.out);
    EXPECT_EQ(json.out, file.files["rules.json"]);
}

TEST(LemRules, UsageErrorsExitTwo) {
    struct Case { std::vector<std::string> args; const char* error; };
    const Case cases[] = {
        {{}, "lem-rules: error: missing arguments: RULES\n"},
        {{"a", "b"}, "lem-rules: error: too many arguments\n"},
        {{"--format", "xml", "a"}, "lem-rules: error: unknown format 'xml' (expected csv or json)\n"},
        {{"a", "--out"}, "lem-rules: error: option '--out' needs an argument\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case runs in its own empty directory, and run.dir is where it gets removed.
        LemRun run = RunProgramIn(LEM_RULES_BINARY, MakeRunDirectory({}), c.args);
        RemoveRunDirectory(run.dir);
        EXPECT_EQ(2, run.exitStatus);
        EXPECT_EQ("", run.out);
        // Every usage error is followed by the same hint line on standard error.
        EXPECT_EQ(std::string(c.error) + "Try 'lem-rules --help' for more information.\n", run.err);
    }
}

TEST(LemRules, FailedRunsExitOneAndWriteNothing) {
    struct Case { std::vector<std::string> args; const char* error; };
    const Case cases[] = {
        {{"absent", "-o", "out.csv"}, "lem-rules: error: absent.isf: cannot open rule file: No such file or directory\n"},
        {{"table", "-o", "out.csv"}, "lem-rules: error: table.isf:1: a title line \"!\\t...\" (the file ends)\n"},
        {{"small_rules", "-o", "./small_rules.isf"},
         "lem-rules: error: ./small_rules.isf would overwrite input file small_rules.isf\n"},
        {{"small_rules", "-o", "missing/out.csv"}, "lem-rules: error: cannot create missing/out.csv: No such file or directory\n"},
    };
    const std::map<std::string, std::string> files = {{"small_rules.isf", SmallRules}, {"table.isf", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        LemRun run = RunProgramIn(LEM_RULES_BINARY, MakeRunDirectory(files), c.args);
        RemoveRunDirectory(run.dir);
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.error, run.err);
        // run.files lists the regular files after the run, so an equal count means no output file
        // was created.
        EXPECT_EQ(files.size(), run.files.size());
        EXPECT_EQ(SmallRules, run.files["small_rules.isf"]);
    }
}

}  // namespace
