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

// The candidates of one attribute by value: a short list searched in order
// while the attribute has few values (the usual case, and faster than
// hashing), a hash map once it has many.
class ValueIndex {
public:
    // The index of value's candidate, or NoCandidate.
    unsigned Find(double value) const {
        if (many.empty()) {
            for (const auto& entry : few)
                if (entry.first == value) return entry.second;
            return NoCandidate;
        }
        const auto it = many.find(value);
        return it == many.end() ? NoCandidate : it->second;
    }
    // Adds value with index next unless present; returns its index.
    unsigned Add(double value, unsigned next) {
        const unsigned found = Find(value);
        if (found != NoCandidate) return found;
        if (many.empty() && few.size() < FewValues) {
            few.emplace_back(value, next);
        } else {
            if (many.empty()) many.insert(few.begin(), few.end());
            many.emplace(value, next);
        }
        return next;
    }
    bool IsEmpty() const { return few.empty(); }

private:
    static constexpr std::size_t FewValues = 16;
    std::vector<std::pair<double, unsigned>> few;
    std::unordered_map<double, unsigned, ValueHash> many;
};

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
        if (!infos[j].IsDecision() && GivesConditions(infos[j].GetKind())) usable.push_back(j);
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
