#include "rules/IntervalKeys.h"

#include <cstdint>
#include <cstring>

IntervalKeys::IntervalKeys(const IntervalGoal& intervalGoal)
    : goal(intervalGoal), columns(intervalGoal.Columns().CutColumns()) {
    const std::size_t m = columns.size();
    extremes.resize(m);
    watched.assign(4 * m, NoCode);
    triggers.assign(2 * m, 0);
    hits.assign((m + 7) / 8 * 8, 0);
    keys.resize(m);
    marked.assign(m, 0);
    while (treeBase < m) treeBase *= 2;
    tree.assign(2 * treeBase, NoCode);
    unsigned long long base = goal.Pairs().size();
    for (std::size_t k = 0; k < m; ++k) {
        extremes[k].last = columns[k].LastRank();
        extremes[k].orderBase = base;
        base += 2ull * columns[k].cuts.size();
    }
}

unsigned IntervalKeys::Inward(const unsigned* counts, unsigned r, unsigned bound, Side s) {
    if (s == Low) {
        while (r <= bound && counts[r] == 0) ++r;
        return r <= bound ? r : NoCode;
    }
    for (;; --r) {
        if (counts[r] != 0) return r;
        if (r <= bound) return NoCode;
    }
}

void IntervalKeys::Find(unsigned k, const unsigned* counts, unsigned lowest, unsigned highest) {
    Extremes& x = extremes[k];
    End& low = x.end[Low];
    End& high = x.end[High];
    low.held = high.held = false;
    low.rank = low.next = high.rank = high.next = NoCode;
    if (lowest <= highest && (low.rank = Inward(counts, lowest, highest, Low)) != NoCode) {
        high.rank = Inward(counts, highest, low.rank, High);
        if (high.rank != low.rank) {
            low.next = Inward(counts, low.rank + 1, high.rank, Low);
            high.next = Inward(counts, high.rank - 1, low.rank, High);
        }
    }
    Blocks(k, Low);
    Blocks(k, High);
}

void IntervalKeys::Watch(unsigned k) {
    const std::size_t m = extremes.size();
    const Extremes& x = extremes[k];
    watched[k] = x.end[Low].rank;
    watched[m + k] = x.end[Low].next;
    watched[2 * m + k] = x.end[High].rank;
    watched[3 * m + k] = x.end[High].next;
}

void IntervalKeys::Blocks(unsigned k, Side s) {
    const IntervalColumns::CutColumn& column = columns[k];
    End& end = extremes[k].end[s];
    const auto outward = [&](unsigned r) {
        if (r == NoCode) return 0u;
        return s == Low ? column.RangeCount(r, column.LastRank()) : column.RangeCount(0, r);
    };
    end.block = outward(end.rank);
    end.nextBlock = outward(end.next);
    Watch(k);
}

void IntervalKeys::Gone(unsigned k, Side s) {
    End& end = extremes[k].end[s];
    end.rank = end.next;
    end.held = false;
    NextGone(k, s);
}

void IntervalKeys::NextGone(unsigned k, Side s) {
    Extremes& x = extremes[k];
    End& end = x.end[s];
    const unsigned other = x.end[s == Low ? High : Low].rank;
    const bool inside = end.rank != NoCode && other != NoCode && (s == Low ? end.rank < other : end.rank > other);
    end.next = inside ? Inward(goal.GRanks(k), s == Low ? end.rank + 1 : end.rank - 1, other, s) : NoCode;
    Blocks(k, s);
}

bool IntervalKeys::Holds(unsigned k, Side s, const RuleBlockView& block) {
    Extremes& x = extremes[k];
    End& end = x.end[s];
    if (end.held) return true;
    // Every example: some lies beyond any cut.
    if (x.blockUnranked > 0 || block.whole) return false;
    const IntervalColumns::CutColumn& column = columns[k];
    ColumnWalk& walk = block.walks[k];
    if (s == Low) {
        while (!block.inBlock[column.byRank[walk.blockFrom]]) ++walk.blockFrom;
        end.held = column.rankAt[walk.blockFrom] >= end.rank;
    } else {
        while (!block.inBlock[column.byRank[walk.blockTo - 1]]) --walk.blockTo;
        end.held = column.rankAt[walk.blockTo - 1] <= end.rank;
    }
    return end.held;
}

bool IntervalKeys::OffersRank(const Extremes& x, Side s) {
    const End& end = x.end[s];
    const bool atColumnEnd = s == Low ? end.rank == 0 : end.rank == x.last;
    return !atColumnEnd && (x.unranked > 0 || !end.held);
}

IntervalKeys::ColumnKey IntervalKeys::KeyOf(unsigned k) const {
    const Extremes& x = extremes[k];
    ColumnKey best;
    if (x.end[High].rank == NoCode) return best;  // no example of G has a rank
    // Interval t below the cut t is ranks [0, t]; at or above it, [t + 1,
    // last]. The smallest interval holding G's ranked examples on a side is
    // bounded by G's extreme rank there; when it holds the rule's block (or
    // lies at the column's end, where no cut is), the next one is bounded by
    // the next rank inward, and misses the examples of G at the extreme. An
    // interval that holds all of G may hold the block; one that misses some
    // of G never does.
    for (Side s : {High, Low}) {
        const End& end = x.end[s];
        ColumnKey key;
        key.any = true;
        key.above = s == Low;
        if (OffersRank(x, s)) {
            key.unverified = x.unranked == 0;
            key.t = s == Low ? end.rank - 1 : end.rank;
            key.deficit = x.unranked;
            key.blockCount = end.block;
        } else if (end.next != NoCode) {
            key.t = s == Low ? end.next - 1 : end.next;
            key.deficit = x.unranked + goal.GRanks(k)[end.rank];
            key.blockCount = end.nextBlock;
        } else {
            continue;
        }
        key.order = x.orderBase + 2ull * key.t + (key.above ? 1 : 0);
        if (key.Before(best)) best = key;
    }
    return best;
}

void IntervalKeys::SetTriggers(unsigned k) {
    const Extremes& x = extremes[k];
    const ColumnKey& key = keys[k];
    for (Side s : {Low, High}) {
        unsigned trigger = 0;
        // The candidate that misses the rank at end s is offered when the
        // one from it is held or none (KeyOf).
        if (!OffersRank(x, s) && x.end[s].next != NoCode) {
            if (key.above == (s == Low))
                trigger = ~0u;
            else  // it beats the key, or ties it, once unranked + count <= deficit
                trigger = key.deficit >= x.unranked ? key.deficit - x.unranked : 0;
        }
        triggers[s * extremes.size() + k] = trigger;
    }
}

void IntervalKeys::Left(const unsigned* codes, const unsigned* left) {
    // Most examples leave no extreme and move no key: those that do are
    // found first, in a loop over the watched ranks that the processor runs
    // many columns at a time.
    const std::size_t m = extremes.size();
    const unsigned* low = watched.data();
    const unsigned* nextLow = low + m;
    const unsigned* high = nextLow + m;
    const unsigned* nextHigh = high + m;
    const unsigned* lowAt = triggers.data();
    const unsigned* highAt = lowAt + m;
    unsigned char* hit = hits.data();
    constexpr unsigned MissingCode = IntervalColumns::MissingCode;
    for (std::size_t k = 0; k < m; ++k) {
        const unsigned code = codes[k], count = left[k];
        hit[k] = ((code == low[k]) & (count <= lowAt[k])) | ((code == high[k]) & (count <= highAt[k])) |
                 (((code == nextLow[k]) | (code == nextHigh[k])) & (count == 0)) | (code >= MissingCode);
    }
    for (std::size_t at = 0; at < m; at += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, hit + at, sizeof eight);
        for (; eight != 0; eight &= eight - 1) {
            const unsigned k = static_cast<unsigned>(at) + static_cast<unsigned>(__builtin_ctzll(eight)) / 8;
            const unsigned code = codes[k];
            Extremes& x = extremes[k];
            MarkColumn(k);
            if (code >= MissingCode) {
                --x.unranked;
                continue;
            }
            if (left[k] != 0) continue;
            for (Side s : {Low, High}) {
                if (code == x.end[s].rank)
                    Gone(k, s);
                else if (code == x.end[s].next)
                    NextGone(k, s);
            }
        }
    }
}

void IntervalKeys::Renew(unsigned k) {
    keys[k] = KeyOf(k);
    SetTriggers(k);
}

void IntervalKeys::Replay(unsigned k) {
    const auto better = [&](unsigned a, unsigned b) {
        if (a == NoCode) return b;
        if (b == NoCode) return a;
        return keys[b].Before(keys[a]) ? b : a;
    };
    // Above a node whose winner stays and is another column nothing changes.
    for (unsigned i = (treeBase + k) / 2; i >= 1; i /= 2) {
        const unsigned winner = better(tree[2 * i], tree[2 * i + 1]);
        if (winner == tree[i] && winner != k) break;
        tree[i] = winner;
    }
}

void IntervalKeys::RebuildKeys() {
    for (unsigned k = 0; k < extremes.size(); ++k) {
        Renew(k);
        tree[treeBase + k] = k;
        marked[k] = 0;
    }
    markedList.clear();
    for (unsigned i = treeBase - 1; i >= 1; --i) {
        const unsigned a = tree[2 * i], b = tree[2 * i + 1];
        tree[i] = a == NoCode ? b : b == NoCode ? a : keys[b].Before(keys[a]) ? b : a;
    }
    keysStale = false;
}

void IntervalKeys::UpdateKeys() {
    if (keysStale) {
        RebuildKeys();
        return;
    }
    for (unsigned k : markedList) {
        marked[k] = 0;
        Renew(k);
        Replay(k);
    }
    markedList.clear();
}

IntervalKeys::Best IntervalKeys::Choose(unsigned gSize, const RuleBlockView& block) {
    Best best;
    if (extremes.empty()) return best;
    UpdateKeys();
    for (;;) {
        const unsigned k = tree[1];
        const ColumnKey& key = keys[k];
        if (!key.any || key.deficit >= gSize) return best;
        if (key.unverified && Holds(k, key.above ? Low : High, block)) {
            Renew(k);
            Replay(k);
            continue;
        }
        best.overlap = gSize - key.deficit;
        best.blockCount = key.blockCount;
        best.order = key.order;
        const unsigned last = extremes[k].last;
        best.condition = {true, IntervalGoal::NoPair, k, key.above ? key.t + 1 : 0, key.above ? last : key.t};
        return best;
    }
}
