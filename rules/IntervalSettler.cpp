#include "rules/IntervalSettler.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "rules/RCompactSet.h"

IntervalSettler::IntervalSettler(const IntervalGoal& intervalGoal) : goal(intervalGoal) {}

template <class Visit>
void IntervalSettler::ForEachOfSmallest(const std::vector<IntervalCondition>& conditions,
                                        const std::vector<unsigned>& some, const std::vector<unsigned>& within,
                                        Visit visit) const {
    const IntervalCondition* smallest = &conditions[some[0]];
    for (unsigned i : some)
        if (goal.BlockCount(conditions[i]) < goal.BlockCount(*smallest)) smallest = &conditions[i];
    if (within.size() <= goal.BlockCount(*smallest)) {
        for (unsigned e : within)
            if (!visit(e)) return;
        return;
    }
    goal.ForEachInBlock(*smallest, visit);
}

void IntervalSettler::CountFailures(const std::vector<IntervalCondition>& merged, std::vector<unsigned>& alone) {
    const std::vector<unsigned>& outside = goal.Outside();
    const IntervalColumns& columns = goal.Columns();
    failCount.assign(outside.size(), 0);
    failSum.assign(outside.size(), 0);
    // The intervals as the loop over an example's cut codes tests them, by
    // cut column (each has one interval at most after the merge): the code
    // fails when code - low exceeds high - low; a column without an
    // interval fails no code.
    const std::size_t m = columns.CutColumns().size();
    std::vector<unsigned> low(m, 0), span(m, ~0u), place(m, 0), pairPlace;
    for (std::size_t j = 0; j < merged.size(); ++j) {
        const IntervalCondition& c = merged[j];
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
        const unsigned* codes = columns.CutCodes(e);
        unsigned count = 0, sum = 0;
        for (std::size_t c = 0; c < m; ++c) {
            const unsigned fails = codes[c] - low[c] > span[c];
            count += fails;
            sum += place[c] & (0u - fails);
        }
        for (unsigned j : pairPlace)
            if (!goal.Matches(e, merged[j])) {
                ++count;
                sum += j;
            }
        failCount[o] = count;
        failSum[o] = sum;
        if (count == 1) ++alone[sum];
    }
}

void IntervalSettler::DropByCounts(const std::vector<IntervalCondition>& merged, std::vector<unsigned char>& kept) {
    // For each example outside the goal: how many of the conditions kept it
    // fails, and the sum of their places, which names the one when it fails
    // only one; by condition, how many fail it alone. The rows of the
    // examples outside are read in order, once and again for each
    // condition dropped.
    const std::vector<unsigned>& outside = goal.Outside();
    std::vector<unsigned> alone(merged.size(), 0);
    CountFailures(merged, alone);
    const auto dropped = [&](unsigned j, std::size_t o) {
        failSum[o] -= j;
        if (--failCount[o] == 1) ++alone[failSum[o]];
    };
    const std::size_t m = goal.Columns().CutColumns().size();
    for (std::size_t j = 0; j < merged.size(); ++j) {
        if (alone[j] > 0) continue;
        kept[j] = 0;
        const IntervalCondition& c = merged[j];
        const unsigned at = static_cast<unsigned>(j);
        if (!c.interval) {
            for (std::size_t o = 0; o < outside.size(); ++o)
                if (!goal.Matches(outside[o], c)) dropped(at, o);
            continue;
        }
        const unsigned* column = goal.Columns().CutCodes(0) + c.cut;
        const unsigned cLow = c.low, cSpan = c.high - c.low;
        for (std::size_t o = 0; o < outside.size(); ++o)
            if (column[static_cast<std::size_t>(outside[o]) * m] - cLow > cSpan) dropped(at, o);
    }
}

void IntervalSettler::DropByBlocks(const std::vector<IntervalCondition>& merged,
                                   std::vector<unsigned char>& kept) const {
    // An example outside the goal that matches the other conditions kept
    // lies in the smallest of their blocks: it is walked, each example
    // tested against the rest.
    const std::vector<unsigned>& outside = goal.Outside();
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
            if (goal.InGoal(e) || !MatchesAll(e, merged, others)) return true;
            stays = true;
            return false;
        });
        kept[j] = stays;
    }
}

RSRule* IntervalSettler::Settle(const std::vector<IntervalCondition>& path) {
    const std::vector<IntervalColumns::CutColumn>& cutColumns = goal.Columns().CutColumns();
    // The intervals on one column become one, at the place of the first.
    std::vector<IntervalCondition> merged;
    mergedAt.assign(cutColumns.size(), IntervalGoal::NoPair);
    for (const IntervalCondition& c : path) {
        if (!c.interval || mergedAt[c.cut] == IntervalGoal::NoPair) {
            if (c.interval) mergedAt[c.cut] = static_cast<unsigned>(merged.size());
            merged.push_back(c);
            continue;
        }
        IntervalCondition& same = merged[mergedAt[c.cut]];
        same.low = std::max(same.low, c.low);
        same.high = std::min(same.high, c.high);
    }
    // Condition j goes when no example outside the goal matches the other
    // conditions kept.
    const std::size_t k = merged.size();
    std::vector<unsigned char> kept(k, 1);
    unsigned smallest = goal.ExampleCount();
    for (const IntervalCondition& c : merged) smallest = std::min(smallest, goal.BlockCount(c));
    if (goal.Outside().size() <= 8 * static_cast<std::size_t>(smallest))
        DropByCounts(merged, kept);
    else
        DropByBlocks(merged, kept);
    // The block: the goal's examples that match the conditions kept.
    std::vector<unsigned> others;
    for (std::size_t i = 0; i < k; ++i)
        if (kept[i]) others.push_back(static_cast<unsigned>(i));
    std::vector<unsigned> ruleMembers;
    if (others.empty()) {
        ruleMembers = goal.Members();
    } else {
        ForEachOfSmallest(merged, others, goal.Members(), [&](unsigned e) {
            if (goal.InGoal(e) && MatchesAll(e, merged, others)) ruleMembers.push_back(e);
            return true;
        });
        std::sort(ruleMembers.begin(), ruleMembers.end());
    }
    auto rule = std::make_unique<RSRule>(RCompactSet(goal.ExampleCount(), std::move(ruleMembers)));
    rule->selectors.reserve(k + 1);
    for (std::size_t j = 0; j < k; ++j) {
        const IntervalCondition& c = merged[j];
        if (!c.interval) {
            const IntervalGoal::Pair& pair = goal.Pairs()[c.pair];
            rule->AddCondition(goal.Columns().PairColumns()[pair.column].attribute, pair.value, kept[j] != 0);
            continue;
        }
        const IntervalColumns::CutColumn& column = cutColumns[c.cut];
        const double lower = c.low > 0 ? column.cuts[c.low - 1] : -HUGE_VAL;
        const double upper = c.high < column.LastRank() ? column.cuts[c.high] : HUGE_VAL;
        rule->AddInterval(column.attribute, lower, upper, kept[j] != 0);
    }
    return rule.release();
}
