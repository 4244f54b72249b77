#ifndef LEM_RULES_INTERVALCOVERING_H
#define LEM_RULES_INTERVALCOVERING_H

#include "roughset/ObjectSet.h"
#include "rules/GoalMessages.h"
#include "rules/IntervalColumns.h"
#include "rules/RuleSet.h"

// LEM2 single local covering when numeric attributes give intervals
// (NumericConditions::Intervals), from columns (those of the pass, shared
// read-only by the coverings of its goals; when null, columns made from
// CurrentDataSet for the call). The candidates of a
// goal B are, in this order: the (attribute, value) pairs of B's examples on
// every equality column and the pair (a = ?) of a cut column where an
// example of B has "?", in the order first met (by example, then attribute);
// then, cut column by cut column, for each cut in increasing order the
// interval below it and the interval at or above it (IntervalColumns).
//
// The choice is LEM2's (largest overlap with G, then the smaller block, then
// the earlier candidate), except that an interval whose block holds the
// whole block of the rule built so far is passed over: it cannot narrow the
// rule. Once the rule's block lies in B, its intervals on each attribute
// are merged into one, their intersection, at the place of the attribute's
// first; then redundant conditions are dropped, and at the end the rule set
// pruned, as LocalCovering does. Shows each rule as found (on messages, or
// when null as ConsoleOnly), stops short of a goal that is no union of atoms
// as LocalCovering does, and finds the same rules as PlainCovering given
// NumericConditions::Intervals. The caller owns the result.
//
// The intervals of a numeric column are never counted one by one: the best
// interval below a cut holds G's examples up to G's highest rank (or, when
// that one is passed over, up to the next lower rank met in G), the best at
// or above a cut those from G's lowest rank (or the next higher one), so each
// column offers two candidates a step whatever its number of cuts, from
// counts of G kept as G shrinks.
RuleSet* IntervalCovering(const ObjectSet& goal, const IntervalColumns* columns = nullptr,
                          GoalMessages* messages = nullptr);

#endif
