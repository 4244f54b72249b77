#ifndef LEM_RULES_RULESETTLER_H
#define LEM_RULES_RULESETTLER_H

#include <cstddef>
#include <memory>
#include <vector>

#include "rules/CodedGoal.h"
#include "rules/PathCache.h"
#include "rules/RCompactSet.h"

// Finishes the rule of a walked path whose block lies in the goal: drops its
// redundant conditions in the order chosen, as RSRule::DropRedundantConditions
// does, and makes the block of the conditions kept. Instead of one pass over
// all examples per condition tried, the examples outside the goal that could
// keep a condition are found among those the walked nodes list, or among the
// survivors of the path's last few conditions, listed in one pass as the
// words of the examples where they are.
class RuleSettler {
public:
    explicit RuleSettler(const CodedGoal& coded);

    // path: the chosen candidates in order; walked: the path's nodes by
    // depth. Sets kept[i] false for a dropped condition; returns the block.
    RCompactSet Settle(const std::vector<unsigned>& path, const std::vector<const PathNode*>& walked,
                       std::vector<bool>& kept);

private:
    using SurvivorWord = CodedGoal::MemberWord;
    // The survivors of a path are the examples matching its last Depth
    // conditions.
    static constexpr unsigned Depth = 3;
    // Lists the survivors of the path: those in the goal, and by level d
    // from Depth on, those outside it that match the last d conditions.
    void ListSurvivors(const std::vector<unsigned>& path);
    // Lists into into the words of space where the last Depth conditions
    // have members; returns how many.
    std::size_t ListWords(CodedGoal::Space space, const std::vector<unsigned>& conditions, SurvivorWord* into) const;
    // The outside survivors that match the last d conditions, d >= Depth.
    const SurvivorWord* LevelBegin(std::size_t d) const {
        if (d == Depth) return first.get();
        return deeper.data() + (d - Depth < levels.size() ? levels[d - Depth - 1] : deeper.size());
    }
    const SurvivorWord* LevelEnd(std::size_t d) const {
        if (d == Depth) return first.get() + firstCount;
        return deeper.data() + (d - Depth < levels.size() ? levels[d - Depth] : deeper.size());
    }
    // Gathers into tested the blocks outside the goal of the conditions of
    // path kept in [from, to) but j, the later conditions first: they part
    // the examples listed sooner.
    void TestedBlocks(const std::vector<unsigned>& path, const std::vector<bool>& kept, std::size_t j, std::size_t from,
                      std::size_t to);
    // The members of word w of x that lie in every block of tested.
    CodedGoal::Word Matching(std::size_t w, CodedGoal::Word x) const {
        for (const CodedGoal::Word* block : tested) {
            if (!x) return 0;
            x &= block[w];
        }
        return x;
    }
    // The block of the kept conditions, which lies in the goal; listed: the
    // survivors of the path are listed.
    RCompactSet KeptBlock(const std::vector<unsigned>& path, const std::vector<bool>& kept, bool listed);

    const CodedGoal& coded;
    // Kept from rule to rule to spare allocations. The survivors in the
    // goal and those outside at level Depth have room for a word of every
    // block word, the first insideCount and firstCount listed; the deeper
    // levels follow one another, level Depth + 1 + i in [levels[i],
    // levels[i + 1]).
    std::unique_ptr<SurvivorWord[]> inside, first;
    std::size_t insideCount = 0, firstCount = 0;
    std::vector<SurvivorWord> deeper;
    std::vector<std::size_t> levels;
    std::vector<const CodedGoal::Word*> tested;
    // Working lists of Settle and KeptBlock, kept to spare allocations.
    std::vector<unsigned> rest, active;
    std::vector<const CodedGoal::Word*> blocks;
};

#endif
