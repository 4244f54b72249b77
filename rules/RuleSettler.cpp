#include "rules/RuleSettler.h"

#include <algorithm>

bool RuleSettler::ListSurvivors(const std::vector<unsigned>& conditions) {
    inside.clear();
    outside.clear();
    const std::size_t k = conditions.size();
    static_assert(OutsideDepth == 3 && InsideDepth == 3, "survivors start after three conditions");
    if (k < 3) return true;
    // Too many to be worth listing: the caller makes whole passes instead.
    const std::size_t limit = 2 * std::max<std::size_t>(64, coded.WordCount());
    const CodedGoal::Word* goalWords = coded.GoalWords();
    bool few = true;
    // One pass over the last three blocks lists the survivors; how many more
    // conditions an outside survivor matches is then asked of it alone, as
    // most fail the next one.
    coded.ForEachMatch(CodedGoal::Among::All,
                       {coded.BlockWords(conditions[k - 1]), coded.BlockWords(conditions[k - 2]),
                        coded.BlockWords(conditions[k - 3])},
                       [&](std::size_t w, CodedGoal::Word x) {
                           CodedGoal::ForEachBit(w, x & ~goalWords[w], [&](unsigned e) { outside.push_back({e, 3}); });
                           CodedGoal::ForEachBit(w, x & goalWords[w], [&](unsigned e) { inside.push_back({e, 3}); });
                           return few = inside.size() + outside.size() <= limit;
                       });
    if (!few) return false;
    // Each outside survivor's depth, then the deepest first (a counting sort),
    // so that a test stops at the first survivor too shallow for it.
    std::vector<std::size_t>& start = depthStart;
    start.assign(k + 2, 0);
    for (Survivor& e : outside) {
        while (e.depth < k && coded.InBlock(conditions[k - 1 - e.depth], e.example)) ++e.depth;
        ++start[k - e.depth + 1];
    }
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    sorted.resize(outside.size());
    for (const Survivor& e : outside) sorted[start[k - e.depth]++] = e;
    outside.swap(sorted);
    return true;
}

void RuleSettler::TestedBlocks(const std::vector<unsigned>& path, const std::vector<bool>& kept, std::size_t j,
                               std::size_t from, std::size_t to) {
    tested.clear();
    for (std::size_t i = to; i > from; --i)
        if (i - 1 != j && kept[i - 1]) tested.push_back(coded.BlockWords(path[i - 1]));
}

RCompactSet RuleSettler::Settle(const std::vector<unsigned>& conditions, const std::vector<const PathNode*>& walked,
                                std::vector<bool>& keep) {
    const std::size_t k = conditions.size();
    keep.assign(k, true);
    // Condition j goes when no example outside the goal matches the rest:
    // the conditions kept before it and all after it. Such an example matches
    // the conditions after j, so for the early conditions it is among the
    // examples outside that match the last few (the survivors, listed in one
    // pass); for the late ones, among those outside that match the path up to
    // the first drop (kept by the walked nodes when few).
    bool listed = false;
    bool listable = true;
    std::size_t firstDrop = k;
    std::vector<unsigned> rest;
    for (std::size_t j = 0; j < k; ++j) {
        bool stays = false;
        // The later conditions first: they part the examples outside the
        // goal sooner.
        rest.clear();
        for (std::size_t i = k; i > 0; --i)
            if (i - 1 != j && keep[i - 1]) rest.push_back(conditions[i - 1]);
        if (j + 1 == k && k >= 2) {
            // The path without its last condition matches some example
            // outside the goal, or it would have stopped there.
            stays = true;
        } else if (rest.size() <= 1) {
            stays = coded.OutsideMatch(rest);
        } else {
            const unsigned after = static_cast<unsigned>(k - 1 - j);
            if (after >= OutsideDepth && listable && !listed) listed = listable = ListSurvivors(conditions);
            const PathNode* prefix =
                firstDrop < j ? (firstDrop > 0 ? walked[firstDrop - 1] : nullptr) : (j > 0 ? walked[j - 1] : nullptr);
            if (after >= OutsideDepth && listed) {
                TestedBlocks(conditions, keep, j, 0, j);
                for (const Survivor& e : outside) {
                    if (e.depth < after) break;
                    if (Matches(e.example)) {
                        stays = true;
                        break;
                    }
                }
            } else if (prefix && prefix->outsideListed) {
                TestedBlocks(conditions, keep, j, std::min(firstDrop, j), k);
                for (unsigned e : prefix->outside)
                    if (Matches(e)) {
                        stays = true;
                        break;
                    }
            } else {
                stays = coded.OutsideMatch(rest);
            }
        }
        if (!stays) {
            keep[j] = false;
            firstDrop = std::min(firstDrop, j);
        }
    }
    return KeptBlock(conditions, keep, listed);
}

RCompactSet RuleSettler::KeptBlock(const std::vector<unsigned>& conditions, const std::vector<bool>& keep,
                                   bool listed) {
    const std::size_t k = conditions.size();
    std::vector<unsigned> active;
    for (std::size_t i = 0; i < k; ++i)
        if (keep[i]) active.push_back(conditions[i]);
    const unsigned exampleCount = coded.ExampleCount();
    if (active.empty()) {
        ObjectSet every(exampleCount);
        every.Fill();
        return RCompactSet(every);
    }
    std::vector<unsigned> members;
    bool lastKept = listed && k >= InsideDepth;
    for (std::size_t i = k - std::min<std::size_t>(k, InsideDepth); i < k; ++i) lastKept = lastKept && keep[i];
    if (lastKept) {
        // Every member matches the last conditions, all kept: a survivor.
        TestedBlocks(conditions, keep, k, 0, k - InsideDepth);
        for (const Survivor& e : inside)
            if (Matches(e.example)) members.push_back(e.example);
        std::sort(members.begin(), members.end());
        return RCompactSet(exampleCount, std::move(members));
    }
    // The block lies in the goal, so starting from the goal's words loses
    // nothing and ends most words early; the last conditions first.
    std::vector<const CodedGoal::Word*> blocks;
    for (std::size_t i = active.size(); i > 0; --i) blocks.push_back(coded.BlockWords(active[i - 1]));
    coded.ForEachMatch(CodedGoal::Among::Goal, blocks, [&](std::size_t w, CodedGoal::Word x) {
        CodedGoal::ForEachBit(w, x, [&](unsigned e) { members.push_back(e); });
        return true;
    });
    return RCompactSet(exampleCount, std::move(members));
}
