#ifndef LEM_RULES_RSRULE_H
#define LEM_RULES_RSRULE_H

#include <cstdio>
#include <string>
#include <vector>

#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "roughset/ObjectSet.h"
#include "rules/RCompactSet.h"
#include "rules/RSSelector.h"

// A conjunction of conditions (the rule's own selector copies, owned) with the
// block of examples it matches. Conditions switched off (active 0) take no
// part; a rule switched off by pruning is neither printed nor counted.
//
// The block is kept compactly (RCompactSet). A rule built with AddSelector
// keeps copies of its conditions' blocks, and Block recomputes its block from
// them; PlainCovering builds its rules so. LocalCovering finds a rule's block
// from its own tables and gives it to the constructor, adding the conditions
// with AddCondition, without blocks: a full-size block per condition of every
// rule would cost rules x conditions x examples / 8 bytes, which is what
// large tables cannot afford. Block is not used on such a rule.
class RSRule {
public:
    // No conditions; the block is every example.
    explicit RSRule(int exampleCount);
    // No conditions; the block is given.
    explicit RSRule(RCompactSet ruleBlock);
    RSRule(const RSRule&) = delete;
    RSRule& operator=(const RSRule&) = delete;
    virtual ~RSRule();

    // Appends an active copy of selector, block included. The rule's block
    // changes only with the next Block.
    void AddSelector(const RSSelector& selector);
    // Appends the equality condition attribute = value, without a block.
    void AddCondition(int attribute, double value, bool active);
    // Recomputes and returns the intersection of the active conditions' blocks
    // (conditions added with AddSelector).
    const RCompactSet& Block();
    bool BlockIsSubsetOf(const ObjectSet& goal);
    // Switches off, in the order added, every condition without which the
    // block still lies in goal. Returns the new block.
    const RCompactSet& DropRedundantConditions(const ObjectSet& goal);

    // The active conditions as "name = value" joined by " & ".
    std::string ConditionsText(const AttributeInfo* infos) const;
    // The same, to stdout.
    void PrintConditions(const AttributeInfo* infos) const;
    bool PrintRule(std::FILE* stream, const AttributeInfo* infos, int decisionIndex, const double* conceptValues,
                   const ObjectSet& concepts) const;
    bool PrintStatistics(std::FILE* stream, const ObjectSet& x) const;
    bool PrintDistribution(std::FILE* stream, int conceptCount, const double* conceptValues, int decisionIndex,
                           const TExample* examples) const;
    bool Print(std::FILE* stream, const AttributeInfo* infos, int decisionIndex, const ObjectSet& x,
               const double* conceptValues, const ObjectSet& concepts, const TExample* examples) const;

    std::vector<RSSelector*> selectors;
    RCompactSet block;
    unsigned char active = 1;

private:
    unsigned exampleCount;
};

#endif
