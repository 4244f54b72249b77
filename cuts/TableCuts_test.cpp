/*
 * Checks TableCuts on a small weather table that mixes nominal, continuous, integer, numbercoded
 * and omitted attributes with missing values. The tests cover which attributes get learned, how
 * Apply rewrites value lists and codes, that interval names read back as the same codes, where
 * saved cuts put values never seen in training, and that mismatched cuts leave the table
 * untouched. Tables pass through text in both directions with helpers, so results are compared as
 * written files or as raw stored values.
 */
#include "cuts/TableCuts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "isf/TExample.h"
#include "tests/support/StoredTableText.h"

namespace {

const double M = MissingValue;

class TableCutsTest : public ::testing::Test {
protected:
    // text read as an information system file.
    StoredTable Table(const std::string& text) { return StoredTableOf(text); }

    static std::string Text(const StoredTable& table) { return WrittenText(table); }

    // The method field is left at its default; Apply reads only the name and the points.
    static AttributeCuts Cuts(const char* name, std::vector<double> points) {
        AttributeCuts cuts;
        cuts.attribute = name;
        cuts.cuts = std::move(points);
        return cuts;
    }

    // In four rows, temperature and humidity each hold one "?". station is omitted and outlook is
    // nominal, so neither is ever cut, and play is the declared decision.
    const std::string weather =
        "**ATTRIBUTES\n"
        "outlook: [sunny, rain]\n"
        "temperature: (continuous)\n"
        "humidity: (integer)\n"
        "code: (numbercoded)\n"
        "station: (omit)\n"
        "play: [yes, no]\n"
        "decision: play\n"
        "**EXAMPLES\n"
        "sunny 29.4 85 1 north no\n"
        "rain  21.1 ?  2 south yes\n"
        "rain  ?    70 3 north yes\n"
        "sunny 27.0 78 4 east  no\n"
        "**END\n";
};

TEST_F(TableCutsTest, LearnsNumericConditionAttributesOnly) {
    const StoredTable table = Table(weather);
    struct Case {
        const char* decision;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"play", {"temperature", "humidity", "code"}},
        // A numeric attribute taken as the class is no condition.
        {"code", {"temperature", "humidity"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decision);
        // Only the names and their order are compared here, not the cuts that entropy finds.
        const std::vector<AttributeCuts> cuts =
            TableCuts::Learn(table, CutMethod::Entropy, 3, table.FindAttribute(c.decision));
        std::vector<std::string> names;
        for (const AttributeCuts& attribute : cuts) names.push_back(attribute.attribute);
        EXPECT_EQ(c.names, names);
    }
    // Equal widths: temperature 21.1 27 29.4 (start 25.25), humidity 85 70 78
    // (start 77.5), code 1 2 3 4 (start 2.5).
    const std::vector<AttributeCuts> cuts = TableCuts::Learn(table, CutMethod::Width, 2, table.FindAttribute("play"));
    // Each expected point is the midpoint of the stored values on either side of its start. 25.25
    // lies between 21.1 and 27, which gives 24.05; 77.5 lies between 70 and 78, which gives 74.
    ASSERT_EQ(3u, cuts.size());
    ASSERT_EQ(1u, cuts[0].cuts.size());
    EXPECT_DOUBLE_EQ(24.05, cuts[0].cuts[0]);
    EXPECT_EQ(std::vector<double>{74}, cuts[1].cuts);
    EXPECT_EQ(std::vector<double>{2.5}, cuts[2].cuts);
    for (const AttributeCuts& attribute : cuts) EXPECT_EQ(CutMethod::Width, attribute.method);
}

TEST_F(TableCutsTest, ApplyRecodesNumericAttributesAndKeepsTheRest) {
    StoredTable table = Table(weather);
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(TableCuts::Apply(table, {Cuts("code", {2.5}), Cuts("temperature", {25}), Cuts("humidity", {70, 80})},
                                 table.FindAttribute("play"), messages))
        << messages.Errors().front();
    // Humidity 70 in row three sits exactly on a cut and goes to "70..80", the interval above.
    // Code values 1 and 2 fall below 2.5, and 3 and 4 fall above it.
    const char* expected =
        "**ATTRIBUTES\n"
        "outlook: [sunny, rain]\n"
        "temperature: <..25, 25..>\n"
        "humidity: <..70, 70..80, 80..>\n"
        "code: <..2.5, 2.5..>\n"
        "station: (omit)\n"
        "play: [yes, no]\n"
        "decision: play\n"
        "**EXAMPLES\n"
        "sunny 25.. 80.. ..2.5 north no\n"
        "rain ..25 ? ..2.5 south yes\n"
        "rain ? 70..80 2.5.. north yes\n"
        "sunny 25.. 70..80 2.5.. east no\n"
        "**END\n";
    EXPECT_EQ(expected, Text(table));
}

TEST_F(TableCutsTest, IntervalNamesReadBackAsTheSameCodes) {
    StoredTable table = Table(weather);
    MessageSink messages = MessageSink::Keeping();
    // The two cuts near 21.1 differ only far past six digits, so every temperature name needs a
    // higher precision. The round trip then checks that those longer names read back as the same
    // codes.
    ASSERT_TRUE(TableCuts::Apply(table,
                                 {Cuts("temperature", {-1.5e-7, 21.100000000000001, 21.100000000000005, 1e300}),
                                  Cuts("humidity", {}), Cuts("code", {-3, 3.25})},
                                 table.FindAttribute("play"), messages))
        << messages.Errors().front();
    const StoredTable read = Table(Text(table));
    ASSERT_EQ(table.AttributeCount(), read.AttributeCount());
    for (int k = 0; k < table.AttributeCount(); ++k) {
        SCOPED_TRACE(table.attributes[k].GetName());
        EXPECT_EQ(table.attributes[k].GetKind(), read.attributes[k].GetKind());
        EXPECT_EQ(table.attributes[k].Values(), read.attributes[k].Values());
    }
    EXPECT_EQ(table.values, read.values);
    // Humidity has no cuts, so its only interval is named "..".
    EXPECT_EQ("..", read.attributes[2].Values()[0]);
    EXPECT_EQ(5, read.attributes[1].ValueCount());
}

TEST_F(TableCutsTest, SavedCutsPutOutlyingValuesIntoOuterIntervals) {
    const StoredTable training = Table(
        "**ATTRIBUTES\nx: (continuous)\nc: [a, b]\ndecision: c\n**EXAMPLES\n"
        "1 a\n2 a\n3 a\n4 a\n5 b\n6 b\n7 b\n8 b\n**END\n");
    // bins is 0 because entropy never reads it; index 1 is the decision c.
    const std::vector<AttributeCuts> cuts = TableCuts::Learn(training, CutMethod::Entropy, 0, 1);
    ASSERT_EQ(1u, cuts.size());
    ASSERT_EQ(std::vector<double>{4.5}, cuts[0].cuts);

    StoredTable test = Table(
        "**ATTRIBUTES\nx: (continuous)\nc: [a, b]\ndecision: c\n**EXAMPLES\n"
        "-100 b\n4.5 a\n4.4 a\n?  b\n1e9 a\n**END\n");
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(TableCuts::Apply(test, cuts, 1, messages));
    // Values are stored row by row, x first and then c. -100 falls in "..4.5" (0), 4.5 lies on the
    // cut and goes up to 1, "?" stays missing, and 1e9 lands in "4.5..". c keeps its codes: a is
    // 0, b is 1.
    EXPECT_EQ(std::vector<double>({0, 1, 1, 0, 0, 0, M, 1, 1, 0}), test.values);
    EXPECT_EQ(RXStringVector({"..4.5", "4.5.."}), test.attributes[0].Values());
}

TEST_F(TableCutsTest, ApplyRejectsCutsThatDoNotMatchTheTable) {
    struct Case {
        std::vector<AttributeCuts> cuts;
        const char* error;
    };
    // Attributes are checked in declaration order, so humidity is reported before the unused cut
    // of code. "wind" is unknown, and "outlook" is nominal.
    const Case cases[] = {
        {{Cuts("temperature", {25}), Cuts("code", {2})}, "no cuts for attribute 'humidity'"},
        {{Cuts("temperature", {25}), Cuts("humidity", {}), Cuts("code", {}), Cuts("wind", {3})},
         "the cuts name 'wind', which is no numeric condition attribute of the table"},
        {{Cuts("temperature", {25}), Cuts("humidity", {}), Cuts("code", {}), Cuts("outlook", {3})},
         "the cuts name 'outlook', which is no numeric condition attribute of the table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        StoredTable table = Table(weather);
        const std::vector<double> before = table.values;
        MessageSink messages = MessageSink::Keeping();
        EXPECT_FALSE(TableCuts::Apply(table, c.cuts, table.FindAttribute("play"), messages));
        EXPECT_EQ(std::vector<std::string>{c.error}, messages.Errors());
        EXPECT_EQ(before, table.values);
        // Temperature keeping its continuous kind shows that no attribute was recoded before the
        // error.
        EXPECT_EQ(Continuous, table.attributes[1].GetKind());
    }
}

}  // namespace
