#include "driver/PassQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestTable.h"
#include "util/EndRun.h"
#include "util/PassOutput.h"

namespace {

// A run of passes whose work writes a line and whose finish is recorded.
// Pass 1's work waits until pass 2's is done, so that a later pass is done
// first whenever passes run at once; pass 3's waits for the earlier passes.
class PassQueueTest : public ::testing::Test {
protected:
    bool Run(unsigned passes, unsigned threads, unsigned failingWork = 0, unsigned failingFinish = 0) {
        const PassPart work = [&](unsigned pass) {
            if (pass == 1 && threads > 1)
                while (!laterDone.load()) std::this_thread::yield();
            if (pass == 3) {
                threeWentOn = WaitForEarlierPasses();
                if (!threeWentOn) return false;
                std::lock_guard<std::mutex> lock(mutex);
                finishedBeforeThree = finished;
            }
            WriteOutput(console.Stream(), "work " + std::to_string(pass) + "\n");
            if (pass == 2) laterDone = true;
            return pass != failingWork;
        };
        const PassPart finish = [&](unsigned pass) {
            WriteOutput(console.Stream(), "finish " + std::to_string(pass) + "\n");
            std::lock_guard<std::mutex> lock(mutex);
            finished.push_back(pass);
            return pass != failingFinish;
        };
        return RunPassQueue(1, passes, threads, work, finish);
    }

    static std::string Lines(unsigned lastWork, unsigned lastFinish) {
        std::string text;
        for (unsigned pass = 1; pass <= lastWork; ++pass) {
            text += "work " + std::to_string(pass) + "\n";
            if (pass <= lastFinish) text += "finish " + std::to_string(pass) + "\n";
        }
        return text;
    }

    MemoryStream console;
    std::atomic<bool> laterDone{false};
    std::atomic<bool> threeWentOn{false};  // pass 3 was told the earlier passes finished
    std::mutex mutex;
    std::vector<unsigned> finished;
    std::vector<unsigned> finishedBeforeThree;
};

// Each pass's lines follow those of every earlier pass and its finish, and
// the finishes come in pass order; a pass that waits for the earlier ones
// goes on once they are finished.
TEST_F(PassQueueTest, ShowsAndFinishesPassesInOrder) {
    for (unsigned threads : {1u, 2u, 3u, 7u}) {
        SCOPED_TRACE(threads);
        laterDone = false;
        finished.clear();
        const std::size_t start = console.Text().size();
        EXPECT_TRUE(Run(6, threads));
        EXPECT_EQ(Lines(6, 6), console.Text().substr(start));
        EXPECT_EQ((std::vector<unsigned>{1, 2, 3, 4, 5, 6}), finished);
        EXPECT_EQ((std::vector<unsigned>{1, 2}), finishedBeforeThree);
    }
}

// The run stops at the first pass whose work or finish fails: the lines and
// finishes of the passes before it, its own lines, nothing of later passes,
// and a later pass that waits for its turn is told the run stopped.
TEST_F(PassQueueTest, StopsAtTheFirstFailingPass) {
    struct Case {
        unsigned work, finish, lastWork, lastFinish;
    };
    const Case cases[] = {{4, 0, 4, 3}, {0, 4, 4, 4}, {1, 0, 1, 0}, {2, 0, 2, 1}, {6, 2, 2, 2}};
    for (unsigned threads : {1u, 3u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << threads << " threads, work fails in " << c.work << ", finish in " << c.finish);
            laterDone = false;
            threeWentOn = false;
            finished.clear();
            const std::size_t start = console.Text().size();
            EXPECT_FALSE(Run(6, threads, c.work, c.finish));
            EXPECT_EQ(Lines(c.lastWork, c.lastFinish), console.Text().substr(start));
            EXPECT_EQ(c.lastFinish, finished.size());
            // A pass waiting for its turn behind a failed one is told to stop.
            if (c.lastWork < 3) {
                EXPECT_FALSE(threeWentOn.load());
            }
        }
    }
}

struct Ended {
    int status;
};

[[noreturn]] void ThrowEnded(int status) {
    throw Ended{status};
}

// A pass whose work ends the run ends it in its turn: after the lines and
// finishes of the earlier passes and its own lines, with its status.
TEST_F(PassQueueTest, PassThatEndsTheRunEndsItInItsTurn) {
    const RunEnding previous = SetRunEnding(ThrowEnded);
    const PassPart work = [&](unsigned pass) {
        WriteOutput(console.Stream(), "work " + std::to_string(pass) + "\n");
        if (pass == 2) EndRun(5);
        return true;
    };
    const PassPart finish = [&](unsigned pass) {
        WriteOutput(console.Stream(), "finish " + std::to_string(pass) + "\n");
        return true;
    };
    try {
        RunPassQueue(1, 5, 2, work, finish);
        ADD_FAILURE() << "the run did not end";
    } catch (const Ended& ended) {
        EXPECT_EQ(5, ended.status);
    }
    SetRunEnding(previous);
    EXPECT_EQ(Lines(2, 1), console.Text());
}

}  // namespace
