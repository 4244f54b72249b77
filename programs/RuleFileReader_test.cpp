/*
 * Tests RuleFileReader on a small generated rule file and on variants that replace one piece of
 * its text. The tests check the fields read, the exact error or warning with its line number, the
 * handling of a leading byte order mark, and a round trip over the rule files in the fixtures
 * folder. Most reads go through ReadText with a keeping sink, whose errors or warnings are joined
 * into one string for comparison.
 */
#include "programs/RuleFileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/FileText.h"
#include "tests/support/SmallTableRules.h"

namespace fs = std::filesystem;

namespace {

// The errors a read reported, one a line.
std::string ErrorsOf(const MessageSink& messages) {
    std::string text;
    // Errors are joined by newlines with none at the end, so a single error compares directly with
    // its expected text.
    for (const std::string& error : messages.Errors()) text += (text.empty() ? "" : "\n") + error;
    return text;
}

const std::string SmallRules = SmallTableRules("Sat Dec 12 19:07:46 2026");

// SmallRules with the first from replaced by to.
std::string SmallRulesWith(const std::string& from, const std::string& to) {
    std::string text = SmallRules;
    const std::size_t at = text.find(from);
    // Flags a case whose from text is absent; the test would otherwise run on the unchanged file.
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The errors of a read of text as r.isf, which must fail.
std::string ErrorsOfFailedRead(const std::string& text) {
    RuleFileContents contents;
    MessageSink messages = MessageSink::Keeping();
    EXPECT_FALSE(RuleFileReader().ReadText("r.isf", text, contents, messages));
    return ErrorsOf(messages);
}

// The rule line as the rule learner writes it, rebuilt from what was read.
std::string RuleLine(const RuleFileContents& contents, const ReadRule& rule) {
    // The line is rebuilt in the learner's layout, so matching the file's own line shows that no
    // field was lost. A rule with no condition comes out as "rule 1.  => ...", as the reader
    // accepts it.
    std::string line = "rule " + std::to_string(rule.number) + ". ";
    for (std::size_t i = 0; i < rule.conditions.size(); ++i)
        line += (i ? " & (" : "(") + rule.conditions[i].attribute + " = " + rule.conditions[i].value + ")";
    line += " => ";
    for (std::size_t i = 0; i < rule.decisions.size(); ++i)
        line += (i ? " OR (" : "(") + contents.decision + " = " +
                contents.classes[static_cast<std::size_t>(rule.decisions[i])] + ")";
    char statistics[128];
    std::snprintf(statistics, sizeof statistics, "; [%ld, %ld, %.2f%%, %.2f%%][", rule.matching, rule.inReference,
                  rule.referencePercent, rule.matchingPercent);
    line += statistics;
    for (std::size_t c = 0; c < rule.counts.size(); ++c) line += (c ? ", " : "") + std::to_string(rule.counts[c]);
    return line + "]";
}

TEST(RuleFileReaderTest, ReadsHeaderRulesAndMarker) {
    RuleFileContents contents;
    RuleFileReader reader;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(reader.ReadText("small_rules.isf", SmallRules, contents, messages)) << ErrorsOf(messages);
    EXPECT_EQ("small.isf", contents.inputName);
    EXPECT_EQ(5, contents.objects);
    EXPECT_EQ(3, contents.attributes);
    EXPECT_EQ("d", contents.decision);
    EXPECT_EQ((std::vector<std::string>{"yes", "no"}), contents.classes);
    EXPECT_TRUE(contents.hasApproximateMarker);
    ASSERT_EQ(3u, contents.rules.size());
    const ReadRule& second = contents.rules[1];
    EXPECT_EQ(14, second.line);
    EXPECT_FALSE(second.approximate);
    ASSERT_EQ(2u, second.conditions.size());
    EXPECT_EQ("b", second.conditions[0].attribute);
    EXPECT_EQ("1", second.conditions[0].value);
    // Its decision "no" is class 1 of {"yes", "no"}.
    EXPECT_EQ((std::vector<int>{1}), second.decisions);
    EXPECT_EQ(1, second.matching);
    EXPECT_DOUBLE_EQ(50.0, second.referencePercent);
    EXPECT_EQ((std::vector<long>{0, 1}), second.counts);
    EXPECT_TRUE(contents.rules[2].approximate);
    // The third rule's "(d = yes) OR (d = no)" maps to positions {0, 1}.
    EXPECT_EQ((std::vector<int>{0, 1}), contents.rules[2].decisions);
}

TEST(RuleFileReaderTest, ValuesKeepTheirParentheses) {
    // "(a = -10.000))" keeps one ')' in its value, since SplitPair drops only the last.
    const std::string text = SmallRulesWith("(a = 1) => (d = yes)", "(a = -10.000)) & (c = [1-2)) => (d = yes)");
    RuleFileContents contents;
    RuleFileReader reader;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(reader.ReadText("r.isf", text, contents, messages)) << ErrorsOf(messages);
    ASSERT_EQ(2u, contents.rules[0].conditions.size());
    EXPECT_EQ("-10.000)", contents.rules[0].conditions[0].value);
    EXPECT_EQ("[1-2)", contents.rules[0].conditions[1].value);
}

// Every rule file that the end-to-end fixtures hold reads back, and each rule
// line rebuilt from what was read is the line of the file.
TEST(RuleFileReaderTest, RuleFilesOfTheFixturesRoundTrip) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(FIXTURES)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".isf") continue;
        const std::string text = FileText(entry.path());
        // Only files that begin with the learner's title line are rule files; other .isf files
        // there are skipped.
        if (text.rfind("!\tLEM Single Local Covering\n", 0) != 0) continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        RuleFileContents contents;
        RuleFileReader reader;
        MessageSink messages = MessageSink::Keeping();
        ASSERT_TRUE(reader.Read(entry.path().string(), contents, messages)) << ErrorsOf(messages);
        std::istringstream lines(text);
        std::string line;
        int number = 0;
        std::size_t next = 0;
        while (std::getline(lines, line)) {
            ++number;
            // Rules are kept in file order, so one pass over the lines meets each rule at its
            // recorded line.
            if (next < contents.rules.size() && contents.rules[next].line == number) {
                EXPECT_EQ(line, RuleLine(contents, contents.rules[next++]));
            }
        }
        // Every rule read was found at its recorded line.
        EXPECT_EQ(contents.rules.size(), next);
    }
    // Guards against the loop passing on finding no rule files.
    EXPECT_GE(files, 5);
}

TEST(RuleFileReaderTest, MalformedFilesNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    const Case cases[] = {
        {"!\tobjects = 5\n", "!\tobjects = five\n", "r.isf:3: \"!\\tobjects = N\""},
        {"!\tclasses = {yes, no}\n", "!\tclasses = yes, no\n", "r.isf:6: \"!\\tclasses = {...}\""},
        {"!\t0 s\n!\n", "!\t0 s\nrule 1.", "r.isf:11: a header line \"!\\t...\" or \"!\" alone"},
        {"rule 1. (a", "rule 7. (a", "r.isf:12: rule number 1"},
        {"rule 1. (a = 1) =>", "rule 1. a = 1 =>", "r.isf:12: a condition \"(attribute = value)\", found \"a = 1\""},
        {"(b = 1) & (a = 2)", "(b = 1) (a = 2)",
         "r.isf:14: a condition \"(attribute = value)\", found \"(b = 1) (a = 2)\""},
        {"(a = 1) => (d = yes)", "(a = 1) (d = yes)", "r.isf:12: \" => \" after the conditions"},
        {"=> (d = no);", "=> (d = maybe);", "r.isf:14: a decision value listed in the classes, found \"maybe\""},
        {"=> (d = no);", "=> (e = no);", "r.isf:14: a decision \"(d = value)\", found \"(e = no)\""},
        {"[1, 1, 50.00%, 100.00%]", "[1, 1, 50.00, 100.00%]", "r.isf:14: the statistics \"[n, m, p%, q%]\""},
        {"[1, 1, 50.00%, 100.00%]", "[1, 1, 1.2.3%, 100.00%]", "r.isf:14: the statistics \"[n, m, p%, q%]\""},
        {"[1, 1, 50.00%, 100.00%]", "[1, 1, 50.00%, .5%]", "r.isf:14: the statistics \"[n, m, p%, q%]\""},
        {"[1, 1, 50.00%, 100.00%]", "[1, 1, 50.%, 100.00%]", "r.isf:14: the statistics \"[n, m, p%, q%]\""},
        {"[0, 1]\n[{}, {3}]", "[0]\n[{}, {3}]", "r.isf:14: 2 concept counts \"[c1, ..., ck]\""},
        {"[0, 1]\n[{}, {3}]", "[0, 1, 2]\n[{}, {3}]", "r.isf:14: 2 concept counts \"[c1, ..., ck]\" ending the line"},
        {"[{}, {3}]", "[{}, {3]", "r.isf:15: the example sets of the rule \"[{...}, ...]\", one per concept"},
        {"[{}, {3}]", "[{}]", "r.isf:15: the example sets of the rule \"[{...}, ...]\", one per concept"},
        {"! Approximate rules\n", "! Approximate rules\n! Approximate rules\n",
         "r.isf:17: a rule or \"**END\" (a second marker)"},
        {"[{4}, {5}]\n**END\n", "[{4}, {5}]\n",
         "r.isf:19: a rule, \"! Approximate rules\" or \"**END\" (the file ends)"},
        {"[{4}, {5}]\n**END\n", "[{4}, {5}]\n**End\n", "r.isf:19: a rule, \"! Approximate rules\" or \"**END\""},
        {"**END\n", "**END\nrule 4.\n", "r.isf:20: nothing after \"**END\""},
        {"rule 3. (a = 2) & (b = 2) => (d = yes) OR (d = no); [2, 2, 100.00%, 100.00%][1, 1]\n[{4}, {5}]\n**END\n",
         "rule 3. (a = 2) & (b = 2) => (d = yes) OR (d = no); [2, 2, 100.00%, 100.00%][1, 1]\n",
         "r.isf:18: the example sets of the rule (the file ends)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(c.error, ErrorsOfFailedRead(SmallRulesWith(c.from, c.to)));
    }
}

// An interval bound beyond the range of a double reads (as 0, or as no
// interval at all) with a warning naming the file and the line; bounds in
// range, subnormal ones included, and values that are no numbers warn of
// nothing.
TEST(RuleFileReaderTest, IntervalBoundsOutOfRangeAreWarnedOf) {
    struct Case {
        const char* value;
        const char* warning;
    };
    // Cases that warn are a bound that reads as 0 and one that reads as infinity. A true 0 written
    // with a large exponent, a subnormal bound, a plain value and words that are not numbers stay
    // quiet.
    const Case cases[] = {
        {"1e-400..1",
         "r.isf:12: the interval bound 1e-400 of (a = 1e-400..1) is too small for a number and reads as 0"},
        {"..-2.5e-999",
         "r.isf:12: the interval bound -2.5e-999 of (a = ..-2.5e-999) is too small for a number and "
         "reads as 0"},
        {"1e400..", "r.isf:12: the interval bound 1e400 of (a = 1e400..) is too large for a number"},
        {"0.0e-999..5e-324", ""},
        {"-1.5..2", ""},
        {"1", ""},
        {"high..1e999x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = SmallRulesWith("(a = 1) =>", std::string("(a = ") + c.value + ") =>");
        RuleFileContents contents;
        MessageSink messages = MessageSink::Keeping();
        ASSERT_TRUE(RuleFileReader().ReadText("r.isf", text, contents, messages)) << ErrorsOf(messages);
        // The value is kept as written even when a bound warns.
        EXPECT_EQ(c.value, contents.rules[0].conditions[0].value);
        std::string warnings;
        for (const std::string& warning : messages.Warnings()) warnings += warning;
        EXPECT_EQ(c.warning, warnings);
    }
}

// The texts a message quotes are shown whole: a NUL byte as \0.
TEST(RuleFileReaderTest, MessagesShowNulBytesInTexts) {
    struct Case {
        const char* from;
        std::string to;
        const char* error;
    };
    // A NUL byte inside a line: the keeping sink shows it as \0 in the quoted text.
    const std::string nul(1, '\0');
    const Case cases[] = {
        {"=> (d = no);", "=> (d = n" + nul + "o);",
         "r.isf:14: a decision value listed in the classes, found \"n\\0o\""},
        {"=> (d = no);", "=> (d" + nul + " = no);", "r.isf:14: a decision \"(d = value)\", found \"(d\\0 = no)\""},
        {"(a = 1) =>", "(a = 1" + nul + " =>", "r.isf:12: a condition \"(attribute = value)\", found \"(a = 1\\0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(c.error, ErrorsOfFailedRead(SmallRulesWith(c.from, c.to)));
    }
}

// A file saved with a UTF-8 byte order mark reads as without it, line numbers
// alike; the mark anywhere else is text.
TEST(RuleFileReaderTest, ByteOrderMarkAtTheStartIsPassedOver) {
    const std::string mark = "\xEF\xBB\xBF";
    RuleFileContents plain, marked;
    RuleFileReader reader;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(reader.ReadText("r.isf", SmallRules, plain, messages)) << ErrorsOf(messages);
    ASSERT_TRUE(reader.ReadText("r.isf", mark + SmallRules, marked, messages)) << ErrorsOf(messages);
    EXPECT_EQ(plain.inputName, marked.inputName);
    ASSERT_EQ(plain.rules.size(), marked.rules.size());
    for (std::size_t r = 0; r < plain.rules.size(); ++r) {
        EXPECT_EQ(plain.rules[r].line, marked.rules[r].line);
        EXPECT_EQ(RuleLine(plain, plain.rules[r]), RuleLine(marked, marked.rules[r]));
    }
    EXPECT_FALSE(reader.ReadText("r.isf", mark + "\n" + SmallRules, marked, messages));
    EXPECT_EQ("r.isf:1: a title line \"!\\t...\"", ErrorsOf(messages));
    messages.Clear();
    EXPECT_FALSE(reader.ReadText("r.isf", mark + mark + SmallRules, marked, messages));
    EXPECT_EQ("r.isf:1: a title line \"!\\t...\"", ErrorsOf(messages));

    // From a file too, as lem-classify reads it.
    const fs::path path = fs::path(testing::TempDir()) / "marked_rules.isf";
    // Written in binary so the mark's bytes reach the file as they are.
    std::ofstream(path, std::ios::binary) << mark << SmallRules;
    EXPECT_TRUE(reader.Read(path.string(), marked, messages)) << ErrorsOf(messages);
    EXPECT_EQ(3u, marked.rules.size());
    fs::remove(path);
}

TEST(RuleFileReaderTest, CutShortHeaderAndMissingFileFail) {
    RuleFileContents contents;
    RuleFileReader reader;
    MessageSink messages = MessageSink::Keeping();
    EXPECT_FALSE(reader.ReadText("r.isf", "!\tLEM Single Local Covering\n!\tsmall.isf\n", contents, messages));
    EXPECT_EQ("r.isf:3: \"!\\tobjects = N\" (the file ends)", ErrorsOf(messages));
    messages.Clear();
    EXPECT_FALSE(reader.ReadText("r.isf", "", contents, messages));
    EXPECT_EQ("r.isf:1: a title line \"!\\t...\" (the file ends)", ErrorsOf(messages));
    const std::string missing = (fs::path(testing::TempDir()) / "no_such_rules.isf").string();
    messages.Clear();
    EXPECT_FALSE(reader.Read(missing, contents, messages));
    // A missing file gives Read's open message with the system's error text, and no line number.
    EXPECT_EQ(missing + ": cannot open rule file: No such file or directory", ErrorsOf(messages));
}

}  // namespace
