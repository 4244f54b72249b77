#include "rules/IntervalCovering.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "driver/LogMessage.h"
#include "isf/TExample.h"
#include "rules/IntervalColumns.h"
#include "rules/RCompactSet.h"
#include "rules/RSRule.h"

// The LEM2 loop over the coded columns of IntervalColumns. G and the block
// of the rule being made are lists of examples, narrowed by each condition
// chosen; the overlaps of the goal's pairs with G are counted from G's codes,
// those of the intervals from the lowest and highest ranks G meets on each
// cut column (see IntervalCovering.h), so that no interval is counted one by
// one.

namespace {

using Column = IntervalColumns::Column;
constexpr unsigned NoCode = IntervalColumns::NoCode;
constexpr unsigned MissingCode = IntervalColumns::MissingCode;
constexpr unsigned NoPair = ~0u;

// A condition of the rule being made: the goal's pair number pair, or the
// ranks low to high of a cut column.
struct Condition {
    unsigned column;
    bool interval;
    unsigned pair;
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

// The lowest and highest ranks of a set of examples on a cut column, with how
// many examples hold each, the next ranks met inward, and how many
// examples have no rank ("?" or not a number).
struct RankSpread {
    unsigned ranked = 0, unranked = 0;
    unsigned low = NoCode, lowCount = 0, nextLow = NoCode;
    unsigned high = 0, highCount = 0, nextHigh = NoCode;  // nextHigh: NoCode when none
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
        const unsigned code = columns[c.column].codes[e];
        if (c.interval) return code - c.low <= c.high - c.low;  // unranked codes lie above every rank
        return code == pairs[c.pair].code;
    }
    bool InGoal(unsigned e) const { return inGoal[e] != 0; }
    void ListPairs();
    // The best candidate for G, given the rule so far; overlap 0 when none.
    Choice Choose();
    void ChoosePair(Choice& best);
    void ChooseInterval(unsigned c, unsigned long long base, Choice& best);
    RankSpread Spread(const Column& column) const;
    // Whether every example of the rule's block has a rank from low to high
    // on column c: the interval holds the whole block.
    bool HoldsRuleBlock(unsigned c, unsigned low, unsigned high) const;
    // Narrows G and the rule's block by condition; false while the block
    // has examples outside the goal.
    bool Narrow(const Condition& condition);
    // The rule of the path: its intervals merged, its redundant conditions
    // dropped, its block.
    RSRule* Settle();

    const std::vector<Column>& columns;
    const CurrentDataSetValues& data;
    ObjectSet goal;
    unsigned exampleCount;
    GoalMessages* messages;
    std::vector<unsigned char> inGoal;  // by example
    std::vector<unsigned> members;   // the goal's examples
    std::vector<unsigned> outside;   // the other examples
    std::vector<Pair> pairs;         // in the candidate order
    std::vector<std::vector<unsigned>> pairOf;  // by column and code: the pair, or NoPair
    std::vector<unsigned> pairColumns;          // the columns that have pairs
    std::vector<unsigned> cutColumns;
    std::vector<unsigned char> uncovered;       // by example
    // The rule being made.
    std::vector<unsigned> g, block;
    bool wholeBlock = true;  // no condition yet: the block is every example
    std::vector<Condition> path;
    std::vector<unsigned char> chosen;  // by pair
    // Working room, kept from step to step.
    std::vector<unsigned> counts, touched;
    std::vector<unsigned> failCount, failSum;
};

Covering::Covering(const ObjectSet& target, const IntervalColumns& intervalColumns, GoalMessages* goalMessages)
    : columns(intervalColumns.Columns()),
      data(intervalColumns.DataSet()),
      goal(target),
      exampleCount(intervalColumns.ExampleCount()),
      messages(goalMessages) {
    if (goal.Size() != exampleCount) goal.Resize(exampleCount, false);
    inGoal.assign(exampleCount, 0);
    goal.ForEachMember([&](unsigned e) { inGoal[e] = 1; });
    for (unsigned e = 0; e < exampleCount; ++e) (InGoal(e) ? members : outside).push_back(e);
    ListPairs();
    for (unsigned c = 0; c < columns.size(); ++c)
        if (columns[c].cut) cutColumns.push_back(c);
    uncovered.assign(exampleCount, 0);
    for (unsigned e : members) uncovered[e] = 1;
    chosen.assign(pairs.size(), 0);
    counts.assign(pairs.size(), 0);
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

void Covering::ChoosePair(Choice& best) {
    for (unsigned e : g)
        for (unsigned c : pairColumns) {
            const Column& column = columns[c];
            const unsigned code = column.codes[e];
            if (code == NoCode || (column.cut && code != MissingCode)) continue;
            const unsigned pair = pairOf[c][column.cut ? 0 : code];
            if (counts[pair]++ == 0) touched.push_back(pair);
        }
    for (unsigned pair : touched) {
        const unsigned count = counts[pair];
        counts[pair] = 0;
        if (chosen[pair] || !best.LosesTo(count, pairs[pair].blockCount, pair)) continue;
        best.overlap = count;
        best.blockCount = pairs[pair].blockCount;
        best.order = pair;
        best.condition = {pairs[pair].column, false, pair, 0, 0};
    }
    touched.clear();
}

RankSpread Covering::Spread(const Column& column) const {
    RankSpread s;
    const unsigned* codes = column.codes.data();
    for (unsigned e : g) {
        const unsigned r = codes[e];
        if (r >= MissingCode) {
            ++s.unranked;
            continue;
        }
        ++s.ranked;
        if (r < s.low) {
            s.nextLow = s.low;
            s.low = r;
            s.lowCount = 1;
        } else if (r == s.low) {
            ++s.lowCount;
        } else if (r < s.nextLow) {
            s.nextLow = r;
        }
        if (s.ranked == 1 || r > s.high) {
            if (s.ranked > 1) s.nextHigh = s.high;
            s.high = r;
            s.highCount = 1;
        } else if (r == s.high) {
            ++s.highCount;
        } else if (s.nextHigh == NoCode || r > s.nextHigh) {
            s.nextHigh = r;
        }
    }
    return s;
}

bool Covering::HoldsRuleBlock(unsigned c, unsigned low, unsigned high) const {
    if (wholeBlock) return false;  // every example: some lies beyond any one cut
    const unsigned* codes = columns[c].codes.data();
    for (unsigned e : block)
        if (codes[e] - low > high - low) return false;
    return true;
}

void Covering::ChooseInterval(unsigned c, unsigned long long base, Choice& best) {
    const Column& column = columns[c];
    const RankSpread s = Spread(column);
    if (s.ranked == 0) return;
    const unsigned last = column.LastRank();
    // Interval t below the cut t is ranks [0, t]; at or above it, [t + 1, last];
    // order: below before above, cut by cut.
    const auto offer = [&](bool above, unsigned t, unsigned overlap) {
        const unsigned low = above ? t + 1 : 0, high = above ? last : t;
        const unsigned long long order = base + 2ull * t + (above ? 1 : 0);
        const unsigned blockCount = column.RangeCount(low, high);
        if (!best.LosesTo(overlap, blockCount, order)) return true;
        // An interval that holds all of G may hold the rule's block; one that
        // misses some of G never does.
        if (overlap == s.ranked + s.unranked && HoldsRuleBlock(c, low, high)) return false;
        best.overlap = overlap;
        best.blockCount = blockCount;
        best.order = order;
        best.condition = {c, true, NoPair, low, high};
        return true;
    };
    // Below: the smallest interval holding G's ranked examples ends at G's
    // highest rank; passed over (or at the last rank, where no cut is), the
    // next one ends at the next rank down.
    if (s.high >= last || !offer(false, s.high, s.ranked)) {
        if (s.nextHigh != NoCode) offer(false, s.nextHigh, s.ranked - s.highCount);
    }
    // At or above: from G's lowest rank, else from the next rank up.
    if (s.low == 0 || !offer(true, s.low - 1, s.ranked)) {
        if (s.nextLow != NoCode) offer(true, s.nextLow - 1, s.ranked - s.lowCount);
    }
}

Choice Covering::Choose() {
    Choice best;
    ChoosePair(best);
    unsigned long long base = pairs.size();
    for (unsigned c : cutColumns) {
        ChooseInterval(c, base, best);
        base += 2ull * columns[c].cuts.size();
    }
    return best;
}

bool Covering::Narrow(const Condition& condition) {
    std::size_t kept = 0;
    for (unsigned e : g)
        if (Matches(e, condition)) g[kept++] = e;
    g.resize(kept);
    unsigned outsideCount = 0;
    if (wholeBlock) {
        block.clear();
        for (unsigned e = 0; e < exampleCount; ++e)
            if (Matches(e, condition)) {
                block.push_back(e);
                outsideCount += !InGoal(e);
            }
        wholeBlock = false;
    } else {
        kept = 0;
        for (unsigned e : block)
            if (Matches(e, condition)) {
                block[kept++] = e;
                outsideCount += !InGoal(e);
            }
        block.resize(kept);
    }
    return outsideCount == 0;
}

RSRule* Covering::Settle() {
    // The intervals on one column become one, at the place of the first.
    std::vector<Condition> merged;
    for (const Condition& c : path) {
        Condition* same = nullptr;
        for (Condition& m : merged)
            if (c.interval && m.interval && m.column == c.column) same = &m;
        if (!same) {
            merged.push_back(c);
            continue;
        }
        same->low = std::max(same->low, c.low);
        same->high = std::min(same->high, c.high);
    }
    // Condition j goes when no example outside the goal matches the other
    // conditions kept: for each such example, how many of the conditions
    // kept it fails, and the sum of their places, which names the one when
    // it fails only one.
    const std::size_t k = merged.size();
    std::vector<bool> kept(k, true);
    failCount.assign(outside.size(), 0);
    failSum.assign(outside.size(), 0);
    for (std::size_t o = 0; o < outside.size(); ++o)
        for (std::size_t j = 0; j < k; ++j)
            if (!Matches(outside[o], merged[j])) {
                ++failCount[o];
                failSum[o] += static_cast<unsigned>(j);
            }
    for (std::size_t j = 0; j < k; ++j) {
        bool needed = false;
        for (std::size_t o = 0; o < outside.size() && !needed; ++o)
            needed = failCount[o] == 1 && failSum[o] == j;
        if (needed) continue;
        kept[j] = false;
        for (std::size_t o = 0; o < outside.size(); ++o)
            if (!Matches(outside[o], merged[j])) {
                --failCount[o];
                failSum[o] -= static_cast<unsigned>(j);
            }
    }
    std::vector<unsigned> ruleMembers;
    for (unsigned e : members) {
        bool matches = true;
        for (std::size_t j = 0; j < k && matches; ++j) matches = !kept[j] || Matches(e, merged[j]);
        if (matches) ruleMembers.push_back(e);
    }
    auto rule = std::make_unique<RSRule>(RCompactSet(exampleCount, std::move(ruleMembers)));
    rule->selectors.reserve(k + 1);
    for (std::size_t j = 0; j < k; ++j) {
        const Condition& c = merged[j];
        const Column& column = columns[c.column];
        if (!c.interval) {
            rule->AddCondition(column.attribute, pairs[c.pair].value, kept[j]);
            continue;
        }
        const double lower = c.low > 0 ? column.cuts[c.low - 1] : -HUGE_VAL;
        const double upper = c.high < column.LastRank() ? column.cuts[c.high] : HUGE_VAL;
        rule->AddInterval(column.attribute, lower, upper, kept[j]);
    }
    return rule.release();
}

RuleSet* Covering::Run() {
    RuleSet* result = new RuleSet(static_cast<int>(exampleCount));
    for (;;) {
        g.clear();
        for (unsigned e : members)
            if (uncovered[e]) g.push_back(e);
        if (g.empty()) break;
        path.clear();
        wholeBlock = true;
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
        rule->block.ForEachMember([&](unsigned e) { uncovered[e] = 0; });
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
