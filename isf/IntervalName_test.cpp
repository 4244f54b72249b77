/*
 * Checks the interval names three ways. Fixed cuts are compared with their expected shortest texts
 * and with the four name shapes. Fixed names are read back into their bounds, next to texts that
 * must be refused. Random doubles are written into a name and must read back bit for bit.
 */
#include "isf/IntervalName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

TEST(IntervalNameTest, CutsAreWrittenAsTheirShortestText) {
    struct Case { double cut; const char* text; };
    const Case cases[] = {
        {99.5, "99.5"},   {7, "7"},   {-1.5, "-1.5"},   {(9.7 + 10.1) / 2, "9.899999999999999"},
        {(0.1 + 0.2) / 2, "0.15000000000000002"},   {1e-05, "1e-05"},   {1234567.5, "1234567.5"},
        {1.0000000000000002, "1.0000000000000002"},   {0.1 + 0.2, "0.30000000000000004"},   {1e+300, "1e+300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, CutText(c.cut));
    }
    EXPECT_EQ("..2.5", IntervalName(-Infinity, 2.5));
    EXPECT_EQ("2.5..7", IntervalName(2.5, 7));
    EXPECT_EQ("7..", IntervalName(7, Infinity));
    EXPECT_EQ("..", IntervalName(-Infinity, Infinity));
}

TEST(IntervalNameTest, ReadsNamesBackIntoTheirBounds) {
    struct Case { const char* text; double low; double high; };
    // "1...5" is split at its first "..", so the high text is ".5" and the bounds come back as 1
    // and 0.5; "+1..2" shows that a leading plus sign is taken.
    const Case cases[] = {
        {"..2.5", -Infinity, 2.5},   {"2.5..7", 2.5, 7},   {"7..", 7, Infinity},   {"..", -Infinity, Infinity},
        {"-3..-1", -3, -1},   {"..-1e-05", -Infinity, -1e-05},   {"1e-05..1E+3", 1e-05, 1000},
        {"5..3", 5, 3},   {"+1..2", 1, 2},   {"1...5", 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double low = 0, high = 0;
        ASSERT_TRUE(ReadIntervalName(c.text, low, high));
        EXPECT_EQ(c.low, low);
        EXPECT_EQ(c.high, high);
    }
    // Each must be refused: no "..", a bound that does not read as a number or is not finite, a
    // second "..", or a blank at the start of a bound or at the end.
    for (const char* text : {"", "2.5", "?", ".", "a..b", "1..x", "x..1", "1..2..3", "..inf", "nan..", "0x10..",
                             "1e999..", ". .", " 1..2", "1.. 2", "1..2 "}) {
        SCOPED_TRACE(text);
        double low, high;
        EXPECT_FALSE(ReadIntervalName(text, low, high));
    }
}

// Every name stands for exactly its cuts: written and read back, any double
// comes back bit for bit.
TEST(IntervalNameTest, NamesReadBackToExactlyTheirCuts) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    for (int i = 0; i < 10000; ++i) {
        // exponent(random) / 10 runs from -30 to 30, so the cuts spread over many orders of
        // magnitude while staying far from overflow and underflow.
        const double a = std::ldexp(mantissa(random), exponent(random) / 10);
        // Odd rounds pair a with the next double above it, the closest two cuts can be. Even
        // rounds take an unrelated small b, often below a, a reversed interval the reader still
        // accepts.
        const double b = i % 2 ? std::nextafter(a, Infinity) : mantissa(random) * 1e-3;
        double low = 0, high = 0;
        const RXString name = IntervalName(a, b);
        ASSERT_TRUE(ReadIntervalName(name, low, high)) << name;
        ASSERT_EQ(a, low) << name;
        ASSERT_EQ(b, high) << name;
    }
}

}  // namespace
