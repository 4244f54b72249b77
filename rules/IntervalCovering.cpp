#include "rules/IntervalCovering.h"

#include <algorithm>
#include <cmath>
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
//   G, and the next one is then found by walking the goal's examples by rank
//   from where the walk last stopped, which only moves inward in a rule;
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
// and highest ranks, the next ones inward (NoCode: none), how many examples
// of G hold each, the blocks of the intervals from low and from nextLow up
// and up to high and to nextHigh, and the examples of G and of the block
// without a rank. lowHeld and highHeld, once found, say that the interval
// from low up (up to high) holds the rule's block: the block only shrinks,
// so it holds it until low (high) changes.
struct Extremes {
    unsigned last;                 // the column's last rank
    unsigned long long orderBase;  // the place of its first interval in the candidate order
    unsigned low, lowCount, nextLow, nextLowCount;
    unsigned high, highCount, nextHigh, nextHighCount;
    unsigned fromLowBlock, fromNextLowBlock, toHighBlock, toNextHighBlock;
    unsigned unranked, blockUnranked;
    bool lowHeld, highHeld;
};

// The rest of a cut column's state: the goal's ranked examples by rank, where
// U's examples lie among them, where the walks for the next ranks in from
// either end stand (at the first example
// of G of nextLow, after the last of nextHigh), and where the block's
// examples lie in the column's examples by rank.
struct ColumnWalk {
    std::vector<unsigned> goalByRank, goalRankAt;
    std::size_t uFrom, uTo;  // U's examples lie in [uFrom, uTo)
    std::size_t lowWalk, highWalk;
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
    // G's extremes on cut column k, found anew; ofU: G is U. ExtremesOfList
    // finds them from gList, G's examples.
    void FindExtremes(unsigned k, bool ofU);
    void ExtremesOfList(unsigned k);
    // The first rank of G on cut column k met walking the goal's examples
    // by rank up (down) from position at, passing over the ranks up to
    // (down to) past, NoCode for none; rank receives it, count how many
    // examples of G hold it. Returns the position of the first (after the
    // last) of them.
    std::size_t WalkUp(unsigned k, std::size_t at, unsigned past, unsigned& rank, unsigned& count) const;
    std::size_t WalkDown(unsigned k, std::size_t at, unsigned past, unsigned& rank, unsigned& count) const;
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
    void ChooseInterval(unsigned k, Choice& best);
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
    std::vector<unsigned char> inGoal;  // by example
    std::vector<unsigned> members;      // the goal's examples
    std::vector<unsigned> outside;      // the other examples
    std::vector<Pair> pairs;            // in the candidate order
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
    std::vector<unsigned char> hits;
    std::vector<ColumnWalk> walks;    // by cut column
    std::vector<Condition> path;
    std::vector<unsigned char> chosen;  // by pair
    // The block's examples, those gone included (inBlock says which are
    // not), and G's when the block was made by NarrowFirst.
    std::vector<unsigned> blockList, gList;
    bool wholeBlock = true;          // no condition yet: the block is every example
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
    hits.resize(cutColumns.size());
    unsigned long long base = pairs.size();
    for (std::size_t k = 0; k < cutColumns.size(); ++k) {
        const Column& column = columns[cutColumns[k]];
        extremes[k].last = column.LastRank();
        extremes[k].orderBase = base;
        base += 2ull * column.cuts.size();
        ColumnWalk& walk = walks[k];
        for (std::size_t i = 0; i < column.byRank.size(); ++i)
            if (inGoal[column.byRank[i]]) {
                walk.goalByRank.push_back(column.byRank[i]);
                walk.goalRankAt.push_back(column.rankAt[i]);
            }
        walk.uFrom = 0;
        walk.uTo = walk.goalByRank.size();
    }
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
}

void Covering::BeginRule() {
    // Until the first condition the block is every example and G is U:
    // inBlock and inG are made by NarrowFirst.
    wholeBlock = true;
    gFlags = uncovered.data();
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
        FindExtremes(k, true);
    }
}

void Covering::ExtremesOfList(unsigned k) {
    Extremes& x = extremes[k];
    ColumnWalk& walk = walks[k];
    x.lowHeld = x.highHeld = false;
    x.low = x.nextLow = x.high = x.nextHigh = NoCode;
    x.lowCount = x.nextLowCount = x.highCount = x.nextHighCount = 0;
    // The two lowest ranks and the two highest, with their counts.
    const auto lower = [](unsigned a, unsigned b) { return a < b; };
    const auto higher = [](unsigned a, unsigned b) { return a > b || b == NoCode; };
    const auto meet = [](unsigned r, unsigned& first, unsigned& firstCount, unsigned& second, unsigned& secondCount,
                         auto before) {
        if (r == first) {
            ++firstCount;
        } else if (first == NoCode || before(r, first)) {
            second = first;
            secondCount = firstCount;
            first = r;
            firstCount = 1;
        } else if (r == second) {
            ++secondCount;
        } else if (second == NoCode || before(r, second)) {
            second = r;
            secondCount = 1;
        }
    };
    const unsigned* ranks = table.CutCodes(0) + k;
    const std::size_t m = cutColumns.size();
    for (unsigned e : gList) {
        const unsigned r = ranks[static_cast<std::size_t>(e) * m];
        if (r >= MissingCode) continue;
        meet(r, x.low, x.lowCount, x.nextLow, x.nextLowCount, lower);
        meet(r, x.high, x.highCount, x.nextHigh, x.nextHighCount, higher);
    }
    // The walks stand at the first example of nextLow and after the last of
    // nextHigh among the goal's.
    const std::vector<unsigned>& rankAt = walk.goalRankAt;
    walk.lowWalk = x.nextLow == NoCode ? rankAt.size()
                                       : std::lower_bound(rankAt.begin(), rankAt.end(), x.nextLow) - rankAt.begin();
    walk.highWalk =
        x.nextHigh == NoCode ? 0 : std::upper_bound(rankAt.begin(), rankAt.end(), x.nextHigh) - rankAt.begin();
    LowBlocks(k);
    HighBlocks(k);
}

void Covering::FindExtremes(unsigned k, bool ofU) {
    Extremes& x = extremes[k];
    ColumnWalk& walk = walks[k];
    x.lowHeld = x.highHeld = false;
    // U only shrinks, and G lies in U: the walks start where U's examples
    // start and end.
    const std::size_t from = WalkUp(k, walk.uFrom, NoCode, x.low, x.lowCount);
    walk.lowWalk = WalkUp(k, from, x.low, x.nextLow, x.nextLowCount);
    const std::size_t to = WalkDown(k, walk.uTo, NoCode, x.high, x.highCount);
    walk.highWalk = WalkDown(k, to, x.high, x.nextHigh, x.nextHighCount);
    if (ofU) {
        walk.uFrom = from;
        walk.uTo = to;
    }
    LowBlocks(k);
    HighBlocks(k);
}

std::size_t Covering::WalkUp(unsigned k, std::size_t at, unsigned past, unsigned& rank, unsigned& count) const {
    const ColumnWalk& walk = walks[k];
    const std::size_t end = walk.goalByRank.size();
    const unsigned* byRank = walk.goalByRank.data();
    const unsigned* rankAt = walk.goalRankAt.data();
    while (at < end && ((past != NoCode && rankAt[at] <= past) || !gFlags[byRank[at]])) ++at;
    rank = at < end ? rankAt[at] : NoCode;
    count = 0;
    for (std::size_t i = at; i < end && rankAt[i] == rank; ++i) count += gFlags[byRank[i]];
    return at;
}

std::size_t Covering::WalkDown(unsigned k, std::size_t at, unsigned past, unsigned& rank, unsigned& count) const {
    const ColumnWalk& walk = walks[k];
    const unsigned* byRank = walk.goalByRank.data();
    const unsigned* rankAt = walk.goalRankAt.data();
    while (at > 0 && ((past != NoCode && rankAt[at - 1] >= past) || !gFlags[byRank[at - 1]])) --at;
    rank = at > 0 ? rankAt[at - 1] : NoCode;
    count = 0;
    for (std::size_t i = at; i > 0 && rankAt[i - 1] == rank; --i) count += gFlags[byRank[i - 1]];
    return at;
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
    x.lowCount = x.nextLowCount;
    x.lowHeld = false;
    NextLowGone(k);
}

void Covering::NextLowGone(unsigned k) {
    Extremes& x = extremes[k];
    if (x.low == NoCode) {
        x.nextLow = NoCode;
        x.nextLowCount = 0;
    } else {
        walks[k].lowWalk = WalkUp(k, walks[k].lowWalk, x.low, x.nextLow, x.nextLowCount);
    }
    LowBlocks(k);
}

void Covering::HighGone(unsigned k) {
    Extremes& x = extremes[k];
    x.high = x.nextHigh;
    x.highCount = x.nextHighCount;
    x.highHeld = false;
    NextHighGone(k);
}

void Covering::NextHighGone(unsigned k) {
    Extremes& x = extremes[k];
    if (x.high == NoCode) {
        x.nextHigh = NoCode;
        x.nextHighCount = 0;
    } else {
        walks[k].highWalk = WalkDown(k, walks[k].highWalk, x.high, x.nextHigh, x.nextHighCount);
    }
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

void Covering::ChooseInterval(unsigned k, Choice& best) {
    const Extremes& x = extremes[k];
    const unsigned ranked = gSize - x.unranked;
    if (ranked == 0) return;
    const unsigned last = x.last;
    const unsigned long long base = x.orderBase;
    // Interval t below the cut t is ranks [0, t]; at or above it, [t + 1, last];
    // in the candidate order, below comes before above, cut by cut.
    const auto take = [&](bool above, unsigned t, unsigned overlap, unsigned blockCount) {
        best.overlap = overlap;
        best.blockCount = blockCount;
        best.order = base + 2ull * t + (above ? 1 : 0);
        best.condition = {cutColumns[k], true, NoPair, k, above ? t + 1 : 0, above ? last : t};
    };
    // Below: the smallest interval holding G's ranked examples ends at G's
    // highest rank; passed over when it holds the rule's block (or at the
    // last rank, where no cut is), the next one ends at the next rank down,
    // and meets fewer examples of G. An interval that holds all of G may
    // hold the block; one that misses some of G never does.
    if (x.high < last && best.LosesTo(ranked, x.toHighBlock, base + 2ull * x.high)) {
        if (ranked < gSize || !HighHolds(k))
            take(false, x.high, ranked, x.toHighBlock);
        else if (x.nextHigh != NoCode && best.LosesTo(ranked - x.highCount, x.toNextHighBlock, base + 2ull * x.nextHigh))
            take(false, x.nextHigh, ranked - x.highCount, x.toNextHighBlock);
    } else if (x.high == last && x.nextHigh != NoCode &&
               best.LosesTo(ranked - x.highCount, x.toNextHighBlock, base + 2ull * x.nextHigh)) {
        take(false, x.nextHigh, ranked - x.highCount, x.toNextHighBlock);
    }
    // At or above: from G's lowest rank, else from the next one up.
    if (x.low > 0 && best.LosesTo(ranked, x.fromLowBlock, base + 2ull * (x.low - 1) + 1)) {
        if (ranked < gSize || !LowHolds(k))
            take(true, x.low - 1, ranked, x.fromLowBlock);
        else if (x.nextLow != NoCode &&
                 best.LosesTo(ranked - x.lowCount, x.fromNextLowBlock, base + 2ull * (x.nextLow - 1) + 1))
            take(true, x.nextLow - 1, ranked - x.lowCount, x.fromNextLowBlock);
    } else if (x.low == 0 && x.nextLow != NoCode &&
               best.LosesTo(ranked - x.lowCount, x.fromNextLowBlock, base + 2ull * (x.nextLow - 1) + 1)) {
        take(true, x.nextLow - 1, ranked - x.lowCount, x.fromNextLowBlock);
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
    for (unsigned k = 0; k < cutColumns.size(); ++k) ChooseInterval(k, best);
    return best;
}

void Covering::TakeOutOfG(unsigned e) {
    inG[e] = 0;
    --gSize;
    const unsigned* codes = table.CutCodes(e);
    // Most examples leave no extreme: those that do are found first, in a
    // loop over the watched ranks that the processor runs many columns at a
    // time.
    const std::size_t m = cutColumns.size();
    const unsigned* low = watched.data();
    const unsigned* nextLow = low + m;
    const unsigned* high = nextLow + m;
    const unsigned* nextHigh = high + m;
    unsigned char* hit = hits.data();
    for (std::size_t k = 0; k < m; ++k) {
        const unsigned code = codes[k];
        hit[k] = (code == low[k]) | (code == nextLow[k]) | (code == high[k]) | (code == nextHigh[k]) |
                 (code >= MissingCode);
    }
    for (unsigned k = 0; k < m; ++k) {
        if (!hit[k]) continue;
        const unsigned code = codes[k];
        Extremes& x = extremes[k];
        if (code >= MissingCode) {
            --x.unranked;
            continue;
        }
        if (code == x.low) {
            if (--x.lowCount == 0) LowGone(k);
        } else if (code == x.nextLow) {
            if (--x.nextLowCount == 0) NextLowGone(k);
        }
        if (code == x.high) {
            if (--x.highCount == 0) HighGone(k);
        } else if (code == x.nextHigh) {
            if (--x.nextHighCount == 0) NextHighGone(k);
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
        blockList.assign(column.byCode.begin() + column.codeStart[code], column.byCode.begin() + column.codeStart[code + 1]);
    }
    wholeBlock = false;
    gFlags = inG.data();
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
    for (unsigned k = 0; k < cutColumns.size(); ++k) {
        // A G of few examples is read directly; walking the goal's examples
        // by rank would pass over many not in G.
        if (8 * static_cast<std::size_t>(gSize) < walks[k].goalByRank.size())
            ExtremesOfList(k);
        else
            FindExtremes(k, false);
    }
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
    for (std::size_t o = 0; o < outside.size(); ++o) {
        unsigned count = 0, sum = 0;
        for (std::size_t j = 0; j < k; ++j)
            if (!Matches(outside[o], merged[j])) {
                ++count;
                sum += static_cast<unsigned>(j);
            }
        failCount[o] = count;
        failSum[o] = sum;
        if (count == 1) ++alone[sum];
    }
    for (std::size_t j = 0; j < k; ++j) {
        if (alone[j] > 0) continue;
        kept[j] = 0;
        for (std::size_t o = 0; o < outside.size(); ++o)
            if (!Matches(outside[o], merged[j])) {
                failSum[o] -= static_cast<unsigned>(j);
                if (--failCount[o] == 1) ++alone[failSum[o]];
            }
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

RuleSet* IntervalCovering(const ObjectSet& goal, const CoveringOptions& options) {
    std::unique_ptr<IntervalColumns> ownColumns;
    const IntervalColumns* columns = options.columns;
    if (!columns) {
        ownColumns = std::make_unique<IntervalColumns>(CurrentDataSet);
        columns = ownColumns.get();
    }
    Covering covering(goal, *columns, options.messages);
    return covering.Run();
}
