#include "rules/LocalCovering.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "driver/CurrentDataSet.h"
#include "rules/BuildCandidates.h"
#include "rules/RCompactSet.h"
#include "rules/RSRule.h"
#include "rules/RSSelector.h"
#include "util/RXPtrVector.h"

// How the covering finds the same rules as the plain method without its cost.
//
// The plain method recomputes, after every chosen condition, the overlap of
// every candidate's block with the rule's goal G over whole object sets. Here
// the goal's examples are numbered as rows and coded by their candidates
// (CandidateCodes), so that the overlaps of all candidates with a set of rows
// are counted from the rows themselves: |G| x attributes steps instead of
// candidates x examples / 64.
//
// G starts as U, the goal's examples that no rule matches yet, and shrinks by
// one condition's block at a time. The overlaps with U are kept as U shrinks.
// The state after a sequence of chosen conditions (a node: its rows of G, the
// overlaps, the candidates that still overlap) is kept in a tree of paths and
// brought up to date, when a later rule walks the same path, from the log of
// rows covered since: later rules often repeat the first choices of earlier
// ones, and repeating them then costs little. Whether a path's block lies in
// the goal does not depend on U, so a node keeps that answer too, with the
// examples outside the goal that match the path once they are few. Kept nodes
// change nothing but speed; they are let go when they take more memory than
// the budget allows.
//
// The other tests against examples outside the goal (which conditions are
// redundant) and the rule's final block combine the candidates' blocks a
// machine word at a time, in about one pass per rule.

namespace {

using Word = std::uint64_t;

constexpr unsigned NoRow = ~0u;

// Memory the kept paths may take, in bytes: LocalCoveringCacheBudget when
// set, otherwise twice the goal's codes. More saves little time: the paths
// walked lately are those walked again.
std::size_t cacheBudgetOverride = 0;

// One covering call: the candidates, the coded goal and the state of what is
// still to cover.
class Covering {
public:
    explicit Covering(const ObjectSet& goal);
    RuleSet* Run();

private:
    // The state after choosing the conditions of a path: G, the goal's
    // uncovered rows that match them all, with the overlaps of G with every
    // candidate that still meets it.
    struct Overlap {
        unsigned candidate;
        unsigned count;  // |block ∩ G|
    };
    struct Node {
        Node* parent = nullptr;
        unsigned candidate = NoCandidate;  // the path's last condition; the parents hold the others
        unsigned depth = 0;                // the number of conditions of the path
        std::vector<unsigned> rows;        // G; may still hold rows covered since stamp
        std::vector<Overlap> relevant;     // the candidates meeting G, in candidate order
        std::size_t stamp = 0;             // log length G was last brought up to date with
        // Examples outside the goal matching the path: listed when few,
        // otherwise recomputed from the blocks when needed.
        bool outsideListed = false;
        std::vector<unsigned> outside;
        bool stops = false;                // no example outside the goal matches the path
        double outsideGuess = 0;           // how many match, when not listed
        std::vector<std::pair<unsigned, std::unique_ptr<Node>>> children;
        std::size_t bytes = 0;
        std::size_t lastUsed = 0;          // the number of the last rule that walked it
    };

    // The next condition: the largest overlap, then the strictly smaller
    // block, then the earlier candidate; chosen ones are passed over.
    unsigned Choose(const std::vector<Overlap>& relevant) const;
    Node* FirstLevel(unsigned candidate, const std::vector<Overlap>& rootRelevant);
    Node* Child(Node* parent, unsigned candidate);
    void Refresh(Node* node);
    void Forget(Node* node);
    // Lets go of the kept paths that no recent rule walked, the least recent
    // first, until they take at most half the budget.
    void Evict();
    void EvictOlder(std::vector<std::pair<unsigned, std::unique_ptr<Node>>>& children, std::size_t before);
    void Account(Node* node, bool add);
    bool MatchesPath(unsigned row, const Node* node) const;
    // Counts the rows of G into the scratch counts of parentRelevant and keeps
    // those that meet G, in order.
    void CountRows(const std::vector<unsigned>& rows, const std::vector<Overlap>& parentRelevant, Node* node);
    // The node's relevant candidates from the scratch counts of those of its
    // parent, which it clears.
    void KeepRelevant(const std::vector<Overlap>& parentRelevant, Node* node);
    void SetOutside(Node* node, const Node* parent);
    // Whether some example outside the goal matches every condition in set.
    bool OutsideMatch(const std::vector<unsigned>& set) const;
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
    // Lists the survivors of a path whose block lies in the goal. False when
    // there are too many to be worth listing.
    bool ListSurvivors(const std::vector<unsigned>& path, std::vector<Survivor>& inside,
                       std::vector<Survivor>& outside) const;
    // Drops the redundant conditions of a path whose block lies in the goal,
    // in the order chosen (kept[i] false for a dropped one), and returns the
    // rule's block. walked holds the path's nodes by depth.
    RCompactSet Settle(const std::vector<unsigned>& path, const std::vector<const Node*>& walked,
                       std::vector<bool>& kept) const;
    void Cover(const RCompactSet& block);

    const Word* BlockWords(unsigned candidate) const { return bits.data() + candidate * words; }
    bool InBlock(unsigned candidate, unsigned example) const {
        return (BlockWords(candidate)[example / 64] >> (example % 64)) & 1u;
    }
    // Calls visit(w, x) in increasing w for every word where x, the
    // intersection of the goal (or of the examples outside it) with every
    // block, is not 0, until visit returns false. blocks is never empty: the
    // examples outside the goal are taken as the goal's complement, whose
    // spare bits beyond the last example vanish in the intersection with a
    // block. Most words are empty after three blocks; those that are not are
    // first gathered, a stretch at a time, by a loop without branches, which
    // runs several times faster than one that leaves each word as soon as it
    // can.
    template <class Visit>
    void ForEachMatch(bool outside, const std::vector<const Word*>& blocks, Visit visit) const {
        const std::size_t n = blocks.size();
        const Word flip = outside ? ~Word(0) : 0;
        const Word* b0 = blocks[0];
        const Word* b1 = n > 1 ? blocks[1] : b0;
        const Word* b2 = n > 2 ? blocks[2] : b0;
        std::size_t at[Stretch];
        Word hit[Stretch];
        for (std::size_t from = 0; from < words; from += Stretch) {
            const std::size_t to = std::min(words, from + Stretch);
            std::size_t found = 0;
            for (std::size_t w = from; w < to; ++w) {
                const Word x = (goalWords[w] ^ flip) & b0[w] & b1[w] & b2[w];
                at[found] = w;
                hit[found] = x;
                found += x != 0;
            }
            // Then block by block over the gathered words, keeping those
            // still not empty: the loads of one block do not wait on each
            // other, as they would word by word.
            for (std::size_t j = 3; found && j < n; ++j) {
                const Word* b = blocks[j];
                std::size_t kept = 0;
                for (std::size_t i = 0; i < found; ++i) {
                    const Word x = hit[i] & b[at[i]];
                    at[kept] = at[i];
                    hit[kept] = x;
                    kept += x != 0;
                }
                found = kept;
            }
            for (std::size_t i = 0; i < found; ++i)
                if (!visit(at[i], hit[i])) return;
        }
    }
    static constexpr std::size_t Stretch = 256;

    ObjectSet goal;
    unsigned exampleCount;
    std::size_t words = 0;
    RXPtrVector<RSSelector> candidates{true};
    CandidateCodes coded;
    unsigned columns = 0;
    // The candidates' blocks as words, one row of words per candidate; then
    // the goal's words.
    std::vector<Word> bits;
    const Word* goalWords = nullptr;
    std::vector<unsigned> blockCount;  // |block| of each candidate
    std::vector<unsigned> inGoal;      // |block ∩ goal|
    std::vector<unsigned> columnOf;    // the candidate's column in the codes
    std::vector<unsigned> rowOf;       // example → row, or NoRow outside the goal

    // U, the rows that no rule matches yet.
    std::vector<unsigned char> covered;
    std::vector<unsigned> coveredAt;     // position in log
    std::vector<unsigned> log;           // rows in the order covered
    std::vector<unsigned> uncoveredCount;  // |block ∩ U| of each candidate

    std::vector<std::unique_ptr<Node>> firstLevel;  // by candidate
    std::unique_ptr<Node> stoppedNode;              // the end of the path just walked, not kept
    std::size_t cacheBytes = 0;
    std::size_t cacheBudget = 0;
    std::size_t ruleNumber = 0;  // of the rule being made

    // By candidate, all zero between uses: counts being made, and the
    // conditions of the path being walked.
    std::vector<unsigned> scratch;
    std::vector<unsigned char> inPath;
    // Working lists, kept to spare allocations: what a new node will hold is
    // gathered here, then copied at its final size.
    std::vector<unsigned> entering, leaving;  // rows of the parent's G staying and leaving
    std::vector<Overlap> keptOverlaps;
    std::vector<unsigned> listing;
    std::vector<const Word*> blockList;
    mutable std::vector<Survivor> insideSurvivors, outsideSurvivors;
};

Covering::Covering(const ObjectSet& target)
    : goal(target), exampleCount(CurrentDataSet.exampleCount > 0 ? CurrentDataSet.exampleCount : 0) {
    // A goal over another number of positions is taken over the examples.
    if (goal.Size() != exampleCount) goal.Resize(exampleCount, false);
    words = goal.WordCount();
    BuildCandidates(candidates, goal, &coded);
    columns = static_cast<unsigned>(coded.attributes.size());
    const std::size_t n = candidates.size();
    blockCount.resize(n);
    inGoal.assign(n, 0);
    columnOf.assign(n, 0);
    std::vector<unsigned> columnOfAttribute(static_cast<std::size_t>(std::max(CurrentDataSet.attributeCount, 0)), 0);
    for (unsigned t = 0; t < columns; ++t) columnOfAttribute[coded.attributes[t]] = t;
    bits.resize((n + 1) * words);
    for (std::size_t c = 0; c < n; ++c) {
        ObjectSet& block = candidates[c]->block;
        blockCount[c] = block.Count();
        columnOf[c] = columnOfAttribute[candidates[c]->attribute];
        for (std::size_t w = 0; w < words; ++w) bits[c * words + w] = block.WordAt(w);
        // The words serve from here on; rules take conditions without blocks.
        block = ObjectSet();
    }
    Word* goalBits = bits.data() + n * words;
    for (std::size_t w = 0; w < words; ++w) goalBits[w] = goal.WordAt(w);
    goalWords = goalBits;
    const std::size_t rows = coded.members.size();
    rowOf.assign(exampleCount, NoRow);
    for (std::size_t r = 0; r < rows; ++r) rowOf[coded.members[r]] = static_cast<unsigned>(r);
    for (unsigned code : coded.codes)
        if (code != NoCandidate) ++inGoal[code];
    uncoveredCount = inGoal;
    covered.assign(rows, 0);
    coveredAt.assign(rows, 0);
    log.reserve(rows);
    firstLevel.resize(n);
    scratch.assign(n, 0);
    inPath.assign(n, 0);
    const std::size_t codeBytes = coded.codes.size() * sizeof(unsigned);
    cacheBudget = cacheBudgetOverride ? cacheBudgetOverride : 2 * codeBytes;
}

unsigned Covering::Choose(const std::vector<Overlap>& relevant) const {
    unsigned best = NoCandidate;
    unsigned bestCount = 0;
    for (const Overlap& entry : relevant) {
        const unsigned c = entry.candidate;
        if (inPath[c]) continue;
        if (entry.count > bestCount) {
            best = c;
            bestCount = entry.count;
        } else if (bestCount > 0 && entry.count == bestCount && blockCount[c] < blockCount[best]) {
            best = c;
        }
    }
    return best;
}

bool Covering::MatchesPath(unsigned row, const Node* node) const {
    const unsigned* code = &coded.codes[static_cast<std::size_t>(row) * columns];
    for (; node; node = node->parent)
        if (code[columnOf[node->candidate]] != node->candidate) return false;
    return true;
}

void Covering::CountRows(const std::vector<unsigned>& rows, const std::vector<Overlap>& parentRelevant, Node* node) {
    for (unsigned r : rows) {
        const unsigned* code = &coded.codes[static_cast<std::size_t>(r) * columns];
        for (unsigned t = 0; t < columns; ++t)
            if (code[t] != NoCandidate) ++scratch[code[t]];
    }
    KeepRelevant(parentRelevant, node);
}

void Covering::KeepRelevant(const std::vector<Overlap>& parentRelevant, Node* node) {
    keptOverlaps.clear();
    for (const Overlap& entry : parentRelevant) {
        const unsigned c = entry.candidate;
        if (scratch[c] != 0) keptOverlaps.push_back({c, scratch[c]});
        scratch[c] = 0;
    }
    node->relevant.assign(keptOverlaps.begin(), keptOverlaps.end());
}

void Covering::Account(Node* node, bool add) {
    if (add) {
        node->bytes = sizeof(Node) + sizeof(unsigned) * (node->rows.capacity() + node->outside.capacity()) +
                      sizeof(Overlap) * node->relevant.capacity() +
                      sizeof(node->children[0]) * node->children.capacity();
        cacheBytes += node->bytes;
    } else {
        cacheBytes -= node->bytes;
        node->bytes = 0;
    }
}

void Covering::Forget(Node* node) {
    for (auto& child : node->children) Forget(child.second.get());
    Account(node, false);
}

void Covering::EvictOlder(std::vector<std::pair<unsigned, std::unique_ptr<Node>>>& children, std::size_t before) {
    // A rule that walks a node walks its parent, so a node is never more
    // recent than its parent: a stale node goes with all below it.
    for (std::size_t i = 0; i < children.size();) {
        Node* child = children[i].second.get();
        if (child->lastUsed >= before) {
            EvictOlder(child->children, before);
            ++i;
            continue;
        }
        Forget(child);
        children[i] = std::move(children.back());
        children.pop_back();
    }
}

void Covering::Evict() {
    for (std::size_t window = 1024;; window /= 4) {
        const std::size_t before = ruleNumber > window ? ruleNumber - window : 0;
        for (std::unique_ptr<Node>& node : firstLevel) {
            if (!node) continue;
            if (node->lastUsed >= before) {
                EvictOlder(node->children, before);
            } else {
                Forget(node.get());
                node.reset();
            }
        }
        if (cacheBytes <= cacheBudget / 2 || window == 0) return;
    }
}

void Covering::SetOutside(Node* node, const Node* parent) {
    const unsigned c = node->candidate;
    if (!parent) {
        node->stops = blockCount[c] == inGoal[c];
        node->outsideListed = node->stops;
        node->outsideGuess = static_cast<double>(blockCount[c] - inGoal[c]);
        return;
    }
    std::vector<unsigned>& listed = listing;
    listed.clear();
    if (parent->outsideListed) {
        for (unsigned e : parent->outside)
            if (InBlock(c, e)) listed.push_back(e);
        node->outside.assign(listed.begin(), listed.end());
        node->outsideListed = true;
        node->stops = node->outside.empty();
        return;
    }
    // Listed once few enough that filtering the list costs less than a pass
    // over the blocks. While far more are expected (as if the conditions
    // were independent), only whether there is one is asked, which the first
    // words answer.
    const std::size_t limit = std::max<std::size_t>(words, 64);
    node->outsideGuess = parent->outsideGuess * blockCount[c] / std::max(exampleCount, 1u);
    const bool expectMany = node->outsideGuess > static_cast<double>(limit);
    std::size_t count = 0;
    std::vector<const Word*>& path = blockList;
    path.clear();
    for (const Node* on = node; on; on = on->parent) path.push_back(BlockWords(on->candidate));
    ForEachMatch(true, path, [&](std::size_t w, Word x) {
        count += static_cast<std::size_t>(__builtin_popcountll(x));
        if (expectMany || count > limit) return false;
        for (; x; x &= x - 1) listed.push_back(static_cast<unsigned>(64 * w + __builtin_ctzll(x)));
        return true;
    });
    node->stops = count == 0;
    node->outsideListed = count <= limit && !expectMany;
    if (node->outsideListed) node->outside.assign(listed.begin(), listed.end());
}

Covering::Node* Covering::FirstLevel(unsigned candidate, const std::vector<Overlap>& rootRelevant) {
    std::unique_ptr<Node>& slot = firstLevel[candidate];
    if (slot) {
        Refresh(slot.get());
        slot->lastUsed = ruleNumber;
        return slot.get();
    }
    auto node = std::make_unique<Node>();
    node->candidate = candidate;
    node->depth = 1;
    SetOutside(node.get(), nullptr);
    node->stamp = log.size();
    if (!node->stops) {
        // G = U ∩ block: the rows of the block's examples in the goal that
        // are still uncovered.
        std::vector<unsigned>& rows = entering;
        rows.clear();
        const Word* block = BlockWords(candidate);
        for (std::size_t w = 0; w < words; ++w)
            for (Word x = goalWords[w] & block[w]; x; x &= x - 1) {
                const unsigned r = rowOf[64 * w + static_cast<unsigned>(__builtin_ctzll(x))];
                if (!covered[r]) rows.push_back(r);
            }
        node->rows.assign(rows.begin(), rows.end());
        CountRows(node->rows, rootRelevant, node.get());
    }
    Account(node.get(), true);
    node->lastUsed = ruleNumber;
    slot = std::move(node);
    return slot.get();
}

Covering::Node* Covering::Child(Node* parent, unsigned candidate) {
    for (auto& child : parent->children)
        if (child.first == candidate) {
            Refresh(child.second.get());
            child.second->lastUsed = ruleNumber;
            return child.second.get();
        }
    auto node = std::make_unique<Node>();
    node->parent = parent;
    node->lastUsed = ruleNumber;
    node->candidate = candidate;
    node->depth = parent->depth + 1;
    SetOutside(node.get(), parent);
    node->stamp = log.size();
    if (!node->stops) {
        // The parent is up to date: its rows that are still uncovered are G.
        const unsigned column = columnOf[candidate];
        std::vector<unsigned>& kept = entering;
        std::vector<unsigned>& dropped = leaving;
        // Split without branches: each row is written to every list it may
        // go to, and the lists it belongs to grow over it.
        const std::size_t n = parent->rows.size();
        kept.resize(n);
        dropped.resize(n);
        std::size_t live = 0, in = 0, out = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned r = parent->rows[i];
            const bool uncovered = !covered[r];
            const bool matches = coded.codes[static_cast<std::size_t>(r) * columns + column] == candidate;
            parent->rows[live] = r;
            kept[in] = r;
            dropped[out] = r;
            live += uncovered;
            in += uncovered && matches;
            out += uncovered && !matches;
        }
        parent->rows.resize(live);
        kept.resize(in);
        dropped.resize(out);
        if (kept.size() <= dropped.size()) {
            CountRows(kept, parent->relevant, node.get());
        } else {
            // Fewer rows leave than stay: take them off the parent's counts.
            for (const Overlap& entry : parent->relevant) scratch[entry.candidate] = entry.count;
            for (unsigned r : dropped) {
                const unsigned* code = &coded.codes[static_cast<std::size_t>(r) * columns];
                for (unsigned t = 0; t < columns; ++t)
                    if (code[t] != NoCandidate) --scratch[code[t]];
            }
            KeepRelevant(parent->relevant, node.get());
        }
        node->rows.assign(kept.begin(), kept.end());
    }
    Node* made = node.get();
    if (!made->stops) {
        // A path that stops is walked once: its rule covers all of its G.
        Account(made, true);
        parent->children.emplace_back(candidate, std::move(node));
        return made;
    }
    stoppedNode = std::move(node);
    return made;
}

void Covering::Refresh(Node* node) {
    if (node->stamp == log.size()) return;
    const std::size_t since = node->stamp;
    node->stamp = log.size();
    // Load the counts; take off every row covered since, found either in the
    // log or among the rows, whichever is shorter.
    for (const Overlap& entry : node->relevant) scratch[entry.candidate] = entry.count;
    auto takeOff = [&](unsigned r) {
        const unsigned* code = &coded.codes[static_cast<std::size_t>(r) * columns];
        for (unsigned t = 0; t < columns; ++t)
            if (code[t] != NoCandidate) --scratch[code[t]];
    };
    if ((log.size() - since) * node->depth < node->rows.size()) {
        for (std::size_t i = since; i < log.size(); ++i)
            if (MatchesPath(log[i], node)) takeOff(log[i]);
    } else {
        std::size_t live = 0;
        for (unsigned r : node->rows) {
            if (covered[r]) {
                if (coveredAt[r] >= since) takeOff(r);
                continue;
            }
            node->rows[live++] = r;
        }
        node->rows.resize(live);
    }
    std::size_t kept = 0;
    for (const Overlap& entry : node->relevant) {
        const unsigned c = entry.candidate;
        const unsigned count = scratch[c];
        scratch[c] = 0;
        if (count != 0) node->relevant[kept++] = {c, count};
    }
    if (kept < node->relevant.size()) {
        node->relevant.resize(kept);
        // A path whose condition no longer meets G is never walked again.
        auto& children = node->children;
        for (std::size_t i = 0; i < children.size();) {
            const auto at = std::lower_bound(
                node->relevant.begin(), node->relevant.end(), children[i].first,
                [](const Overlap& entry, unsigned candidate) { return entry.candidate < candidate; });
            if (at != node->relevant.end() && at->candidate == children[i].first) {
                ++i;
                continue;
            }
            Forget(children[i].second.get());
            children[i] = std::move(children.back());
            children.pop_back();
        }
    }
}

bool Covering::OutsideMatch(const std::vector<unsigned>& set) const {
    if (set.empty()) return goal.Count() < exampleCount;
    if (set.size() == 1) return blockCount[set[0]] > inGoal[set[0]];
    std::vector<const Word*> blocks;
    for (unsigned c : set) blocks.push_back(BlockWords(c));
    bool found = false;
    ForEachMatch(true, blocks, [&](std::size_t, Word) {
        found = true;
        return false;
    });
    return found;
}

bool Covering::ListSurvivors(const std::vector<unsigned>& path, std::vector<Survivor>& inside,
                             std::vector<Survivor>& outside) const {
    inside.clear();
    outside.clear();
    const std::size_t k = path.size();
    std::vector<const Word*> blocks;
    for (std::size_t i = k; i > 0; --i) blocks.push_back(BlockWords(path[i - 1]));
    // Too many to be worth listing: the caller makes whole passes instead.
    const std::size_t limit = 2 * std::max<std::size_t>(64, words);
    static_assert(OutsideDepth == 3 && InsideDepth == 3, "survivors start after three conditions");
    if (k < 3) return true;
    auto list = [](std::vector<Survivor>& to, Word died, std::size_t w, unsigned depth) {
        for (; died; died &= died - 1)
            to.push_back({static_cast<unsigned>(64 * w + __builtin_ctzll(died)), depth});
    };
    const Word* b0 = blocks[0];
    const Word* b1 = blocks[1];
    const Word* b2 = blocks[2];
    // Gathered as in ForEachMatch: the words with survivors first, without
    // branches, then their survivors.
    std::size_t at[Stretch];
    Word outHit[Stretch], inHit[Stretch];
    for (std::size_t from = 0; from < words; from += Stretch) {
        const std::size_t to = std::min(words, from + Stretch);
        std::size_t found = 0;
        for (std::size_t w = from; w < to; ++w) {
            const Word last = b0[w] & b1[w] & b2[w];
            at[found] = w;
            outHit[found] = ~goalWords[w] & last;
            inHit[found] = goalWords[w] & last;
            found += (outHit[found] | inHit[found]) != 0;
        }
        // Block by block over the gathered words, as in ForEachMatch.
        unsigned depth = 3;
        for (; found && depth < k; ++depth) {
            const Word* b = blocks[depth];
            std::size_t kept = 0;
            for (std::size_t i = 0; i < found; ++i) {
                const std::size_t w = at[i];
                const Word bw = b[w];
                list(outside, outHit[i] & ~bw, w, depth);
                list(inside, inHit[i] & ~bw, w, depth);
                at[kept] = w;
                outHit[kept] = outHit[i] & bw;
                inHit[kept] = inHit[i] & bw;
                kept += (outHit[kept] | inHit[kept]) != 0;
            }
            found = kept;
        }
        for (std::size_t i = 0; i < found; ++i) {
            list(outside, outHit[i], at[i], depth);
            list(inside, inHit[i], at[i], depth);
        }
        if (inside.size() + outside.size() > limit) return false;
    }
    return true;
}

RCompactSet Covering::Settle(const std::vector<unsigned>& path, const std::vector<const Node*>& walked,
                             std::vector<bool>& kept) const {
    const std::size_t k = path.size();
    kept.assign(k, true);
    // Condition j goes when no example outside the goal matches the rest:
    // the conditions kept before it and all after it. Such an example matches
    // the conditions after j, so for the early conditions it is among the
    // examples outside that match the last few (the survivors, listed in one
    // pass); for the late ones, among those outside that match the path up to
    // the first drop (kept by the walked nodes when few).
    std::vector<Survivor>& inside = insideSurvivors;
    std::vector<Survivor>& outside = outsideSurvivors;
    bool listed = false;
    bool listable = true;
    std::size_t firstDrop = k;
    std::vector<unsigned> rest;
    // Whether example e matches every condition kept in [from, to) but j.
    auto matches = [&](unsigned e, std::size_t j, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (i != j && kept[i] && !InBlock(path[i], e)) return false;
        return true;
    };
    for (std::size_t j = 0; j < k; ++j) {
        bool stays = false;
        rest.clear();
        for (std::size_t i = 0; i < k; ++i)
            if (i != j && kept[i]) rest.push_back(path[i]);
        if (j + 1 == k && k >= 2) {
            // The path without its last condition matches some example
            // outside the goal, or it would have stopped there.
            stays = true;
        } else if (rest.size() <= 1) {
            stays = OutsideMatch(rest);
        } else {
            const unsigned after = static_cast<unsigned>(k - 1 - j);
            if (after >= OutsideDepth && listable && !listed) listed = listable = ListSurvivors(path, inside, outside);
            const Node* prefix = firstDrop < j ? (firstDrop > 0 ? walked[firstDrop - 1] : nullptr)
                                               : (j > 0 ? walked[j - 1] : nullptr);
            if (after >= OutsideDepth && listed) {
                for (const Survivor& e : outside)
                    if (e.depth >= after && matches(e.example, j, 0, j)) {
                        stays = true;
                        break;
                    }
            } else if (prefix && prefix->outsideListed) {
                const std::size_t from = std::min(firstDrop, j);
                for (unsigned e : prefix->outside)
                    if (matches(e, j, from, k)) {
                        stays = true;
                        break;
                    }
            } else {
                stays = OutsideMatch(rest);
            }
        }
        if (!stays) {
            kept[j] = false;
            firstDrop = std::min(firstDrop, j);
        }
    }

    std::vector<unsigned> active;
    for (std::size_t i = 0; i < k; ++i)
        if (kept[i]) active.push_back(path[i]);
    if (active.empty()) {
        ObjectSet every(exampleCount);
        every.Fill();
        return RCompactSet(every);
    }
    std::vector<unsigned> members;
    bool lastKept = listed && k >= InsideDepth;
    for (std::size_t i = k - std::min<std::size_t>(k, InsideDepth); i < k; ++i) lastKept = lastKept && kept[i];
    if (lastKept) {
        // Every member matches the last conditions, all kept: a survivor.
        for (const Survivor& e : inside)
            if (matches(e.example, k, 0, k - InsideDepth)) members.push_back(e.example);
        std::sort(members.begin(), members.end());
        return RCompactSet(exampleCount, std::move(members));
    }
    // The block lies in the goal, so starting from the goal's words loses
    // nothing and ends most words early; the last conditions first.
    std::vector<const Word*> blocks;
    for (std::size_t i = active.size(); i > 0; --i) blocks.push_back(BlockWords(active[i - 1]));
    ForEachMatch(false, blocks, [&](std::size_t w, Word x) {
        for (; x; x &= x - 1) members.push_back(static_cast<unsigned>(64 * w + __builtin_ctzll(x)));
        return true;
    });
    return RCompactSet(exampleCount, std::move(members));
}

void Covering::Cover(const RCompactSet& block) {
    block.ForEachMember([&](unsigned e) {
        const unsigned r = e < rowOf.size() ? rowOf[e] : NoRow;
        if (r == NoRow || covered[r]) return;
        covered[r] = 1;
        coveredAt[r] = static_cast<unsigned>(log.size());
        log.push_back(r);
        const unsigned* code = &coded.codes[static_cast<std::size_t>(r) * columns];
        for (unsigned t = 0; t < columns; ++t)
            if (code[t] != NoCandidate) --uncoveredCount[code[t]];
    });
}

RuleSet* Covering::Run() {
    RuleSet* result = new RuleSet(static_cast<int>(exampleCount));
    std::vector<Overlap> rootRelevant;
    std::vector<unsigned> path;
    std::vector<const Node*> walked;
    while (log.size() < coded.members.size()) {
        ++ruleNumber;
        if (cacheBytes > cacheBudget) Evict();
        rootRelevant.clear();
        for (unsigned c = 0; c < uncoveredCount.size(); ++c)
            if (uncoveredCount[c] > 0) rootRelevant.push_back({c, uncoveredCount[c]});
        path.clear();
        unsigned chosen = Choose(rootRelevant);
        Node* node = nullptr;
        walked.clear();
        while (chosen != NoCandidate) {
            path.push_back(chosen);
            inPath[chosen] = 1;
            node = node ? Child(node, chosen) : FirstLevel(chosen, rootRelevant);
            walked.push_back(node);
            if (node->stops) break;
            chosen = Choose(node->relevant);
        }
        for (unsigned c : path) inPath[c] = 0;
        if (chosen == NoCandidate) {
            stoppedNode.reset();
            result->incomplete = true;
            return result;
        }
        std::vector<bool> kept;
        auto rule = std::make_unique<RSRule>(Settle(path, walked, kept));
        stoppedNode.reset();
        for (std::size_t i = 0; i < path.size(); ++i) {
            rule->AddCondition(*candidates[path[i]]);
            rule->selectors.back()->active = kept[i] ? 1 : 0;
        }
        rule->PrintConditions(CurrentDataSet.descriptors);
        std::printf("\n");
        std::fflush(stdout);
        Cover(rule->block);
        result->Add(rule.release());
    }
    result->Prune(goal);
    return result;
}

}  // namespace

void LocalCoveringCacheBudget(std::size_t bytes) {
    cacheBudgetOverride = bytes;
}

RuleSet* LocalCovering(const ObjectSet& goal, int) {
    Covering covering(goal);
    return covering.Run();
}
