#ifndef LEM_RULES_INTERVALGOAL_H
#define LEM_RULES_INTERVALGOAL_H

#include <cstddef>
#include <vector>

#include "roughset/ObjectSet.h"
#include "rules/IntervalColumns.h"

// A condition of a rule with intervals: pair number pair of the goal
// (IntervalGoal::Pairs), or the interval of ranks low to high of cut column
// cut (a place in IntervalColumns::CutColumns).
struct IntervalCondition {
    bool interval;
    unsigned pair;
    unsigned cut;
    unsigned low, high;
};

// One goal of the covering with intervals and the counts the LEM2 loop
// chooses by, kept as examples leave sets rather than counted anew: the
// goal's examples and the others; its pairs, the candidates (a = v) in the
// order first met (by example of the goal, then attribute); U, the examples
// of the goal no rule covers yet, with its counts by pair, by rank on every
// cut column and of examples without a rank; and G, the examples of U in the
// block of the rule being made, with its counts by pair and by rank.
//
// Until the rule's first condition G is U (BeginG): G's counts by rank are
// then U's own. After it G is counted anew from its examples (StartG, AddToG,
// CountG) and loses examples one by one (LeaveG). The columns must outlive
// the goal.
class IntervalGoal {
public:
    static constexpr unsigned NoPair = ~0u;

    struct Pair {
        unsigned column;  // a place in IntervalColumns::PairColumns
        unsigned code;    // the pair's place in that column
        unsigned blockCount;
        double value;  // as the goal's first example holding it stores it
    };

    IntervalGoal(const ObjectSet& goal, const IntervalColumns& columns);
    IntervalGoal(const IntervalGoal&) = delete;
    IntervalGoal& operator=(const IntervalGoal&) = delete;

    const IntervalColumns& Columns() const { return columns; }
    const ObjectSet& Goal() const { return goal; }
    unsigned ExampleCount() const { return exampleCount; }
    bool InGoal(unsigned e) const { return inGoal[e] != 0; }
    // The examples of the goal and the others, increasing.
    const std::vector<unsigned>& Members() const { return members; }
    const std::vector<unsigned>& Outside() const { return outside; }
    // The candidates that are pairs, in the candidate order.
    const std::vector<Pair>& Pairs() const { return pairs; }

    bool Matches(unsigned e, const IntervalCondition& c) const {
        if (c.interval) {
            const unsigned code = columns.CutCodes(e)[c.cut];
            return code - c.low <= c.high - c.low;  // unranked codes lie above every rank
        }
        const Pair& pair = pairs[c.pair];
        return pairColumns[pair.column].PairOf(e) == pair.code;
    }
    unsigned BlockCount(const IntervalCondition& c) const {
        return c.interval ? columns.CutColumns()[c.cut].RangeCount(c.low, c.high) : pairs[c.pair].blockCount;
    }
    // Visits the examples of the block of c, increasing for a pair and by
    // rank for an interval, until visit returns false.
    template <class Visit>
    void ForEachInBlock(const IntervalCondition& c, Visit visit) const {
        const unsigned* from;
        const unsigned* to;
        if (c.interval) {
            const IntervalColumns::CutColumn& column = columns.CutColumns()[c.cut];
            from = column.byRank.data() + column.RankStart(c.low);
            to = column.byRank.data() + column.RankStart(c.high + 1);
        } else {
            const IntervalColumns::PairColumn& column = pairColumns[pairs[c.pair].column];
            from = column.examples + column.start[pairs[c.pair].code];
            to = column.examples + column.start[pairs[c.pair].code + 1];
        }
        for (; from != to; ++from)
            if (!visit(*from)) return;
    }
    // Calls visit(k) for every cut column k where example e has no rank.
    template <class Visit>
    void ForEachUnranked(unsigned e, Visit visit) const {
        for (unsigned i = unrankedStart[e]; i < unrankedStart[e + 1]; ++i) visit(unrankedIn[i]);
    }

    // U.
    bool Uncovered(unsigned e) const { return uncovered[e] != 0; }
    const unsigned char* UncoveredFlags() const { return uncovered.data(); }
    unsigned USize() const { return uSize; }
    unsigned UUnranked(unsigned k) const { return uUnranked[k]; }
    // The counts by rank of cut column k.
    const unsigned* URanks(unsigned k) const { return uRanks.data() + rankBase[k]; }
    // U's lowest and highest ranks on cut column k as last recorded
    // (SetUBounds): they only move inward, so a search may start there.
    unsigned ULowest(unsigned k) const { return uLowest[k]; }
    unsigned UHighest(unsigned k) const { return uHighest[k]; }
    void SetUBounds(unsigned k, unsigned lowest, unsigned highest) {
        uLowest[k] = lowest;
        uHighest[k] = highest;
    }
    // Takes example e, of U, out of U.
    void Cover(unsigned e);

    // G.
    // G is U.
    void BeginG();
    // G is empty, to be filled by AddToG and then counted by rank (CountG).
    void StartG();
    void AddToG(unsigned e) {
        ForEachPairOf(e, [&](unsigned pair) { ++gPairCount[pair]; });
    }
    // Counts G's examples, those of list, by rank on every cut column; G's
    // flags are inG, its size gSize. The ranks of G then lie within
    // [GLowest(k), GHighest(k)] on cut column k.
    void CountG(const std::vector<unsigned>& list, const unsigned char* inG, unsigned gSize);
    unsigned GLowest(unsigned k) const { return gLowest[k]; }
    unsigned GHighest(unsigned k) const { return gHighest[k]; }
    // How many examples of G hold each pair, and each rank of cut column k.
    const std::vector<unsigned>& GPairCounts() const { return gPairCount; }
    const unsigned* GRanks(unsigned k) const { return countsOfG + rankBase[k]; }
    // Takes example e out of G's counts; left[k]: how many examples of G
    // hold e's rank of cut column k now, 0 where e has none.
    void LeaveG(unsigned e, unsigned* left) {
        const unsigned* codes = columns.CutCodes(e);
        const std::size_t m = rankBase.size() - 1;
        const std::size_t* base = rankBase.data();
        unsigned* counts = gRanks.data();
        for (std::size_t k = 0; k < m; ++k) left[k] = codes[k] < MissingCode ? --counts[base[k] + codes[k]] : 0;
        ForEachPairOf(e, [&](unsigned pair) { --gPairCount[pair]; });
    }

private:
    static constexpr unsigned MissingCode = IntervalColumns::MissingCode;

    template <class Visit>
    void ForEachPairOf(unsigned e, Visit visit) const {
        for (unsigned c : withPairs) {
            const unsigned code = pairColumns[c].PairOf(e);
            if (code < pairColumns[c].pairCount && pairOf[c][code] != NoPair) visit(pairOf[c][code]);
        }
    }
    void ListPairs();
    void CountU();

    const IntervalColumns& columns;
    const std::vector<IntervalColumns::PairColumn>& pairColumns;
    ObjectSet goal;
    unsigned exampleCount;
    std::vector<unsigned char> inGoal;  // by example
    std::vector<unsigned> members, outside;
    std::vector<Pair> pairs;
    std::vector<std::vector<unsigned>> pairOf;  // by pair column and code: the pair, or NoPair
    std::vector<unsigned> withPairs;            // the pair columns that have pairs
    // By example, the cut columns where it has no rank: [unrankedStart[e],
    // unrankedStart[e + 1]) of unrankedIn.
    std::vector<unsigned> unrankedStart, unrankedIn;
    std::vector<unsigned char> uncovered;  // by example
    unsigned uSize = 0;
    std::vector<unsigned> uPairCount, uUnranked;
    // The counts by rank of U and of G, the ranks of cut column k from
    // rankBase[k] on.
    std::vector<std::size_t> rankBase;
    std::vector<unsigned> uRanks, gRanks, uLowest, uHighest;
    const unsigned* countsOfG = nullptr;  // uRanks until StartG, then gRanks
    std::vector<unsigned> gPairCount;
    std::vector<unsigned> gCounted;  // the examples gRanks last counted
    bool gCountedAll = false;        // or gRanks came from U's counts
    std::vector<unsigned> gLowest, gHighest;
};

#endif
