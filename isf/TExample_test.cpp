#include "isf/TExample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TExampleTest, MissingValueIsRecognisedByItsBitsAlone) {
    EXPECT_TRUE(IsMissing(MissingValue));
    EXPECT_TRUE(IsMissing(99999.99));
    EXPECT_FALSE(IsMissing(std::nextafter(MissingValue, 0.0)));
    EXPECT_FALSE(IsMissing(std::nextafter(MissingValue, 1e6)));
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

}  // namespace
