#include "rules/PlainCovering.h"

#include <cstdio>

#include <algorithm>
#include <vector>

#include "driver/CurrentDataSet.h"
#include "driver/LogMessage.h"
#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "rules/IntervalColumns.h"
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

// The values met of attribute j in the whole table, increasing, told apart
// exactly; "?" and values that are not numbers are none.
std::vector<double> ValuesMet(int j, const CurrentDataSetValues& data) {
    std::vector<double> met;
    for (int e = 0; e < data.exampleCount; ++e) {
        const double v = data.examples[e].GetValue(j);
        if (v != v || IsMissing(v)) continue;
        if (std::find(met.begin(), met.end(), v) == met.end()) met.push_back(v);
    }
    std::sort(met.begin(), met.end());
    return met;
}

// The candidates when numeric attributes give intervals: the pairs as
// PlainCandidates makes them, but on a numeric attribute with two values met
// or more only (a = ?); then for each such attribute, cut by cut, the
// interval below the cut and the one at or above it.
void PlainIntervalCandidates(RXPtrVector<RSSelector>& candidates, const ObjectSet& goal,
                             const CurrentDataSetValues& data) {
    candidates.RemoveAll();
    const int exampleCount = data.exampleCount;
    const AttributeInfo* infos = data.descriptors;
    std::vector<std::vector<double>> met(static_cast<std::size_t>(data.attributeCount));
    for (int j = 0; j < data.attributeCount; ++j)
        if (GivesConditions(infos[j]) && KindInfo(infos[j].GetKind()).numeric) met[j] = ValuesMet(j, data);
    goal.ForEachMember([&](unsigned i) {
        for (int j = 0; j < data.attributeCount; ++j) {
            if (!GivesConditions(infos[j])) continue;
            const double v = data.examples[i].GetValue(j);
            if (met[j].size() >= 2 && !IsMissing(v)) continue;
            bool present = false;
            for (const RSSelector* candidate : candidates)
                if (candidate->attribute == j && candidate->value == v) present = true;
            if (present) continue;
            RSSelector* candidate = new RSSelector(j, v, 0, exampleCount);
            candidate->ComputeBlock(data.examples, exampleCount);
            candidates.push_back(candidate);
        }
    });
    for (int j = 0; j < data.attributeCount; ++j)
        for (std::size_t t = 0; t + 1 < met[j].size(); ++t)
            for (int relation : {BelowRelation, AtOrAboveRelation}) {
                RSSelector* candidate = new RSSelector(j, CutPoint(met[j][t], met[j][t + 1]), relation, exampleCount);
                candidate->ComputeBlock(data.examples, exampleCount);
                candidates.push_back(candidate);
            }
}

bool IsInterval(const RSSelector& selector) {
    return selector.relation == BelowRelation || selector.relation == AtOrAboveRelation;
}

// The relevant entry with the largest overlap, then the strictly smaller
// block, then the earliest; entries already chosen are passed over, and so
// are intervals whose block holds ruleBlock. Null when none is left.
RSSelector* Choose(const RXVector<RSSelector*>& relevant, const RCompactSet& ruleBlock) {
    RSSelector* best = nullptr;
    unsigned bestCount = 0;
    for (RSSelector* entry : relevant) {
        if (!entry || entry->active) continue;
        if (IsInterval(*entry) && ruleBlock.IntersectionCount(entry->block) == ruleBlock.Count()) continue;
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

RuleSet* PlainCovering(const ObjectSet& target, NumericConditions numeric) {
    const bool intervals = numeric == NumericConditions::Intervals;
    const CurrentDataSetValues data = CurrentDataSet();
    const int exampleCount = data.exampleCount > 0 ? data.exampleCount : 0;
    ObjectSet goal = target;
    if (goal.Size() != static_cast<unsigned>(exampleCount)) goal.Resize(static_cast<unsigned>(exampleCount), false);
    RuleSet* result = new RuleSet(exampleCount);
    ObjectSet g = goal;
    RXPtrVector<RSSelector> candidates(true);
    if (intervals)
        PlainIntervalCandidates(candidates, goal, data);
    else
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
            RSSelector* best = Choose(relevant, rule->block);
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
        if (intervals) rule->MergeIntervals();
        rule->DropRedundantConditions(goal, data.examples, data.exampleCount);
        ConsoleOnly("%s\n", rule->ConditionsText(data.descriptors).c_str());
        result->Add(rule);
        g = goal.Difference(result->Covered());
    }
    result->Prune(goal);
    return result;
}
