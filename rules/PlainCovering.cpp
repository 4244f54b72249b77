#include "rules/PlainCovering.h"

#include <cstdio>

#include "driver/CurrentDataSet.h"
#include "driver/LogMessage.h"
#include "isf/AttributeInfo.h"
#include "rules/RSRule.h"
#include "rules/RSSelector.h"
#include "util/RXPtrVector.h"

namespace {

// One equality selector for every (attribute, value) pair of goal's examples,
// in the order of first appearance (by example, then by attribute), each
// with its block over all examples, for the attributes that give conditions.
void PlainCandidates(RXPtrVector<RSSelector>& candidates, const ObjectSet& goal, const CurrentDataSetValues& data) {
    candidates.RemoveAll();
    const int exampleCount = data.exampleCount;
    const AttributeInfo* infos = data.descriptors;
    goal.ForEachMember([&](unsigned i) {
        for (int j = 0; j < data.attributeCount; ++j) {
            if (!GivesConditions(infos[j])) continue;
            const double v = data.examples[i].GetValue(j);
            bool present = false;
            for (const RSSelector* candidate : candidates)
                if (candidate->attribute == j && candidate->value == v) present = true;
            if (present) continue;
            RSSelector* candidate = new RSSelector(j, v, 0, exampleCount);
            candidate->ComputeBlock(data.examples, exampleCount);
            candidates.push_back(candidate);
        }
    });
}

// The relevant entry with the largest overlap, then the strictly smaller
// block, then the earliest; entries already chosen are passed over. Null when
// none is left.
RSSelector* Choose(const RXVector<RSSelector*>& relevant) {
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

RuleSet* PlainCovering(const ObjectSet& target) {
    const CurrentDataSetValues data = CurrentDataSet;
    const int exampleCount = data.exampleCount > 0 ? data.exampleCount : 0;
    ObjectSet goal = target;
    if (goal.Size() != static_cast<unsigned>(exampleCount)) goal.Resize(static_cast<unsigned>(exampleCount), false);
    RuleSet* result = new RuleSet(exampleCount);
    ObjectSet g = goal;
    RXPtrVector<RSSelector> candidates(true);
    PlainCandidates(candidates, goal, data);
    while (g.Count() > 0) {
        RXVector<RSSelector*> relevant;
        for (RSSelector* candidate : candidates) {
            candidate->GoalOverlap(g);
            if (candidate->goalCount == 0) continue;
            candidate->active = 0;
            relevant.push_back(candidate);
        }
        RSRule* rule = new RSRule(exampleCount);
        do {
            RSSelector* best = Choose(relevant);
            if (!best) {
                delete rule;
                result->incomplete = true;
                return result;
            }
            best->active = 1;
            rule->AddSelector(*best);
            g.IntersectWith(best->block);
            for (RSSelector*& entry : relevant)
                if (entry && entry->GoalOverlap(g).IsEmpty()) entry = nullptr;
        } while (!rule->BlockIsSubsetOf(goal, data.examples, data.exampleCount));
        rule->DropRedundantConditions(goal, data.examples, data.exampleCount);
        ConsoleOnly("%s\n", rule->ConditionsText(data.descriptors).c_str());
        result->Add(rule);
        g = goal.Difference(result->Covered());
    }
    result->Prune(goal);
    return result;
}
