/*
 * Computes p-values for comparing two learners over the same passes. RegularizedIncompleteBeta
 * evaluates a continued fraction, switching to the symmetric form where that converges faster.
 * StudentTwoSidedP builds on it, since P(|T| >= |t|) = I_{df/(df+t^2)}(df/2, 1/2).
 * CorrectedResampledTTest inflates the variance by testOverTrain before that p is taken.
 * ExactSignTest counts wins and losses and sums a binomial tail.
 */
#include "classify/PairedTests.h"

#include <cmath>
#include <limits>

namespace {

// The continued fraction of I_x(a, b), by the modified Lentz method; it
// converges quickly for x < (a + 1) / (a + b + 2).
double BetaContinuedFraction(double a, double b, double x) {
    // tiny replaces a zero denominator so the Lentz ratios stay finite. The loop stops when a step
    // changes the fraction by less than epsilon, or after 10000 rounds.
    const double tiny = 1e-300;
    const double epsilon = 1e-16;
    double c = 1;
    double d = 1 - (a + b) * x / (a + 1);
    if (std::fabs(d) < tiny) d = tiny;
    d = 1 / d;
    double fraction = d;
    for (int m = 1; m <= 10000; ++m) {
        const double m2 = 2.0 * m;
        // The even step, then the odd one.
        double term = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
        d = 1 + term * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + term / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        fraction *= d * c;
        term = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
        d = 1 + term * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + term / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double step = d * c;
        fraction *= step;
        if (std::fabs(step - 1) < epsilon) break;
    }
    return fraction;
}

}  // namespace

double RegularizedIncompleteBeta(double a, double b, double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // Logarithm of x^a (1 - x)^b / B(a, b), computed through lgamma and log1p so that large a or b
    // do not overflow before the exponent is taken.
    const double logFront = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
    const double front = std::exp(logFront);
    // Below (a + 1) / (a + b + 2) the fraction is used directly; above it, I_x(a, b) = 1 -
    // I_{1-x}(b, a). For a = 50, b = 0.5, x = 0.99 the bound is about 0.971, so the second form is
    // used.
    if (x < (a + 1) / (a + b + 2)) return front * BetaContinuedFraction(a, b, x) / a;
    return 1 - front * BetaContinuedFraction(b, a, 1 - x) / b;
}

double StudentTwoSidedP(double t, double df) {
    if (std::isnan(t)) return std::numeric_limits<double>::quiet_NaN();
    // An infinite t gives p 0. At t = 0 the beta argument is 1, which gives p 1.
    if (std::isinf(t)) return 0;
    return RegularizedIncompleteBeta(df / 2, 0.5, df / (df + t * t));
}

CorrectedTTest CorrectedResampledTTest(const std::vector<double>& differences, double testOverTrain) {
    CorrectedTTest test;
    test.passes = static_cast<int>(differences.size());
    test.df = test.passes - 1;
    // With no passes, df is -1, the mean and p keep their defaults, and defined stays false.
    if (test.passes == 0) return test;
    double sum = 0;
    for (double d : differences) sum += d;
    test.meanDifference = sum / test.passes;
    // One pass sets the mean but leaves the standard deviation at 0 and the statistic undefined.
    if (test.passes < 2) return test;
    double squares = 0;
    for (double d : differences) squares += (d - test.meanDifference) * (d - test.meanDifference);
    const double variance = squares / (test.passes - 1);
    test.sdDifference = std::sqrt(variance);
    bool allSame = true;
    for (double d : differences) allSame = allSame && d == differences.front();
    // Equal differences give no spread, so t and p are set to 0 and 1 and the result is marked
    // undefined.
    if (allSame || variance == 0) {
        test.t = 0;
        test.p = 1;
        test.defined = false;
        return test;
    }
    // The plain paired t would use variance / k. Here 1/k + testOverTrain takes its place; for ten
    // equal folds that is 1/10 + 1/9.
    test.t = test.meanDifference / std::sqrt((1.0 / test.passes + testOverTrain) * variance);
    test.p = StudentTwoSidedP(test.t, test.df);
    test.defined = true;
    return test;
}

SignTest ExactSignTest(const std::vector<long long>& errorsA, const std::vector<long long>& errorsB) {
    SignTest test;
    for (std::size_t i = 0; i < errorsA.size() && i < errorsB.size(); ++i) {
        if (errorsA[i] < errorsB[i])
            ++test.lower;
        else if (errorsA[i] > errorsB[i])
            ++test.higher;
        else
            ++test.equal;
    }
    // Ties are dropped, so only passes with a winner enter n.
    const int n = test.lower + test.higher;
    const int fewer = test.lower < test.higher ? test.lower : test.higher;
    if (n == 0) return test;
    // P(X <= fewer) for X ~ Binomial(n, 1/2), summed in logarithms so that
    // large n neither overflow nor lose the small terms; doubled and capped.
    double tail = 0;
    for (int i = 0; i <= fewer; ++i)
        tail += std::exp(std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0) - n * std::log(2.0));
    // Doubling gives the two-sided p, capped at 1. For 8 lower and 1 higher, n = 9 and fewer = 1,
    // so the tail is (1 + 9) / 512; doubled, that is 0.0390625.
    test.p = 2 * tail < 1 ? 2 * tail : 1;
    return test;
}
