#ifndef LEM_RULES_INTERVALSETTLER_H
#define LEM_RULES_INTERVALSETTLER_H

#include <vector>

#include "rules/IntervalGoal.h"
#include "rules/RSRule.h"

// Makes the rule of a path of conditions whose block lies in the goal, as
// the covering with intervals settles it: the intervals on one column become
// one, their intersection, at the place of the column's first; then each
// condition in turn is dropped (kept inactive) when no example outside the
// goal matches the other conditions still kept; the rule's block is the
// goal's examples that match the conditions kept. Intervals are written
// with their cut points (none below the first rank, none above the last).
//
// Which conditions go does not depend on how it is found: by counting, for
// each example outside the goal, the conditions it fails (when the smallest
// block is large beside the examples outside), or else by walking for each
// condition the smallest block of the others.
class IntervalSettler {
public:
    // The goal must outlive the settler.
    explicit IntervalSettler(const IntervalGoal& goal);

    // The caller owns the rule.
    RSRule* Settle(const std::vector<IntervalCondition>& path);

private:
    // The examples of the block of conditions[i] for the i of some with the
    // smallest block, or those of within when fewer, to visit until it
    // returns false.
    template <class Visit>
    void ForEachOfSmallest(const std::vector<IntervalCondition>& conditions, const std::vector<unsigned>& some,
                           const std::vector<unsigned>& within, Visit visit) const;
    // Sets kept[j] to 0 for the conditions of merged to drop.
    // CountFailures: for each example outside the goal, how many conditions
    // it fails (failCount) and the sum of their places (failSum); alone[j]
    // counts those that condition j alone fails.
    void CountFailures(const std::vector<IntervalCondition>& merged, std::vector<unsigned>& alone);
    void DropByCounts(const std::vector<IntervalCondition>& merged, std::vector<unsigned char>& kept);
    void DropByBlocks(const std::vector<IntervalCondition>& merged, std::vector<unsigned char>& kept) const;
    // Whether e matches every condition of merged named in some.
    bool MatchesAll(unsigned e, const std::vector<IntervalCondition>& merged, const std::vector<unsigned>& some) const {
        for (unsigned i : some)
            if (!goal.Matches(e, merged[i])) return false;
        return true;
    }

    const IntervalGoal& goal;
    // Working room.
    std::vector<unsigned> mergedAt, failCount, failSum;
};

#endif
