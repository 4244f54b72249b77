#ifndef LEM_RULES_PATHCACHE_H
#define LEM_RULES_PATHCACHE_H

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "rules/CodedGoal.h"
#include "rules/UncoveredRows.h"

// The overlap of one candidate with a set of rows.
struct Overlap {
    unsigned candidate;
    unsigned count;
};

// The state after choosing the conditions of a path (a sequence of
// candidates): G, the rows of U that match them all, with the overlaps of G
// with every candidate that still meets it; and whether the path's block lies
// in the goal, with the examples outside the goal that match it once they
// are few.
struct PathNode {
    PathNode* parent = nullptr;
    unsigned candidate = NoCandidate;  // the path's last condition; the parents hold the others
    unsigned depth = 0;                // the number of conditions of the path
    std::vector<unsigned> rows;        // G; may still hold rows covered since stamp
    std::vector<Overlap> relevant;     // the candidates meeting G, in candidate order
    // The condition the covering chooses after this path, which depends on
    // the relevant candidates alone (the path's own are passed over): kept
    // until they change.
    bool bestKnown = false;
    unsigned best = NoCandidate;
    std::size_t stamp = 0;  // log length G was last brought up to date with
    // Examples outside the goal matching the path, as the words where they
    // are: listed when in few words, otherwise recomputed from the blocks
    // when needed.
    bool outsideListed = false;
    std::vector<CodedGoal::MemberWord> outside;
    bool stops = false;       // no example outside the goal matches the path
    double outsideGuess = 0;  // how many match, when not listed
    std::vector<std::pair<unsigned, std::unique_ptr<PathNode>>> children;
    std::size_t bytes = 0;
    std::size_t lastUsed = 0;  // the number of the last rule that walked it
};

// The paths walked by the rules of one covering call, kept as a tree. Later
// rules often repeat the first choices of earlier ones; walking a kept path
// again only brings its nodes up to date from the log of rows covered since,
// which costs little. Whether a path's block lies in the goal does not depend
// on U, so that answer is kept as well. Kept nodes change nothing but speed;
// those no recent rule walked are let go when the tree takes more memory than
// its budget.
class PathCache {
public:
    // budget: the bytes the kept paths may take; 0 for twice the goal's row
    // codes (more saves little time: the paths walked lately are those
    // walked again), and at least 4 MB: a goal of few rows over columns of
    // many values has nodes with long candidate lists, which a budget by its
    // rows would let go at every rule.
    PathCache(const CodedGoal& coded, const UncoveredRows& uncovered, std::size_t budget);
    PathCache(const PathCache&) = delete;
    PathCache& operator=(const PathCache&) = delete;

    // Starts the walk of the next rule.
    void BeginRule();
    // The node of the path of parent (nullptr: the empty path, whose G is U)
    // followed by candidate, made or brought up to date. A node that stops
    // is handed out but not kept: its rule covers all of its G. It lives
    // until the next EndRule.
    PathNode* Walk(PathNode* parent, unsigned candidate);
    void EndRule();

private:
    PathNode* FirstLevel(unsigned candidate);
    PathNode* Child(PathNode* parent, unsigned candidate);
    // Splits the parent's G (up to date) into the rows that stay with
    // candidate, which become the node's G, and counts their overlaps.
    void Split(PathNode* parent, PathNode* node);
    void Refresh(PathNode* node);
    // The rows of the node's G covered since the log stood at since, into
    // leaving (and the node's rows rid of covered ones when read there).
    void CollectGone(PathNode* node, std::size_t since);
    // Takes the rows gone off the node's overlaps, forgetting the children
    // whose condition no longer meets G.
    void TakeOffGone(PathNode* node, const std::vector<unsigned>& gone);
    void SetOutside(PathNode* node, const PathNode* parent);
    bool MatchesPath(unsigned row, const PathNode* node) const;
    // Counts rows into the scratch counts, then keeps in the node those of
    // parentRelevant (null: every candidate) that meet them.
    void CountRows(const std::vector<unsigned>& rows, const std::vector<Overlap>* parentRelevant, PathNode* node);
    // Counts rows into the scratch counts by slot (rowSlot(row, column,
    // candidate)), marking the candidates met, and lists those into
    // keptOverlaps in candidate order, clearing their counts (slotOf).
    template <class RowSlot, class SlotOf>
    void CountTouched(const std::vector<unsigned>& rows, RowSlot rowSlot, SlotOf slotOf);
    // The node's relevant candidates from the scratch counts of those of its
    // parent (null: every candidate), which it clears.
    void KeepRelevant(const std::vector<Overlap>* parentRelevant, PathNode* node);
    template <class SlotOf>
    void KeepRelevantBy(const std::vector<Overlap>* parentRelevant, PathNode* node, SlotOf slotOf);
    // Adds step to the scratch counts of every value of the rows.
    void AddRows(const std::vector<unsigned>& rows, int step);
    // Puts the counts of relevant into the scratch counts.
    void LoadCounts(const std::vector<Overlap>& relevant);
    void Account(PathNode* node, bool add);
    void Forget(PathNode* node);
    // Lets go of the kept paths that no recent rule walked, the least recent
    // first, until they take at most half the budget.
    void Evict();
    void EvictOlder(std::vector<std::pair<unsigned, std::unique_ptr<PathNode>>>& children, std::size_t before);

    // How many rows ahead the loops over rows fetch a row's codes (see
    // CodedGoal::PrefetchCode): a split reads one code a row, a count all of
    // them. On a million rows the splits took half the time without.
    static constexpr std::size_t ScanAhead = 32;
    static constexpr std::size_t CountAhead = 16;

    const CodedGoal& coded;
    const UncoveredRows& uncovered;
    std::vector<std::unique_ptr<PathNode>> firstLevel;  // by candidate
    std::unique_ptr<PathNode> stoppedNode;              // the end of the path just walked, not kept
    std::size_t cacheBytes = 0;
    std::size_t cacheBudget;
    std::size_t ruleNumber = 0;  // of the rule being made

    // Counts being made, by the candidates' slots (CodedGoal::SlotOf), those
    // of candidates all zero between uses; and by candidate, a bit for each
    // candidate met while counting few rows.
    std::vector<unsigned> scratch;
    std::vector<CodedGoal::Word> touched;
    // Working lists, kept to spare allocations: what a new node will hold is
    // gathered here, then copied at its final size.
    std::vector<unsigned> entering, leaving;  // rows of the parent's G staying and leaving
    std::vector<Overlap> keptOverlaps;
    std::vector<Overlap> keepRoom;  // KeepRelevantBy's, as long as the longest list kept
    std::vector<CodedGoal::MemberWord> listing;
    std::vector<const CodedGoal::Word*> blockList;
    std::vector<unsigned> pathCandidates;
};

#endif
