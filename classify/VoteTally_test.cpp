#include "classify/VoteTally.h"

#include <gtest/gtest.h>

namespace {

struct Vote {
    std::size_t position;
    std::size_t denominator;  // position among the tally's denominators
    VoteTally::Whole amount;
};

// The tally's winner after the votes, the tally cleared and used again.
int Winner(VoteTally& tally, const std::vector<Vote>& votes) {
    tally.Clear();
    for (const Vote& vote : votes) tally.Add(vote.position, vote.denominator, vote.amount);
    return tally.Largest();
}

constexpr VoteTally::Whole TwoTo(int power) {
    return static_cast<VoteTally::Whole>(1) << power;
}

// Fractions over different denominators that floating point adds up wrongly
// (1/10 + 1/5 comes out above 3/10), supports beyond the 53 bits of a double,
// and denominators whose least common multiple takes 96 bits: every tie goes
// to the concept listed first, every support above it wins.
TEST(VoteTallyTest, ComparesSupportsExactly) {
    // Three primes just under 2^32.
    const std::uint32_t p = 4294967291u, q = 4294967279u, r = 4294967231u;
    VoteTally tally(3, {1, 10, 5, 3, p, q, r});
    struct Case {
        const char* what;
        std::vector<Vote> votes;
        int winner;
    };
    const Case cases[] = {
        {"no votes", {}, -1},
        {"votes of 0 only: a tie at 0 names no concept", {{0, 0, 0}, {1, 3, 0}}, -1},
        {"votes of 0 but one", {{0, 0, 0}, {2, 3, 1}}, 2},
        {"whole votes", {{1, 0, 2}, {2, 0, 3}, {0, 0, 1}}, 2},
        {"3/10 against 1/10 + 1/5, a tie", {{0, 1, 3}, {1, 1, 1}, {1, 2, 1}}, 0},
        {"1/10 + 1/5 against 3/10, a tie", {{1, 1, 1}, {1, 2, 1}, {2, 1, 3}}, 1},
        {"1/3 three times against 1", {{2, 3, 1}, {2, 3, 1}, {2, 3, 1}, {1, 0, 1}}, 1},
        {"1/3 + 2/10 against 1/5 + 1/3", {{2, 3, 1}, {2, 1, 2}, {1, 2, 1}, {1, 3, 1}}, 1},
        {"2^53 + 1 against 2^53", {{0, 0, TwoTo(53)}, {1, 0, TwoTo(53) + 1}}, 1},
        {"2^120 + 1 against 2^120 over one denominator", {{0, 4, TwoTo(120)}, {2, 4, TwoTo(120) + 1}}, 2},
        {"2^100/p + 1/q against 2^100/p", {{0, 4, TwoTo(100)}, {1, 4, TwoTo(100)}, {1, 5, 1}}, 1},
        {"2^100/p + 1/q against 2^100/p + 1/r", {{0, 4, TwoTo(100)}, {0, 6, 1}, {1, 4, TwoTo(100)}, {1, 5, 1}}, 0},
        {"3 against p/p + q/q + (r - 1)/r + 1/r, a tie",
         {{1, 0, 3}, {2, 4, p}, {2, 5, q}, {2, 6, r - 1}, {2, 6, 1}, {0, 0, 1}},
         1},
        {"2p/p against p/p + q/q, a tie", {{2, 4, 2ull * p}, {1, 4, p}, {1, 5, q}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.winner, Winner(tally, c.votes));
    }
}

// The runner-up is compared as exactly as the winner, among the concepts
// other than the winner that have some support; its share is that of all.
TEST(VoteTallyTest, FindsTheRunnerUpExactly) {
    const std::uint32_t p = 4294967291u, q = 4294967279u, r = 4294967231u;
    VoteTally tally(4, {1, 10, 5, 3, p, q, r});
    struct Case {
        const char* what;
        std::vector<Vote> votes;
        int winner, runnerUp;
        double share;
    };
    const Case cases[] = {
        {"no votes", {}, -1, -1, -1},
        {"one concept with support", {{2, 0, 5}}, 2, -1, 1},
        {"whole votes", {{0, 0, 5}, {1, 0, 3}, {2, 0, 4}}, 0, 2, 5.0 / 12},
        {"3/10 against 1/10 + 1/5 after 1, a tie", {{0, 0, 1}, {2, 1, 3}, {1, 1, 1}, {1, 2, 1}}, 0, 1, 1 / 1.6},
        {"2^100/p + 1/q against 2^100/p + 1/r after 2^100",
         {{3, 0, TwoTo(100)}, {1, 4, TwoTo(100)}, {1, 5, 1}, {2, 4, TwoTo(100)}, {2, 6, 1}},
         3,
         2,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.winner, Winner(tally, c.votes));
        EXPECT_EQ(c.runnerUp, tally.RunnerUp(c.winner));
        if (c.share >= 0) {
            EXPECT_DOUBLE_EQ(c.share, tally.Share(static_cast<std::size_t>(c.winner)));
        }
    }
}

TEST(VoteTallyTest, SupportsAreShownAsTheirFractions) {
    VoteTally tally(2, {1, 3, 4});
    tally.Add(0, 1, 7);
    tally.Add(0, 2, 1);
    tally.Add(0, 0, 2);
    EXPECT_DOUBLE_EQ(7.0 / 3 + 0.25 + 2, tally.Support(0));
    EXPECT_EQ(0.0, tally.Support(1));
    tally.Clear();
    EXPECT_EQ(0.0, tally.Support(0));
    EXPECT_EQ(-1, tally.Largest());
    EXPECT_EQ(-1, VoteTally(0, {1}).Largest());
}

}  // namespace
