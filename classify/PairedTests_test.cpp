/*
 * Checks the paired tests against fixed reference values. The t-distribution p and the incomplete
 * beta are each compared case by case within a small tolerance. The corrected t-test runs on a
 * fixed ten-fold set, and flipping the sign of every difference must flip only t. Degenerate
 * inputs must leave the t-test undefined. Sign test cases are built from per-pass error lists made
 * to give chosen counts of lower, higher and equal.
 */
#include "classify/PairedTests.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected values computed with SciPy 1.10 (scipy.stats.t.sf doubled,
// scipy.special.betainc, scipy.stats.binomtest).
TEST(PairedTestsTest, StudentTwoSidedPMatchesALibrary) {
    struct Case {
        double t, df, p;
    };
    const Case cases[] = {
        {2.5, 9, 0.03386182768298571},  {-0.3, 29, 0.7663170933289678},    {0.0, 4, 1.0},
        {12.0, 2, 0.00687293367715846}, {1.96, 1000, 0.05027318495574871}, {0.7, 1, 0.6111997755715706}};
    for (const Case& c : cases) {
        SCOPED_TRACE("t " + std::to_string(c.t) + ", df " + std::to_string(c.df));
        // Since p is at most 1, the tolerance stays between 1e-12 and 2e-12, which is nearly
        // absolute.
        EXPECT_NEAR(c.p, StudentTwoSidedP(c.t, c.df), 1e-12 * (1 + c.p));
    }
    struct Beta {
        double a, b, x, value;
    };
    // Three of these cases fall below (a + 1) / (a + b + 2) and use the continued fraction
    // directly: 0.4 against 3/7, 0.1 against 0.5, and 0.3 against about 0.79. The case at 0.99
    // goes through the symmetric form.
    const Beta betas[] = {{2, 3, 0.4, 0.5247999999999999},
                          {0.5, 0.5, 0.1, 0.2048327646991335},
                          {50, 0.5, 0.99, 0.31730439787419623},
                          {4.5, 0.5, 0.3, 0.0013229505842674955}};
    for (const Beta& c : betas) {
        SCOPED_TRACE("I_" + std::to_string(c.x) + "(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ")");
        EXPECT_NEAR(c.value, RegularizedIncompleteBeta(c.a, c.b, c.x), 1e-13);
    }
}

TEST(PairedTestsTest, CorrectedTTestOfTenFolds) {
    const std::vector<double> d{0.02, 0.05, -0.01, 0.03, 0.04, 0.00, 0.06, 0.01, 0.02, 0.03};
    // 1/9 is the test-over-training ratio of ten folds of equal size.
    const CorrectedTTest test = CorrectedResampledTTest(d, 1.0 / 9);
    ASSERT_TRUE(test.defined);
    EXPECT_EQ(10, test.passes);
    EXPECT_EQ(9, test.df);
    EXPECT_NEAR(0.025, test.meanDifference, 1e-15);
    EXPECT_NEAR(2.5038669783359575, test.t, 1e-12);
    EXPECT_NEAR(0.03364765706113092, test.p, 1e-12);
    // Swapping A and B changes the sign of t alone.
    std::vector<double> swapped;
    for (double x : d) swapped.push_back(-x);
    const CorrectedTTest other = CorrectedResampledTTest(swapped, 1.0 / 9);
    EXPECT_DOUBLE_EQ(-test.t, other.t);
    EXPECT_DOUBLE_EQ(test.p, other.p);
}

TEST(PairedTestsTest, CorrectedTTestWithoutSpreadHasNoStatistic) {
    // No passes, then a single pass: both leave fewer than two differences.
    EXPECT_FALSE(CorrectedResampledTTest({}, 0.1).defined);
    EXPECT_FALSE(CorrectedResampledTTest({0.05}, 0.1).defined);
    const CorrectedTTest same = CorrectedResampledTTest({0.02, 0.02, 0.02}, 0.5);
    EXPECT_FALSE(same.defined);
    EXPECT_DOUBLE_EQ(0.02, same.meanDifference);
    // All-zero differences give no spread, so the p must stay at 1.
    const CorrectedTTest none = CorrectedResampledTTest({0, 0, 0, 0}, 0.5);
    EXPECT_FALSE(none.defined);
    EXPECT_EQ(1, none.p);
}

TEST(PairedTestsTest, ExactSignTestMatchesALibrary) {
    struct Case {
        int lower, higher, equal;
        double p;
    };
    // {1, 0, 3} has n = 1, whose doubled tail of 1 is capped at 1; {0, 0, 4} has n = 0 and keeps
    // the default p.
    const Case cases[] = {{8, 1, 1, 0.0390625}, {0, 10, 0, 0.001953125}, {5, 5, 0, 1.0},
                          {1, 0, 3, 1.0},       {0, 0, 4, 1.0},          {30, 70, 0, 7.85013964559367e-05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + " lower, " + std::to_string(c.higher) + " higher");
        std::vector<long long> a, b;
        // A below B is built as 3 against 5, A above B as 7 against 2, and a tie as 4 against 4.
        for (int i = 0; i < c.lower; ++i) a.push_back(3), b.push_back(5);
        for (int i = 0; i < c.higher; ++i) a.push_back(7), b.push_back(2);
        for (int i = 0; i < c.equal; ++i) a.push_back(4), b.push_back(4);
        const SignTest test = ExactSignTest(a, b);
        EXPECT_EQ(c.lower, test.lower);
        EXPECT_EQ(c.higher, test.higher);
        EXPECT_EQ(c.equal, test.equal);
        // The tolerance is relative to p, so the smallest p, near 7.9e-05, is still checked to 12
        // digits.
        EXPECT_NEAR(c.p, test.p, 1e-12 * c.p);
    }
}

}  // namespace
