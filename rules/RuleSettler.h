#ifndef LEM_RULES_RULESETTLER_H
#define LEM_RULES_RULESETTLER_H

#include <cstddef>
#include <vector>

#include "rules/CodedGoal.h"
#include "rules/PathCache.h"
#include "rules/RCompactSet.h"

// Finishes the rule of a walked path whose block lies in the goal: drops its
// redundant conditions in the order chosen, as RSRule::DropRedundantConditions
// does, and makes the block of the conditions kept. Instead of one pass over
// all examples per condition tried, the examples outside the goal that could
// keep a condition are found among those the walked nodes list, or among the
// survivors of the path's last few conditions, listed in one pass.
class RuleSettler {
public:
    explicit RuleSettler(const CodedGoal& coded) : coded(coded) {}

    // path: the chosen candidates in order; walked: the path's nodes by
    // depth. Sets kept[i] false for a dropped condition; returns the block.
    RCompactSet Settle(const std::vector<unsigned>& path, const std::vector<const PathNode*>& walked,
                       std::vector<bool>& kept);

private:
    // An example and how many of the path's conditions it matches counting
    // back from the last one.
    struct Survivor {
        unsigned example;
        unsigned depth;
    };
    // Survivors listed: outside the goal those matching at least the last
    // OutsideDepth conditions, inside it those matching the last InsideDepth.
    static constexpr unsigned OutsideDepth = 3;
    static constexpr unsigned InsideDepth = 3;
    // Lists the survivors of the path into inside and outside. False when
    // there are too many to be worth listing.
    bool ListSurvivors(const std::vector<unsigned>& path);
    // Gathers into tested the blocks of the conditions of path kept in
    // [from, to) but j, the later conditions first: they part the examples
    // listed sooner.
    void TestedBlocks(const std::vector<unsigned>& path, const std::vector<bool>& kept, std::size_t j,
                      std::size_t from, std::size_t to);
    // Whether example e lies in every block of tested.
    bool Matches(unsigned e) const {
        for (const CodedGoal::Word* block : tested)
            if (!((block[e / 64] >> (e % 64)) & 1u)) return false;
        return true;
    }
    // The block of the kept conditions, which lies in the goal; listed: the
    // survivors of the path are listed.
    RCompactSet KeptBlock(const std::vector<unsigned>& path, const std::vector<bool>& kept, bool listed);

    const CodedGoal& coded;
    // Kept from rule to rule to spare allocations.
    std::vector<Survivor> inside, outside, sorted;
    std::vector<std::size_t> depthStart;
    std::vector<const CodedGoal::Word*> tested;
};

#endif
