#ifndef LEM_RULES_RULESET_H
#define LEM_RULES_RULESET_H

#include <cstdio>
#include <vector>

#include "rules/RSRule.h"

// The rules one covering call found for one goal set, in the order found; owns
// them. Rules switched off by pruning stay here, inactive.
class RuleSet {
public:
    explicit RuleSet(int exampleCount);
    RuleSet(const RuleSet&) = delete;
    RuleSet& operator=(const RuleSet&) = delete;
    ~RuleSet();

    // Takes ownership of rule and makes it active.
    void Add(RSRule* rule);
    // Recomputes and returns the union of the active rules' blocks.
    const ObjectSet& Covered();
    // Switches off, in the order found, every rule without which the active
    // rules still cover exactly goal. When they do not cover exactly goal to
    // begin with, every rule stays.
    void Prune(const ObjectSet& goal);
    // Writes every active rule as "rule %u. " and its two lines, numbering from
    // counter and advancing it. False when a write failed.
    bool PrintRules(std::FILE* stream, unsigned& counter, const AttributeInfo* infos, int decisionIndex,
                    const ObjectSet& x, const double* conceptValues, const ObjectSet& concepts,
                    const TExample* examples);

    std::vector<RSRule*> rules;
    ObjectSet covered;
    // Set when the covering had to stop before the goal was covered (no
    // condition left to choose); the rules found so far are kept unpruned.
    bool incomplete = false;
};

#endif
