#include "rules/PathCache.h"

#include <algorithm>

namespace {

// The entry of candidate c in a list of overlaps in candidate order, or the
// list's end.
std::vector<Overlap>::iterator FindOverlap(std::vector<Overlap>& relevant, unsigned c) {
    const auto at = std::lower_bound(relevant.begin(), relevant.end(), c,
                                     [](const Overlap& entry, unsigned k) { return entry.candidate < k; });
    return at != relevant.end() && at->candidate == c ? at : relevant.end();
}

}  // namespace

PathCache::PathCache(const CodedGoal& goal, const UncoveredRows& rows, std::size_t budget)
    : coded(goal),
      uncovered(rows),
      firstLevel(goal.CandidateCount()),
      cacheBudget(budget ? budget : std::max<std::size_t>(2 * goal.CodeBytes(), std::size_t(4) << 20)),
      scratch(goal.SlotCount(), 0),
      touched((goal.CandidateCount() + 63) / 64, 0) {}

void PathCache::BeginRule() {
    ++ruleNumber;
    if (cacheBytes > cacheBudget) Evict();
}

void PathCache::EndRule() {
    stoppedNode.reset();
}

PathNode* PathCache::Walk(PathNode* parent, unsigned candidate) {
    return parent ? Child(parent, candidate) : FirstLevel(candidate);
}

PathNode* PathCache::FirstLevel(unsigned candidate) {
    std::unique_ptr<PathNode>& slot = firstLevel[candidate];
    if (slot) {
        Refresh(slot.get());
        slot->lastUsed = ruleNumber;
        return slot.get();
    }
    auto node = std::make_unique<PathNode>();
    node->candidate = candidate;
    node->depth = 1;
    SetOutside(node.get(), nullptr);
    node->stamp = uncovered.Log().size();
    if (!node->stops) {
        // G = U ∩ block: the rows of the block's examples in the goal that
        // are still uncovered.
        std::vector<unsigned>& rows = entering;
        rows.clear();
        coded.ForEachMatch(CodedGoal::Space::Inside, uncovered.Words(),
                           {coded.SpaceBlock(CodedGoal::Space::Inside, candidate)},
                           [&](std::size_t w, CodedGoal::Word x) {
                               CodedGoal::ForEachBit(w, x, [&](unsigned r) { rows.push_back(r); });
                               return true;
                           });
        node->rows.assign(rows.begin(), rows.end());
        CountRows(node->rows, nullptr, node.get());
    }
    Account(node.get(), true);
    node->lastUsed = ruleNumber;
    slot = std::move(node);
    return slot.get();
}

PathNode* PathCache::Child(PathNode* parent, unsigned candidate) {
    for (auto& child : parent->children)
        if (child.first == candidate) {
            Refresh(child.second.get());
            child.second->lastUsed = ruleNumber;
            return child.second.get();
        }
    auto node = std::make_unique<PathNode>();
    node->parent = parent;
    node->lastUsed = ruleNumber;
    node->candidate = candidate;
    node->depth = parent->depth + 1;
    SetOutside(node.get(), parent);
    node->stamp = uncovered.Log().size();
    if (!node->stops) Split(parent, node.get());
    PathNode* made = node.get();
    if (!made->stops) {
        Account(made, true);
        parent->children.emplace_back(candidate, std::move(node));
        return made;
    }
    stoppedNode = std::move(node);
    return made;
}

void PathCache::Split(PathNode* parent, PathNode* node) {
    const unsigned candidate = node->candidate;
    const unsigned column = coded.ColumnOf(candidate);
    const unsigned code = coded.CodeOf(candidate);
    std::vector<unsigned>& kept = entering;
    std::vector<unsigned>& dropped = leaving;
    // Without branches: each row is written to every list it may go to, and
    // the lists it belongs to grow over it. The parent drops its covered
    // rows on the way.
    const std::size_t n = parent->rows.size();
    kept.resize(n);
    dropped.resize(n);
    std::size_t live = 0, in = 0, out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned r = parent->rows[i];
        // The code of the row ScanAhead on is fetched now.
        if (i + ScanAhead < n) coded.PrefetchCode(parent->rows[i + ScanAhead], column);
        const bool uncoveredRow = !uncovered.IsCovered(r);
        const bool matches = coded.RowCode(r, column) == code;
        parent->rows[live] = r;
        kept[in] = r;
        dropped[out] = r;
        live += uncoveredRow;
        in += uncoveredRow && matches;
        out += uncoveredRow && !matches;
    }
    parent->rows.resize(live);
    kept.resize(in);
    dropped.resize(out);
    if (kept.size() <= dropped.size()) {
        CountRows(kept, &parent->relevant, node);
    } else {
        // Fewer rows leave than stay: take them off the parent's counts.
        LoadCounts(parent->relevant);
        AddRows(dropped, -1);
        KeepRelevant(&parent->relevant, node);
    }
    node->rows.assign(kept.begin(), kept.end());
}

void PathCache::Refresh(PathNode* node) {
    const std::size_t since = node->stamp;
    if (since == uncovered.Log().size()) return;
    node->stamp = uncovered.Log().size();
    CollectGone(node, since);
    if (leaving.empty()) return;
    node->bestKnown = false;
    TakeOffGone(node, leaving);
}

void PathCache::CollectGone(PathNode* node, std::size_t since) {
    const std::vector<unsigned>& log = uncovered.Log();
    // The rows of G covered since, found either in the log or among the
    // rows, whichever is shorter.
    std::vector<unsigned>& gone = leaving;
    gone.clear();
    if ((log.size() - since) * node->depth < node->rows.size()) {
        for (std::size_t i = since; i < log.size(); ++i)
            if (MatchesPath(log[i], node)) gone.push_back(log[i]);
    } else {
        std::size_t live = 0;
        for (unsigned r : node->rows) {
            if (uncovered.IsCovered(r)) {
                if (uncovered.CoveredAt(r) >= since) gone.push_back(r);
                continue;
            }
            node->rows[live++] = r;
        }
        node->rows.resize(live);
    }
}

void PathCache::TakeOffGone(PathNode* node, const std::vector<unsigned>& gone) {
    std::vector<Overlap>& relevant = node->relevant;
    std::size_t kept = 0;
    const unsigned columns = coded.ColumnCount();
    if (gone.size() * columns * 8 < relevant.size()) {
        // Few rows against many candidates: each row's counts are found and
        // taken off where they stand.
        bool emptied = false;
        for (unsigned r : gone)
            for (unsigned t = 0; t < columns; ++t) {
                const unsigned c = coded.RowCandidate(r, t);
                if (c == NoCandidate) continue;
                emptied |= --FindOverlap(relevant, c)->count == 0;
            }
        if (!emptied) return;
        for (const Overlap& entry : relevant)
            if (entry.count != 0) relevant[kept++] = entry;
    } else {
        // Load the counts, take the rows off, keep what is left.
        LoadCounts(relevant);
        AddRows(gone, -1);
        for (const Overlap& entry : relevant) {
            const unsigned c = entry.candidate;
            unsigned& slot = scratch[coded.SlotOf(c)];
            const unsigned count = slot;
            slot = 0;
            if (count != 0) relevant[kept++] = {c, count};
        }
    }
    if (kept == relevant.size()) return;
    relevant.resize(kept);
    // A path whose condition no longer meets G is never walked again.
    auto& children = node->children;
    for (std::size_t i = 0; i < children.size();) {
        if (FindOverlap(relevant, children[i].first) != relevant.end()) {
            ++i;
            continue;
        }
        Forget(children[i].second.get());
        children[i] = std::move(children.back());
        children.pop_back();
    }
}

void PathCache::SetOutside(PathNode* node, const PathNode* parent) {
    const unsigned c = node->candidate;
    if (!parent) {
        node->stops = coded.BlockCount(c) == coded.InGoal(c);
        node->outsideListed = node->stops;
        node->outsideGuess = static_cast<double>(coded.BlockCount(c) - coded.InGoal(c));
        return;
    }
    std::vector<CodedGoal::MemberWord>& listed = listing;
    listed.clear();
    const CodedGoal::Space outsideSpace = CodedGoal::Space::Outside;
    if (parent->outsideListed) {
        const CodedGoal::Word* block = coded.SpaceBlock(outsideSpace, c);
        for (const CodedGoal::MemberWord& word : parent->outside)
            if (const CodedGoal::Word members = word.members & block[word.w]) listed.push_back({word.w, members});
        node->outside.assign(listed.begin(), listed.end());
        node->outsideListed = true;
        node->stops = node->outside.empty();
        return;
    }
    // Listed once they lie in at most a sixteenth of the words outside: a
    // gather that finds more stops early, and the children of a node rarely
    // repay a longer list (on a million rows an eighth ran 4% slower and a
    // thirty-second 2%; longer limits cost more still). While far more are
    // expected (as if the conditions were independent), only whether there
    // is one is asked, which the first words answer.
    const std::size_t limit = std::max<std::size_t>(coded.SpaceWords(outsideSpace) / 16, 64);
    node->outsideGuess = parent->outsideGuess * coded.BlockCount(c) / std::max(coded.ExampleCount(), 1u);
    const bool expectMany = node->outsideGuess > static_cast<double>(limit);
    std::size_t count = 0;
    pathCandidates.clear();
    for (const PathNode* on = node; on; on = on->parent) pathCandidates.push_back(on->candidate);
    coded.SmallestFirst(outsideSpace, pathCandidates, blockList);
    coded.ForEachMatch(outsideSpace, nullptr, blockList, [&](std::size_t w, CodedGoal::Word x) {
        ++count;
        if (expectMany || count > limit) return false;
        listed.push_back({w, x});
        return true;
    });
    node->stops = count == 0;
    node->outsideListed = count <= limit && !expectMany;
    if (node->outsideListed) node->outside.assign(listed.begin(), listed.end());
}

bool PathCache::MatchesPath(unsigned row, const PathNode* node) const {
    for (; node; node = node->parent)
        if (!coded.RowMatches(row, node->candidate)) return false;
    return true;
}

void PathCache::CountRows(const std::vector<unsigned>& rows, const std::vector<Overlap>* parentRelevant,
                          PathNode* node) {
    const unsigned columns = coded.ColumnCount();
    const std::size_t among = parentRelevant ? parentRelevant->size() : coded.CandidateCount();
    if (rows.size() * columns + touched.size() >= among) {
        AddRows(rows, 1);
        KeepRelevant(parentRelevant, node);
        return;
    }
    // Far fewer values in the rows than candidates to look at (tables of
    // many values): the candidates met are marked as they are counted, and
    // taken from the marks in candidate order.
    if (coded.Slotted())
        CountTouched(
            rows, [&](unsigned r, unsigned t, unsigned) { return coded.RowSlot(r, t); },
            [&](unsigned c) { return coded.SlotOf(c); });
    else
        CountTouched(
            rows, [](unsigned, unsigned, unsigned c) { return c; }, [](unsigned c) { return c; });
    node->relevant.assign(keptOverlaps.begin(), keptOverlaps.end());
}

template <class RowSlot, class SlotOf>
void PathCache::CountTouched(const std::vector<unsigned>& rows, RowSlot rowSlot, SlotOf slotOf) {
    const unsigned columns = coded.ColumnCount();
    for (unsigned r : rows)
        for (unsigned t = 0; t < columns; ++t) {
            const unsigned c = coded.RowCandidate(r, t);
            if (c == NoCandidate) continue;
            ++scratch[rowSlot(r, t, c)];
            touched[c / 64] |= CodedGoal::Word(1) << (c % 64);
        }
    keptOverlaps.clear();
    for (std::size_t w = 0; w < touched.size(); ++w) {
        CodedGoal::ForEachBit(w, touched[w], [&](unsigned c) {
            unsigned& slot = scratch[slotOf(c)];
            keptOverlaps.push_back({c, slot});
            slot = 0;
        });
        touched[w] = 0;
    }
}

void PathCache::AddRows(const std::vector<unsigned>& rows, int step) {
    const std::size_t n = rows.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + CountAhead < n) coded.PrefetchCode(rows[i + CountAhead], 0);
        coded.AddRowToSlots(rows[i], scratch.data(), step);
    }
}

void PathCache::LoadCounts(const std::vector<Overlap>& relevant) {
    if (coded.Slotted()) {
        for (const Overlap& entry : relevant) scratch[coded.SlotOf(entry.candidate)] = entry.count;
    } else {
        unsigned* counts = scratch.data();
        for (const Overlap& entry : relevant) counts[entry.candidate] = entry.count;
    }
}

void PathCache::KeepRelevant(const std::vector<Overlap>* parentRelevant, PathNode* node) {
    if (coded.Slotted())
        KeepRelevantBy(parentRelevant, node, [&](unsigned c) { return coded.SlotOf(c); });
    else
        KeepRelevantBy(parentRelevant, node, [](unsigned c) { return c; });
}

template <class SlotOf>
void PathCache::KeepRelevantBy(const std::vector<Overlap>* parentRelevant, PathNode* node, SlotOf slotOf) {
    // Without branches: every candidate is written, and kept where it has a
    // count.
    const std::size_t among = parentRelevant ? parentRelevant->size() : coded.CandidateCount();
    if (keepRoom.size() < among) keepRoom.resize(among);  // never shrunk, so never zeroed again
    Overlap* out = keepRoom.data();
    unsigned* counts = scratch.data();
    std::size_t kept = 0;
    const auto keep = [&](unsigned c) {
        unsigned& slot = counts[slotOf(c)];
        const unsigned count = slot;
        slot = 0;
        out[kept] = {c, count};
        kept += count != 0;
    };
    if (parentRelevant) {
        for (const Overlap& entry : *parentRelevant) keep(entry.candidate);
    } else {
        for (unsigned c = 0; c < among; ++c) keep(c);
    }
    node->relevant.assign(out, out + kept);
}

void PathCache::Account(PathNode* node, bool add) {
    if (add) {
        node->bytes = sizeof(PathNode) + sizeof(unsigned) * node->rows.capacity() +
                      sizeof(CodedGoal::MemberWord) * node->outside.capacity() +
                      sizeof(Overlap) * node->relevant.capacity() +
                      sizeof(node->children[0]) * node->children.capacity();
        cacheBytes += node->bytes;
    } else {
        cacheBytes -= node->bytes;
        node->bytes = 0;
    }
}

void PathCache::Forget(PathNode* node) {
    for (auto& child : node->children) Forget(child.second.get());
    Account(node, false);
}

void PathCache::EvictOlder(std::vector<std::pair<unsigned, std::unique_ptr<PathNode>>>& children, std::size_t before) {
    // A rule that walks a node walks its parent, so a node is never more
    // recent than its parent: a stale node goes with all below it.
    for (std::size_t i = 0; i < children.size();) {
        PathNode* child = children[i].second.get();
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

void PathCache::Evict() {
    for (std::size_t window = 1024;; window /= 4) {
        const std::size_t before = ruleNumber > window ? ruleNumber - window : 0;
        for (std::unique_ptr<PathNode>& node : firstLevel) {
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
