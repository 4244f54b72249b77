/*
 * Checks TRSDataSystem on small tables built by MakeTable. It covers how examples fall into atoms
 * and how atoms are numbered, which concept values a decision yields, and which examples each
 * concept and its lower and upper approximations hold under the variable precision thresholds,
 * along with the quality of classification. Most tests set the decision before the attribute
 * subset, since atoms are formed only once a decision is set. The shared ShareRows table gives
 * atoms with known concept shares, so each threshold case can be traced by hand.
 */
#include "roughset/TRSDataSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "tests/support/FileText.h"
#include "tests/support/TestTable.h"

namespace {

// Shorthand that keeps rows with missing values on one line.
const double M = MissingValue;

// The columns most cases share; list values are given by position, so 0, 1 and 2 in a DecisionD
// column stand for p, q and r.
const TableColumn ListA{"a", Enlisted, false, {"x", "y", "z"}};
const TableColumn NumberB{"b", Continuous};
const TableColumn DecisionD{"d", Enlisted, true, {"p", "q", "r"}};

TEST(TRSDataSystemTest, FormsAtomsInOrderOfFirstExample) {
    // excluded names attribute indexes taken out of the subset; atoms gives the expected atom
    // number of each row in turn.
    struct Case {
        const char* what;
        std::vector<TableColumn> attributes;
        std::vector<std::vector<double>> rows;
        const char* decision;
        std::vector<unsigned> excluded;
        std::vector<int> atoms;
    };
    // In the first case rows 0 and 2 share (0, 1.5) and rows 1 and 4 share (1, 1.5), so they take
    // atoms 1 and 2, and row 3, (2, 0), opens atom 3; the decision column never separates rows. In
    // the missing-value case (M, M) gives atom 1, (M, 1) atom 2 and (1, M) atom 3, and 1e-300 is
    // not zero, so it opens atom 2 among the signed zeros.
    const Case cases[] = {
        {"A B A' C B'",
         {ListA, NumberB, DecisionD},
         {{0, 1.5, 0}, {1, 1.5, 0}, {0, 1.5, 1}, {2, 0, 0}, {1, 1.5, 1}},
         "d",
         {},
         {1, 2, 1, 3, 2}},
        {"differing only on an omitted attribute",
         {ListA, {"o", Omit}, DecisionD},
         {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}},
         "d",
         {},
         {1, 1, 2}},
        {"differing only on attributes flagged as decisions",
         {ListA, DecisionD, {"e", Continuous, true}},
         {{0, 0, 5}, {0, 1, 6}},
         "d",
         {},
         {1, 1}},
        {"a chosen decision the file did not flag takes part",
         {ListA, {"d", Continuous}},
         {{0, 1}, {0, 2}, {0, 1}},
         "d",
         {},
         {1, 2, 1}},
        {"missing values equal each other only",
         {NumberB, {"c", Continuous}, DecisionD},
         {{M, M, 0}, {M, M, 1}, {M, 1, 0}, {1, M, 0}, {M, 1, 2}},
         "d",
         {},
         {1, 1, 2, 3, 2}},
        {"signed zeros are equal",
         {NumberB, DecisionD},
         {{0.0, 0}, {-0.0, 1}, {1e-300, 0}, {-0.0, 0}},
         "d",
         {},
         {1, 1, 2, 1}},
        {"attributes outside the subset",
         {ListA, NumberB, DecisionD},
         {{0, 1, 0}, {0, 2, 1}, {1, 2, 0}},
         "d",
         {1},
         {1, 1, 2}},
        {"no condition attribute", {{"o", Omit}, DecisionD}, {{0, 0}, {1, 1}}, "d", {}, {1, 1}},
        {"no examples", {ListA, DecisionD}, {}, "d", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The decision is set before the subset, because forming atoms without a decision is
        // refused.
        Table table = MakeTable(c.attributes, c.rows);
        table.data->SetDecisionAttribute(c.decision);
        // The subset is kept in table rather than in a temporary, because SetAttributeSubset holds
        // a pointer to it and does not copy it.
        table.subset = ObjectSet(static_cast<unsigned>(c.attributes.size()), true);
        for (unsigned j : c.excluded) table.subset.Remove(j);
        table.data->SetAttributeSubset(table.subset);
        std::vector<int> atoms;
        // Atoms are numbered from 1 without gaps, so the highest number seen must equal the atom
        // count; with no examples both stay 0.
        int highest = 0;
        for (int e = 0; e < table.data->GetExampleCount(); ++e) {
            atoms.push_back(table.data->GetAtomOfExample(e));
            highest = std::max(highest, atoms.back());
        }
        EXPECT_EQ(c.atoms, atoms);
        EXPECT_EQ(highest, table.data->GetAtomCount());
    }
}

// Enough rows to fill the hash table's probe chains: every combination of
// three attributes, each row repeated, in a scrambled order.
TEST(TRSDataSystemTest, NumbersManyAtomsByFirstExample) {
    std::vector<std::vector<double>> rows;
    for (int n = 0; n < 3000; ++n) {
        // 7919 shares no factor with 1500, so multiplying modulo 1500 permutes 0 to 1499: each
        // code appears once in rows 0-1499 and again in rows 1500-2999.
        const int code = (n * 7919) % 1500;
        // The code's last digit, its middle digit and its hundreds (halved) give 10 x 10 x 15 =
        // 1500 distinct rows, one atom per code.
        rows.push_back({static_cast<double>(code % 10), static_cast<double>(code / 10 % 10), code / 100 * 0.5, 0});
    }
    Table table = MakeTable({{"a", Integer}, {"b", Integer}, {"c", Continuous}, DecisionD}, rows);
    table.Form("d");
    ASSERT_EQ(1500, table.data->GetAtomCount());
    // Expected atom numbers by code, handed out in the order the codes are first met.
    std::vector<int> firstOfAtom(1500, -1);
    int next = 1;
    for (int e = 0; e < 3000; ++e) {
        const int code = (e * 7919) % 1500;
        if (firstOfAtom[code] < 0) firstOfAtom[code] = next++;
        ASSERT_EQ(firstOfAtom[code], table.data->GetAtomOfExample(e)) << "example " << e;
    }
}

TEST(TRSDataSystemTest, BuildsConceptValues) {
    struct Case {
        const char* what;
        TableColumn decision;
        std::vector<double> values;
        std::vector<double> concepts;
    };
    // A declared list yields every declared value in order, used or not. Numbers yield their
    // distinct values sorted, the missing value landing last in its case. A numeric decision with
    // no examples gives no concepts.
    const Case cases[] = {
        {"declared list with an unused value", DecisionD, {1, 0, 1}, {0, 1, 2}},
        {"ordered list", {"d", Ordered, true, {"lo", "hi"}}, {}, {0, 1}},
        {"numbers sorted", {"d", Integer, true}, {5, 2, 5, 7}, {2, 5, 7}},
        {"missing number is a concept of its own", {"d", Continuous, true}, {5, M, 2, M}, {2, 5, M}},
        {"negative and fractional numbers", {"d", Continuous, true}, {0.5, -1, 0.25}, {-1, 0.25, 0.5}},
        {"no examples", {"d", Integer, true}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<double>> rows;
        // Every row has the same condition value, so only the decision varies.
        for (double v : c.values) rows.push_back({0, v});
        Table table = MakeTable({ListA, c.decision}, rows);
        table.Form("d");
        EXPECT_EQ(1, table.data->GetDecisionAttribute());
        const double* values = table.data->GetConceptValues();
        EXPECT_EQ(c.concepts, std::vector<double>(values, values + table.data->GetConceptCount()));
    }
}

// -0.0 sorts first and forms a concept of its own here, held only by row 4.
TEST(TRSDataSystemTest, ConceptObjectsMatchValueExactly) {
    Table table = MakeTable({ListA, {"d", Continuous, true}}, {{0, 2}, {1, 2.5}, {2, 2}, {0, M}, {1, -0.0}});
    table.Form("d");
    ASSERT_EQ(4, table.data->GetConceptCount());   // -0.0, 2, 2.5, missing
    EXPECT_EQ(std::vector<unsigned>({4}), SetMembers(table.data->GetConceptObjects(0)));
    EXPECT_EQ(std::vector<unsigned>({0, 2}), SetMembers(table.data->GetConceptObjects(1)));
    EXPECT_EQ(std::vector<unsigned>({1}), SetMembers(table.data->GetConceptObjects(2)));
    EXPECT_EQ(std::vector<unsigned>({3}), SetMembers(table.data->GetConceptObjects(3)));
    // A concept's set spans all 5 examples, not only its members.
    EXPECT_EQ(5u, table.data->GetConceptObjects(3).Size());
}

TEST(TRSDataSystemTest, FindsAttributeByExactName) {
    Table table = MakeTable({{"Class", Enlisted, false, {"x"}}, {"size", Continuous}, {"Class", Continuous}}, {});
    EXPECT_EQ(0, table.data->FindAttribute("Class"));   // the first of equal names
    EXPECT_EQ(1, table.data->FindAttribute("size"));
    EXPECT_EQ(-1, table.data->FindAttribute("class"));
    EXPECT_EQ(-1, table.data->FindAttribute("Clas"));
    // An empty name matches no attribute.
    EXPECT_EQ(-1, table.data->FindAttribute(""));
}

TEST(TRSDataSystemTest, UnknownDecisionEndsRunWithMessage) {
    // The file name carries the process id so parallel runs do not share it, and any old copy is
    // removed so a stale file cannot pass the check.
    const std::string output = testing::TempDir() + "unknown_decision_" + std::to_string(::getpid()) + ".txt";
    std::remove(output.c_str());
    Table table = MakeTable({ListA, {"Class", Enlisted, true, {"p"}}}, {{0, 0}});
    // In the death test's child, stdout goes to the file so the message can be read after the
    // child ends; a failed redirect exits with 2, which the exit-code check rejects. The empty
    // pattern accepts any stderr.
    EXPECT_EXIT(
        {
            if (!std::freopen(output.c_str(), "w", stdout)) std::_Exit(2);
            table.data->SetDecisionAttribute("class");
        },
        testing::ExitedWithCode(1), "");
    // The message repeats the name as asked; the attribute is Class, and matching is
    // case-sensitive.
    EXPECT_EQ("Cannot find class attribute\n", FileText(output));
}

TEST(TRSDataSystemTest, AtomsWaitForDecision) {
    Table table = MakeTable({ListA, DecisionD}, {{0, 0}, {1, 0}});
    ObjectSet all(2, true);
    // No decision is set yet, so forming atoms is refused with -1 and the atom count stays 0.
    EXPECT_EQ(-1.0f, table.data->SetAttributeSubset(all));
    EXPECT_EQ(0, table.data->GetAtomCount());
    EXPECT_EQ(-1, table.data->GetDecisionAttribute());
}

// Atoms 1 to 4 hold rows 0-4 (4 p, 1 q), 5-8 (3 p, 1 q), 9-12 (2 p, 2 q) and
// 13 (q); concept r has no example.
std::vector<std::vector<double>> ShareRows() {
    // The condition value is the atom number less 1 and the decision is 0 for p or 1 for q, giving
    // p shares of 4/5, 3/4, 2/4 and 0/1.
    std::vector<std::vector<double>> rows;
    const int atoms[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3};
    const int concepts[] = {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1};
    for (int e = 0; e < 14; ++e) rows.push_back({static_cast<double>(atoms[e]), static_cast<double>(concepts[e])});
    return rows;
}

TEST(TRSDataSystemTest, LowerApproximationAdmitsAtomsReachingBeta) {
    struct Case {
        float beta;
        std::vector<unsigned> p, q, r;
    };
    const std::vector<unsigned> all = Range(0, 13);
    // With beta 0.5 the even atom 3 (rows 9-12) enters both the p and the q approximations. With
    // beta 0 or below every atom enters, even for r, whose share is 0 in each.
    const Case cases[] = {
        {1.0f, {}, {13}, {}},
        {0.8f, {}, {13}, {}},   // 4 of 5 falls short of 0.8 held as a float
        {0.75f, Range(0, 8), {13}, {}},   // 3 of 4 reaches 0.75 exactly
        {0.5f, Range(0, 12), Range(9, 13), {}},
        {1.5f, {}, {}, {}},
        {0.0f, all, all, all},
        {-1.0f, all, all, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beta);
        Table table = MakeTable({ListA, DecisionD}, ShareRows());
        // The thresholds are set before Form, so they are in force when the atoms and the quality
        // are computed.
        table.data->SetVariablePrecision(0.0f, c.beta, true);
        table.Form("d");
        EXPECT_EQ(c.p, SetMembers(table.data->GetLowerApproximation(0)));
        EXPECT_EQ(c.q, SetMembers(table.data->GetLowerApproximation(1)));
        EXPECT_EQ(c.r, SetMembers(table.data->GetLowerApproximation(2)));
        // Even an empty approximation is a set over all 14 examples.
        EXPECT_EQ(14u, table.data->GetLowerApproximation(2).Size());
    }
}

TEST(TRSDataSystemTest, UpperApproximationExceedsAlpha) {
    struct Case {
        float alpha;
        std::vector<unsigned> p, q, r;
    };
    const std::vector<unsigned> all = Range(0, 13);
    // With alpha 0 an atom enters once it holds one example of the concept, so q, present in every
    // atom, covers all rows and r covers none. No share exceeds 1, so alpha 1 admits nothing, and
    // a negative alpha admits every atom.
    const Case cases[] = {
        {0.0f, Range(0, 12), all, {}},
        {0.5f, Range(0, 8), {13}, {}},   // 2 of 4 does not exceed 0.5
        {1.0f, {}, {}, {}},
        {-0.5f, all, all, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        Table table = MakeTable({ListA, DecisionD}, ShareRows());
        table.Form("d");
        // Here the thresholds are set after Form, and the expected sets show that the
        // approximations use the thresholds in force when they are queried.
        table.data->SetVariablePrecision(c.alpha, 1.0f, true);
        EXPECT_EQ(c.p, SetMembers(table.data->GetUpperApproximation(0)));
        EXPECT_EQ(c.q, SetMembers(table.data->GetUpperApproximation(1)));
        EXPECT_EQ(c.r, SetMembers(table.data->GetUpperApproximation(2)));
    }
}

TEST(TRSDataSystemTest, QualityCountsAdmittedAtomsPerConcept) {
    struct Case {
        float beta;
        float quality;
    };
    // Quality adds, over the concepts, the examples of the admitted atoms and divides by 14. Beta
    // 0.75 admits atoms 1 and 2 for p (9 rows) and atom 4 for q (1 row), giving 10/14. Beta 0
    // admits all 14 rows for each of the 3 concepts, giving 42/14 = 3.
    const Case cases[] = {
        {1.0f, 1.0f / 14},
        {0.75f, 10.0f / 14},
        {0.5f, 18.0f / 14},   // the even atom counts for both concepts
        {0.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beta);
        Table table = MakeTable({ListA, DecisionD}, ShareRows());
        table.data->SetVariablePrecision(0.0f, c.beta, true);
        table.Form("d");
        EXPECT_FLOAT_EQ(c.quality, table.quality);
    }
}

// A concept counts the examples whose decision equals its value exactly, as
// its concept objects do: a fraction, -1, the missing value and values beyond
// the 32-bit range are concepts like any other.
TEST(TRSDataSystemTest, CountsForConceptByExactValue) {
    // Atoms follow a: a = 0 holds rows 0, 1 and 4, all 1.0, and a = 6 holds rows 8 (1.5) and 9
    // (1.0), a half share each, so rows 8 and 9 reach the upper approximations only.
    const std::vector<std::vector<double>> rows = {
        {0, 1.0}, {0, 1.0}, {1, 1.5}, {2, -1.0}, {0, 1.0}, {3, M}, {4, 3e9}, {5, -2147483648.0}, {6, 1.5}, {6, 1.0},
    };
    Table table = MakeTable({{"a", Integer}, {"d", Continuous, true}}, rows);
    table.Form("d");
    const double* values = table.data->GetConceptValues();
    // The concept values are sorted; here the missing value falls between 1.5 and 3e9.
    ASSERT_EQ(std::vector<double>({-2147483648.0, -1.0, 1.0, 1.5, M, 3e9}),
              std::vector<double>(values, values + table.data->GetConceptCount()));
    struct Case {
        int concept;
        std::vector<unsigned> objects, lower, upper;
    };
    const Case cases[] = {
        {0, {7}, {7}, {7}},
        {1, {3}, {3}, {3}},
        {2, {0, 1, 4, 9}, {0, 1, 4}, {0, 1, 4, 8, 9}},
        {3, {2, 8}, {2}, {2, 8, 9}},
        {4, {5}, {5}, {5}},
        {5, {6}, {6}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.concept);
        EXPECT_EQ(c.objects, SetMembers(table.data->GetConceptObjects(c.concept)));
        EXPECT_EQ(c.lower, SetMembers(table.data->GetLowerApproximation(c.concept)));
        EXPECT_EQ(c.upper, SetMembers(table.data->GetUpperApproximation(c.concept)));
    }
    // The lower approximations hold 1 + 1 + 3 + 1 + 1 + 1 = 8 of the 10 rows; only the two rows of
    // atom a = 6 are left out.
    EXPECT_FLOAT_EQ(8.0f / 10, table.quality);
}

TEST(TRSDataSystemTest, ChangingDecisionRecountsAtoms) {
    // Under d, rows 0 and 1 (a = 0) are both p, so they form p's lower approximation. Under e they
    // split between u and v, leaving u's lower approximation empty and v's holding row 2 alone,
    // which shows the counts were rebuilt for the new decision.
    Table table = MakeTable({ListA, {"d", Enlisted, true, {"p", "q"}}, {"e", Enlisted, true, {"u", "v"}}},
                            {{0, 0, 0}, {0, 0, 1}, {1, 1, 1}});
    table.Form("d");
    EXPECT_EQ(std::vector<unsigned>({0, 1}), SetMembers(table.data->GetLowerApproximation(0)));
    table.data->SetDecisionAttribute("e");
    EXPECT_EQ(std::vector<unsigned>({}), SetMembers(table.data->GetLowerApproximation(0)));
    EXPECT_EQ(std::vector<unsigned>({2}), SetMembers(table.data->GetLowerApproximation(1)));
}

}  // namespace
