#include "driver/PassQueue.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "util/EndRun.h"
#include "util/PassOutput.h"

namespace {

// How many passes beyond the earliest unfinished one may be started, per thread.
constexpr unsigned LookAheadPerThread = 4;

// What EndRun throws on a thread that works a pass, instead of ending the run.
struct PassEnded {
    int status;
};

[[noreturn]] void ThrowPassEnded(int status) {
    throw PassEnded{status};
}

struct PassSlot {
    PassOutput output;
    bool done = false;
    bool ok = false;
    bool ended = false;
    int endStatus = 0;
};

class Queue {
public:
    Queue(unsigned first, unsigned count, unsigned threads, const PassPart& work)
        : first(first), count(count), window(threads * LookAheadPerThread), work(work) {
        slots.reserve(count);
        for (unsigned i = 0; i < count; ++i) slots.push_back(std::make_unique<PassSlot>());
    }

    // Takes passes in order until none is left or the queue stops.
    void Work();
    // Blocks until pass index i is done.
    PassSlot& WaitDone(unsigned i);
    // Pass index i is finished: later passes may start and go out.
    void Finished(unsigned i);
    void Stop();
    // Blocks until every pass before index i is finished (true) or the queue
    // stops (false).
    bool WaitForHead(unsigned i);

private:
    const unsigned first;
    const unsigned count;
    const unsigned window;
    const PassPart& work;
    std::vector<std::unique_ptr<PassSlot>> slots;
    std::mutex mutex;
    std::condition_variable changed;
    unsigned next = 0;  // index of the next pass to start
    unsigned head = 0;  // index of the earliest pass not finished
    bool stopped = false;
};

// The queue and pass index of the pass the calling thread works, if any.
thread_local Queue* threadQueue = nullptr;
thread_local unsigned threadPass = 0;

void Queue::Work() {
    const RunEnding previous = SetThreadRunEnding(ThrowPassEnded);
    for (;;) {
        unsigned i;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return stopped || next == count || next < head + window; });
            if (stopped || next == count) break;
            i = next++;
        }
        PassSlot& slot = *slots[i];
        bool ok = false, ended = false;
        int endStatus = 0;
        {
            PassOutputScope scope(&slot.output);
            threadQueue = this;
            threadPass = i;
            try {
                ok = work(first + i);
            } catch (const PassEnded& end) {
                ended = true;
                endStatus = end.status;
            }
            threadQueue = nullptr;
        }
        std::lock_guard<std::mutex> lock(mutex);
        slot.ok = ok;
        slot.ended = ended;
        slot.endStatus = endStatus;
        slot.done = true;
        changed.notify_all();
    }
    SetThreadRunEnding(previous);
}

PassSlot& Queue::WaitDone(unsigned i) {
    PassSlot& slot = *slots[i];
    slot.output.Release();
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return slot.done; });
    return slot;
}

void Queue::Finished(unsigned i) {
    std::lock_guard<std::mutex> lock(mutex);
    slots[i].reset();
    head = i + 1;
    changed.notify_all();
}

void Queue::Stop() {
    std::lock_guard<std::mutex> lock(mutex);
    stopped = true;
    changed.notify_all();
}

bool Queue::WaitForHead(unsigned i) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return head >= i || stopped; });
    return head >= i;
}

}  // namespace

bool RunPassQueue(unsigned first, unsigned last, unsigned threads, const PassPart& work, const PassPart& finish) {
    const unsigned count = last - first + 1;
    if (threads > count) threads = count;
    std::unique_ptr<Queue> queue;
    std::vector<std::thread> pool;
    if (threads > 1) {
        queue = std::make_unique<Queue>(first, count, threads, work);
        // The system may refuse threads (a limit on processes): work with
        // those it gave, or on this thread alone when it gave none.
        try {
            for (unsigned t = 0; t < threads; ++t) pool.emplace_back([&queue] { queue->Work(); });
        } catch (const std::system_error&) {
        }
        if (pool.empty()) queue.reset();
    }
    if (!queue) {
        bool ok = true;
        for (unsigned pass = first; ok && pass <= last; ++pass) ok = work(pass) && finish(pass);
        return ok;
    }
    bool ok = true;
    bool ended = false;
    int endStatus = 0;
    // A pass that fails is never marked finished: a later pass waiting for
    // its turn learns that the run stopped instead.
    for (unsigned i = 0; ok && i < count; ++i) {
        PassSlot& slot = queue->WaitDone(i);
        if (slot.ended) {
            ended = true;
            endStatus = slot.endStatus;
            ok = false;
        } else {
            ok = slot.ok && finish(first + i);
        }
        if (ok) queue->Finished(i);
    }
    queue->Stop();
    for (std::thread& thread : pool) thread.join();
    if (ended) EndRun(endStatus);
    return ok;
}

bool WaitForEarlierPasses() {
    // Once every earlier pass is finished the calling thread's pass is the
    // one the run waits for: its output is released.
    return !threadQueue || threadQueue->WaitForHead(threadPass);
}
