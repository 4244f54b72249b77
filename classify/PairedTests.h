#ifndef LEM_CLASSIFY_PAIREDTESTS_H
#define LEM_CLASSIFY_PAIREDTESTS_H

#include <vector>

// Tests of whether two learners scored on the same passes of a
// cross-validation differ by more than chance: the corrected resampled t-test,
// whose variance allows for the passes sharing most of their training
// examples (the plain paired t-test over folds takes them as independent and
// finds differences far too often), and the exact sign test over the passes.
// Differences are A's error rate minus B's, one per pass, in pass order.

struct CorrectedTTest {
    int passes = 0;             // k
    double meanDifference = 0;  // mean of the differences
    double sdDifference = 0;    // their sample standard deviation (k - 1)
    double t = 0;               // meanDifference / sqrt((1/k + testOverTrain) sd^2)
    int df = 0;                 // k - 1
    double p = 1;               // two-sided, from Student's t with df degrees of freedom
    // False when the statistic has no value: fewer than two passes, or every
    // difference the same (t, p then 0 and 1 when that difference is 0, and
    // undefined otherwise).
    bool defined = false;
};

// testOverTrain: the test set's size over the training set's, n_test /
// n_train (1 / (K - 1) for K folds of equal size).
CorrectedTTest CorrectedResampledTTest(const std::vector<double>& differences, double testOverTrain);

struct SignTest {
    int lower = 0;   // passes where A's error is below B's
    int higher = 0;  // passes where it is above
    int equal = 0;   // passes with equal errors, left out of the test
    double p = 1;    // two-sided exact binomial p of lower against higher, at most 1
};

// errorsA, errorsB: the errors of each pass (the same examples in both), compared exactly.
SignTest ExactSignTest(const std::vector<long long>& errorsA, const std::vector<long long>& errorsB);

// The two-sided p of t under Student's t with df > 0 degrees of freedom:
// P(|T| >= |t|).
double StudentTwoSidedP(double t, double df);

// The regularized incomplete beta function I_x(a, b), a, b > 0, 0 <= x <= 1.
double RegularizedIncompleteBeta(double a, double b, double x);

#endif
