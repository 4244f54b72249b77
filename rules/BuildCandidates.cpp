#include "rules/BuildCandidates.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "driver/CurrentDataSet.h"
#include "isf/AttributeInfo.h"
#include "isf/TExample.h"

namespace {

// Hashes a value consistently with ==: both zeros hash alike. NaN never goes
// into a map (it equals nothing, not even itself).
struct ValueHash {
    std::size_t operator()(double value) const {
        if (value == 0) value = 0.0;
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        bits ^= bits >> 33;
        bits *= UINT64_C(0xff51afd7ed558ccd);
        bits ^= bits >> 33;
        return static_cast<std::size_t>(bits);
    }
};

using ValueMap = std::unordered_map<double, unsigned, ValueHash>;

}  // namespace

void BuildCandidates(RXPtrVector<RSSelector>& candidates, const ObjectSet& goal, CandidateCodes* codes) {
    candidates.RemoveAll();
    if (codes) *codes = CandidateCodes();
    const int attributeCount = CurrentDataSet.attributeCount;
    const int exampleCount = CurrentDataSet.exampleCount;
    const TExample* examples = CurrentDataSet.examples;
    const AttributeInfo* infos = CurrentDataSet.descriptors;
    if (attributeCount <= 0 || exampleCount <= 0 || !examples || !infos) return;

    std::vector<int> usable;
    for (int j = 0; j < attributeCount; ++j)
        if (!infos[j].IsDecision() && infos[j].GetKind() != Omit) usable.push_back(j);
    if (codes) codes->attributes = usable;

    // One map per attribute from value to its candidate's index replaces
    // scanning the candidate list for every pair of the goal.
    std::vector<ValueMap> byAttribute(static_cast<std::size_t>(attributeCount));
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
            auto found = byAttribute[j].try_emplace(v, next);
            if (found.second) candidates.push_back(new RSSelector(j, v, 0, exampleCount));
            if (codes) codes->codes.push_back(found.first->second);
        }
    });

    // The blocks: one pass over all examples per attribute, each example going
    // to the candidate of its value. This gives the same sets as ComputeBlock
    // run for every candidate.
    for (int j : usable) {
        const ValueMap& values = byAttribute[j];
        if (values.empty()) continue;
        for (int e = 0; e < exampleCount; ++e) {
            auto it = values.find(examples[e].GetValue(j));
            if (it != values.end()) candidates[it->second]->block.Add(static_cast<unsigned>(e));
        }
    }
}
