#include "rules/RuleSettler.h"

#include <algorithm>

RuleSettler::RuleSettler(const CodedGoal& coded)
    : coded(coded),
      inside(new SurvivorWord[coded.SpaceWords(CodedGoal::Space::Inside)]),
      first(new SurvivorWord[coded.SpaceWords(CodedGoal::Space::Outside)]) {}

std::size_t RuleSettler::ListWords(CodedGoal::Space space, const std::vector<unsigned>& conditions,
                                   SurvivorWord* into) const {
    const std::size_t k = conditions.size();
    const CodedGoal::Word* b0 = coded.SpaceBlock(space, conditions[k - 1]);
    const CodedGoal::Word* b1 = coded.SpaceBlock(space, conditions[k - 2]);
    const CodedGoal::Word* b2 = coded.SpaceBlock(space, conditions[k - 3]);
    const std::size_t words = coded.SpaceWords(space);
    // Without branches: each word is written and kept where it has members.
    std::size_t listed = 0;
    for (std::size_t w = 0; w < words; ++w) {
        const CodedGoal::Word x = b0[w] & b1[w] & b2[w];
        into[listed] = {w, x};
        listed += x != 0;
    }
    return listed;
}

void RuleSettler::ListSurvivors(const std::vector<unsigned>& conditions) {
    insideCount = 0;
    firstCount = 0;
    deeper.clear();
    levels.clear();
    const std::size_t k = conditions.size();
    static_assert(Depth == 3, "survivors are gathered from three blocks");
    if (k < Depth) return;
    // One pass over the words of the three blocks in each space.
    insideCount = ListWords(CodedGoal::Space::Inside, conditions, inside.get());
    firstCount = ListWords(CodedGoal::Space::Outside, conditions, first.get());
    // Each level keeps the words of the one before with members matching
    // one more condition. The last level asked for is k - 1: no example
    // outside the goal matches the whole path.
    levels.push_back(0);
    for (std::size_t d = Depth; d + 1 < k; ++d) {
        const CodedGoal::Word* block = coded.SpaceBlock(CodedGoal::Space::Outside, conditions[k - 1 - d]);
        const std::size_t from = d == Depth ? 0 : levels[levels.size() - 2];
        const std::size_t to = d == Depth ? firstCount : levels.back();
        for (std::size_t i = from; i < to; ++i) {
            const SurvivorWord word = d == Depth ? first[i] : deeper[i];
            if (const CodedGoal::Word members = word.members & block[word.w]) deeper.push_back({word.w, members});
        }
        levels.push_back(deeper.size());
        if (levels.back() == levels[levels.size() - 2]) break;
    }
}

void RuleSettler::TestedBlocks(const std::vector<unsigned>& path, const std::vector<bool>& kept, std::size_t j,
                               std::size_t from, std::size_t to) {
    tested.clear();
    for (std::size_t i = to; i > from; --i)
        if (i - 1 != j && kept[i - 1]) tested.push_back(coded.SpaceBlock(CodedGoal::Space::Outside, path[i - 1]));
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
    active.clear();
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
        // The survivors are parted by one block after another, the smallest
        // first, so that the loads of a block do not wait on each other.
        active.clear();
        for (std::size_t i = 0; i + Depth < k; ++i)
            if (keep[i]) active.push_back(conditions[i]);
        coded.SmallestFirst(CodedGoal::Space::Inside, active, blocks);
        std::size_t left = insideCount;
        for (const CodedGoal::Word* block : blocks) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < left; ++i) {
                const SurvivorWord word = inside[i];
                inside[kept] = {word.w, word.members & block[word.w]};
                kept += inside[kept].members != 0;
            }
            left = kept;
        }
        for (std::size_t i = 0; i < left; ++i)
            CodedGoal::ForEachBit(inside[i].w, inside[i].members,
                                  [&](unsigned r) { members.push_back(coded.ExampleOfRow(r)); });
        return RCompactSet(exampleCount, std::move(members));
    }
    // The block lies in the goal: the gather runs over the goal's rows.
    coded.SmallestFirst(CodedGoal::Space::Inside, active, blocks);
    coded.ForEachMatch(CodedGoal::Space::Inside, nullptr, blocks, [&](std::size_t w, CodedGoal::Word x) {
        CodedGoal::ForEachBit(w, x, [&](unsigned r) { members.push_back(coded.ExampleOfRow(r)); });
        return true;
    });
    return RCompactSet(exampleCount, std::move(members));
}
