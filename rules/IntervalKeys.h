#ifndef LEM_RULES_INTERVALKEYS_H
#define LEM_RULES_INTERVALKEYS_H

#include <cstddef>
#include <vector>

#include "rules/IntervalColumns.h"
#include "rules/IntervalGoal.h"

// Where the rule's block lies among a cut column's examples by rank: within
// byRank[blockFrom, blockTo), whose examples may have left the block since;
// unrankedOut once an interval of the column has taken the examples without
// a rank out of it.
struct ColumnWalk {
    std::size_t blockFrom, blockTo;
    bool unrankedOut;
};

// What the keys read of the rule's block: its flags by example, the walks by
// cut column (moved inward as a key is checked), and whether the block is
// still every example (no condition yet).
struct RuleBlockView {
    const unsigned char* inBlock;
    ColumnWalk* walks;
    bool whole;
};

// The best interval candidate of every cut column for G, kept from step to
// step of the LEM2 loop, and a tournament over the columns that gives the
// best of all. A column's best interval is read from G's extremes on it: its
// lowest and highest ranks, the next ones inward, and the blocks of the
// intervals they bound. The best interval below a cut ends at G's highest
// rank (or, when that interval holds the rule's block or no cut lies there,
// at the next rank down, missing G's examples at the highest); the best at
// or above a cut starts at G's lowest rank (or the next one up). So each
// column offers two candidates a step whatever its number of cuts.
//
// An extreme changes only when its last example leaves G (Left), the next
// one then found in G's counts by rank (IntervalGoal::GRanks), looking
// inward; a column's key is made anew only when its extremes change or an
// example leaving G may let a candidate that misses it beat the key. An
// interval that holds all of G may hold the rule's block, which shrinks at
// every step: such a key is checked only when it would be chosen, and gives
// way to the column's next best when it holds the block.
class IntervalKeys {
public:
    // The two ends of G's ranks on a column: Low, the intervals at or above a
    // cut; High, those below.
    enum Side : unsigned { Low = 0, High = 1 };

    // G's rank at one end of a column (NoCode: none), the next one inward
    // (NoCode: none), the blocks of the intervals from each out to the
    // column's end, and, once found, that the interval from rank outward
    // holds the rule's block: the block only shrinks, so it holds it until
    // rank changes.
    struct End {
        unsigned rank, next;
        unsigned block, nextBlock;
        bool held;
    };
    // What the choice reads of a cut column for the rule being made, small
    // and together so that a step reads every column's at little cost; and
    // how many examples of G and of the block have no rank there.
    struct Extremes {
        unsigned last;                 // the column's last rank
        unsigned long long orderBase;  // the place of its first interval in the candidate order
        End end[2];
        unsigned unranked, blockUnranked;
    };
    // The best interval, as the choice weighs it; overlap 0 when none.
    struct Best {
        unsigned overlap = 0;
        unsigned blockCount = 0;
        unsigned long long order = 0;
        IntervalCondition condition{};
    };

    // The interval candidates come after the goal's pairs in the candidate
    // order. The goal must outlive the keys.
    explicit IntervalKeys(const IntervalGoal& goal);

    Extremes& At(unsigned k) { return extremes[k]; }
    const Extremes& At(unsigned k) const { return extremes[k]; }
    // G's extremes on cut column k found anew from counts by rank, G's
    // ranks lying in [lowest, highest].
    void Find(unsigned k, const unsigned* counts, unsigned lowest, unsigned highest);
    // Every key is made anew at the next choice (G made anew).
    void MarkAllStale() { keysStale = true; }
    // After an example left G: codes, its codes on the cut columns; left,
    // how many examples of G hold its rank there now (IntervalGoal::LeaveG).
    void Left(const unsigned* codes, const unsigned* left);
    // The best interval for G, of size gSize, given the rule's block.
    Best Choose(unsigned gSize, const RuleBlockView& block);

private:
    static constexpr unsigned NoCode = IntervalColumns::NoCode;

    // A column's best interval for G, kept from step to step: G's size
    // shifts every overlap alike, so the key holds how many examples of G the
    // interval misses (deficit) rather than its overlap. unverified: it holds
    // all of G and may hold the rule's block.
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

    // The first rank from r inward on side s, not past bound, that some
    // example holds by counts; NoCode for none.
    static unsigned Inward(const unsigned* counts, unsigned r, unsigned bound, Side s);
    // After end s's rank (its next one) lost its last example of G.
    void Gone(unsigned k, Side s);
    void NextGone(unsigned k, Side s);
    void Blocks(unsigned k, Side s);
    void Watch(unsigned k);
    // Whether the candidate from end s's rank outward is offered, rather
    // than the one from its next rank.
    static bool OffersRank(const Extremes& x, Side s);
    // Whether the rule's block lies from end s's rank outward on column k,
    // without an unranked example.
    bool Holds(unsigned k, Side s, const RuleBlockView& block);
    ColumnKey KeyOf(unsigned k) const;
    // The counts at which an example leaving G at the rank of end s may
    // change column k's key (Watch): at 0 the rank is gone; above 0 only a
    // candidate that misses the examples of that rank has moved, and it
    // matters when it is the key or may now beat it.
    void SetTriggers(unsigned k);
    void Renew(unsigned k);
    void Replay(unsigned k);
    void RebuildKeys();
    void UpdateKeys();
    void MarkColumn(unsigned k) {
        if (!marked[k]) {
            marked[k] = 1;
            markedList.push_back(k);
        }
    }

    const IntervalGoal& goal;
    const std::vector<IntervalColumns::CutColumn>& columns;
    std::vector<Extremes> extremes;  // by cut column
    // The ranks the examples leaving G are checked against, by kind: every
    // column's low rank, then low next, high rank and high next (Watch);
    // the triggers by side, then column (SetTriggers).
    std::vector<unsigned> watched, triggers;
    std::vector<unsigned char> hits;
    // The columns' keys and a tournament over them: node i (from 1) holds
    // the better column of its two children, leaves from treeBase on.
    std::vector<ColumnKey> keys;
    std::vector<unsigned> tree;
    unsigned treeBase = 1;
    bool keysStale = true;
    std::vector<unsigned char> marked;
    std::vector<unsigned> markedList;
};

#endif
