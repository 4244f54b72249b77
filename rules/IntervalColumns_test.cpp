#include "rules/IntervalColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "tests/support/TestTable.h"

namespace {

constexpr unsigned NoCode = IntervalColumns::NoCode;
constexpr unsigned MissingCode = IntervalColumns::MissingCode;
const double Missing = MissingValue;

// The cut lies above below and at most at above, however close the two
// values or however large: neighbouring doubles give above itself, sums
// that overflow are halved first.
TEST(IntervalColumnsTest, CutPointLiesAboveBelowAndAtMostAbove) {
    const double one = 1.0, afterOne = std::nextafter(1.0, 2.0);
    const double beforeMax = std::nextafter(DBL_MAX, 0.0);
    const struct {
        double below, above, cut;
    } cases[] = {
        {1, 2, 1.5},
        {-1, 1, 0},
        {-0.5, -0.25, -0.375},
        {one, afterOne, afterOne},
        {0, DBL_TRUE_MIN, DBL_TRUE_MIN},
        {-DBL_TRUE_MIN, 0, 0},
        {-DBL_MAX, DBL_MAX, 0},
        {1e308, 1.5e308, 1.25e308},
        {beforeMax, DBL_MAX, DBL_MAX},
        {-DBL_MAX, std::nextafter(-DBL_MAX, 0.0), std::nextafter(-DBL_MAX, 0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.below << " " << c.above);
        const double cut = CutPoint(c.below, c.above);
        EXPECT_LT(c.below, cut);
        EXPECT_LE(cut, c.above);
        EXPECT_EQ(c.cut, cut);
    }
}

// x of three values met and "?" is a cut column; y of one value and the
// list c are equality columns; the decision gives no column. Every column
// offers its pairs in attribute order: x the pair x = ? alone.
TEST(IntervalColumnsTest, EachKindOfColumnCodesItsExamples) {
    TestTable table({{"x", Continuous},
                     {"y", Continuous},
                     {"c", Enlisted, false, {"p", "q"}},
                     {"d", Enlisted, true, {"yes", "no"}}},
                    {{3, 5, 1, 0}, {1, 5, 0, 0}, {Missing, 5, 1, 1}, {3, 5, 0, 1}, {2, 5, 1, 0}});
    const IntervalColumns columns(table.Values());
    ASSERT_EQ(1u, columns.CutColumns().size());
    const IntervalColumns::CutColumn& x = columns.CutColumns()[0];
    EXPECT_EQ(0, x.attribute);
    EXPECT_EQ((std::vector<double>{1, 2, 3}), x.values);
    EXPECT_EQ((std::vector<double>{1.5, 2.5}), x.cuts);
    EXPECT_EQ((std::vector<unsigned>{2, 0, MissingCode, 2, 1}), x.codes);
    EXPECT_EQ((std::vector<unsigned>{1, 4, 0, 3}), x.byRank);
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2, 2}), x.rankAt);
    EXPECT_EQ((std::vector<unsigned>{2}), x.unranked);
    EXPECT_EQ((std::vector<unsigned>{2}), x.missing);
    EXPECT_EQ(3u, x.RangeCount(1, 2));
    EXPECT_EQ(1u, x.RangeCount(0, 0));
    EXPECT_EQ(2u, x.LastRank());

    ASSERT_EQ(2u, columns.EqualityColumns().size());
    const IntervalColumns::EqualityColumn& c = columns.EqualityColumns()[1];
    EXPECT_EQ(2, c.attribute);
    EXPECT_EQ((std::vector<unsigned>{0, 1, 0, 1, 0}), c.codes);  // q first met
    EXPECT_EQ((std::vector<unsigned>{0, 2, 4, 1, 3}), c.byCode);

    const std::vector<IntervalColumns::PairColumn>& pairs = columns.PairColumns();
    ASSERT_EQ(3u, pairs.size());
    const struct {
        int attribute;
        unsigned pairCount;
        std::vector<unsigned> pairOf;  // by example; NoCode: none
    } expected[] = {
        {0, 1, {NoCode, NoCode, 0, NoCode, NoCode}},
        {1, 1, {0, 0, 0, 0, 0}},
        {2, 2, {0, 1, 0, 1, 0}},
    };
    for (unsigned p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const IntervalColumns::PairColumn& column = pairs[p];
        EXPECT_EQ(expected[p].attribute, column.attribute);
        EXPECT_EQ(expected[p].pairCount, column.pairCount);
        unsigned listed = 0;
        for (unsigned e = 0; e < 5; ++e) {
            const unsigned pair = column.PairOf(e);
            EXPECT_EQ(expected[p].pairOf[e], pair < column.pairCount ? pair : NoCode) << "example " << e;
            if (pair >= column.pairCount) continue;
            // The example is listed among its pair's.
            const unsigned* from = column.examples + column.start[pair];
            const unsigned* to = column.examples + column.start[pair + 1];
            EXPECT_NE(to, std::find(from, to, e)) << "example " << e;
            ++listed;
        }
        unsigned total = 0;
        for (unsigned q = 0; q < column.pairCount; ++q) total += column.BlockCount(q);
        EXPECT_EQ(listed, total);
    }
    EXPECT_EQ(MissingCode, columns.CutCodes(2)[0]);
    EXPECT_EQ(1u, columns.CutCodes(4)[0]);
}

}  // namespace
