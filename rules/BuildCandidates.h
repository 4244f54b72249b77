#ifndef LEM_RULES_BUILDCANDIDATES_H
#define LEM_RULES_BUILDCANDIDATES_H

#include "roughset/ObjectSet.h"
#include "rules/RSSelector.h"
#include "util/RXPtrVector.h"

// Empties candidates (deleting its items when it owns them), then appends one
// equality selector for every (attribute, value) pair that occurs in an
// example of goal, with its block taken over all examples of CurrentDataSet.
// The order is that of first appearance: by the lowest example of goal having
// the pair, then by attribute index. Attributes flagged as decisions and
// attributes of kind Omit give no candidates. Values are told apart by exact
// comparison, so 1 and 1.0000001 are two candidates and "?" is one like any
// other value.
void BuildCandidates(RXPtrVector<RSSelector>& candidates, const ObjectSet& goal);

#endif
