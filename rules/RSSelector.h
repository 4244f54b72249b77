#ifndef LEM_RULES_RSSELECTOR_H
#define LEM_RULES_RSSELECTOR_H

#include "isf/TExample.h"
#include "roughset/ObjectSet.h"

// One condition of a rule: attribute, relation and value, with its block, the
// set of all examples that satisfy it. The covering makes equality conditions
// (code 0) and, when numeric attributes give intervals, the interval codes
// below; the other relation codes (1 >, 2 <, 3 >=, 4 <=, 5 !=) are there for
// completeness. Values compare exactly; a missing value equals only itself
// and lies in no interval.
//
// Interval relation codes: BelowRelation holds for a value, not missing,
// below the selector's value (the cut); AtOrAboveRelation for one at or above
// it. UpperEndRelation holds as BelowRelation does, and in a rule it is never
// a condition of its own: it is the upper end of the at-or-above condition
// just before it, the two making one condition "cut1 <= value < cut2".
constexpr int BelowRelation = 6;
constexpr int AtOrAboveRelation = 7;
constexpr int UpperEndRelation = 8;

class RSSelector {
public:
    RSSelector(int attributeIndex, double testValue, int relationCode, int exampleCount);
    // Copies the condition and block; the copy is never active.
    RSSelector(const RSSelector& other);
    RSSelector& operator=(const RSSelector&) = delete;
    virtual ~RSSelector() = default;

    // Recomputes the block over examples 0 to count - 1.
    const ObjectSet& ComputeBlock(const TExample* examples, int count);
    // block ∩ goal; sets goalCount to its size.
    ObjectSet GoalOverlap(const ObjectSet& goal);
    // Sets goalCount to |block ∩ goal|, as GoalOverlap does, without building
    // the intersection. Returns the new goalCount.
    unsigned UpdateGoalCount(const ObjectSet& goal);
    // Whether example value x stands in the relation to selector value v;
    // unknown relation codes never hold.
    static bool RelationHolds(int relation, double x, double v);
    // Writes "%d = %g\n" with attribute and value to standard output.
    void Dump() const;

    int attribute;
    double value;
    int relation;
    ObjectSet block;
    unsigned char active = 0;
    unsigned goalCount = 0;
};

#endif
