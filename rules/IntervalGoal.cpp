/*
 * Builds one goal's index over the interval columns and keeps the counts a rule search reads as
 * examples leave U and G. The constructor splits examples into goal members and the rest, lists
 * the goal's pairs, indexes each example's unranked cut columns, lays all cut columns' ranks end
 * to end through rankBase, then counts U. Cover removes examples from U; a rule starts with
 * BeginG, and each later step runs StartG, AddToG per example, then CountG.
 */
#include "rules/IntervalGoal.h"

#include <algorithm>

#include "isf/TExample.h"

IntervalGoal::IntervalGoal(const ObjectSet& target, const IntervalColumns& intervalColumns)
    : columns(intervalColumns),
      pairColumns(intervalColumns.PairColumns()),
      goal(target),
      exampleCount(intervalColumns.ExampleCount()) {
    if (goal.Size() != exampleCount) goal.Resize(exampleCount, false);
    inGoal.assign(exampleCount, 0);
    goal.ForEachMember([&](unsigned e) { inGoal[e] = 1; });
    // Walking e upward keeps members and outside increasing.
    for (unsigned e = 0; e < exampleCount; ++e) (inGoal[e] ? members : outside).push_back(e);
    ListPairs();
    const std::vector<IntervalColumns::CutColumn>& cutColumns = columns.CutColumns();
    // A counting sort: unrankedStart[e + 1] first counts the cut columns leaving e unranked, and
    // the prefix sums make [unrankedStart[e], unrankedStart[e + 1]) e's slice of unrankedIn;
    // counts 1, 0, 2 give starts 0, 1, 1, 3.
    unrankedStart.assign(exampleCount + 1, 0);
    for (const IntervalColumns::CutColumn& column : cutColumns)
        for (unsigned e : column.unranked) ++unrankedStart[e + 1];
    for (unsigned e = 0; e < exampleCount; ++e) unrankedStart[e + 1] += unrankedStart[e];
    unrankedIn.resize(unrankedStart[exampleCount]);
    // next is each example's write position in its slice; filling column by column lists each
    // slice's columns increasing.
    std::vector<unsigned> next(unrankedStart.begin(), unrankedStart.end() - 1);
    for (unsigned k = 0; k < cutColumns.size(); ++k)
        for (unsigned e : cutColumns[k].unranked) unrankedIn[next[e]++] = k;
    rankBase.assign(cutColumns.size() + 1, 0);
    // Column k has LastRank() + 1 ranks, so rankBase[k] is where its counts begin and
    // rankBase.back() sizes uRanks and gRanks.
    for (std::size_t k = 0; k < cutColumns.size(); ++k) rankBase[k + 1] = rankBase[k] + cutColumns[k].LastRank() + 1;
    // The widest bounds, before any SetUBounds.
    uLowest.assign(cutColumns.size(), 0);
    uHighest.resize(cutColumns.size());
    for (std::size_t k = 0; k < cutColumns.size(); ++k) uHighest[k] = cutColumns[k].LastRank();
    gLowest.assign(cutColumns.size(), 0);
    gHighest.assign(cutColumns.size(), 0);
    CountU();
}

void IntervalGoal::ListPairs() {
    pairOf.resize(pairColumns.size());
    for (unsigned c = 0; c < pairColumns.size(); ++c) pairOf[c].assign(pairColumns[c].pairCount, NoPair);
    std::vector<unsigned char> hasPairs(pairColumns.size(), 0);
    const CurrentDataSetValues& data = columns.DataSet();
    for (unsigned e : members)
        for (unsigned c = 0; c < pairColumns.size(); ++c) {
            const IntervalColumns::PairColumn& column = pairColumns[c];
            const unsigned code = column.PairOf(e);
            // A code at or above pairCount means e has no pair in this column; a listed code keeps
            // its first place, so pairs follow members' order, then column order.
            if (code >= column.pairCount || pairOf[c][code] != NoPair) continue;
            pairOf[c][code] = static_cast<unsigned>(pairs.size());
            // The value comes from e, the first goal example met holding the pair.
            pairs.push_back({c, code, column.BlockCount(code), data.examples[e].GetValue(column.attribute)});
            hasPairs[c] = 1;
        }
    // ForEachPairOf visits only these columns.
    for (unsigned c = 0; c < pairColumns.size(); ++c)
        if (hasPairs[c]) withPairs.push_back(c);
}

void IntervalGoal::CountU() {
    uncovered = inGoal;
    uSize = static_cast<unsigned>(members.size());
    uPairCount.assign(pairs.size(), 0);
    uUnranked.assign(rankBase.size() - 1, 0);
    uRanks.assign(rankBase.back(), 0);
    gRanks.assign(rankBase.back(), 0);
    const std::size_t m = rankBase.size() - 1;
    // Codes at or above MissingCode carry no rank; those examples are counted in uUnranked
    // instead.
    for (unsigned e : members) {
        ForEachUnranked(e, [&](unsigned k) { ++uUnranked[k]; });
        ForEachPairOf(e, [&](unsigned pair) { ++uPairCount[pair]; });
        const unsigned* codes = columns.CutCodes(e);
        for (std::size_t k = 0; k < m; ++k)
            if (codes[k] < MissingCode) ++uRanks[rankBase[k] + codes[k]];
    }
}

// Undoes what CountU added for e; e must still be in U.
void IntervalGoal::Cover(unsigned e) {
    uncovered[e] = 0;
    --uSize;
    ForEachUnranked(e, [&](unsigned k) { --uUnranked[k]; });
    ForEachPairOf(e, [&](unsigned pair) { --uPairCount[pair]; });
    const unsigned* codes = columns.CutCodes(e);
    const std::size_t m = rankBase.size() - 1;
    for (std::size_t k = 0; k < m; ++k)
        if (codes[k] < MissingCode) --uRanks[rankBase[k] + codes[k]];
}

void IntervalGoal::BeginG() {
    countsOfG = uRanks.data();
    // Copied, since AddToG and LeaveG change gPairCount.
    gPairCount = uPairCount;
}

void IntervalGoal::StartG() {
    countsOfG = gRanks.data();
    gPairCount.assign(pairs.size(), 0);
}

void IntervalGoal::CountG(const std::vector<unsigned>& list, const unsigned char* inG, unsigned gSize) {
    const std::size_t m = rankBase.size() - 1;
    // The counts left by the last rule: cleared whole, or at the ranks of the
    // examples counted.
    if (gCountedAll || gRanks.size() <= gCounted.size() * m) {
        std::fill(gRanks.begin(), gRanks.end(), 0);
    } else {
        for (unsigned e : gCounted) {
            const unsigned* codes = columns.CutCodes(e);
            for (std::size_t k = 0; k < m; ++k)
                if (codes[k] < MissingCode) gRanks[rankBase[k] + codes[k]] = 0;
        }
    }
    const std::size_t outOfBlock = uSize - gSize;  // U's examples the first condition left out
    // Subtracting costs about outOfBlock * m plus the copy; counting costs gSize * m. With one cut
    // column of 4 ranks and U of 3, G of all three gives 0 + 0 < 3, a copy; G of one gives 2 + 0 <
    // 1, false, so it is counted.
    if (outOfBlock * m + gRanks.size() / 8 < static_cast<std::size_t>(gSize) * m) {
        // G is most of U: U's counts, less those of the examples left out;
        // G's ranks lie within U's.
        std::copy(uRanks.begin(), uRanks.end(), gRanks.begin());
        gCountedAll = true;
        for (unsigned e : members) {
            if (!uncovered[e] || inG[e]) continue;
            const unsigned* codes = columns.CutCodes(e);
            for (std::size_t k = 0; k < m; ++k)
                if (codes[k] < MissingCode) --gRanks[rankBase[k] + codes[k]];
        }
        // U's recorded bounds contain G's ranks, though maybe not tightly.
        gLowest = uLowest;
        gHighest = uHighest;
        return;
    }
    gCountedAll = false;
    gCounted = list;
    // With an empty list gLowest stays NoCode, above gHighest.
    gLowest.assign(m, IntervalColumns::NoCode);
    gHighest.assign(m, 0);
    for (unsigned e : list) {
        const unsigned* codes = columns.CutCodes(e);
        for (std::size_t k = 0; k < m; ++k) {
            const unsigned code = codes[k];
            if (code >= MissingCode) continue;
            ++gRanks[rankBase[k] + code];
            gLowest[k] = std::min(gLowest[k], code);
            gHighest[k] = std::max(gHighest[k], code);
        }
    }
}
