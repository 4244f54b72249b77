#ifndef LEM_RULES_GOAL_H
#define LEM_RULES_GOAL_H

#include <vector>

#include "driver/CurrentDataSet.h"
#include "roughset/ObjectSet.h"
#include "roughset/TNRSDataSystem.h"

// One set that a pass covers with rules: the lower approximation of a concept
// (exact rules) or a boundary class (approximate rules), with the set its
// rules are measured against and the concepts they conclude. The sets are
// taken from the data system when asked for, so that a list of goals holds no
// object sets; the data system must outlive its goals.
class Goal {
public:
    Goal(const TNRSDataSystem& data, bool exact, int number) : data(&data), exact(exact), number(number) {}

    bool IsExact() const { return exact; }
    // The concept index (from 0) or the boundary class number (from 1).
    int Number() const { return number; }
    // The number the console and the log show: concepts count from 1.
    unsigned ConsoleNumber() const { return static_cast<unsigned>(exact ? number + 1 : number); }

    // What the rules must cover; may be empty, and then the goal gets no rules.
    ObjectSet Objects() const;
    // X of the rule statistics: every example of the concept, or the class.
    ObjectSet Reference() const;
    // The decision part, a set over concept numbers: the concept, or every
    // concept the class meets.
    ObjectSet Concepts() const;

private:
    const TNRSDataSystem* data;
    bool exact;
    int number;
};

// The goals of a pass in the order they are covered and written: every
// concept, then, when variable precision is off and the table has boundary
// classes, every boundary class.
struct GoalList {
    std::vector<Goal> exact;
    std::vector<Goal> approximate;
    // The table has boundary classes and variable precision is off: the pass
    // announces and writes an approximate part, even when no class gets rules.
    bool approximatePart = false;
};

// Lists the goals of data, whose atoms are formed; computes its boundary
// classes unless variablePrecision is set.
GoalList ListGoals(TNRSDataSystem& data, bool variablePrecision);

// What CurrentDataSet holds for a pass over data, once its decision attribute
// is set.
CurrentDataSetValues DataSetValues(const TRSDataSystem& data);

#endif
