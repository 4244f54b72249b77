/*
 * Checks PrintBanner's text for each optional part and for the width of the minor number.
 */
#include "driver/Banner.h"

#include <gtest/gtest.h>

namespace {

// Captures standard output with gtest's internal capture for the length of one PrintBanner call.
std::string BannerText(const char* module, const char* title, const char* date, int major, int minor) {
    testing::internal::CaptureStdout();
    PrintBanner(module, title, date, major, minor);
    return testing::internal::GetCapturedStdout();
}

TEST(BannerTest, FormatsEachPart) {
    struct Case { const char* title; const char* date; int major; int minor; const char* expected; };
    // The minor numbers 0, 5 and 123 show the padding; an empty title drops ": title", and an
    // empty date drops the build part.
    const Case cases[] = {
        {"Tessaly", "2000-06-27", 1, 0, "lem: Tessaly 1.00 (build 2000-06-27)\n\n"},
        {"Tessaly", "2000-06-27", 1, 5, "lem: Tessaly 1.05 (build 2000-06-27)\n\n"},
        {"Tessaly", "2000-06-27", 2, 123, "lem: Tessaly 2.123 (build 2000-06-27)\n\n"},
        {"", "2000-06-27", 1, 0, "lem 1.00 (build 2000-06-27)\n\n"},
        {"Tessaly", "", 1, 0, "lem: Tessaly 1.00\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, BannerText("lem", c.title, c.date, c.major, c.minor));
    }
}

}  // namespace
