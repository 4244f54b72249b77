#include "rules/IntervalCovering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/LogMessage.h"
#include "isf/TExample.h"
#include "rules/IntervalColumns.h"
#include "rules/RCompactSet.h"
#include "rules/RSRule.h"

// The LEM2 loop over the coded columns of IntervalColumns. A rule takes many
// steps on numeric tables (thousands on a goal of thousands of examples):
// most choose an interval that holds all of G and trims the rule's block,
// column after column, until each column's interval is tight around G; then
// a step takes an example or a few out of G, and some columns tighten again.
// So a step must cost little beyond the examples it takes out, and nothing is
// recounted whole at every step:
//
// - G and the rule's block are flags by example, and an example leaves each
//   once a rule, its counts then updated;
// - each cut column keeps G's lowest and highest ranks, the next ones inward,
//   how many examples of G hold each and the blocks of the intervals they
//   bound (Extremes); an extreme changes only when its last example leaves
//   G, and the next one is then found in the counts of G's examples by rank,
//   kept as examples leave G, looking inward from the last one;
// - each column's best candidate is kept (ColumnKey) and made anew only when
//   its extremes change; a tournament over the columns gives the best;
// - an interval taken into the rule trims the block from the two ends of the
//   column's examples by rank, and whether an interval holds the block is
//   read at those ends.

namespace {

using Column = IntervalColumns::Column;
constexpr unsigned NoCode = IntervalColumns::NoCode;
constexpr unsigned MissingCode = IntervalColumns::MissingCode;
constexpr unsigned NoPair = ~0u;

// A condition of the rule being made: the goal's pair number pair, or the
// ranks low to high of a cut column, its place cut among the cut columns.
struct Condition {
    unsigned column;
    bool interval;
    unsigned pair;
    unsigned cut;
    unsigned low, high;
};

// A candidate as the choice weighs it: the overlap with G, the size of the
// block and the place in the candidate order.
struct Choice {
    unsigned overlap = 0;
    unsigned blockCount = 0;
    unsigned long long order = 0;
    Condition condition{};

    // Whether a candidate of these figures comes before this choice: a larger
    // overlap, then a smaller block, then an earlier place. Nothing comes
    // before a choice without overlap but a candidate with some.
    bool LosesTo(unsigned otherOverlap, unsigned otherBlock, unsigned long long otherOrder) const {
        if (otherOverlap != overlap) return otherOverlap > overlap;
        if (otherOverlap == 0) return false;
        if (otherBlock != blockCount) return otherBlock < blockCount;
        return otherOrder < order;
    }
};

// What the choice reads of a cut column for the rule being made, small and
// together so that a step reads every column's at little cost: G's lowest
// and highest ranks, the next ones inward (NoCode: none; how many examples
// of G hold each is read in the counts by rank), the blocks of the intervals
// from low and from nextLow up and up to high and to nextHigh, and the
// examples of G and of the block without a rank. lowHeld and highHeld, once found, say that the interval
// from low up (up to high) holds the rule's block: the block only shrinks,
// so it holds it until low (high) changes.
struct Extremes {
    unsigned last;                 // the column's last rank
    unsigned long long orderBase;  // the place of its first interval in the candidate order
    unsigned low, nextLow, high, nextHigh;
    unsigned fromLowBlock, fromNextLowBlock, toHighBlock, toNextHighBlock;
    unsigned unranked, blockUnranked;
    bool lowHeld, highHeld;
};

// A cut column's best interval for G as the choice weighs it, kept from step
// to step and made anew only when an example leaving G can move it: G's size
// shifts every overlap alike, so the key holds how many examples of G the
// interval misses (deficit) rather than its overlap. An interval that holds
// all of G may hold the rule's block, which shrinks at every step: such a
// key is unverified and is checked (LowHolds, HighHolds) only when it would
// be chosen; one that holds the block gives way to the column's next best.
struct ColumnKey {
    bool any = false;
    bool unverified = false;
    bool above = false;
    unsigned t = 0;  // the cut
    unsigned deficit = 0, blockCount = 0;
    unsigned long long order = 0;

    bool Before(const ColumnKey& other) const {
        if (any != other.any) return any;
        if (deficit != other.deficit) return deficit < other.deficit;
        if (blockCount != other.blockCount) return blockCount < other.blockCount;
        return order < other.order;
    }
};

// Where the block's examples lie in a cut column's examples by rank.
struct ColumnWalk {
    std::size_t blockFrom, blockTo;
    bool unrankedOut;  // an interval of the column has taken the unranked examples out of the block
};

class Covering {
public:
    Covering(const ObjectSet& goal, const IntervalColumns& columns, GoalMessages* messages);
    RuleSet* Run();

private:
    struct Pair {
        unsigned column;
        unsigned code;
        unsigned blockCount;
        double value;  // as the goal's first example holding it stores it
    };

    bool Matches(unsigned e, const Condition& c) const {
        if (c.interval) {
            const unsigned code = table.CutCodes(e)[c.cut];
            return code - c.low <= c.high - c.low;  // unranked codes lie above every rank
        }
        return columns[c.column].codes[e] == pairs[c.pair].code;
    }
    // The pair of the example's value of column c, or NoPair.
    unsigned PairOf(unsigned c, unsigned e) const {
        const Column& column = columns[c];
        const unsigned code = column.codes[e];
        if (code == NoCode || (column.cut && code != MissingCode)) return NoPair;
        return pairOf[c][column.cut ? 0 : code];
    }
    void ListPairs();
    // G and the block of a rule without conditions, G being U, the examples
    // no rule matches yet.
    void BeginRule();
    // Takes example e out of U.
    void Cover(unsigned e);
    // G's extremes on cut column k found anew from counts by rank, G's
    // ranks lying in [lowest, highest].
    void FindExtremes(unsigned k, const unsigned* counts, unsigned lowest, unsigned highest);
    // The first rank from r up (down) that some example holds, by counts
    // (the column's); NoCode for none.
    static unsigned RankUp(const unsigned* counts, unsigned r, unsigned last) {
        while (r <= last && counts[r] == 0) ++r;
        return r <= last ? r : NoCode;
    }
    static unsigned RankDown(const unsigned* counts, unsigned r) {
        for (;; --r) {
            if (counts[r] != 0) return r;
            if (r == 0) return NoCode;
        }
    }
    // Counts G's examples by rank on every cut column, the last rule's
    // counts cleared first: from gList, or, when G is most of U, as U's
    // counts less those of U's examples outside the block.
    void CountG();
    // After the lowest rank (the next one) lost its last example of G.
    void LowGone(unsigned k);
    void NextLowGone(unsigned k);
    void HighGone(unsigned k);
    void NextHighGone(unsigned k);
    void LowBlocks(unsigned k);
    void HighBlocks(unsigned k);
    void Watch(unsigned k);
    // The best candidate for G, given the rule so far; overlap 0 when none.
    Choice Choose();
    // The best key of cut column k as its extremes stand.
    ColumnKey KeyOf(unsigned k);
    // The keys of the columns marked (all of them after Rebuild) and the
    // tournament over them; BestInterval: the best interval candidate,
    // overlap 0 when none.
    void RebuildKeys();
    void UpdateKeys();
    void Replay(unsigned k);
    Choice BestInterval();
    // How many examples of G hold rank r of cut column k.
    unsigned CountOf(unsigned k, unsigned r) const { return countsOfG[rankBase[k] + r]; }
    // The counts at which an example leaving G at G's lowest (highest) rank
    // of column k may change its key (Watch): at 0 the rank is gone; above
    // 0 only a candidate that misses the examples of that rank has moved,
    // and it matters when it is the key or may now beat it.
    void SetTriggers(unsigned k);
    void MarkColumn(unsigned k) {
        if (!marked[k]) {
            marked[k] = 1;
            markedList.push_back(k);
        }
    }
    // Whether the rule's block lies from G's lowest rank up (up to its
    // highest) on cut column k, without an unranked example.
    bool LowHolds(unsigned k);
    bool HighHolds(unsigned k);
    // Narrows G and the rule's block by condition; false while the block
    // has examples outside the goal.
    bool Narrow(const Condition& condition);
    // The same for the first condition of a rule: G and the block are made
    // anew from the condition's examples rather than most examples taken
    // out of them one by one.
    bool NarrowFirst(const Condition& condition);
    void TakeOutOfBlock(unsigned e);
    void TakeOutOfG(unsigned e);
    // The rule of the path: its intervals merged, its redundant conditions
    // dropped, its block.
    RSRule* Settle();
    // The examples of the block of conditions[i] for the i of some with the
    // smallest block, or those of within when fewer, to visit until it
    // returns false.
    template <class Visit>
    void ForEachOfSmallest(const std::vector<Condition>& conditions, const std::vector<unsigned>& some,
                           const std::vector<unsigned>& within, Visit visit) const;
    // Two ways to find the conditions of merged to drop (kept[j] set to 0):
    // by counting the conditions each example outside the goal fails, or by
    // walking for each condition the smallest block of the others.
    void DropByCounts(const std::vector<Condition>& merged, std::vector<unsigned char>& kept);
    void DropByBlocks(const std::vector<Condition>& merged, std::vector<unsigned char>& kept);
    unsigned BlockCount(const Condition& c) const {
        return c.interval ? columns[c.column].RangeCount(c.low, c.high) : pairs[c.pair].blockCount;
    }

    const IntervalColumns& table;
    const std::vector<Column>& columns;
    const std::vector<unsigned>& cutColumns;
    const CurrentDataSetValues& data;
    ObjectSet goal;
    unsigned exampleCount;
    GoalMessages* messages;
    std::vector<unsigned char> inGoal;          // by example
    std::vector<unsigned> members;              // the goal's examples
    std::vector<unsigned> outside;              // the other examples
    std::vector<Pair> pairs;                    // in the candidate order
    std::vector<std::vector<unsigned>> pairOf;  // by column and code: the pair, or NoPair
    std::vector<unsigned> pairColumns;          // the columns that have pairs
    // By example, the cut columns where it has no rank: [unrankedStart[e],
    // unrankedStart[e + 1]) of unrankedIn.
    std::vector<unsigned> unrankedStart, unrankedIn;
    std::vector<unsigned char> uncovered;  // by example: in U
    // U's size and counts, kept as rules cover examples: by pair, and the
    // examples without a rank by cut column.
    unsigned uSize = 0;
    std::vector<unsigned> uPairCount, uUnranked;
    // The rule being made.
    std::vector<unsigned char> inG, inBlock;  // by example
    unsigned gSize = 0;
    unsigned outsideInBlock = 0;
    std::vector<unsigned> pairCount;  // by pair: |G ∩ block of the pair|
    std::vector<Extremes> extremes;   // by cut column
    // The ranks of extremes the examples leaving G are checked against, by
    // kind: every column's low, then nextLow, high and nextHigh (Watch).
    std::vector<unsigned> watched;
    std::vector<unsigned> lowTrigger, highTrigger;  // by cut column (SetTriggers)
    std::vector<unsigned> countLeft;                // working room of TakeOutOfG
    const unsigned* countsOfG = nullptr;            // uRanks before the first condition, then gRanks
    std::vector<unsigned char> hits;
    std::vector<ColumnWalk> walks;  // by cut column
    // How many examples of U and of G hold each rank, the ranks of cut
    // column k from rankBase[k] on; U's lowest and highest ranks, which
    // only move inward.
    std::vector<std::size_t> rankBase;
    std::vector<unsigned> uRanks, gRanks, uLowest, uHighest;
    std::vector<unsigned> gCounted;         // the examples gRanks last counted
    bool gCountedAll = false;               // or gRanks came from U's counts
    std::vector<unsigned> lowest, highest;  // working room of CountG
    // The columns' keys and a tournament over them: node i (from 1) holds
    // the better column of its two children, leaves from treeBase on.
    std::vector<ColumnKey> keys;
    std::vector<unsigned> tree;
    unsigned treeBase = 1;
    bool keysStale = true;
    std::vector<unsigned char> marked;
    std::vector<unsigned> markedList;
    std::vector<Condition> path;
    std::vector<unsigned char> chosen;  // by pair
    // The block's examples, those gone included (inBlock says which are
    // not), and G's when the block was made by NarrowFirst.
    std::vector<unsigned> blockList, gList;
    bool wholeBlock = true;                 // no condition yet: the block is every example
    const unsigned char* gFlags = nullptr;  // G's flags: U's before the first condition
    // Working room of Settle.
    std::vector<unsigned> mergedAt, failCount, failSum;
};

Covering::Covering(const ObjectSet& target, const IntervalColumns& intervalColumns, GoalMessages* goalMessages)
    : table(intervalColumns),
      columns(intervalColumns.Columns()),
      cutColumns(intervalColumns.CutColumns()),
      data(intervalColumns.DataSet()),
      goal(target),
      exampleCount(intervalColumns.ExampleCount()),
      messages(goalMessages) {
    if (goal.Size() != exampleCount) goal.Resize(exampleCount, false);
    inGoal.assign(exampleCount, 0);
    goal.ForEachMember([&](unsigned e) { inGoal[e] = 1; });
    for (unsigned e = 0; e < exampleCount; ++e) (inGoal[e] ? members : outside).push_back(e);
    ListPairs();
    unrankedStart.assign(exampleCount + 1, 0);
    for (unsigned c : cutColumns)
        for (unsigned e : columns[c].unranked) ++unrankedStart[e + 1];
    for (unsigned e = 0; e < exampleCount; ++e) unrankedStart[e + 1] += unrankedStart[e];
    unrankedIn.resize(unrankedStart[exampleCount]);
    std::vector<unsigned> next(unrankedStart.begin(), unrankedStart.end() - 1);
    for (unsigned k = 0; k < cutColumns.size(); ++k)
        for (unsigned e : columns[cutColumns[k]].unranked) unrankedIn[next[e]++] = k;
    uncovered = inGoal;
    inBlock.assign(exampleCount, 0);
    inG.assign(exampleCount, 0);
    uSize = static_cast<unsigned>(members.size());
    uPairCount.assign(pairs.size(), 0);
    uUnranked.assign(cutColumns.size(), 0);
    for (unsigned e : members) {
        for (unsigned i = unrankedStart[e]; i < unrankedStart[e + 1]; ++i) ++uUnranked[unrankedIn[i]];
        for (unsigned c : pairColumns) {
            const unsigned pair = PairOf(c, e);
            if (pair != NoPair) ++uPairCount[pair];
        }
    }
    chosen.assign(pairs.size(), 0);
    extremes.resize(cutColumns.size());
    walks.resize(cutColumns.size());
    watched.assign(4 * cutColumns.size(), NoCode);
    lowTrigger.assign(cutColumns.size(), 0);
    highTrigger.assign(cutColumns.size(), 0);
    countLeft.assign(cutColumns.size(), 0);
    hits.assign((cutColumns.size() + 7) / 8 * 8, 0);
    keys.resize(cutColumns.size());
    marked.assign(cutColumns.size(), 0);
    while (treeBase < cutColumns.size()) treeBase *= 2;
    tree.assign(2 * treeBase, NoCode);
    unsigned long long base = pairs.size();
    for (std::size_t k = 0; k < cutColumns.size(); ++k) {
        const Column& column = columns[cutColumns[k]];
        extremes[k].last = column.LastRank();
        extremes[k].orderBase = base;
        base += 2ull * column.cuts.size();
    }
    rankBase.assign(cutColumns.size() + 1, 0);
    for (std::size_t k = 0; k < cutColumns.size(); ++k) rankBase[k + 1] = rankBase[k] + extremes[k].last + 1;
    uRanks.assign(rankBase.back(), 0);
    gRanks.assign(rankBase.back(), 0);
    for (unsigned e : members) {
        const unsigned* codes = table.CutCodes(e);
        for (std::size_t k = 0; k < cutColumns.size(); ++k)
            if (codes[k] < MissingCode) ++uRanks[rankBase[k] + codes[k]];
    }
    uLowest.assign(cutColumns.size(), 0);
    uHighest.resize(cutColumns.size());
    for (std::size_t k = 0; k < cutColumns.size(); ++k) uHighest[k] = extremes[k].last;
}

void Covering::ListPairs() {
    pairOf.resize(columns.size());
    for (unsigned c = 0; c < columns.size(); ++c)
        pairOf[c].assign(columns[c].cut ? 1 : columns[c].codeValues.size(), NoPair);
    std::vector<unsigned char> hasPairs(columns.size(), 0);
    for (unsigned e : members)
        for (unsigned c = 0; c < columns.size(); ++c) {
            const Column& column = columns[c];
            const unsigned code = column.codes[e];
            if (code == NoCode || (column.cut && code != MissingCode)) continue;
            unsigned& pair = pairOf[c][column.cut ? 0 : code];
            if (pair != NoPair) continue;
            pair = static_cast<unsigned>(pairs.size());
            pairs.push_back({c, code, column.cut ? column.missing : column.codeCounts[code],
                             data.examples[e].GetValue(column.attribute)});
            hasPairs[c] = 1;
        }
    for (unsigned c = 0; c < columns.size(); ++c)
        if (hasPairs[c]) pairColumns.push_back(c);
}

void Covering::Cover(unsigned e) {
    uncovered[e] = 0;
    --uSize;
    for (unsigned i = unrankedStart[e]; i < unrankedStart[e + 1]; ++i) --uUnranked[unrankedIn[i]];
    for (unsigned c : pairColumns) {
        const unsigned pair = PairOf(c, e);
        if (pair != NoPair) --uPairCount[pair];
    }
    const unsigned* codes = table.CutCodes(e);
    for (std::size_t k = 0; k < cutColumns.size(); ++k)
        if (codes[k] < MissingCode) --uRanks[rankBase[k] + codes[k]];
}

void Covering::BeginRule() {
    // Until the first condition the block is every example and G is U:
    // inBlock and inG are made by NarrowFirst.
    wholeBlock = true;
    keysStale = true;
    gFlags = uncovered.data();
    countsOfG = uRanks.data();
    outsideInBlock = static_cast<unsigned>(outside.size());
    gSize = uSize;
    pairCount = uPairCount;
    for (unsigned k = 0; k < cutColumns.size(); ++k) {
        const Column& column = columns[cutColumns[k]];
        Extremes& x = extremes[k];
        ColumnWalk& walk = walks[k];
        walk.blockFrom = 0;
        walk.blockTo = column.byRank.size();
        walk.unrankedOut = false;
        x.blockUnranked = static_cast<unsigned>(column.unranked.size());
        x.unranked = uUnranked[k];
        FindExtremes(k, uRanks.data() + rankBase[k], uLowest[k], uHighest[k]);
        if (x.low != NoCode) {
            uLowest[k] = x.low;
            uHighest[k] = x.high;
        }
    }
}

void Covering::FindExtremes(unsigned k, const unsigned* counts, unsigned lowest, unsigned highest) {
    Extremes& x = extremes[k];
    x.lowHeld = x.highHeld = false;
    x.low = x.nextLow = x.high = x.nextHigh = NoCode;
    if (lowest <= highest && (x.low = RankUp(counts, lowest, highest)) != NoCode) {
        x.high = RankDown(counts, highest);
        if (x.high != x.low) {
            x.nextLow = RankUp(counts, x.low + 1, x.high);
            x.nextHigh = RankDown(counts, x.high - 1);
        }
    }
    LowBlocks(k);
    HighBlocks(k);
}

void Covering::CountG() {
    const std::size_t m = cutColumns.size();
    // The counts left by the last rule: cleared whole, or at the ranks of the
    // examples counted.
    if (gCountedAll || gRanks.size() <= gCounted.size() * m) {
        std::fill(gRanks.begin(), gRanks.end(), 0);
    } else {
        for (unsigned e : gCounted) {
            const unsigned* codes = table.CutCodes(e);
            for (std::size_t k = 0; k < m; ++k)
                if (codes[k] < MissingCode) gRanks[rankBase[k] + codes[k]] = 0;
        }
    }
    const std::size_t outOfBlock = uSize - gSize;  // U's examples the first condition left out
    if (outOfBlock * m + gRanks.size() / 8 < static_cast<std::size_t>(gSize) * m) {
        // G is most of U: U's counts, less those of the examples left out;
        // G's ranks lie within U's.
        std::copy(uRanks.begin(), uRanks.end(), gRanks.begin());
        gCountedAll = true;
        for (unsigned e : members) {
            if (!uncovered[e] || inG[e]) continue;
            const unsigned* codes = table.CutCodes(e);
            for (std::size_t k = 0; k < m; ++k)
                if (codes[k] < MissingCode) --gRanks[rankBase[k] + codes[k]];
        }
        for (std::size_t k = 0; k < m; ++k)
            FindExtremes(static_cast<unsigned>(k), gRanks.data() + rankBase[k], uLowest[k], uHighest[k]);
        return;
    }
    gCountedAll = false;
    gCounted = gList;
    lowest.assign(m, NoCode);
    highest.assign(m, 0);
    for (unsigned e : gList) {
        const unsigned* codes = table.CutCodes(e);
        for (std::size_t k = 0; k < m; ++k) {
            const unsigned code = codes[k];
            if (code >= MissingCode) continue;
            ++gRanks[rankBase[k] + code];
            lowest[k] = std::min(lowest[k], code);
            highest[k] = std::max(highest[k], code);
        }
    }
    for (std::size_t k = 0; k < m; ++k)
        FindExtremes(static_cast<unsigned>(k), gRanks.data() + rankBase[k], lowest[k], highest[k]);
}

void Covering::Watch(unsigned k) {
    const std::size_t m = cutColumns.size();
    const Extremes& x = extremes[k];
    watched[k] = x.low;
    watched[m + k] = x.nextLow;
    watched[2 * m + k] = x.high;
    watched[3 * m + k] = x.nextHigh;
}

void Covering::LowBlocks(unsigned k) {
    const Column& column = columns[cutColumns[k]];
    Extremes& x = extremes[k];
    const unsigned last = column.LastRank();
    x.fromLowBlock = x.low != NoCode ? column.RangeCount(x.low, last) : 0;
    x.fromNextLowBlock = x.nextLow != NoCode ? column.RangeCount(x.nextLow, last) : 0;
    Watch(k);
}

void Covering::HighBlocks(unsigned k) {
    const Column& column = columns[cutColumns[k]];
    Extremes& x = extremes[k];
    x.toHighBlock = x.high != NoCode ? column.RangeCount(0, x.high) : 0;
    x.toNextHighBlock = x.nextHigh != NoCode ? column.RangeCount(0, x.nextHigh) : 0;
    Watch(k);
}

void Covering::LowGone(unsigned k) {
    Extremes& x = extremes[k];
    x.low = x.nextLow;
    x.lowHeld = false;
    NextLowGone(k);
}

void Covering::NextLowGone(unsigned k) {
    Extremes& x = extremes[k];
    const unsigned* counts = gRanks.data() + rankBase[k];
    x.nextLow = x.low != NoCode && x.low < x.high ? RankUp(counts, x.low + 1, x.high) : NoCode;
    LowBlocks(k);
}

void Covering::HighGone(unsigned k) {
    Extremes& x = extremes[k];
    x.high = x.nextHigh;
    x.highHeld = false;
    NextHighGone(k);
}

void Covering::NextHighGone(unsigned k) {
    Extremes& x = extremes[k];
    const unsigned* counts = gRanks.data() + rankBase[k];
    x.nextHigh = x.high != NoCode && x.high > x.low && x.low != NoCode ? RankDown(counts, x.high - 1) : NoCode;
    HighBlocks(k);
}

bool Covering::LowHolds(unsigned k) {
    Extremes& x = extremes[k];
    if (x.lowHeld) return true;
    // Every example: some lies below any cut.
    if (x.blockUnranked > 0 || wholeBlock) return false;
    const Column& column = columns[cutColumns[k]];
    ColumnWalk& walk = walks[k];
    while (!inBlock[column.byRank[walk.blockFrom]]) ++walk.blockFrom;
    x.lowHeld = column.rankAt[walk.blockFrom] >= x.low;
    return x.lowHeld;
}

bool Covering::HighHolds(unsigned k) {
    Extremes& x = extremes[k];
    if (x.highHeld) return true;
    if (x.blockUnranked > 0 || wholeBlock) return false;
    const Column& column = columns[cutColumns[k]];
    ColumnWalk& walk = walks[k];
    while (!inBlock[column.byRank[walk.blockTo - 1]]) --walk.blockTo;
    x.highHeld = column.rankAt[walk.blockTo - 1] <= x.high;
    return x.highHeld;
}

ColumnKey Covering::KeyOf(unsigned k) {
    const Extremes& x = extremes[k];
    ColumnKey best;
    if (x.high == NoCode) return best;  // no example of G has a rank
    const unsigned long long base = x.orderBase;
    const auto offer = [&](bool above, unsigned t, unsigned deficit, unsigned blockCount, bool unverified) {
        ColumnKey key;
        key.any = true;
        key.unverified = unverified;
        key.above = above;
        key.t = t;
        key.deficit = deficit;
        key.blockCount = blockCount;
        key.order = base + 2ull * t + (above ? 1 : 0);
        if (key.Before(best)) best = key;
    };
    // Interval t below the cut t is ranks [0, t]; at or above it, [t + 1, last].
    // Below: the smallest interval holding G's ranked examples ends at G's
    // highest rank; when it holds the rule's block (or at the last rank,
    // where no cut is), the next one ends at the next rank down, and misses
    // the examples of G at the highest. An interval that holds all of G may
    // hold the block; one that misses some of G never does.
    if (x.high < x.last && (x.unranked > 0 || !x.highHeld))
        offer(false, x.high, x.unranked, x.toHighBlock, x.unranked == 0);
    else if (x.nextHigh != NoCode)
        offer(false, x.nextHigh, x.unranked + CountOf(k, x.high), x.toNextHighBlock, false);
    // At or above: from G's lowest rank, else from the next one up.
    if (x.low > 0 && (x.unranked > 0 || !x.lowHeld))
        offer(true, x.low - 1, x.unranked, x.fromLowBlock, x.unranked == 0);
    else if (x.nextLow != NoCode)
        offer(true, x.nextLow - 1, x.unranked + CountOf(k, x.low), x.fromNextLowBlock, false);
    return best;
}

void Covering::SetTriggers(unsigned k) {
    const Extremes& x = extremes[k];
    const ColumnKey& key = keys[k];
    const auto trigger = [&](bool offered, bool isKey) -> unsigned {
        if (!offered) return 0;
        if (isKey) return ~0u;
        // It beats the key, or ties it, once unranked + count <= deficit.
        return key.deficit >= x.unranked ? key.deficit - x.unranked : 0;
    };
    // The candidate that misses G's lowest rank is offered when the one from
    // it is held or none (KeyOf).
    const bool aboveOffered = !(x.low > 0 && (x.unranked > 0 || !x.lowHeld)) && x.nextLow != NoCode;
    const bool belowOffered = !(x.high < x.last && (x.unranked > 0 || !x.highHeld)) && x.nextHigh != NoCode;
    lowTrigger[k] = trigger(aboveOffered, key.above);
    highTrigger[k] = trigger(belowOffered, !key.above);
}

void Covering::Replay(unsigned k) {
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

void Covering::RebuildKeys() {
    for (unsigned k = 0; k < cutColumns.size(); ++k) {
        keys[k] = KeyOf(k);
        SetTriggers(k);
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

void Covering::UpdateKeys() {
    if (keysStale) {
        RebuildKeys();
        return;
    }
    for (unsigned k : markedList) {
        marked[k] = 0;
        keys[k] = KeyOf(k);
        SetTriggers(k);
        Replay(k);
    }
    markedList.clear();
}

Choice Covering::BestInterval() {
    Choice best;
    if (cutColumns.empty()) return best;
    UpdateKeys();
    for (;;) {
        const unsigned k = tree[1];
        const ColumnKey& key = keys[k];
        if (!key.any || key.deficit >= gSize) return best;
        if (key.unverified && (key.above ? LowHolds(k) : HighHolds(k))) {
            keys[k] = KeyOf(k);
            SetTriggers(k);
            Replay(k);
            continue;
        }
        best.overlap = gSize - key.deficit;
        best.blockCount = key.blockCount;
        best.order = key.order;
        const unsigned last = extremes[k].last;
        best.condition = {cutColumns[k], true, NoPair, k, key.above ? key.t + 1 : 0, key.above ? last : key.t};
        return best;
    }
}

Choice Covering::Choose() {
    Choice best;
    for (unsigned pair = 0; pair < pairs.size(); ++pair)
        if (!chosen[pair] && best.LosesTo(pairCount[pair], pairs[pair].blockCount, pair)) {
            best.overlap = pairCount[pair];
            best.blockCount = pairs[pair].blockCount;
            best.order = pair;
            best.condition = {pairs[pair].column, false, pair, 0, 0, 0};
        }
    const Choice interval = BestInterval();
    if (best.LosesTo(interval.overlap, interval.blockCount, interval.order)) best = interval;
    return best;
}

void Covering::TakeOutOfG(unsigned e) {
    inG[e] = 0;
    --gSize;
    const unsigned* codes = table.CutCodes(e);
    const std::size_t m = cutColumns.size();
    const std::size_t* base = rankBase.data();
    unsigned* left = countLeft.data();
    for (std::size_t k = 0; k < m; ++k) left[k] = codes[k] < MissingCode ? --gRanks[base[k] + codes[k]] : 0;
    // Most examples leave no extreme and move no key: those that do are
    // found first, in a loop over the watched ranks that the processor runs
    // many columns at a time.
    const unsigned* low = watched.data();
    const unsigned* nextLow = low + m;
    const unsigned* high = nextLow + m;
    const unsigned* nextHigh = high + m;
    const unsigned* lowAt = lowTrigger.data();
    const unsigned* highAt = highTrigger.data();
    unsigned char* hit = hits.data();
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
            if (code == x.low)
                LowGone(k);
            else if (code == x.nextLow)
                NextLowGone(k);
            if (code == x.high)
                HighGone(k);
            else if (code == x.nextHigh)
                NextHighGone(k);
        }
    }
    for (unsigned c : pairColumns) {
        const unsigned pair = PairOf(c, e);
        if (pair != NoPair) --pairCount[pair];
    }
}

void Covering::TakeOutOfBlock(unsigned e) {
    inBlock[e] = 0;
    if (!inGoal[e]) --outsideInBlock;
    for (unsigned i = unrankedStart[e]; i < unrankedStart[e + 1]; ++i) --extremes[unrankedIn[i]].blockUnranked;
    if (inG[e]) TakeOutOfG(e);
}

bool Covering::NarrowFirst(const Condition& condition) {
    const Column& column = columns[condition.column];
    // The flags of the last rule's block and G: all among its block's list.
    for (unsigned e : blockList) inBlock[e] = inG[e] = 0;
    blockList.clear();
    if (condition.interval) {
        const unsigned to = column.RankStart(condition.high + 1);
        for (unsigned i = column.RankStart(condition.low); i < to; ++i) blockList.push_back(column.byRank[i]);
    } else if (column.cut) {
        for (unsigned e : column.unranked)
            if (column.codes[e] == MissingCode) blockList.push_back(e);
    } else {
        const unsigned code = pairs[condition.pair].code;
        blockList.assign(column.byCode.begin() + column.codeStart[code],
                         column.byCode.begin() + column.codeStart[code + 1]);
    }
    wholeBlock = false;
    keysStale = true;
    gFlags = inG.data();
    countsOfG = gRanks.data();
    outsideInBlock = 0;
    gSize = 0;
    std::fill(pairCount.begin(), pairCount.end(), 0);
    for (Extremes& x : extremes) x.unranked = x.blockUnranked = 0;
    gList.clear();
    for (unsigned e : blockList) {
        inBlock[e] = 1;
        outsideInBlock += !inGoal[e];
        for (unsigned i = unrankedStart[e]; i < unrankedStart[e + 1]; ++i) ++extremes[unrankedIn[i]].blockUnranked;
        if (!uncovered[e]) continue;
        inG[e] = 1;
        ++gSize;
        gList.push_back(e);
        for (unsigned i = unrankedStart[e]; i < unrankedStart[e + 1]; ++i) ++extremes[unrankedIn[i]].unranked;
        for (unsigned c : pairColumns) {
            const unsigned pair = PairOf(c, e);
            if (pair != NoPair) ++pairCount[pair];
        }
    }
    CountG();
    if (condition.interval) {
        ColumnWalk& walk = walks[condition.cut];
        walk.blockFrom = column.RankStart(condition.low);
        walk.blockTo = column.RankStart(condition.high + 1);
        walk.unrankedOut = true;
    }
    return outsideInBlock == 0;
}

bool Covering::Narrow(const Condition& condition) {
    if (path.size() == 1) return NarrowFirst(condition);
    if (!condition.interval) {
        const unsigned code = pairs[condition.pair].code;
        const std::vector<unsigned>& codes = columns[condition.column].codes;
        std::size_t left = 0;
        for (unsigned e : blockList) {
            if (!inBlock[e]) continue;
            if (codes[e] != code)
                TakeOutOfBlock(e);
            else
                blockList[left++] = e;
        }
        blockList.resize(left);
        return outsideInBlock == 0;
    }
    const Column& column = columns[condition.column];
    ColumnWalk& walk = walks[condition.cut];
    // The examples below low and above high are at the two ends of the
    // column's examples by rank, the unranked ones lie in no interval;
    // unless the block's list is shorter than those ends.
    const std::size_t from = column.RankStart(condition.low), to = column.RankStart(condition.high + 1);
    const std::size_t ends = (from > walk.blockFrom ? from - walk.blockFrom : 0) +
                             (walk.blockTo > to ? walk.blockTo - to : 0) +
                             (walk.unrankedOut ? 0 : column.unranked.size());
    if (blockList.size() < ends) {
        std::size_t left = 0;
        for (unsigned e : blockList) {
            if (!inBlock[e]) continue;
            if (!Matches(e, condition))
                TakeOutOfBlock(e);
            else
                blockList[left++] = e;
        }
        blockList.resize(left);
        walk.blockFrom = std::max(walk.blockFrom, from);
        walk.blockTo = std::max(std::min(walk.blockTo, to), walk.blockFrom);
        walk.unrankedOut = true;
        return outsideInBlock == 0;
    }
    for (; walk.blockFrom < walk.blockTo && column.rankAt[walk.blockFrom] < condition.low; ++walk.blockFrom)
        if (inBlock[column.byRank[walk.blockFrom]]) TakeOutOfBlock(column.byRank[walk.blockFrom]);
    for (; walk.blockTo > walk.blockFrom && column.rankAt[walk.blockTo - 1] > condition.high; --walk.blockTo)
        if (inBlock[column.byRank[walk.blockTo - 1]]) TakeOutOfBlock(column.byRank[walk.blockTo - 1]);
    if (!walk.unrankedOut) {
        for (unsigned e : column.unranked)
            if (inBlock[e]) TakeOutOfBlock(e);
        walk.unrankedOut = true;
    }
    return outsideInBlock == 0;
}

template <class Visit>
void Covering::ForEachOfSmallest(const std::vector<Condition>& conditions, const std::vector<unsigned>& some,
                                 const std::vector<unsigned>& within, Visit visit) const {
    const Condition* smallest = &conditions[some[0]];
    for (unsigned i : some)
        if (BlockCount(conditions[i]) < BlockCount(*smallest)) smallest = &conditions[i];
    if (within.size() <= BlockCount(*smallest)) {
        for (unsigned e : within)
            if (!visit(e)) return;
        return;
    }
    const Column& column = columns[smallest->column];
    if (smallest->interval) {
        const unsigned to = column.RankStart(smallest->high + 1);
        for (unsigned i = column.RankStart(smallest->low); i < to; ++i)
            if (!visit(column.byRank[i])) return;
    } else if (column.cut) {
        for (unsigned e : column.unranked)
            if (column.codes[e] == MissingCode && !visit(e)) return;
    } else {
        const unsigned code = pairs[smallest->pair].code;
        for (unsigned i = column.codeStart[code]; i < column.codeStart[code + 1]; ++i)
            if (!visit(column.byCode[i])) return;
    }
}

void Covering::DropByCounts(const std::vector<Condition>& merged, std::vector<unsigned char>& kept) {
    // For each example outside the goal: how many of the conditions kept it
    // fails, and the sum of their places, which names the one when it fails
    // only one; by condition, how many fail it alone. The rows of the
    // examples outside are read in order, once and again for each
    // condition dropped.
    const std::size_t k = merged.size();
    std::vector<unsigned> alone(k, 0);
    failCount.assign(outside.size(), 0);
    failSum.assign(outside.size(), 0);
    // The intervals as the loop over an example's cut codes tests them, by
    // cut column (each has one interval at most after the merge): the code
    // fails when code - low exceeds high - low; a column without an
    // interval fails no code.
    const std::size_t m = cutColumns.size();
    std::vector<unsigned> low(m, 0), span(m, ~0u), place(m, 0), pairPlace;
    for (std::size_t j = 0; j < k; ++j) {
        const Condition& c = merged[j];
        if (!c.interval) {
            pairPlace.push_back(static_cast<unsigned>(j));
            continue;
        }
        low[c.cut] = c.low;
        span[c.cut] = c.high - c.low;
        place[c.cut] = static_cast<unsigned>(j);
    }
    for (std::size_t o = 0; o < outside.size(); ++o) {
        const unsigned e = outside[o];
        const unsigned* codes = table.CutCodes(e);
        unsigned count = 0, sum = 0;
        for (std::size_t c = 0; c < m; ++c) {
            const unsigned fails = codes[c] - low[c] > span[c];
            count += fails;
            sum += place[c] & (0u - fails);
        }
        for (unsigned j : pairPlace)
            if (!Matches(e, merged[j])) {
                ++count;
                sum += j;
            }
        failCount[o] = count;
        failSum[o] = sum;
        if (count == 1) ++alone[sum];
    }
    const auto dropped = [&](unsigned j, std::size_t o) {
        failSum[o] -= j;
        if (--failCount[o] == 1) ++alone[failSum[o]];
    };
    for (std::size_t j = 0; j < k; ++j) {
        if (alone[j] > 0) continue;
        kept[j] = 0;
        const Condition& c = merged[j];
        const unsigned place = static_cast<unsigned>(j);
        if (!c.interval) {
            for (std::size_t o = 0; o < outside.size(); ++o)
                if (!Matches(outside[o], c)) dropped(place, o);
            continue;
        }
        const unsigned* column = table.CutCodes(0) + c.cut;
        const unsigned low = c.low, span = c.high - c.low;
        for (std::size_t o = 0; o < outside.size(); ++o)
            if (column[static_cast<std::size_t>(outside[o]) * m] - low > span) dropped(place, o);
    }
}

void Covering::DropByBlocks(const std::vector<Condition>& merged, std::vector<unsigned char>& kept) {
    // An example outside the goal that matches the other conditions kept
    // lies in the smallest of their blocks: it is walked, each example
    // tested against the rest.
    const std::size_t k = merged.size();
    std::vector<unsigned> others;
    for (std::size_t j = 0; j < k; ++j) {
        others.clear();
        for (std::size_t i = 0; i < k; ++i)
            if (i != j && kept[i]) others.push_back(static_cast<unsigned>(i));
        if (others.empty()) {
            kept[j] = !outside.empty();
            continue;
        }
        bool stays = false;
        ForEachOfSmallest(merged, others, outside, [&](unsigned e) {
            if (inGoal[e]) return true;
            for (unsigned i : others)
                if (!Matches(e, merged[i])) return true;
            stays = true;
            return false;
        });
        kept[j] = stays;
    }
}

RSRule* Covering::Settle() {
    // The intervals on one column become one, at the place of the first.
    std::vector<Condition> merged;
    mergedAt.assign(cutColumns.size(), NoPair);
    for (const Condition& c : path) {
        if (!c.interval || mergedAt[c.cut] == NoPair) {
            if (c.interval) mergedAt[c.cut] = static_cast<unsigned>(merged.size());
            merged.push_back(c);
            continue;
        }
        Condition& same = merged[mergedAt[c.cut]];
        same.low = std::max(same.low, c.low);
        same.high = std::min(same.high, c.high);
    }
    // Condition j goes when no example outside the goal matches the other
    // conditions kept.
    const std::size_t k = merged.size();
    std::vector<unsigned char> kept(k, 1);
    unsigned smallest = exampleCount;
    for (const Condition& c : merged) smallest = std::min(smallest, BlockCount(c));
    if (outside.size() <= 8 * static_cast<std::size_t>(smallest))
        DropByCounts(merged, kept);
    else
        DropByBlocks(merged, kept);
    // The block: the goal's examples that match the conditions kept.
    std::vector<unsigned> others;
    for (std::size_t i = 0; i < k; ++i)
        if (kept[i]) others.push_back(static_cast<unsigned>(i));
    std::vector<unsigned> ruleMembers;
    if (others.empty()) {
        ruleMembers = members;
    } else {
        ForEachOfSmallest(merged, others, members, [&](unsigned e) {
            if (!inGoal[e]) return true;
            for (unsigned i : others)
                if (!Matches(e, merged[i])) return true;
            ruleMembers.push_back(e);
            return true;
        });
        std::sort(ruleMembers.begin(), ruleMembers.end());
    }
    auto rule = std::make_unique<RSRule>(RCompactSet(exampleCount, std::move(ruleMembers)));
    rule->selectors.reserve(k + 1);
    for (std::size_t j = 0; j < k; ++j) {
        const Condition& c = merged[j];
        const Column& column = columns[c.column];
        if (!c.interval) {
            rule->AddCondition(column.attribute, pairs[c.pair].value, kept[j] != 0);
            continue;
        }
        const double lower = c.low > 0 ? column.cuts[c.low - 1] : -HUGE_VAL;
        const double upper = c.high < column.LastRank() ? column.cuts[c.high] : HUGE_VAL;
        rule->AddInterval(column.attribute, lower, upper, kept[j] != 0);
    }
    return rule.release();
}

RuleSet* Covering::Run() {
    RuleSet* result = new RuleSet(static_cast<int>(exampleCount));
    for (;;) {
        BeginRule();
        if (gSize == 0) break;
        path.clear();
        bool complete = false;
        while (!complete) {
            const Choice best = Choose();
            if (best.overlap == 0) break;
            path.push_back(best.condition);
            if (!best.condition.interval) chosen[best.condition.pair] = 1;
            complete = Narrow(best.condition);
        }
        for (const Condition& c : path)
            if (!c.interval) chosen[c.pair] = 0;
        if (!complete) {
            result->incomplete = true;
            return result;
        }
        RSRule* rule = Settle();
        const std::string shown = rule->ConditionsText(data.descriptors) + "\n";
        if (messages)
            messages->Console(shown);
        else
            ConsoleOnly("%s", shown.c_str());
        rule->block.ForEachMember([&](unsigned e) {
            if (uncovered[e]) Cover(e);
        });
        result->Add(rule);
    }
    result->Prune(goal);
    return result;
}

}  // namespace

RuleSet* IntervalCovering(const ObjectSet& goal, const IntervalColumns* columns, GoalMessages* messages) {
    std::unique_ptr<IntervalColumns> ownColumns;
    if (!columns) {
        ownColumns = std::make_unique<IntervalColumns>(CurrentDataSet);
        columns = ownColumns.get();
    }
    Covering covering(goal, *columns, messages);
    return covering.Run();
}
