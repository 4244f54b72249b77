/*
 * Checks that EndRun exits with its status by default, goes through an installed ending instead,
 * and exits again once that ending is removed.
 */
#include "util/EndRun.h"

#include <gtest/gtest.h>

namespace {

struct Ended {
    int status;
};

[[noreturn]] void ThrowEnded(int status) {
    throw Ended{status};
}

TEST(EndRunTest, ExitsWithStatusUnlessAHostInstalledItsOwnEnding) {
    // EXPECT_EXIT runs the call in a child process, so the test itself goes on.
    EXPECT_EXIT(EndRun(1), testing::ExitedWithCode(1), "");
    EXPECT_EQ(nullptr, SetRunEnding(ThrowEnded));
    try {
        EndRun(3);
        ADD_FAILURE() << "EndRun returned";
    } catch (const Ended& ended) {
        EXPECT_EQ(3, ended.status);
    }
    EXPECT_EQ(&ThrowEnded, SetRunEnding(nullptr));
    EXPECT_EXIT(EndRun(2), testing::ExitedWithCode(2), "");
}

}  // namespace
