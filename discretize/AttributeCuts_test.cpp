/*
 * Checks interval codes, interval names and the method-name round trip of AttributeCuts on small
 * hand-picked cut lists.
 */
#include "discretize/AttributeCuts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

AttributeCuts Cuts(std::vector<double> points) {
    AttributeCuts cuts;
    cuts.attribute = "a";
    cuts.cuts = std::move(points);
    return cuts;
}

std::string Joined(const RXStringVector& names) {
    std::string text;
    for (const RXString& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

TEST(AttributeCutsTest, ValueOnCutGoesToIntervalAbove) {
    const AttributeCuts cuts = Cuts({2.5, 7});
    struct Case { double value; int interval; };
    // Values lying on a cut, 2.5 and 7, take the code above it; the extreme values check both
    // outer intervals.
    const Case cases[] = {{-1e300, 0}, {2.4999, 0}, {2.5, 1}, {6.9, 1}, {7, 2}, {1e300, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.interval, cuts.IntervalOf(c.value));
    }
    // With no cut, every value falls in the single interval 0.
    EXPECT_EQ(0, Cuts({}).IntervalOf(5));
}

TEST(AttributeCutsTest, IntervalNames) {
    struct Case { std::vector<double> cuts; const char* names; };
    // 1234567.5 prints in exponent form at six digits; a single cut never clashes, so its
    // precision stays six.
    const Case cases[] = {
        {{2.5, 7}, "..2.5 2.5..7 7.."},
        {{}, ".."},
        {{-1.5}, "..-1.5 -1.5.."},
        {{99.5, 127.5, 154.5}, "..99.5 99.5..127.5 127.5..154.5 154.5.."},
        // Six digits would print both as 1; the whole attribute takes eight.
        {{1.0000001, 1.0000002, 3}, "..1.0000001 1.0000001..1.0000002 1.0000002..3 3.."},
        {{1234567.5}, "..1.23457e+06 1.23457e+06.."},
        {{1, 1.0000000000000002}, "..1 1..1.0000000000000002 1.0000000000000002.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        EXPECT_EQ(c.names, Joined(Cuts(c.cuts).IntervalNames()));
    }
}

TEST(AttributeCutsTest, MethodNames) {
    for (CutMethod method : {CutMethod::Entropy, CutMethod::Frequency, CutMethod::Width, CutMethod::Discernibility}) {
        CutMethod parsed = CutMethod::Entropy;
        ASSERT_TRUE(ParseCutMethod(CutMethodName(method), parsed)) << CutMethodName(method);
        EXPECT_EQ(method, parsed);
    }
    CutMethod parsed;
    // Names must match exactly, so wrong case, an unknown word and a trailing blank all fail.
    for (const char* name : {"", "Entropy", "mdl", "entropy "}) EXPECT_FALSE(ParseCutMethod(name, parsed)) << name;
}

}  // namespace
