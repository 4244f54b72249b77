#include "rules/RuleSet.h"

RuleSet::RuleSet(int exampleCount) : covered(exampleCount > 0 ? static_cast<unsigned>(exampleCount) : 0u) {}

RuleSet::~RuleSet() {
    for (RSRule* rule : rules) delete rule;
}

void RuleSet::Add(RSRule* rule) {
    rule->active = 1;
    rules.push_back(rule);
}

const ObjectSet& RuleSet::Covered() {
    covered.ClearAll();
    for (const RSRule* rule : rules)
        if (rule->active) rule->block.ForEachMember([&](unsigned e) {
            if (e < covered.Size()) covered.Add(e);
        });
    return covered;
}

void RuleSet::Prune(const ObjectSet& goal) {
    // The blocks of a covering lie in the goal, so switching a rule off can
    // only shrink the union: when it misses the goal already, no rule goes.
    if (!Covered().IsEqual(goal)) return;
    // With the union equal to the goal, a rule can go exactly when each of its
    // examples is matched by another active rule; counting the active rules
    // that match each example decides that without rebuilding the union.
    std::vector<unsigned> matches(covered.Size(), 0);
    for (const RSRule* rule : rules)
        if (rule->active) rule->block.ForEachMember([&](unsigned e) {
            if (e < matches.size()) ++matches[e];
        });
    for (RSRule* rule : rules) {
        if (!rule->active) continue;
        bool coveredElsewhere = true;
        rule->block.ForEachMember([&](unsigned e) {
            if (e < matches.size() && matches[e] < 2) coveredElsewhere = false;
        });
        if (!coveredElsewhere) continue;
        rule->active = 0;
        rule->block.ForEachMember([&](unsigned e) {
            if (e < matches.size()) --matches[e];
        });
    }
    Covered();
}

bool RuleSet::PrintRules(std::FILE* stream, unsigned& counter, const AttributeInfo* infos, int decisionIndex,
                         const ObjectSet& x, const double* conceptValues, const ObjectSet& concepts,
                         const TExample* examples) {
    bool written = true;
    for (const RSRule* rule : rules) {
        if (!rule->active) continue;
        std::fprintf(stream, "rule %u. ", counter);
        ++counter;
        // A failed rule does not stop the others from being tried.
        if (!rule->Print(stream, infos, decisionIndex, x, conceptValues, concepts, examples)) written = false;
    }
    return written && !std::ferror(stream);
}
