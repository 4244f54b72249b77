#ifndef LEM_RULES_RSRULE_H
#define LEM_RULES_RSRULE_H

#include <cstdio>
#include <vector>

#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "roughset/ObjectSet.h"
#include "rules/RSSelector.h"

// A conjunction of conditions (the rule's own selector copies, owned) with the
// block of examples it matches. Conditions switched off (active 0) take no
// part; a rule switched off by pruning is neither printed nor counted.
class RSRule {
public:
    explicit RSRule(int exampleCount);
    RSRule(const RSRule&) = delete;
    RSRule& operator=(const RSRule&) = delete;
    virtual ~RSRule();

    // Appends an active copy of selector and narrows block by its block, so
    // that block stays the intersection of the active conditions.
    void AddSelector(const RSSelector& selector);
    // Recomputes and returns the intersection of the active conditions' blocks.
    const ObjectSet& Block();
    bool BlockIsSubsetOf(const ObjectSet& goal);
    // Switches off, in the order added, every condition without which the
    // block still lies in goal. Returns the new block.
    const ObjectSet& DropRedundantConditions(const ObjectSet& goal);

    // The active conditions as "name = value" joined by " & ", to stdout.
    void PrintConditions(const AttributeInfo* infos) const;
    bool PrintRule(std::FILE* stream, const AttributeInfo* infos, int decisionIndex, const double* conceptValues,
                   const ObjectSet& concepts) const;
    bool PrintStatistics(std::FILE* stream, const ObjectSet& x) const;
    bool PrintDistribution(std::FILE* stream, int conceptCount, const double* conceptValues, int decisionIndex,
                           const TExample* examples) const;
    bool Print(std::FILE* stream, const AttributeInfo* infos, int decisionIndex, const ObjectSet& x,
               const double* conceptValues, const ObjectSet& concepts, const TExample* examples) const;

    std::vector<RSSelector*> selectors;
    ObjectSet block;
    unsigned char active = 1;
};

#endif
