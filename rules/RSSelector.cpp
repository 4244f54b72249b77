/*
 * Evaluates a selector's relation on example values and keeps the selector's block, the examples
 * that satisfy it, and the size of its overlap with a goal. GoalOverlap and UpdateGoalCount read
 * the block as ComputeBlock last left it, so it must be computed over the current examples first.
 */
#include "rules/RSSelector.h"

#include <cstdio>

#include "isf/TExample.h"

bool RSSelector::RelationHolds(int relation, double x, double v) {
    switch (relation) {
    case 0:
        return x == v;
    case 1:
        return x > v;
    case 2:
        return x < v;
    case 3:
        return x >= v;
    case 4:
        return x <= v;
    case 5:
        return x != v;
    case BelowRelation:
    case UpperEndRelation:
        // The interval codes exclude a missing value explicitly, so it falls in no interval
        // whatever the cut; codes 1 to 5 compare it as a plain number.
        return x < v && !IsMissing(x);
    case AtOrAboveRelation:
        return x >= v && !IsMissing(x);
    default:
        return false;
    }
}

// A count of zero or less gives an empty block of size 0, not a wrapped unsigned size.
RSSelector::RSSelector(int attributeIndex, double testValue, int relationCode, int exampleCount)
    : attribute(attributeIndex),
      value(testValue),
      relation(relationCode),
      block(exampleCount > 0 ? static_cast<unsigned>(exampleCount) : 0u) {}

// goalCount is copied too, so a copy keeps its source's last overlap count.
RSSelector::RSSelector(const RSSelector& other)
    : attribute(other.attribute),
      value(other.value),
      relation(other.relation),
      block(other.block),
      active(0),
      goalCount(other.goalCount) {}

const ObjectSet& RSSelector::ComputeBlock(const TExample* examples, int count) {
    // Clearing first removes members left by an earlier computation or set by hand.
    block.ClearAll();
    // Positions beyond the block's size have no bit to set.
    const unsigned limit = count > 0 ? static_cast<unsigned>(count) : 0u;
    for (unsigned i = 0; i < limit && i < block.Size(); ++i)
        if (RelationHolds(relation, examples[i].GetValue(attribute), value)) block.Add(i);
    return block;
}

ObjectSet RSSelector::GoalOverlap(const ObjectSet& goal) {
    ObjectSet overlap = block.Intersection(goal);
    goalCount = overlap.Count();
    return overlap;
}

unsigned RSSelector::UpdateGoalCount(const ObjectSet& goal) {
    goalCount = block.IntersectionCount(goal);
    return goalCount;
}

void RSSelector::Dump() const {
    std::printf("%d = %g\n", attribute, value);
}
