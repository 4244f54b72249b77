#ifndef LEM_RULES_LOCALCOVERING_H
#define LEM_RULES_LOCALCOVERING_H

#include <cstddef>

#include "roughset/ObjectSet.h"
#include "rules/GoalMessages.h"
#include "rules/RuleSet.h"
#include "rules/ValueBlocks.h"

// How a covering call may use memory. Changes the time taken, never the rules.
struct CoveringOptions {
    // The bytes the covering may keep for the paths it has walked before it
    // lets them go; 0: its own choice, which grows with the goal.
    std::size_t cacheBudget = 0;
    // The blocks of the pass, shared by the coverings of its goals, with the
    // data set they are of; when null, each call makes its own from
    // CurrentDataSet.
    const ValueBlocks* blocks = nullptr;
    // Where each rule's conditions are shown; null for standard output
    // (ConsoleOnly: nothing when the console is quiet).
    GoalMessages* messages = nullptr;
};

// LEM2 single local covering: induces a minimal set of rules whose blocks
// together cover exactly goal, from the data set of the blocks given, or
// else of CurrentDataSet (read once, here). Shows each rule's conditions as it
// is found (see CoveringOptions::messages). Reads the data set and the shared
// blocks only, so that goals of one pass can be covered on several threads at
// once. number (the concept index or boundary class number) is not used. The
// caller owns the result. Finds the same rules as PlainCovering, faster.
// Numeric attributes give values here; IntervalCovering covers with
// intervals.
//
// goal must be a union of atoms over the attributes that give conditions. When
// it is not (or no attribute gives conditions at all), a rule can run out of
// conditions before its block lies in goal: the covering then stops, drops that
// rule unshown, keeps the rules found so far unpruned and sets the result's
// incomplete flag.
RuleSet* LocalCovering(const ObjectSet& goal, int number, const CoveringOptions& options = CoveringOptions());

#endif
