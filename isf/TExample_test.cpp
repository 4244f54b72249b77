/*
 * Tests that missing values are matched by exact bits, and that an example reads either its own
 * values or its row of a shared store, one sharer deleting it.
 */
#include "isf/TExample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Compares bits, so that -0.0 and 0.0, equal as doubles, are told apart.
std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(TExampleTest, MissingValueIsRecognisedByItsBitsAlone) {
    EXPECT_TRUE(IsMissing(MissingValue));
    EXPECT_TRUE(IsMissing(99999.99));
    EXPECT_FALSE(IsMissing(std::nextafter(MissingValue, 0.0)));
    EXPECT_FALSE(IsMissing(std::nextafter(MissingValue, 1e6)));
    // The float literal widens to a double other than 99999.99, so it is not missing.
    EXPECT_FALSE(IsMissing(99999.99f));
    EXPECT_FALSE(IsMissing(-MissingValue));
}

TEST(TExampleTest, InitSizesTheValues) {
    TExample example;
    EXPECT_EQ(0, example.Count());
    EXPECT_TRUE(example.Init(3));
    EXPECT_EQ(3, example.Count());
    example.SetValue(2, 7.5);
    EXPECT_EQ(7.5, example.GetValue(2));
    EXPECT_TRUE(example.Init(1));
    EXPECT_EQ(1, example.Count());
}

TEST(TExampleTest, SharedExamplesReadTheirRowOfTheStore) {
    RColumnStore* store = new RColumnStore(2);
    const double rows[3][2] = {{1.5, -0.0}, {MissingValue, 3.0}, {1.5, 0.0}};
    for (const double* row : rows) store->AppendRow(row);
    store->Trim();
    {
        // At the block's end examples[0], given ownership, deletes the store, and the others leave
        // it alone.
        TExample examples[3];
        for (int j = 0; j < 3; ++j) examples[j].ShareColumns(store, j, j == 0);  // the first deletes the store
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(2, examples[j].Count());
            EXPECT_EQ(store, examples[j].Columns());
            EXPECT_EQ(j, examples[j].Row());
            for (int k = 0; k < 2; ++k) EXPECT_EQ(Bits(rows[j][k]), Bits(examples[j].GetValue(k)));
        }
        // Owning values again leaves the store to its owner.
        examples[2].Init(1);
        examples[2].SetValue(0, 9.0);
        EXPECT_EQ(nullptr, examples[2].Columns());
        EXPECT_EQ(1, examples[2].Count());
        EXPECT_EQ(9.0, examples[2].GetValue(0));
        // examples[1] still reads row 1, since Init on the shared examples[2] did not delete the
        // store.
        EXPECT_EQ(3.0, examples[1].GetValue(1));
    }
}

}  // namespace
