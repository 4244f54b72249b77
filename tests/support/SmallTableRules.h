#ifndef LEM_TESTS_SUPPORT_SMALLTABLERULES_H
#define LEM_TESTS_SUPPORT_SMALLTABLERULES_H

#include <string>

// The whole rule file that lem writes for SmallTable (TestTable.h): the
// header of a run on small.isf with default parameters and no seconds, the
// certain rules of yes and no, and the approximate rule of the boundary class
// {x4, x5}. The writer's tests compare with it and the reader's tests read
// it, so both hold the same file. date is the seventh line's text after "!\t".
inline std::string SmallTableRules(const std::string& date) {
    const char* const before =
        "!\tLEM Single Local Covering\n"
        "!\tsmall.isf\n"
        "!\tobjects = 5\n"
        "!\tattributes = 3\n"
        "!\tdecision = d\n"
        "!\tclasses = {yes, no}\n";
    const char* const after =
        "!\tLEM2 Single Local Covering\n"
        "!\tDefault parameters\n"
        "!\t0 s\n"
        "!\n"
        "rule 1. (a = 1) => (d = yes); [2, 2, 66.67%, 100.00%][2, 0]\n"
        "[{1, 2}, {}]\n"
        "rule 2. (b = 1) & (a = 2) => (d = no); [1, 1, 50.00%, 100.00%][0, 1]\n"
        "[{}, {3}]\n"
        "! Approximate rules\n"
        "rule 3. (a = 2) & (b = 2) => (d = yes) OR (d = no); [2, 2, 100.00%, 100.00%][1, 1]\n"
        "[{4}, {5}]\n"
        "**END\n";
    return before + ("!\t" + date + "\n") + after;
}

#endif
