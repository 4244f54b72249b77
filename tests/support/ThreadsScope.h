#ifndef LEM_TESTS_SUPPORT_THREADSSCOPE_H
#define LEM_TESTS_SUPPORT_THREADSSCOPE_H

#include <cstdlib>

// Sets LEM_THREADS, the number of threads of a run (passes, then goals), for the
// coverings and runs made while it lives, and unsets it when it ends.
class ThreadsScope {
public:
    explicit ThreadsScope(const char* threads) { setenv("LEM_THREADS", threads, 1); }
    ~ThreadsScope() { unsetenv("LEM_THREADS"); }
    ThreadsScope(const ThreadsScope&) = delete;
    ThreadsScope& operator=(const ThreadsScope&) = delete;
};

#endif
