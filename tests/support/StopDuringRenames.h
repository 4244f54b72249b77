#ifndef LEM_TESTS_SUPPORT_STOPDURINGRENAMES_H
#define LEM_TESTS_SUPPORT_STOPDURINGRENAMES_H

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

// Fault injection for a test program (include it in one file of it): while
// stopAfterRenames is positive, renaming a file sends SIGTERM to the process
// once that many renames are done, as a stop that arrives while a program
// puts its files in place. The program's own rename is replaced; the file
// is renamed all the same.
inline int stopAfterRenames = 0;

extern "C" int rename(const char* from, const char* to) {
    const int result = renameat(AT_FDCWD, from, AT_FDCWD, to);
    if (stopAfterRenames > 0 && --stopAfterRenames == 0) kill(getpid(), SIGTERM);
    return result;
}

#endif
