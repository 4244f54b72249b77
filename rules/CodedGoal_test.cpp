#include "rules/CodedGoal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "rules/BuildCandidates.h"
#include "rules/ValueBlocks.h"
#include "tests/support/TestTable.h"

namespace {

// A table of four integer attributes of few values and a decision, with
// more examples than one stretch of gathered words holds, and a goal of
// about a third of them.
class CodedGoalTest : public ::testing::Test {
protected:
    static constexpr int Examples = 40000;
    CodedGoalTest() : table(Columns(), Rows()), goal(Examples) {
        for (unsigned e = 0; e < Examples; ++e)
            if (Next(3) == 0) goal.Add(e);
    }
    static std::vector<TestTable::Column> Columns() {
        return {{"a", Integer}, {"b", Integer}, {"c", Integer}, {"e", Integer}, {"d", Integer, true}};
    }
    static std::vector<std::vector<double>> Rows() {
        std::vector<std::vector<double>> rows;
        for (int e = 0; e < Examples; ++e)
            rows.push_back({double(Next(2)), double(Next(3)), double(Next(2)), double(Next(4)), double(Next(2))});
        return rows;
    }
    static unsigned Next(unsigned n) {
        static std::uint32_t seed = 7;
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    }
    bool Satisfies(unsigned e, unsigned candidate, const CodedGoal& coded) const {
        const CodedGoal::Condition& condition = coded.ConditionOf(candidate);
        return table.examples[e].GetValue(condition.attribute) == condition.value;
    }

    TestTable table;
    ObjectSet goal;
};

TEST_F(CodedGoalTest, RowsAreCodedByTheirCandidates) {
    const ValueBlocks blocks(table.Values());
    const CodedGoal coded(goal, blocks);
    ASSERT_EQ(goal.Count(), coded.RowCount());
    // Two, three, two and four values: every pair occurs in the goal.
    ASSERT_EQ(11u, coded.CandidateCount());
    std::vector<unsigned> counts(coded.CandidateCount(), 0);
    for (unsigned e = 0; e < Examples; ++e) {
        const unsigned r = coded.RowOf(e);
        ASSERT_EQ(goal.IsMember(e), r != CodedGoal::NoRow) << "example " << e;
        if (r == CodedGoal::NoRow) continue;
        for (unsigned c = 0; c < coded.CandidateCount(); ++c)
            ASSERT_EQ(Satisfies(e, c, coded), coded.RowMatches(r, c)) << "example " << e << ", candidate " << c;
        coded.AddRow(r, counts, 1);
    }
    for (unsigned c = 0; c < coded.CandidateCount(); ++c) {
        SCOPED_TRACE(testing::Message() << "candidate " << c);
        unsigned block = 0;
        for (unsigned e = 0; e < Examples; ++e) block += Satisfies(e, c, coded);
        EXPECT_EQ(block, coded.BlockCount(c));
        EXPECT_EQ(counts[c], coded.InGoal(c));
        EXPECT_EQ(block - counts[c] > 0, coded.OutsideMatch({c}));
    }
    // Taking every row off again leaves nothing.
    for (unsigned r = 0; r < coded.RowCount(); ++r) coded.AddRow(r, counts, -1);
    EXPECT_EQ(std::vector<unsigned>(coded.CandidateCount(), 0), counts);
}

// The gather against sets built example by example, in both spaces and
// from a set of positions: what it visits, what each block from the fourth
// on drops, and where it stops when told to. The blocks in a space are the
// blocks compacted to the goal's rows or to the examples outside it.
TEST_F(CodedGoalTest, GatherIntersectsBlocksOverEveryStretch) {
    const ValueBlocks blocks(table.Values());
    const CodedGoal coded(goal, blocks);
    using Space = CodedGoal::Space;
    const std::vector<std::vector<unsigned>> conjunctions = {{0},          {3, 1},          {0, 2, 5},
                                                             {1, 3, 6, 8}, {0, 1, 2, 3, 4}, {6, 7, 8, 9, 10}};
    struct Case {
        const char* name;
        Space space;
        bool fromSet;  // from every third position only
    };
    for (const Case& c : {Case{"inside", Space::Inside, false}, Case{"outside", Space::Outside, false},
                          Case{"inside, from a set", Space::Inside, true}}) {
        // The examples at the positions of the space, and the set.
        std::vector<unsigned> exampleAt;
        for (unsigned e = 0; e < Examples; ++e)
            if (goal.IsMember(e) == (c.space == Space::Inside)) exampleAt.push_back(e);
        if (c.space == Space::Inside) {
            for (unsigned r = 0; r < exampleAt.size(); ++r) ASSERT_EQ(exampleAt[r], coded.ExampleOfRow(r));
        }
        ASSERT_EQ((exampleAt.size() + 63) / 64, coded.SpaceWords(c.space));
        std::vector<CodedGoal::Word> set(coded.SpaceWords(c.space), 0);
        for (std::size_t p = 0; p < exampleAt.size(); p += 3) set[p / 64] |= CodedGoal::Word(1) << (p % 64);
        for (const std::vector<unsigned>& candidates : conjunctions) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << candidates.size() << " blocks");
            std::vector<const CodedGoal::Word*> blocks;
            for (unsigned k : candidates) blocks.push_back(coded.SpaceBlock(c.space, k));
            // Expected: for each position, how many blocks it passes, plus 1;
            // 0 when not among the positions started from.
            std::vector<unsigned> passes(exampleAt.size(), 0);
            for (std::size_t p = 0; p < exampleAt.size(); ++p) {
                if (c.fromSet && p % 3 != 0) continue;
                unsigned j = 0;
                while (j < candidates.size() && Satisfies(exampleAt[p], candidates[j], coded)) ++j;
                passes[p] = j + 1;
            }
            const CodedGoal::Word* from = c.fromSet ? set.data() : nullptr;
            std::vector<unsigned> matched, droppedAt(exampleAt.size(), 0);
            coded.Gather(
                c.space, from, blocks,
                [&](std::size_t w, CodedGoal::Word lost, unsigned j) {
                    CodedGoal::ForEachBit(w, lost, [&](unsigned p) { droppedAt[p] = j; });
                    return true;
                },
                [&](std::size_t w, CodedGoal::Word x) {
                    CodedGoal::ForEachBit(w, x, [&](unsigned p) { matched.push_back(p); });
                    return true;
                });
            std::vector<unsigned> expected;
            for (unsigned p = 0; p < exampleAt.size(); ++p) {
                const unsigned kept = passes[p] ? passes[p] - 1 : 0;
                if (passes[p] && kept == candidates.size()) expected.push_back(p);
                // Dropped at block j >= 3 when it passed the first j only.
                const unsigned dropped = passes[p] && kept >= 3 && kept < candidates.size() ? kept : 0;
                ASSERT_EQ(dropped, droppedAt[p]) << "position " << p;
            }
            EXPECT_EQ(expected, matched);
            // Told to stop at the second word with members, it visits no more.
            std::size_t wordsWithMatches = 0;
            for (std::size_t i = 0; i < expected.size(); ++i)
                wordsWithMatches += i == 0 || expected[i] / 64 != expected[i - 1] / 64;
            std::size_t visits = 0;
            coded.ForEachMatch(c.space, from, blocks, [&](std::size_t, CodedGoal::Word) { return ++visits < 2; });
            EXPECT_EQ(std::min<std::size_t>(2, wordsWithMatches), visits);
        }
    }
}

// A goal coded from the blocks of the pass, shared with other goals, has the
// candidates BuildCandidates lists for it alone: the same order, values (a
// zero keeps its sign as first met; a value that is not a number is a
// candidate of its own each time), blocks and row codes, whether a column's
// codes fit a byte or, with more than 255 candidates, do not.
TEST(CodedGoalSharedTest, TakesTheCandidatesBuildCandidatesLists) {
    const double notANumber = std::nan("");
    const int exampleCount = 900;
    std::vector<TestTable::Column> columns = {
        {"a", Integer}, {"d", Integer, true}, {"c", Continuous}, {"o", Omit}, {"z", Continuous}};
    std::vector<std::vector<double>> rows;
    std::uint32_t seed = 99;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int e = 0; e < exampleCount; ++e) {
        const unsigned r = next(600);
        rows.push_back(
            {double(next(4)), double(next(2)), r == 0 ? notANumber : r * 0.25, double(next(3)), next(2) ? 0.0 : -0.0});
    }
    TestTable table(columns, rows);
    const auto checkEveryGoal = [&](const char* form) {
        SCOPED_TRACE(form);
        const ValueBlocks blocks(CurrentDataSet());
        struct Case {
            const char* name;
            std::vector<unsigned> members;
        };
        std::vector<Case> cases = {
            {"one example", {7}}, {"every third (narrow)", {}}, {"all (wide)", {}}, {"none", {}}};
        for (unsigned e = 0; e < exampleCount; e += 3) cases[1].members.push_back(e);
        for (unsigned e = 0; e < exampleCount; ++e) cases[2].members.push_back(e);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ObjectSet goal(exampleCount);
            for (unsigned e : c.members) goal.Add(e);
            const CodedGoal coded(goal, blocks);
            RXPtrVector<RSSelector> expected(true);
            CandidateCodes codes;
            BuildCandidates(expected, goal, &codes);
            ASSERT_EQ(expected.size(), coded.CandidateCount());
            for (unsigned k = 0; k < coded.CandidateCount(); ++k) {
                SCOPED_TRACE(testing::Message() << "candidate " << k);
                const CodedGoal::Condition& condition = coded.ConditionOf(k);
                EXPECT_EQ(expected[k]->attribute, condition.attribute);
                EXPECT_EQ(0, std::memcmp(&expected[k]->value, &condition.value, sizeof(double)));
                EXPECT_EQ(expected[k]->block.Count(), coded.BlockCount(k));
                // The block in the two spaces: its examples in the goal at
                // their rows, the others at their places among those outside.
                const auto bitAt = [](const CodedGoal::Word* words, unsigned position) {
                    return ((words[position / 64] >> (position % 64)) & 1) != 0;
                };
                unsigned outside = 0;
                for (unsigned e = 0; e < exampleCount; ++e) {
                    const bool member = expected[k]->block.IsMember(e);
                    if (goal.IsMember(e))
                        ASSERT_EQ(member, bitAt(coded.SpaceBlock(CodedGoal::Space::Inside, k), coded.RowOf(e)))
                            << "example " << e;
                    else
                        ASSERT_EQ(member, bitAt(coded.SpaceBlock(CodedGoal::Space::Outside, k), outside++))
                            << "example " << e;
                }
            }
            ASSERT_EQ(codes.members.size(), coded.RowCount());
            const std::size_t width = codes.attributes.size();
            for (unsigned r = 0; r < coded.RowCount(); ++r)
                for (unsigned t = 0; t < width; ++t)
                    ASSERT_EQ(codes.codes[r * width + t], coded.RowCandidate(r, t)) << "row " << r << ", column " << t;
            std::vector<unsigned> counts(coded.CandidateCount(), 0);
            for (unsigned r = 0; r < coded.RowCount(); ++r) {
                for (unsigned k = 0; k < coded.CandidateCount(); ++k)
                    ASSERT_EQ(codes.codes[r * width + coded.ColumnOf(k)] == k, coded.RowMatches(r, k))
                        << "row " << r << ", candidate " << k;
                coded.AddRow(r, counts, 1);
            }
            for (unsigned k = 0; k < coded.CandidateCount(); ++k)
                EXPECT_EQ(coded.InGoal(k), counts[k]) << "candidate " << k;
        }
    };
    checkEveryGoal("values read into coded columns");
    // The same values held by the examples themselves, as in tables built
    // by programs: the blocks compare values instead of taking codes.
    std::unique_ptr<TExample[]> own(new TExample[exampleCount]);
    for (int e = 0; e < exampleCount; ++e) {
        own[e].Init(static_cast<int>(columns.size()));
        for (std::size_t k = 0; k < columns.size(); ++k)
            own[e].SetValue(static_cast<int>(k), table.examples[e].GetValue(static_cast<int>(k)));
    }
    CurrentDataSetValues values = CurrentDataSet();
    values.examples = own.get();
    CurrentDataSetScope ownValues(values);
    checkEveryGoal("values held by each example");
}

}  // namespace
