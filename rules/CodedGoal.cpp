#include "rules/CodedGoal.h"

#include <utility>

#include "driver/CurrentDataSet.h"
#include "rules/RSSelector.h"
#include "util/RXPtrVector.h"

CodedGoal::CodedGoal(const ObjectSet& target)
    : goal(target), exampleCount(CurrentDataSet.exampleCount > 0 ? CurrentDataSet.exampleCount : 0) {
    if (goal.Size() != exampleCount) goal.Resize(exampleCount, false);
    words = goal.WordCount();
    RXPtrVector<RSSelector> candidates(true);
    CandidateCodes coded;
    BuildCandidates(candidates, goal, &coded);
    columns = static_cast<unsigned>(coded.attributes.size());
    const std::size_t n = candidates.size();
    conditions.reserve(n);
    blockCount.resize(n);
    inGoal.assign(n, 0);
    columnOf.assign(n, 0);
    std::vector<unsigned> columnOfAttribute(static_cast<std::size_t>(std::max(CurrentDataSet.attributeCount, 0)), 0);
    for (unsigned t = 0; t < columns; ++t) columnOfAttribute[coded.attributes[t]] = t;
    bits.resize((n + 1) * words);
    for (std::size_t c = 0; c < n; ++c) {
        const RSSelector* candidate = candidates[c];
        conditions.push_back({candidate->attribute, candidate->value});
        blockCount[c] = candidate->block.Count();
        columnOf[c] = columnOfAttribute[candidate->attribute];
        for (std::size_t w = 0; w < words; ++w) bits[c * words + w] = candidate->block.WordAt(w);
        // The words and the pair serve from here on; letting each selector go
        // as soon as it is copied keeps the peak at one copy of the blocks.
        delete candidates[c];
        candidates[c] = nullptr;
    }
    Word* goalBits = bits.data() + n * words;
    for (std::size_t w = 0; w < words; ++w) goalBits[w] = goal.WordAt(w);
    goalWords = goalBits;
    members = std::move(coded.members);
    codes = std::move(coded.codes);
    rowOf.assign(exampleCount, NoRow);
    for (std::size_t r = 0; r < members.size(); ++r) rowOf[members[r]] = static_cast<unsigned>(r);
    for (unsigned code : codes)
        if (code != NoCandidate) ++inGoal[code];
}

bool CodedGoal::OutsideMatch(const std::vector<unsigned>& set) const {
    if (set.empty()) return goal.Count() < exampleCount;
    if (set.size() == 1) return blockCount[set[0]] > inGoal[set[0]];
    std::vector<const Word*> blocks;
    for (unsigned c : set) blocks.push_back(BlockWords(c));
    bool found = false;
    ForEachMatch(Among::Outside, blocks, [&](std::size_t, Word) {
        found = true;
        return false;
    });
    return found;
}
