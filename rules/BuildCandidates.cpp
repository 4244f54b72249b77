#include "rules/BuildCandidates.h"

#include <vector>

#include "driver/CurrentDataSet.h"
#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "rules/ValueIndex.h"

void BuildCandidates(RXPtrVector<RSSelector>& candidates, const ObjectSet& goal, CandidateCodes* codes) {
    candidates.RemoveAll();
    if (codes) *codes = CandidateCodes();
    const CurrentDataSetValues& data = CurrentDataSet();
    const int attributeCount = data.attributeCount;
    const int exampleCount = data.exampleCount;
    const TExample* examples = data.examples;
    const AttributeInfo* infos = data.descriptors;
    if (attributeCount <= 0 || exampleCount <= 0 || !examples || !infos) return;

    std::vector<int> usable;
    for (int j = 0; j < attributeCount; ++j)
        if (GivesConditions(infos[j])) usable.push_back(j);
    if (codes) codes->attributes = usable;

    // One index per attribute from value to its candidate replaces scanning
    // the candidate list for every pair of the goal.
    std::vector<ValueIndex> byAttribute(static_cast<std::size_t>(attributeCount));
    goal.ForEachMember([&](unsigned i) {
        if (i >= static_cast<unsigned>(exampleCount)) return;
        if (codes) codes->members.push_back(i);
        for (int j : usable) {
            const double v = examples[i].GetValue(j);
            const unsigned next = static_cast<unsigned>(candidates.size());
            if (v != v) {
                // Equal to nothing: a candidate of its own every time, and its
                // block stays empty.
                candidates.push_back(new RSSelector(j, v, 0, exampleCount));
                if (codes) codes->codes.push_back(NoCandidate);
                continue;
            }
            const unsigned index = byAttribute[j].Add(v, next);
            if (index == next) candidates.push_back(new RSSelector(j, v, 0, exampleCount));
            if (codes) codes->codes.push_back(index);
        }
    });

    // The blocks: one pass over all examples, each example going to the
    // candidate of each of its values. This gives the same sets as
    // ComputeBlock run for every candidate.
    std::vector<int> indexed;
    for (int j : usable)
        if (!byAttribute[j].IsEmpty()) indexed.push_back(j);
    std::vector<ObjectSet*> blocks;
    for (RSSelector* candidate : candidates) blocks.push_back(&candidate->block);
    for (int e = 0; e < exampleCount; ++e)
        for (int j : indexed) {
            const unsigned index = byAttribute[j].Find(examples[e].GetValue(j));
            if (index != NoCandidate) blocks[index]->Add(static_cast<unsigned>(e));
        }
}
