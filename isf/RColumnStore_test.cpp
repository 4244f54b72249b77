#include "isf/RColumnStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "isf/TExample.h"  // MissingValue

namespace {

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// One column holding the given values, one per row.
RColumnStore OneColumn(const std::vector<double>& values) {
    RColumnStore store(1);
    for (double value : values) store.AppendRow(&value);
    store.Trim();
    return store;
}

TEST(RColumnStoreTest, ValuesComeBackBitForBit) {
    // Pairs that compare equal (or unordered) but differ in their bits each
    // keep a code of their own.
    const std::vector<double> values = {
        0.0,
        -0.0,
        std::numeric_limits<double>::quiet_NaN(),
        FromBits(UINT64_C(0x7FF8000000000123)),
        FromBits(UINT64_C(0xFFF8000000000000)),
        MissingValue,
        std::nextafter(MissingValue, 0.0),
        1.0,
        -0.0,
        FromBits(UINT64_C(0x7FF8000000000123)),
        MissingValue,
    };
    const RColumnStore store = OneColumn(values);
    ASSERT_EQ(static_cast<int>(values.size()), store.RowCount());
    EXPECT_EQ(8, store.DistinctCount(0));
    for (std::size_t r = 0; r < values.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Bits(values[r]), Bits(store.Value(static_cast<int>(r), 0)));
    }
    EXPECT_TRUE(IsMissing(store.Value(10, 0)));
    // Codes follow first appearance.
    EXPECT_EQ(1u, store.Code(1, 0));
    EXPECT_EQ(1u, store.Code(8, 0));
    EXPECT_EQ(3u, store.Code(9, 0));
}

// A column re-coded to wider codes keeps every row's value, and the other
// columns keep their width.
TEST(RColumnStoreTest, ColumnWidensOnlyWhenItNeeds) {
    struct Case { int distinct; int width; };
    const Case cases[] = {{1, 1}, {256, 1}, {257, 2}, {65536, 2}, {65537, 4}, {70000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distinct);
        RColumnStore store(2);
        const int rows = c.distinct + 500;
        for (int r = 0; r < rows; ++r) {
            // Every value first shows in row order, then the first ones repeat.
            const double row[2] = {(r % c.distinct) * 0.5 - 7.0, static_cast<double>(r % 3)};
            store.AppendRow(row);
        }
        store.Trim();
        ASSERT_EQ(rows, store.RowCount());
        EXPECT_EQ(c.width, store.CodeWidth(0));
        EXPECT_EQ(1, store.CodeWidth(1));
        EXPECT_EQ(c.distinct, store.DistinctCount(0));
        EXPECT_EQ(3, store.DistinctCount(1));
        for (int r = 0; r < rows; ++r) {
            const std::uint32_t code = static_cast<std::uint32_t>(r % c.distinct);
            ASSERT_EQ(code, store.Code(r, 0)) << "row " << r;
            ASSERT_EQ((r % c.distinct) * 0.5 - 7.0, store.Value(r, 0)) << "row " << r;
            ASSERT_EQ(r % 3, store.Value(r, 1)) << "row " << r;
        }
        // The raw arrays say the same as Code.
        const void* codes = store.Codes(0);
        const int last = rows - 1;
        const std::uint32_t raw = c.width == 1   ? static_cast<const std::uint8_t*>(codes)[last]
                                  : c.width == 2 ? static_cast<const std::uint16_t*>(codes)[last]
                                                 : static_cast<const std::uint32_t*>(codes)[last];
        EXPECT_EQ(store.Code(last, 0), raw);
    }
}

TEST(RColumnStoreTest, MovesResetsAndRowsAfterTrim) {
    RColumnStore store = OneColumn({1.0, 2.0, 1.0});
    RColumnStore moved(std::move(store));
    EXPECT_EQ(0, store.ColumnCount());
    EXPECT_EQ(0, store.RowCount());
    ASSERT_EQ(3, moved.RowCount());
    EXPECT_EQ(2.0, moved.Value(1, 0));

    store = std::move(moved);
    EXPECT_EQ(0, moved.RowCount());
    EXPECT_EQ(2, store.DistinctCount(0));

    // Rows appended after Trim are coded with the codes given before it.
    const double more[3] = {2.0, -0.0, 300.5};
    for (double value : more) store.AppendRow(&value);
    ASSERT_EQ(6, store.RowCount());
    EXPECT_EQ(store.Code(1, 0), store.Code(3, 0));
    EXPECT_EQ(4, store.DistinctCount(0));
    EXPECT_EQ(Bits(-0.0), Bits(store.Value(4, 0)));
    EXPECT_EQ(300.5, store.Value(5, 0));

    store.Reset(3);
    EXPECT_EQ(3, store.ColumnCount());
    EXPECT_EQ(0, store.RowCount());
    const double row[3] = {4.0, 5.0, 6.0};
    store.AppendRow(row);
    store.Trim();
    EXPECT_EQ(6.0, store.Value(0, 2));
    EXPECT_EQ(1, store.DistinctCount(2));
}

}  // namespace
