#ifndef LEM_RULES_COVERGOALS_H
#define LEM_RULES_COVERGOALS_H

#include <cstdio>
#include <memory>
#include <vector>

#include "rules/Goal.h"
#include "rules/IntervalColumns.h"
#include "rules/NumericConditions.h"
#include "rules/RuleSet.h"
#include "rules/ValueBlocks.h"

// The rule sets of a pass, one entry per goal of its GoalList in the same
// order; null for a goal with nothing to cover.
struct PassRules {
    std::vector<std::unique_ptr<RuleSet>> exact;
    std::vector<std::unique_ptr<RuleSet>> approximate;
};

// What the coverings of a pass share: the data set, read once, as blocks of
// values, or, when numeric attributes give intervals, as interval columns.
// The one set says which covering runs: IntervalCovering on columns, else
// LocalCovering on blocks.
struct PassTables {
    const ValueBlocks* blocks = nullptr;
    const IntervalColumns* columns = nullptr;
};

// Covers one goal with LocalCovering, as a pass does: an empty goal gets no
// rule set and no line; otherwise "Concept %d" goes to standard output, or
// "Boundary %u" is logged, before its rules are shown, and a covering that
// ran out of conditions is reported as a warning. blocks: those of the pass,
// with its data set (null: made for the goal alone from CurrentDataSet).
std::unique_ptr<RuleSet> CoverGoal(const Goal& goal, std::FILE* log, const ValueBlocks* blocks = nullptr);
// The same with the tables of the pass: its interval columns, when given,
// make numeric attributes give intervals (IntervalCovering). The one place
// where the covering is chosen.
std::unique_ptr<RuleSet> CoverGoal(const Goal& goal, std::FILE* log, const PassTables& tables);

// Covers every goal of the data set of CurrentDataSet, read once here and
// shared with the blocks (or interval columns, as numeric says, when some
// numeric attribute has two values met or more) of the pass among the goals,
// on up to threads threads (the run's setting; one at the least, never more
// than goals). The console and the log get the lines of
// every goal in order, as covering the goals one after another would give
// them; "Generating approximate rules..." comes before the boundary classes
// when the list has an approximate part.
PassRules CoverGoals(const GoalList& goals, std::FILE* log, unsigned threads,
                     NumericConditions numeric = NumericConditions::Values);

#endif
