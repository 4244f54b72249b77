#include "rules/LocalCovering.h"

#include <cstdio>
#include <memory>

#include "driver/CurrentDataSet.h"
#include "rules/BuildCandidates.h"
#include "rules/RSRule.h"
#include "rules/RSSelector.h"
#include "util/RXPtrVector.h"

namespace {

// The next condition among the relevant selectors not yet in the rule: the
// largest overlap with the rule's goal; on a tie the strictly smaller block;
// on a further tie the earlier entry. Null when none overlaps the goal.
RSSelector* ChooseSelector(const RXPtrVector<RSSelector>& relevant) {
    RSSelector* best = nullptr;
    unsigned bestCount = 0;
    for (RSSelector* entry : relevant) {
        if (!entry || entry->active) continue;
        if (entry->goalCount > bestCount) {
            best = entry;
            bestCount = entry->goalCount;
        } else if (bestCount > 0 && entry->goalCount == bestCount && entry->block.Count() < best->block.Count()) {
            best = entry;
        }
    }
    return best;
}

}  // namespace

RuleSet* LocalCovering(const ObjectSet& goal, int) {
    const int exampleCount = CurrentDataSet.exampleCount;
    RuleSet* result = new RuleSet(exampleCount);
    RXPtrVector<RSSelector> candidates(true);
    BuildCandidates(candidates, goal);

    // The examples of goal that no rule found so far matches. All rules stay
    // active until the covering ends, so this is goal minus their union.
    ObjectSet uncovered(goal);
    RXPtrVector<RSSelector> relevant(false);
    while (!uncovered.IsEmpty()) {
        // The goal of the rule being built: what it must still single out.
        ObjectSet ruleGoal(uncovered);
        relevant.RemoveAll();
        for (RSSelector* candidate : candidates) {
            if (candidate->UpdateGoalCount(ruleGoal) == 0) continue;
            candidate->active = 0;
            relevant.push_back(candidate);
        }

        auto rule = std::make_unique<RSRule>(exampleCount);
        do {
            RSSelector* chosen = ChooseSelector(relevant);
            if (!chosen) {
                result->incomplete = true;
                return result;
            }
            chosen->active = 1;
            rule->AddSelector(*chosen);
            ruleGoal.IntersectWith(chosen->block);
            for (RSSelector*& entry : relevant)
                if (entry && entry->UpdateGoalCount(ruleGoal) == 0) entry = nullptr;
        } while (!rule->block.IsSubsetOf(goal));

        rule->DropRedundantConditions(goal);
        rule->PrintConditions(CurrentDataSet.descriptors);
        std::printf("\n");
        std::fflush(stdout);
        uncovered.Subtract(rule->block);
        result->Add(rule.release());
    }
    result->Prune(goal);
    return result;
}
