#include "driver/OutOfMemoryHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace {

// Keeps the compiler from eliding the allocations under test.
volatile std::size_t hugeSize = std::size_t(1) << 60;
char* volatile sink = nullptr;

void AllocateHuge() {
    sink = new char[hugeSize];
    delete[] sink;
}

TEST(OutOfMemoryHandlerTest, WritesRequestSizeAndExitsOne) {
    EXPECT_EXIT(OutOfMemoryHandler(24), testing::ExitedWithCode(1),
                "^Critical error: Not enough free memory\\.Missing 24bytes\\.\n$");
    EXPECT_EXIT(OutOfMemoryHandler(0), testing::ExitedWithCode(1), "^Critical error: Not enough free memory\\.\n$");
}

// An allocation that no machine can satisfy goes through the handler with the
// size requested, instead of throwing. In a build with AddressSanitizer its
// allocator warns first, on a line of its own.
TEST(OutOfMemoryHandlerTest, FailedNewCallsHandlerWithItsSize) {
    EXPECT_EXIT(
        {
            InstallOutOfMemoryHandler();
            AllocateHuge();
        },
        testing::ExitedWithCode(1),
        "^(==[0-9]+==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]+ bytes\n)?"
        "Critical error: Not enough free memory\\.Missing 1152921504606846976bytes\\.\n$");
}

TEST(OutOfMemoryHandlerTest, WithoutInstallFailedNewStillThrows) {
    EXPECT_THROW(AllocateHuge(), std::bad_alloc);
}

}  // namespace
