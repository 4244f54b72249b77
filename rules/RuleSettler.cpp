#include "rules/RuleSettler.h"

#include <algorithm>

void RuleSettler::ListSurvivors(const std::vector<unsigned>& conditions) {
    inside.clear();
    outside.clear();
    levels.assign(1, 0);
    const std::size_t k = conditions.size();
    static_assert(Depth == 3, "survivors are gathered from three blocks");
    if (k < Depth) return;
    const CodedGoal::Word* goalWords = coded.GoalWords();
    coded.ForEachMatch(
        CodedGoal::Among::All,
        {coded.BlockWords(conditions[k - 1]), coded.BlockWords(conditions[k - 2]), coded.BlockWords(conditions[k - 3])},
        [&](std::size_t w, CodedGoal::Word x) {
            if (const CodedGoal::Word in = x & goalWords[w]) inside.push_back({w, in});
            if (const CodedGoal::Word out = x & ~goalWords[w]) outside.push_back({w, out});
            return true;
        });
    // Each level keeps the words of the one before with members matching
    // one more condition. The last level asked for is k - 1: no example
    // outside the goal matches the whole path.
    for (std::size_t d = Depth; d + 1 < k; ++d) {
        const std::size_t from = levels.back();
        const std::size_t to = outside.size();
        levels.push_back(to);
        if (from == to) break;
        const CodedGoal::Word* block = coded.BlockWords(conditions[k - 1 - d]);
        for (std::size_t i = from; i < to; ++i) {
            const SurvivorWord word = outside[i];
            if (const CodedGoal::Word deeper = word.members & block[word.w]) outside.push_back({word.w, deeper});
        }
    }
    levels.push_back(outside.size());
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
            if (after >= Depth && !listed) {
                ListSurvivors(conditions);
                listed = true;
            }
            const PathNode* prefix =
                firstDrop < j ? (firstDrop > 0 ? walked[firstDrop - 1] : nullptr) : (j > 0 ? walked[j - 1] : nullptr);
            if (after >= Depth) {
                TestedBlocks(conditions, keep, j, 0, j);
                for (const SurvivorWord* word = LevelBegin(after); word != LevelEnd(after); ++word)
                    if (Matching(word->w, word->members)) {
                        stays = true;
                        break;
                    }
            } else if (prefix && prefix->outsideListed) {
                TestedBlocks(conditions, keep, j, std::min(firstDrop, j), k);
                for (const CodedGoal::MemberWord& word : prefix->outside)
                    if (Matching(word.w, word.members)) {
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
    bool lastKept = listed && k >= Depth;
    for (std::size_t i = k - std::min<std::size_t>(k, Depth); i < k; ++i) lastKept = lastKept && keep[i];
    if (lastKept) {
        // Every member matches the last conditions, all kept: a survivor.
        TestedBlocks(conditions, keep, k, 0, k - Depth);
        for (const SurvivorWord& word : inside)
            CodedGoal::ForEachBit(word.w, Matching(word.w, word.members), [&](unsigned e) { members.push_back(e); });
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
