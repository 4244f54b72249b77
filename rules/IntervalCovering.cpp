#include "rules/IntervalCovering.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "driver/LogMessage.h"
#include "rules/IntervalColumns.h"
#include "rules/IntervalGoal.h"
#include "rules/IntervalKeys.h"
#include "rules/IntervalSettler.h"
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
//   once a rule, the counts of G (IntervalGoal) and the keys of the columns
//   (IntervalKeys) then updated;
// - an interval taken into the rule trims the block from the two ends of the
//   column's examples by rank (ColumnWalk), and whether an interval holds
//   the block is read at those ends;
// - the rule of a path is settled apart (IntervalSettler).

namespace {

constexpr unsigned NoCode = IntervalColumns::NoCode;

// A candidate as the choice weighs it: the overlap with G, the size of the
// block and the place in the candidate order.
struct Choice {
    unsigned overlap = 0;
    unsigned blockCount = 0;
    unsigned long long order = 0;
    IntervalCondition condition{};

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

class Covering {
public:
    Covering(const ObjectSet& goal, const IntervalColumns& columns, GoalMessages* messages);
    RuleSet* Run();

private:
    // G and the block of a rule without conditions, G being U, the examples
    // no rule matches yet.
    void BeginRule();
    // The best candidate for G, given the rule so far; overlap 0 when none.
    Choice Choose();
    // Narrows G and the rule's block by condition; false while the block
    // has examples outside the goal.
    bool Narrow(const IntervalCondition& condition);
    // The same for the first condition of a rule: G and the block are made
    // anew from the condition's examples rather than most examples taken
    // out of them one by one.
    bool NarrowFirst(const IntervalCondition& condition);
    // The same for an interval, from the ends of its column by rank.
    bool NarrowByInterval(const IntervalCondition& condition);
    // Keeps in the block's list the examples of the block that match
    // condition, taking the others out of the block.
    void KeepMatching(const IntervalCondition& condition);
    void TakeOutOfBlock(unsigned e);
    void TakeOutOfG(unsigned e);

    const IntervalColumns& table;
    const std::vector<IntervalColumns::CutColumn>& cutColumns;
    IntervalGoal goal;
    IntervalKeys keys;
    IntervalSettler settler;
    GoalMessages* messages;
    // The rule being made.
    std::vector<unsigned char> inG, inBlock;  // by example
    unsigned gSize = 0;
    unsigned outsideInBlock = 0;
    std::vector<unsigned> countLeft;  // working room of TakeOutOfG
    std::vector<ColumnWalk> walks;    // by cut column
    std::vector<IntervalCondition> path;
    std::vector<unsigned char> chosen;  // by pair
    // The block's examples, those gone included (inBlock says which are
    // not), and G's when the block was made by NarrowFirst.
    std::vector<unsigned> blockList, gList;
    bool wholeBlock = true;  // no condition yet: the block is every example
};

Covering::Covering(const ObjectSet& target, const IntervalColumns& intervalColumns, GoalMessages* goalMessages)
    : table(intervalColumns),
      cutColumns(intervalColumns.CutColumns()),
      goal(target, intervalColumns),
      keys(goal),
      settler(goal),
      messages(goalMessages) {
    const unsigned exampleCount = goal.ExampleCount();
    inBlock.assign(exampleCount, 0);
    inG.assign(exampleCount, 0);
    chosen.assign(goal.Pairs().size(), 0);
    walks.resize(cutColumns.size());
    countLeft.assign(cutColumns.size(), 0);
}

void Covering::BeginRule() {
    // Until the first condition the block is every example and G is U:
    // inBlock and inG are made by NarrowFirst.
    wholeBlock = true;
    keys.MarkAllStale();
    goal.BeginG();
    outsideInBlock = static_cast<unsigned>(goal.Outside().size());
    gSize = goal.USize();
    for (unsigned k = 0; k < cutColumns.size(); ++k) {
        const IntervalColumns::CutColumn& column = cutColumns[k];
        IntervalKeys::Extremes& x = keys.At(k);
        walks[k] = {0, column.byRank.size(), false};
        x.blockUnranked = static_cast<unsigned>(column.unranked.size());
        x.unranked = goal.UUnranked(k);
        keys.Find(k, goal.URanks(k), goal.ULowest(k), goal.UHighest(k));
        if (x.end[IntervalKeys::Low].rank != NoCode)
            goal.SetUBounds(k, x.end[IntervalKeys::Low].rank, x.end[IntervalKeys::High].rank);
    }
}

Choice Covering::Choose() {
    Choice best;
    const std::vector<IntervalGoal::Pair>& pairs = goal.Pairs();
    const std::vector<unsigned>& pairCount = goal.GPairCounts();
    for (unsigned pair = 0; pair < pairs.size(); ++pair)
        if (!chosen[pair] && best.LosesTo(pairCount[pair], pairs[pair].blockCount, pair)) {
            best.overlap = pairCount[pair];
            best.blockCount = pairs[pair].blockCount;
            best.order = pair;
            best.condition = {false, pair, 0, 0, 0};
        }
    const IntervalKeys::Best interval = keys.Choose(gSize, {inBlock.data(), walks.data(), wholeBlock});
    if (best.LosesTo(interval.overlap, interval.blockCount, interval.order)) {
        best.overlap = interval.overlap;
        best.blockCount = interval.blockCount;
        best.order = interval.order;
        best.condition = interval.condition;
    }
    return best;
}

void Covering::TakeOutOfG(unsigned e) {
    inG[e] = 0;
    --gSize;
    goal.LeaveG(e, countLeft.data());
    keys.Left(table.CutCodes(e), countLeft.data());
}

void Covering::TakeOutOfBlock(unsigned e) {
    inBlock[e] = 0;
    if (!goal.InGoal(e)) --outsideInBlock;
    goal.ForEachUnranked(e, [&](unsigned k) { --keys.At(k).blockUnranked; });
    if (inG[e]) TakeOutOfG(e);
}

bool Covering::NarrowFirst(const IntervalCondition& condition) {
    // The flags of the last rule's block and G: all among its block's list.
    for (unsigned e : blockList) inBlock[e] = inG[e] = 0;
    blockList.clear();
    goal.ForEachInBlock(condition, [&](unsigned e) {
        blockList.push_back(e);
        return true;
    });
    wholeBlock = false;
    keys.MarkAllStale();
    goal.StartG();
    outsideInBlock = 0;
    gSize = 0;
    for (unsigned k = 0; k < cutColumns.size(); ++k) keys.At(k).unranked = keys.At(k).blockUnranked = 0;
    gList.clear();
    for (unsigned e : blockList) {
        inBlock[e] = 1;
        outsideInBlock += !goal.InGoal(e);
        goal.ForEachUnranked(e, [&](unsigned k) { ++keys.At(k).blockUnranked; });
        if (!goal.Uncovered(e)) continue;
        inG[e] = 1;
        ++gSize;
        gList.push_back(e);
        goal.ForEachUnranked(e, [&](unsigned k) { ++keys.At(k).unranked; });
        goal.AddToG(e);
    }
    goal.CountG(gList, inG.data(), gSize);
    for (unsigned k = 0; k < cutColumns.size(); ++k) keys.Find(k, goal.GRanks(k), goal.GLowest(k), goal.GHighest(k));
    if (condition.interval) {
        const IntervalColumns::CutColumn& column = cutColumns[condition.cut];
        walks[condition.cut] = {column.RankStart(condition.low), column.RankStart(condition.high + 1), true};
    }
    return outsideInBlock == 0;
}

void Covering::KeepMatching(const IntervalCondition& condition) {
    std::size_t left = 0;
    for (unsigned e : blockList) {
        if (!inBlock[e]) continue;
        if (!goal.Matches(e, condition))
            TakeOutOfBlock(e);
        else
            blockList[left++] = e;
    }
    blockList.resize(left);
}

bool Covering::NarrowByInterval(const IntervalCondition& condition) {
    const IntervalColumns::CutColumn& column = cutColumns[condition.cut];
    ColumnWalk& walk = walks[condition.cut];
    // The examples below low and above high are at the two ends of the
    // column's examples by rank, the unranked ones lie in no interval;
    // unless the block's list is shorter than those ends.
    const std::size_t from = column.RankStart(condition.low), to = column.RankStart(condition.high + 1);
    const std::size_t ends = (from > walk.blockFrom ? from - walk.blockFrom : 0) +
                             (walk.blockTo > to ? walk.blockTo - to : 0) +
                             (walk.unrankedOut ? 0 : column.unranked.size());
    if (blockList.size() < ends) {
        KeepMatching(condition);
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

bool Covering::Narrow(const IntervalCondition& condition) {
    if (path.size() == 1) return NarrowFirst(condition);
    if (condition.interval) return NarrowByInterval(condition);
    KeepMatching(condition);
    return outsideInBlock == 0;
}

RuleSet* Covering::Run() {
    RuleSet* result = new RuleSet(static_cast<int>(goal.ExampleCount()));
    const CurrentDataSetValues& data = table.DataSet();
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
        for (const IntervalCondition& c : path)
            if (!c.interval) chosen[c.pair] = 0;
        if (!complete) {
            result->incomplete = true;
            return result;
        }
        RSRule* rule = settler.Settle(path);
        const std::string shown = rule->ConditionsText(data.descriptors) + "\n";
        if (messages)
            messages->Console(shown);
        else
            ConsoleOnly("%s", shown.c_str());
        rule->block.ForEachMember([&](unsigned e) {
            if (goal.Uncovered(e)) goal.Cover(e);
        });
        result->Add(rule);
    }
    result->Prune(goal.Goal());
    return result;
}

}  // namespace

RuleSet* IntervalCovering(const ObjectSet& goal, const IntervalColumns* columns, GoalMessages* messages) {
    std::unique_ptr<IntervalColumns> ownColumns;
    if (!columns) {
        ownColumns = std::make_unique<IntervalColumns>(CurrentDataSet());
        columns = ownColumns.get();
    }
    Covering covering(goal, *columns, messages);
    return covering.Run();
}
