#include "driver/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "driver/OutOfMemoryHandler.h"

namespace {

using Codes = std::vector<std::uint32_t, LargePageAllocator<std::uint32_t>>;

// An array that grows past the size for large pages and shrinks below it
// again keeps its contents, and each room goes back the way it came (the
// sanitizer build checks the frees).
TEST(LargePagesTest, ArrayKeepsItsContentsAcrossTheSizeForLargePages) {
    Codes codes;
    const std::size_t large = 3 * LargeArrayBytes / sizeof(std::uint32_t) + 5;
    for (std::uint32_t i = 0; i < large; ++i) codes.push_back(i * 7);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(codes.data()) % LargePageBytes);
    codes.resize(100);
    codes.shrink_to_fit();
    ASSERT_EQ(100u, codes.size());
    for (std::uint32_t i = 0; i < 100; ++i) ASSERT_EQ(i * 7, codes[i]);
}

TEST(LargePagesTest, FailedAllocationIsHandledAsByNew) {
    const std::size_t impossible = std::size_t(1) << 60;
    EXPECT_THROW(AllocateLargePages(impossible), std::bad_alloc);
    EXPECT_EXIT(
        {
            InstallOutOfMemoryHandler();
            AllocateLargePages(impossible);
        },
        testing::ExitedWithCode(1), "Critical error: Not enough free memory\\.Missing [0-9]+bytes\\.\n$");
}

}  // namespace
