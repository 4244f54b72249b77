/*
 * Tests the rule file writer. PrintRuleFileHeader writes into a MemoryStream, and MaskDate swaps
 * its ctime date line for a fixed "DATE" so whole texts can be compared. The cases cover a header
 * with and without a decision attribute, the naming of numeric conditions, and a failed write to a
 * stream opened for reading. The last case builds a whole file from three coverings of the small
 * table, passing one counter through every PrintRules call so rule numbers run on from one goal
 * set to the next.
 */
#include "rules/RuleFile.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "rules/LocalCovering.h"
#include "tests/support/SmallTableRules.h"
#include "tests/support/TestTable.h"

namespace {

// The text with the date line of the header (the seventh line) replaced by
// "!\tDATE\n", after checking that it has the form of ctime.
std::string MaskDate(const std::string& text) {
    std::size_t start = 0;
    // Each pass moves start just past one more newline, so after six passes it points at the first
    // character of the seventh line.
    for (int line = 0; line < 6 && start != std::string::npos; ++line) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    if (start == std::string::npos || end == std::string::npos) return text;
    const std::string date = text.substr(start, end - start);
    EXPECT_EQ(26u, date.size()) << date;   // "!", a tab and 24 characters
    EXPECT_EQ("!\t", date.substr(0, 2));
    // The date line is swapped but its newline is kept, since substr(end) begins at that newline.
    return text.substr(0, start) + "!\tDATE" + text.substr(end);
}

// Writes only the header and returns it masked. A failed write is reported through EXPECT_TRUE,
// but the text is still returned for comparison.
std::string Header(const char* inputName, const AttributeInfo* decision, int decisionIndex, float seconds,
                   NumericConditions numeric = NumericConditions::Values) {
    MemoryStream out;
    EXPECT_TRUE(PrintRuleFileHeader(out.Stream(), FileName(inputName), decision, decisionIndex, seconds, numeric));
    return MaskDate(out.Text());
}

TEST(RuleFileTest, HeaderLines) {
    SmallTable table;
    struct Case { const char* name; bool decision; float seconds; NumericConditions numeric; const char* text; };
    const NumericConditions values = NumericConditions::Values;
    // Seconds are printed as whole numbers in these cases: 0.0f gives "0 s" and 2.0f gives "2 s".
    const Case cases[] = {
        {"small.isf", true, 0.0f, values,
         "!\tLEM Single Local Covering\n!\tsmall.isf\n!\tobjects = 5\n!\tattributes = 3\n!\tdecision = d\n"
         "!\tclasses = {yes, no}\n!\tDATE\n!\tLEM2 Single Local Covering\n!\tDefault parameters\n!\t0 s\n!\n"},
        {"runs/fold1.isf", false, 2.0f, values,
         "!\tLEM Single Local Covering\n!\truns/fold1.isf\n!\tobjects = 5\n!\tattributes = 3\n!\tdecision = \n"
         "!\tclasses = {, }\n!\tDATE\n!\tLEM2 Single Local Covering\n!\tDefault parameters\n!\t2 s\n!\n"},
        // Numeric conditions other than the default are named in place of
        // the default parameters.
        {"doses.isf", true, 1.0f, NumericConditions::Intervals,
         "!\tLEM Single Local Covering\n!\tdoses.isf\n!\tobjects = 5\n!\tattributes = 3\n!\tdecision = d\n"
         "!\tclasses = {yes, no}\n!\tDATE\n!\tLEM2 Single Local Covering\n!\tnumeric: intervals\n!\t1 s\n!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a decision attribute, the index is -1 and the pointer is null. The header then
        // leaves the decision name and both class names empty, as the second case expects:
        // "decision = " and "classes = {, }".
        const int index = c.decision ? SmallTable::decisionIndex : -1;
        EXPECT_EQ(c.text, Header(c.name, c.decision ? &table.infos[index] : nullptr, index, c.seconds, c.numeric));
    }
}

TEST(RuleFileTest, ClassesLineWithoutConceptsOrDecisionAttribute) {
    TestTable numeric({{"a", Integer, false, {}}, {"n", Integer, true, {}}}, {{1, 3}, {2, 10}}, {3, 10});
    // An Integer decision lists its classes as numbers taken from the concept values given to the
    // table.
    EXPECT_NE(std::string::npos, Header("n.isf", &numeric.infos[1], 1, 0).find("!\tclasses = {3, 10}\n"));
    EXPECT_NE(std::string::npos, Header("n.isf", nullptr, -1, 0).find("!\tclasses = {, }\n"));
    // This table is built without concept values, so its decision has no classes and the line
    // reads {} with no comma.
    TestTable none({{"a", Integer, false, {}}, {"d", Enlisted, true, {}}}, {{1, 0}});
    EXPECT_NE(std::string::npos, Header("n.isf", &none.infos[1], 1, 0).find("!\tclasses = {}\n"));
}

TEST(RuleFileTest, FailedWriteIsReported) {
    SmallTable table;
    // A stream opened only for reading fails every write, and PrintRuleFileHeader must report that
    // by returning false.
    std::FILE* readOnly = std::fopen("/dev/null", "r");
    ASSERT_NE(nullptr, readOnly);
    EXPECT_FALSE(PrintRuleFileHeader(readOnly, FileName("small.isf"), &table.infos[SmallTable::decisionIndex],
                                     SmallTable::decisionIndex, 0));
    std::fclose(readOnly);
}

// The whole rule file of the small table, with the goal sets its data system
// gives: lower approximations {x1, x2} (yes) and {x3} (no), and the boundary
// class {x4, x5} meeting both concepts.
TEST(RuleFileTest, SmallTableRuleFile) {
    SmallTable table;
    // The covering calls print each rule they find to standard output, so capturing it shows which
    // rules were found, and in what order, before any file is written.
    testing::internal::CaptureStdout();
    std::unique_ptr<RuleSet> yes(LocalCovering(table.Set({1, 2}), 0));
    std::unique_ptr<RuleSet> no(LocalCovering(table.Set({3}), 1));
    std::unique_ptr<RuleSet> boundary(LocalCovering(table.Set({4, 5}), 1));
    EXPECT_EQ("a = 1\nb = 1 & a = 2\na = 2 & b = 2\n", testing::internal::GetCapturedStdout());

    MemoryStream out;
    std::FILE* file = out.Stream();
    ASSERT_TRUE(PrintRuleFileHeader(file, FileName("small.isf"), &table.infos[SmallTable::decisionIndex],
                                    SmallTable::decisionIndex, 0));
    unsigned counter = 1;
    const int d = SmallTable::decisionIndex;
    ObjectSet yesOnly(2), noOnly(2), both(2, true);
    yesOnly.Add(0);
    noOnly.Add(1);
    const double* values = table.conceptValues.data();
    const TExample* examples = table.examples.get();
    // Each rule is checked against its concept's whole set: {x1, x2, x4} for yes, since x4 in the
    // boundary class also has yes, and {x3, x5} for no.
    EXPECT_TRUE(yes->PrintRules(file, counter, table.infos.get(), d, table.Set({1, 2, 4}), values, yesOnly, examples));
    EXPECT_TRUE(no->PrintRules(file, counter, table.infos.get(), d, table.Set({3, 5}), values, noOnly, examples));
    // The marker between certain and approximate rules is written here by the test, between two
    // PrintRules calls.
    std::fprintf(file, "! Approximate rules\n");
    EXPECT_TRUE(boundary->PrintRules(file, counter, table.infos.get(), d, table.Set({4, 5}), values, both, examples));
    std::fprintf(file, "**END\n");
    // Three active rules were written, numbered 1 to 3, so the shared counter ends one past the
    // last.
    EXPECT_EQ(4u, counter);
    // The expected file is asked for with "DATE" as its date, which is what MaskDate puts in the
    // output.
    EXPECT_EQ(SmallTableRules("DATE"), MaskDate(out.Text()));
}

}  // namespace
