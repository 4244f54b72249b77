/*
 * Tests boundary classes on small hand-built tables whose atoms are traced in comments, and then
 * against a brute-force reference on random tables. Each test builds a Table through the test
 * support, forms it on decision d and works on the TNRSDataSystem it holds. ComputeBoundaries must
 * run before the class queries answer, and forming atoms again through SetAttributeSubset makes
 * the classes stale once more. The reference groups rows pairwise and compares zero patterns, so
 * it checks atom numbering, lower approximations and classes by a route other than hashing and
 * sorted entries.
 */
#include "roughset/TNRSDataSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/support/TestTable.h"

namespace {

// Shorthand for a missing cell in the row tables.
const double M = MissingValue;

const TableColumn ListA{"a", Integer};
const TableColumn DecisionD{"d", Enlisted, true, {"p", "q", "r"}};
const TableColumn NumberB{"b", NumberCoded};

// Entry a - 1 holds the class of atom a.
std::vector<int> Classes(const TNRSDataSystem& data) {
    std::vector<int> classes;
    for (int a = 1; a <= data.GetAtomCount(); ++a) classes.push_back(data.GetClassOfAtom(a));
    return classes;
}

TEST(TNRSDataSystemTest, GroupsAtomsMeetingTheSameConcepts) {
    // a1 = {x1 p, x2 q}, a2 = {x3 p}, a3 = {x4 q, x5 p}, a4 = {x6 r, x7 p}
    Table table = MakeTable({ListA, DecisionD}, {{1, 0}, {1, 1}, {2, 0}, {3, 1}, {3, 0}, {4, 2}, {4, 0}});
    table.Form("d");
    TNRSDataSystem& data = *table.data;
    // Atom 2 lies wholly in p and is definite. Atoms 1 and 3 both meet p and q and share class 1,
    // and atom 4 meets p and r and opens class 2, so the result is 3.
    ASSERT_EQ(3, data.ComputeBoundaries());
    EXPECT_EQ(std::vector<int>({1, 0, 1, 2}), Classes(data));
    struct Case {
        int k;
        std::vector<unsigned> objects, concepts;
    };
    // Class 3 is past the last class and -1 is negative; both give empty sets that still span all
    // 7 examples and all 3 concepts.
    const Case cases[] = {
        {1, {0, 1, 3, 4}, {0, 1}},
        {2, {5, 6}, {0, 2}},
        {0, {2}, {0}},   // the definite atoms
        {3, {}, {}},
        {-1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        ObjectSet objects = data.GetBoundaryObjects(c.k);
        ObjectSet concepts = data.GetBoundaryConcepts(c.k);
        EXPECT_EQ(c.objects, SetMembers(objects));
        EXPECT_EQ(7u, objects.Size());
        EXPECT_EQ(c.concepts, SetMembers(concepts));
        EXPECT_EQ(3u, concepts.Size());
    }
}

// Atom 1 holds rows 0 and 2, both p, and the other atoms have one row each. Every atom is
// therefore definite, only class 0 exists, and class 1 is out of range.
TEST(TNRSDataSystemTest, ConsistentTableHasNoBoundary) {
    Table table = MakeTable({ListA, DecisionD}, {{1, 0}, {2, 1}, {1, 0}, {3, 2}});
    table.Form("d");
    EXPECT_EQ(1, table.data->ComputeBoundaries());
    EXPECT_EQ(std::vector<int>({0, 0, 0}), Classes(*table.data));
    EXPECT_TRUE(table.data->GetBoundaryObjects(1).IsEmpty());
}

TEST(TNRSDataSystemTest, BoundariesFollowTheCurrentAtoms) {
    Table table = MakeTable({ListA, NumberB, DecisionD}, {{1, 0, 0}, {1, 1, 1}, {2, 0, 2}});
    table.Form("d");
    TNRSDataSystem& data = *table.data;
    EXPECT_TRUE(data.GetBoundaryObjects(1).IsEmpty());   // not computed yet
    EXPECT_EQ(-1, data.GetClassOfAtom(1));
    EXPECT_EQ(1, data.ComputeBoundaries());
    // fewer must outlive its use, since the data keeps its address for later atom forming. Without
    // b, rows 0 and 1 share a = 1 but differ in decision, which gives one boundary class meeting p
    // and q.
    ObjectSet fewer(3, true);
    fewer.Remove(1);
    data.SetAttributeSubset(fewer);   // atoms {0, 1} and {2}
    EXPECT_TRUE(data.GetBoundaryObjects(1).IsEmpty());
    EXPECT_EQ(-1, data.GetClassOfAtom(1));
    ASSERT_EQ(2, data.ComputeBoundaries());
    EXPECT_EQ(std::vector<unsigned>({0, 1}), SetMembers(data.GetBoundaryObjects(1)));
    EXPECT_EQ(std::vector<unsigned>({0, 1}), SetMembers(data.GetBoundaryConcepts(1)));
}

// Missing decisions count for no concept. An atom of them alone meets no
// concept; one that mixes them with p meets only p, and a later atom lying
// wholly in p joins its class instead of being definite.
TEST(TNRSDataSystemTest, ExamplesOutsideEveryConceptFormBoundaries) {
    const std::vector<std::vector<double>> rows = {
        {1, 0},           // atom 1: p, definite, before any class meeting only p
        {2, M},           // atom 2: nothing
        {3, 0}, {3, M},   // atom 3: p and nothing
        {4, 0}, {4, 0},   // atom 4: p only, joins atom 3's class
        {5, M}, {5, M},   // atom 5: nothing, joins atom 2's class
        {6, 1},           // atom 6: q, definite
    };
    Table table = MakeTable({ListA, DecisionD}, rows);
    table.Form("d");
    TNRSDataSystem& data = *table.data;
    // Atom 3 is not definite although it meets only p: its missing row counts in the atom's total
    // but under no concept, giving 1 of 2.
    ASSERT_EQ(3, data.ComputeBoundaries());
    EXPECT_EQ(std::vector<int>({0, 1, 2, 2, 1, 0}), Classes(data));
    EXPECT_EQ(std::vector<unsigned>({1, 6, 7}), SetMembers(data.GetBoundaryObjects(1)));
    EXPECT_EQ(std::vector<unsigned>({}), SetMembers(data.GetBoundaryConcepts(1)));
    EXPECT_EQ(std::vector<unsigned>({2, 3, 4, 5}), SetMembers(data.GetBoundaryObjects(2)));
    EXPECT_EQ(std::vector<unsigned>({0}), SetMembers(data.GetBoundaryConcepts(2)));
    // Atom 4 still lies wholly in p.
    EXPECT_EQ(std::vector<unsigned>({0, 4, 5}), SetMembers(data.GetLowerApproximation(0)));
}

// -1 and fractions are concepts of their own: the atom holding 2 and -1 is a
// boundary, and so is the atom holding 0.5 and 1.5 (it met no concept when
// counting by truncated values, and its rules had no decision).
TEST(TNRSDataSystemTest, NumericDecisionsCountByExactValue) {
    // Atom 1 (rows 0 and 1) meets concepts 0 and 3 and opens class 1. Atom 3 (rows 3 and 4) meets
    // 1 and 2 and opens class 2. The one-row atoms 2, 4 and 5 are definite.
    Table table = MakeTable({ListA, {"d", Continuous, true}},
                            {{1, -1}, {1, 2}, {2, 2}, {3, 0.5}, {3, 1.5}, {4, 1.5}, {5, -1}});
    table.Form("d");
    EXPECT_EQ(3, table.data->ComputeBoundaries());
    EXPECT_EQ(std::vector<int>({1, 0, 2, 0, 0}), Classes(*table.data));
    EXPECT_EQ(std::vector<unsigned>({0, 1}), SetMembers(table.data->GetBoundaryObjects(1)));
    // Concepts ascending: -1, 0.5, 1.5, 2.
    EXPECT_EQ(std::vector<unsigned>({0, 3}), SetMembers(table.data->GetBoundaryConcepts(1)));
    EXPECT_EQ(std::vector<unsigned>({3, 4}), SetMembers(table.data->GetBoundaryObjects(2)));
    EXPECT_EQ(std::vector<unsigned>({1, 2}), SetMembers(table.data->GetBoundaryConcepts(2)));
}

// An enlisted decision with no declared values has no concepts, so both atoms carry the empty
// pattern and neither is definite. Both fall into class 1, and the concept set has size 0.
TEST(TNRSDataSystemTest, NoConceptsPutsEveryAtomInOneClass) {
    Table table = MakeTable({ListA, {"d", Enlisted, true, {}}}, {{1, M}, {2, M}});
    table.Form("d");
    EXPECT_EQ(2, table.data->ComputeBoundaries());
    EXPECT_EQ(std::vector<unsigned>({0, 1}), SetMembers(table.data->GetBoundaryObjects(1)));
    EXPECT_EQ(0u, table.data->GetBoundaryConcepts(1).Size());
}

// The straightforward reading: pairwise atoms, count tables per concept by
// exact decision value, boundary classes by pairwise comparison of the zero
// patterns.
struct Reference {
    // Per row, its atom from 1, numbered in order of each atom's first row.
    std::vector<int> atomOf;
    int atomCount = 0;
    std::vector<std::vector<float>> counts;   // [concept][atom]
    // Rows per atom; index 0 is unused.
    std::vector<float> totals;
    // -1 until the atom is classed.
    std::vector<int> classOf;
    int boundaryCount = 0;

    // decision is the index of the decision column, which also equals the number of condition
    // columns before it. concepts are the data's own concept values, so both sides count under the
    // same list and indices.
    Reference(const std::vector<std::vector<double>>& rows, int decision, const std::vector<double>& concepts) {
        const int n = static_cast<int>(rows.size());
        atomOf.assign(n, 0);
        // Quadratic grouping: each row not yet placed opens an atom and claims every later row
        // equal to it on all condition columns.
        for (int i = 0; i < n; ++i) {
            if (atomOf[i]) continue;
            atomOf[i] = ++atomCount;
            for (int j = i + 1; j < n; ++j) {
                bool equal = true;
                for (int k = 0; k < decision; ++k) equal = equal && rows[i][k] == rows[j][k];
                if (!atomOf[j] && equal) atomOf[j] = atomCount;
            }
        }
        totals.assign(atomCount + 1, 0.0f);
        for (int e = 0; e < n; ++e) totals[atomOf[e]] += 1;
        for (double value : concepts) {
            std::vector<float> count(atomCount + 1, 0.0f);
            for (int e = 0; e < n; ++e)
                if (rows[e][decision] == value) count[atomOf[e]] += 1;
            counts.push_back(count);
        }
        classOf.assign(atomCount + 1, -1);
        int next = 1;
        // An atom already claimed by an earlier class keeps that class even if it is definite.
        // Otherwise the atom is definite when one concept holds all its rows. If not, it opens a
        // class and claims every later unclassed atom with the same pattern of zero and nonzero
        // counts.
        for (int a = 1; a <= atomCount; ++a) {
            if (classOf[a] != -1) continue;
            bool definite = false;
            for (const auto& count : counts) definite = definite || count[a] == totals[a];
            if (definite) {
                classOf[a] = 0;
                continue;
            }
            classOf[a] = next;
            for (int b = a + 1; b <= atomCount; ++b) {
                bool differs = false;
                for (const auto& count : counts) differs = differs || ((count[a] == 0) != (count[b] == 0));
                if (classOf[b] == -1 && !differs) classOf[b] = next;
            }
            ++next;
        }
        boundaryCount = next;
    }
};

// Seed 7 makes the 300 rounds repeatable. Even rounds use an enlisted decision with about one
// value in six missing. Odd rounds draw numeric decisions from the array, and rounds equal to 1
// mod 4 leave out -1. Condition cells are 0 or 1, or missing one time in five. From 0 to 29 rows,
// the empty table included, over 1 to 3 attributes make many rows share an atom.
TEST(TNRSDataSystemTest, MatchesPairwiseReadingOnRandomTables) {
    std::mt19937 random(7);
    const double numericDecisions[] = {0, 1, 2, 1.5, M, -1};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const bool listDecision = round % 2 == 0;
        const int rowCount = static_cast<int>(random() % 30);
        const int attributes = 1 + static_cast<int>(random() % 3);
        std::vector<std::vector<double>> rows;
        for (int e = 0; e < rowCount; ++e) {
            std::vector<double> row;
            for (int k = 0; k < attributes; ++k) row.push_back(random() % 5 == 0 ? M : random() % 2);
            if (listDecision)
                row.push_back(random() % 6 == 0 ? M : random() % 3);
            else
                row.push_back(numericDecisions[random() % (round % 4 == 1 ? 5 : 6)]);
            rows.push_back(row);
        }
        std::vector<TableColumn> columns;
        const char* names[] = {"a", "b", "c"};
        for (int k = 0; k < attributes; ++k) columns.push_back({names[k], Integer});
        columns.push_back(listDecision ? TableColumn{"d", Enlisted, true, {"p", "q", "r", "s"}}
                                       : TableColumn{"d", Continuous, true});
        Table table = MakeTable(columns, rows);
        table.Form("d");
        TNRSDataSystem& data = *table.data;
        const double* values = data.GetConceptValues();
        const std::vector<double> concepts(values, values + data.GetConceptCount());
        const Reference expected(rows, attributes, concepts);

        // The atom numbers must match exactly, not just the grouping, since both sides number
        // atoms by their first row.
        ASSERT_EQ(expected.atomCount, data.GetAtomCount());
        for (int e = 0; e < rowCount; ++e) ASSERT_EQ(expected.atomOf[e], data.GetAtomOfExample(e)) << e;
        // alpha is 0 and beta varies. The lower approximation is read after each setting because
        // it uses beta at the time of the call. A row is expected when its atom has at least the
        // fraction beta of its rows in the concept.
        for (float beta : {1.0f, 0.8f, 0.5f, 0.3f}) {
            data.SetVariablePrecision(0.0f, beta, true);
            for (int i = 0; i < data.GetConceptCount(); ++i) {
                std::vector<unsigned> lower;
                for (int e = 0; e < rowCount; ++e) {
                    const int a = expected.atomOf[e];
                    if (static_cast<double>(expected.counts[i][a]) / static_cast<double>(expected.totals[a]) >= beta)
                        lower.push_back(static_cast<unsigned>(e));
                }
                ASSERT_EQ(lower, SetMembers(data.GetLowerApproximation(i))) << "beta " << beta << " concept " << i;
            }
        }
        ASSERT_EQ(expected.boundaryCount, data.ComputeBoundaries());
        for (int a = 1; a <= expected.atomCount; ++a) ASSERT_EQ(expected.classOf[a], data.GetClassOfAtom(a)) << a;
        // Class 0 is skipped. For each boundary class the expected objects are its rows in order,
        // and the expected concepts are those with a nonzero count in its lowest atom, which the
        // whole class shares.
        for (int k = 1; k < expected.boundaryCount; ++k) {
            std::vector<unsigned> objects, meets;
            int lowest = 0;
            for (int e = 0; e < rowCount; ++e)
                if (expected.classOf[expected.atomOf[e]] == k) {
                    objects.push_back(static_cast<unsigned>(e));
                    if (!lowest) lowest = expected.atomOf[e];
                }
            for (int i = 0; i < data.GetConceptCount(); ++i)
                if (expected.counts[i][lowest] > 0) meets.push_back(static_cast<unsigned>(i));
            ASSERT_EQ(objects, SetMembers(data.GetBoundaryObjects(k))) << k;
            ASSERT_EQ(meets, SetMembers(data.GetBoundaryConcepts(k))) << k;
        }
    }
}

}  // namespace
