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

// One condition of a rule as the rule keeps it: a selector's attribute,
// relation and value without its block, and whether it takes part. Sixteen
// bytes, where a selector with its block costs a hundred and more: a large
// table's rule sets hold millions of conditions. An interval with both ends
// takes two entries, an at-or-above entry and the UpperEndRelation entry of
// its upper end right after it (see RSSelector); the two are one condition,
// active or not together.
struct RuleCondition {
    int attribute;
    signed char relation;  // a selector's relation code; -1 for a code that never holds
    unsigned char active;
    double value;
};

// A conjunction of conditions (the rule's own, in the order added) with the
// block of examples it matches. Conditions switched off (active 0) take no
// part; a rule switched off by pruning is neither printed nor counted.
//
// The block is kept compactly (RCompactSet). A condition's block is the set
// of the examples of the data set that satisfy it, so Block finds the rule's
// block from the examples themselves, given by the caller, rather than from
// copies of the conditions' blocks: a full-size block per condition of every rule would
// cost rules x conditions x examples / 8 bytes. LocalCovering finds a rule's
// block from its own tables and gives it to the constructor.
class RSRule {
public:
    // No conditions; the block is every example.
    explicit RSRule(int exampleCount);
    // No conditions; the block is given.
    explicit RSRule(RCompactSet ruleBlock);
    RSRule(const RSRule&) = delete;
    RSRule& operator=(const RSRule&) = delete;
    virtual ~RSRule();

    // Appends selector's condition, active. Its block must be the examples of
    // the data set that satisfy it (ComputeBlock), as Block assumes. The
    // rule's block changes only with the next Block.
    void AddSelector(const RSSelector& selector);
    // Appends the equality condition attribute = value.
    void AddCondition(int attribute, double value, bool active);
    // Appends the interval condition lower <= value < upper of attribute; an
    // infinite end is no end: (-inf, upper) is "below upper", (lower, +inf)
    // "at or above lower".
    void AddInterval(int attribute, double lower, double upper, bool active);
    // Replaces the interval conditions on each attribute by one, their
    // intersection, at the place of the attribute's first one. Every
    // condition must be active. The block does not change.
    void MergeIntervals();
    // Recomputes and returns the intersection of the active conditions'
    // blocks over the count examples of the data set; a position of the
    // block beyond them matches no condition.
    const RCompactSet& Block(const TExample* examples, int count);
    bool BlockIsSubsetOf(const ObjectSet& goal, const TExample* examples, int count);
    // Switches off, in the order added, every condition without which the
    // block still lies in goal (the two entries of an interval together).
    // Returns the new block.
    const RCompactSet& DropRedundantConditions(const ObjectSet& goal, const TExample* examples, int count);

    // The active conditions as "name = value" joined by " & "; an interval's
    // value is "..cut", "cut.." or "cut1..cut2", each cut the shortest text
    // that reads back as exactly that number.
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

    std::vector<RuleCondition> selectors;
    RCompactSet block;
    unsigned char active = 1;

private:
    // The texts of PrintRule, PrintStatistics and PrintDistribution, appended
    // to out.
    void AppendRule(std::string& out, const AttributeInfo* infos, int decisionIndex, const double* conceptValues,
                    const ObjectSet& concepts) const;
    void AppendStatistics(std::string& out, const ObjectSet& x) const;
    void AppendDistribution(std::string& out, int conceptCount, const double* conceptValues, int decisionIndex,
                            const TExample* examples) const;

    unsigned exampleCount;
};

#endif
