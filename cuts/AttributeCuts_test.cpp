/*
 * Checks interval lookup, interval naming and method-name round trips of AttributeCuts against
 * hand-worked tables.
 */
#include "cuts/AttributeCuts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

AttributeCuts Cuts(std::vector<double> points) {
    AttributeCuts cuts;
    cuts.attribute = "a";
    cuts.cuts = std::move(points);
    return cuts;
}

// Joins names with single blanks so a whole list compares as one string.
std::string Joined(const RXStringVector& names) {
    std::string text;
    for (const RXString& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

TEST(AttributeCutsTest, ValueOnCutGoesToIntervalAbove) {
    const AttributeCuts cuts = Cuts({2.5, 7});
    struct Case {
        double value;
        int interval;
    };
    // The values on 2.5 and 7 must land above their cut. The values ±1e300 lie far outside both
    // cuts and land in the outer intervals.
    const Case cases[] = {{-1e300, 0}, {2.4999, 0}, {2.5, 1}, {6.9, 1}, {7, 2}, {1e300, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.interval, cuts.IntervalOf(c.value));
    }
    // With no cut, every value is interval 0.
    EXPECT_EQ(0, Cuts({}).IntervalOf(5));
}

TEST(AttributeCutsTest, IntervalNames) {
    struct Case {
        std::vector<double> cuts;
        const char* names;
    };
    // The cases include adjacent doubles (1 and 1.0000000000000002) that must print differently, a
    // midpoint just below 9.9 that must not round to it, and magnitudes small and large enough to
    // print with exponents.
    const Case cases[] = {
        {{2.5, 7}, "..2.5 2.5..7 7.."},
        {{}, ".."},
        {{-1.5}, "..-1.5 -1.5.."},
        {{99.5, 127.5, 154.5}, "..99.5 99.5..127.5 127.5..154.5 154.5.."},
        {{1.0000001, 1.0000002, 3}, "..1.0000001 1.0000001..1.0000002 1.0000002..3 3.."},
        {{1234567.5}, "..1234567.5 1234567.5.."},
        {{1, 1.0000000000000002}, "..1 1..1.0000000000000002 1.0000000000000002.."},
        // Each cut exactly as it is: the midpoint of 9.7 and 10.1 is just
        // below 9.9, and six digits would have named it 9.9.
        {{1e-05 * 3, (9.7 + 10.1) / 2},
         "..3.0000000000000004e-05 3.0000000000000004e-05..9.899999999999999 "
         "9.899999999999999.."},
        {{1e-05, 1e+21}, "..1e-05 1e-05..1e+21 1e+21.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        EXPECT_EQ(c.names, Joined(Cuts(c.cuts).IntervalNames()));
    }
}

TEST(AttributeCutsTest, MethodNames) {
    for (CutMethod method : {CutMethod::Entropy, CutMethod::Frequency, CutMethod::Width, CutMethod::Discernibility}) {
        CutMethod parsed = CutMethod::Entropy;
        // Every method name must parse back to the same method.
        ASSERT_TRUE(ParseCutMethod(CutMethodName(method), parsed)) << CutMethodName(method);
        EXPECT_EQ(method, parsed);
    }
    CutMethod parsed;
    // A wrong case, another word, a trailing blank and the empty text are all rejected.
    for (const char* name : {"", "Entropy", "mdl", "entropy "}) EXPECT_FALSE(ParseCutMethod(name, parsed)) << name;
}

}  // namespace
