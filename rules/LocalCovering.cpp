#include "rules/LocalCovering.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/CurrentDataSet.h"
#include "driver/LogMessage.h"
#include "rules/CodedGoal.h"
#include "rules/PathCache.h"
#include "rules/RSRule.h"
#include "rules/RuleSettler.h"
#include "rules/UncoveredRows.h"

// The LEM2 loop on a coded goal. The plain method (PlainCovering) recomputes,
// after every chosen condition, the overlap of every candidate's block with
// the rule's goal G over whole object sets. Here G is a list of the goal's
// rows (a node of the path cache) whose overlaps are counted from the rows'
// codes, and the nodes of paths walked by earlier rules are reused.
//
// Against the method, for each rule: G starts as U, the rows no rule matches
// yet (UncoveredRows, the goal minus the union of the rules' blocks, kept as
// rules are found), with the candidates that meet it; each chosen condition
// takes G to the node of the path one longer, with the overlaps recounted;
// the rule is complete at the first node whose block lies in the goal (the
// node stops); RuleSettler drops the redundant conditions and makes the
// block; the rule is shown and added, and its examples leave U. When U is
// empty the rule set is pruned.

namespace {

class Covering {
public:
    Covering(const ObjectSet& goal, const ValueBlocks& blocks, const CoveringOptions& options)
        : coded(goal, blocks),
          uncovered(coded),
          cache(coded, uncovered, options.cacheBudget),
          settler(coded),
          inPath(coded.CandidateCount(), 0),
          descriptors(blocks.DataSet().descriptors),
          messages(options.messages) {}

    RuleSet* Run();

private:
    // The next condition: the largest overlap with G, then the strictly
    // smaller block, then the earlier candidate; chosen ones are passed over.
    unsigned Choose(const std::vector<Overlap>& relevant) const;
    // The same among the overlaps of every candidate with G = U, by
    // candidate.
    unsigned ChooseFirst(const std::vector<unsigned>& counts);
    // The next condition after the path of node.
    unsigned ChooseAfter(PathNode* node) const;
    // The rule of the chosen path, its conditions dropped or kept.
    RSRule* MakeRule(const std::vector<unsigned>& path, const std::vector<const PathNode*>& walked);

    CodedGoal coded;
    UncoveredRows uncovered;
    PathCache cache;
    RuleSettler settler;
    std::vector<unsigned char> inPath;  // by candidate: chosen for the rule being made
    std::vector<bool> kept;             // by condition of the rule being made: kept
    // The candidates by their overlap with U when last sorted, the largest
    // first: overlaps only shrink, so the first condition of a rule is found
    // among the first few.
    std::vector<unsigned> byOverlap;
    std::vector<unsigned> sortedOverlap;  // by candidate: its overlap then
    const AttributeInfo* descriptors;     // for the rules' conditions as shown
    GoalMessages* messages;
};

unsigned Covering::Choose(const std::vector<Overlap>& relevant) const {
    unsigned best = NoCandidate;
    unsigned bestCount = 0;
    for (const Overlap& entry : relevant) {
        // Most entries fall short of the best so far: that is asked first.
        if (entry.count < bestCount) continue;
        const unsigned c = entry.candidate;
        if (inPath[c]) continue;
        if (entry.count > bestCount) {
            best = c;
            bestCount = entry.count;
        } else if (bestCount > 0 && entry.count == bestCount && coded.BlockCount(c) < coded.BlockCount(best)) {
            best = c;
        }
    }
    return best;
}

unsigned Covering::ChooseFirst(const std::vector<unsigned>& counts) {
    const unsigned n = static_cast<unsigned>(counts.size());
    bool sorted = false;
    if (byOverlap.size() != n) {
        // Every candidate is first taken as having any overlap at all.
        for (unsigned c = 0; c < n; ++c) byOverlap.push_back(c);
        sortedOverlap.assign(n, ~0u);
    }
    for (;; sorted = true) {
        // Taken in the order of their overlaps when sorted, which bound
        // those of now; the scan ends at the first that cannot reach the
        // best. The order of the candidates settles a full tie, as in
        // Choose.
        unsigned best = NoCandidate;
        unsigned bestCount = 0;
        std::size_t i = 0;
        for (; i < byOverlap.size(); ++i) {
            const unsigned c = byOverlap[i];
            if (sortedOverlap[c] < bestCount || sortedOverlap[c] == 0) break;
            const unsigned count = counts[c];
            if (count == 0 || count < bestCount) continue;
            if (count > bestCount || coded.BlockCount(c) < coded.BlockCount(best) ||
                (coded.BlockCount(c) == coded.BlockCount(best) && c < best)) {
                best = c;
                bestCount = count;
            }
        }
        if (sorted || i <= 64 + byOverlap.size() / 16) return best;
        // A long scan: sort again by the overlaps of now.
        for (unsigned c = 0; c < n; ++c) sortedOverlap[c] = counts[c];
        std::sort(byOverlap.begin(), byOverlap.end(), [&](unsigned a, unsigned b) {
            return sortedOverlap[a] != sortedOverlap[b] ? sortedOverlap[a] > sortedOverlap[b] : a < b;
        });
    }
}

unsigned Covering::ChooseAfter(PathNode* node) const {
    if (!node->bestKnown) {
        node->best = Choose(node->relevant);
        node->bestKnown = true;
    }
    return node->best;
}

RSRule* Covering::MakeRule(const std::vector<unsigned>& path, const std::vector<const PathNode*>& walked) {
    auto rule = std::make_unique<RSRule>(settler.Settle(path, walked, kept));
    // Rule sets of large tables hold millions of conditions: no spare room.
    rule->selectors.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const CodedGoal::Condition& condition = coded.ConditionOf(path[i]);
        rule->AddCondition(condition.attribute, condition.value, kept[i]);
    }
    return rule.release();
}

RuleSet* Covering::Run() {
    RuleSet* result = new RuleSet(static_cast<int>(coded.ExampleCount()));
    std::vector<unsigned> path;
    std::vector<const PathNode*> walked;
    while (!uncovered.Empty()) {
        cache.BeginRule();
        // Choose conditions until the rule's block lies in the goal; the
        // node of the path reached holds G and its overlaps.
        path.clear();
        walked.clear();
        PathNode* node = nullptr;
        unsigned chosen = ChooseFirst(uncovered.Counts());
        while (chosen != NoCandidate) {
            path.push_back(chosen);
            inPath[chosen] = 1;
            node = cache.Walk(node, chosen);
            walked.push_back(node);
            if (node->stops) break;
            chosen = ChooseAfter(node);
        }
        for (unsigned c : path) inPath[c] = 0;
        if (chosen == NoCandidate) {
            cache.EndRule();
            result->incomplete = true;
            return result;
        }
        RSRule* rule = MakeRule(path, walked);
        cache.EndRule();
        const std::string shown = rule->ConditionsText(descriptors) + "\n";
        if (messages)
            messages->Console(shown);
        else
            ConsoleOnly("%s", shown.c_str());
        uncovered.Cover(rule->block);
        result->Add(rule);
    }
    result->Prune(coded.Goal());
    return result;
}

}  // namespace

RuleSet* LocalCovering(const ObjectSet& goal, int, const CoveringOptions& options) {
    // The one read of the data set: the blocks carry it to every part.
    std::unique_ptr<ValueBlocks> ownBlocks;
    const ValueBlocks* blocks = options.blocks;
    if (!blocks) {
        ownBlocks = std::make_unique<ValueBlocks>(CurrentDataSet());
        blocks = ownBlocks.get();
    }
    Covering covering(goal, *blocks, options);
    return covering.Run();
}
