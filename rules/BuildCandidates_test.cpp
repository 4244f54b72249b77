/*
 * Checks BuildCandidates on hand-traced tables: the order of first appearance, the skipping of
 * omitted and decision attributes, exact value equality, blocks taken over all examples, and the
 * codes it fills in. A random table compares it with a plain scan that builds every block with
 * ComputeBlock. TestTable::Set takes examples numbered from 1, as the printed blocks show them,
 * while codes.members holds them from 0.
 */
#include "rules/BuildCandidates.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestTable.h"

namespace {

// The candidates as "attribute=value {block}" joined by "; ".
std::string Describe(const RXPtrVector<RSSelector>& candidates) {
    // Writes each candidate to a memory stream, with no separator before the first; %.8g gives
    // enough digits to tell 1 from 1.0000001.
    MemoryStream out;
    for (const RSSelector* s : candidates) {
        std::fprintf(out.Stream(), "%s%d=%.8g ", s == candidates.front() ? "" : "; ", s->attribute, s->value);
        s->block.Print(out.Stream());
    }
    return out.Text();
}

TEST(BuildCandidatesTest, OrderOfFirstAppearanceWithoutOmittedOrDecisionAttributes) {
    TestTable table({{"a", Integer, false, {}},
                     {"o", Omit, false, {}},
                     {"d", Enlisted, true, {"yes", "no"}},
                     {"c", Continuous, false, {}},
                     {"e", Enlisted, false, {"p", "q"}}},
                    {{1, 0, 0, 0.5, 0},
                     {2, 1, 1, 0.5, 0},
                     {1, 0, 0, 1.0, 1},
                     {2, 0, 1, 1.0000001, 1},
                     {3, 2, 1, 7.0, 1}});
    struct Case { ObjectSet goal; const char* candidates; };
    // Goal {2, 3} is rows 1 and 2. Row 1 gives a = 2, c = 0.5 and e = 0, then row 2 gives a = 1, c
    // = 1 and e = 1. The block of a = 2 is rows 1 and 3, printed {2, 4}.
    const Case cases[] = {
        // Example by example, then attribute by attribute; blocks reach
        // outside the goal.
        {table.Set({2, 3}), "0=2 {2, 4}; 3=0.5 {1, 2}; 4=0 {1, 2}; 0=1 {1, 3}; 3=1 {3}; 4=1 {3, 4, 5}"},
        {table.Set({1, 3}), "0=1 {1, 3}; 3=0.5 {1, 2}; 4=0 {1, 2}; 3=1 {3}; 4=1 {3, 4, 5}"},
        {table.Set({4}), "0=2 {2, 4}; 3=1.0000001 {4}; 4=1 {3, 4, 5}"},
        {table.Set({}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.candidates);
        RXPtrVector<RSSelector> candidates;
        // A leftover selector in the list checks that the list is emptied before the new
        // candidates are appended.
        candidates.push_back(new RSSelector(0, 42, 0, table.exampleCount));  // must go
        BuildCandidates(candidates, c.goal);
        EXPECT_EQ(c.candidates, Describe(candidates));
        // Every candidate is made with relation 0.
        for (const RSSelector* s : candidates) EXPECT_EQ(0, s->relation);
    }
}

TEST(BuildCandidatesTest, ValuesAreToldApartByExactEquality) {
    TestTable table({{"c", Continuous, false, {}}},
                    {{1.0}, {1.0000001}, {MissingValue}, {0.0}, {-0.0}, {MissingValue}, {1.0}});
    RXPtrVector<RSSelector> candidates;
    BuildCandidates(candidates, table.Set({1, 2, 3, 4, 5, 6, 7}));
    // 0.0 and -0.0 compare equal and share one candidate, and so do the two missing values, while
    // 1 and 1.0000001 stay apart.
    EXPECT_EQ("0=1 {1, 7}; 0=1.0000001 {2}; 0=99999.99 {3, 6}; 0=0 {4, 5}", Describe(candidates));
}

TEST(BuildCandidatesTest, NoUsableAttributeGivesNoCandidates) {
    // Attribute o is omitted, and d and e are flagged as decisions, so no attribute gives
    // conditions.
    TestTable table({{"o", Omit, false, {}}, {"d", Enlisted, true, {"yes"}}, {"e", Integer, true, {}}},
                    {{0, 0, 1}, {1, 0, 2}});
    RXPtrVector<RSSelector> candidates;
    BuildCandidates(candidates, table.Set({1, 2}));
    EXPECT_TRUE(candidates.empty());
}

// The candidates and blocks must be those of the plain method: a scan of the
// candidate list for every pair of the goal and ComputeBlock per candidate.
TEST(BuildCandidatesTest, MatchesScanAndComputeBlockOnMixedTable) {
    const int attributes = 5;
    const int exampleCount = 70;
    std::vector<TestTable::Column> columns;
    // Column 1 is flagged as a decision and column 3 is continuous; the others are integer
    // columns.
    for (int k = 0; k < attributes; ++k)
        columns.push_back({"x", k == 3 ? Continuous : Integer, k == 1, {}});
    std::vector<std::vector<double>> rows;
    // A fixed seed gives the same table on every run.
    std::uint32_t seed = 12345;
    for (int e = 0; e < exampleCount; ++e) {
        std::vector<double> row;
        for (int k = 0; k < attributes; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The continuous column has more values than a short list holds.
            const unsigned r = (seed >> 16) % (k == 3 ? 40 : 3 + 2 * k);
            // A draw of 0 becomes the missing value, so every column has missing entries to match.
            row.push_back(r == 0 ? MissingValue : k == 3 ? r * 0.1 : r);
        }
        rows.push_back(row);
    }
    TestTable table(columns, rows);
    ObjectSet goal(exampleCount);
    // Even rows plus the last row, so the goal ends on an odd example.
    for (int e = 0; e < exampleCount; e += 2) goal.Add(e);
    goal.Add(exampleCount - 1);

    RXPtrVector<RSSelector> expected;
    // The plain method: for each pair of the goal, scan the list for an equal candidate, and build
    // the block with ComputeBlock for each new one; column 1 is skipped as the decision.
    for (int i = 0; i < exampleCount; ++i) {
        if (!goal.IsMember(i)) continue;
        for (int j = 0; j < attributes; ++j) {
            if (j == 1) continue;
            const double v = table.examples[i].GetValue(j);
            bool present = false;
            for (const RSSelector* s : expected) present = present || (s->attribute == j && s->value == v);
            if (present) continue;
            RSSelector* s = new RSSelector(j, v, 0, exampleCount);
            s->ComputeBlock(table.examples.get(), exampleCount);
            expected.push_back(s);
        }
    }
    RXPtrVector<RSSelector> candidates;
    BuildCandidates(candidates, goal);
    // Beyond the printed form, counts and IsEqual compare the blocks as sets.
    EXPECT_EQ(Describe(expected), Describe(candidates));
    ASSERT_EQ(expected.size(), candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i]->block.Count(), candidates[i]->block.Count());
        EXPECT_TRUE(expected[i]->block.IsEqual(candidates[i]->block));
    }
}

// The codes name, for every example of the goal and every attribute that
// gives candidates, the candidate of its value; a value equal to nothing has
// a candidate of its own that holds no example, and no code.
TEST(BuildCandidatesTest, CodesNameEachExamplesCandidates) {
    // NaN equals nothing, not even itself, so it gets a candidate of its own with an empty block.
    const double notANumber = std::nan("");
    TestTable table({{"a", Integer, false, {}}, {"d", Enlisted, true, {"yes", "no"}}, {"c", Continuous, false, {}}},
                    {{1, 0, 0.5}, {2, 1, notANumber}, {1, 0, 0.5}, {2, 1, 7.0}});
    RXPtrVector<RSSelector> candidates;
    CandidateCodes codes;
    // Goal {2, 3, 4} is rows 1 to 3. Row 1's NaN in c becomes candidate 1 with code NoCandidate,
    // and row 3 reuses candidate 0 for its a = 2.
    BuildCandidates(candidates, table.Set({2, 3, 4}), &codes);
    EXPECT_EQ("0=2 {2, 4}; 2=nan {}; 0=1 {1, 3}; 2=0.5 {1, 3}; 2=7 {4}", Describe(candidates));
    EXPECT_EQ((std::vector<int>{0, 2}), codes.attributes);
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3}), codes.members);
    // Row by row over columns a and c: row 1 gives 0 and NoCandidate, row 2 gives 2 and 3, and row
    // 3 gives 0 and 4.
    EXPECT_EQ((std::vector<unsigned>{0, NoCandidate, 2, 3, 0, 4}), codes.codes);
}

}  // namespace
