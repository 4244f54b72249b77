#ifndef LEM_CLASSIFY_CLASSIFIER_H
#define LEM_CLASSIFY_CLASSIFIER_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "classify/IntervalIndex.h"
#include "classify/VoteTally.h"
#include "isf/AttributeInfo.h"
#include "isf/TExample.h"
#include "programs/RuleFileReader.h"
#include "util/MessageSink.h"

// How an example was decided.
enum class MatchKind { Complete, Partial, None };

// How the rules that match an example weigh their counts (see Classifier).
// Conditions, the default, had the lower mean error rate over ten folds of
// the benchmark tables (the README gives the figures).
enum class VoteScheme { Conditions, Counts };
constexpr VoteScheme DefaultVoteScheme = VoteScheme::Conditions;
// "conditions" or "counts".
const char* VoteSchemeName(VoteScheme scheme);
// False when name is neither.
bool ParseVoteScheme(const std::string& name, VoteScheme& scheme);

// Which rules vote when none matches an example completely: every rule with
// some matching conditions, or only those with the largest share of their
// conditions matched (see Classifier). All is the default, so that reports
// stay as they were; doc/guide.md gives the figures of both.
enum class PartialScheme { All, Closest };
constexpr PartialScheme DefaultPartialScheme = PartialScheme::All;
// "all" or "closest".
const char* PartialSchemeName(PartialScheme scheme);
// False when name is neither.
bool ParsePartialScheme(const std::string& name, PartialScheme& scheme);

// The verdict on one example.
struct Classification {
    int trueClass = -1;  // position in the classes list; -1: the table's value is not a class
    int predicted = -1;  // -1: unclassified
    MatchKind kind = MatchKind::None;
    double support = 0;    // the winning concept's support
    std::string trueText;  // the table's decision value as text; empty when the table has no decision
    // How sure the vote was, from the same exact tally: the concept with the
    // largest support after the winner among those with some support (-1:
    // none) and its support, the winner's share of all support (0 to 1), the
    // rules that voted (those that matched completely, or those that matched
    // in part when none did) and the number of the rule, as the rule file
    // numbers it, whose vote for the winner was largest, the first of those
    // equal in file order (0 when unclassified).
    int runnerUp = -1;
    double runnerUpSupport = 0;
    double share = 0;
    std::size_t rulesMatched = 0;
    unsigned topRule = 0;
};

// The conditions of a rule file that no example of a table can meet: the
// table's attribute never holds the condition's value, written as the rule
// file writes values: a name its list does not declare; for a numeric
// attribute a text that is neither a number of its kind nor an interval
// ("high", "0.5-0.75"), a number it writes otherwise ("2.5" for an integer)
// or an interval that holds no number ("5..3"). "?" is a value of every
// attribute, and an attribute declared omitted may hold any text.
struct UnmatchableConditions {
    std::size_t count = 0;
    std::size_t total = 0;  // the conditions of all rules
    std::string first;      // the first of them in file order, "(a = v)"; empty when there is none
    // Some condition, and none of them can ever hold, and no rule goes
    // without conditions: no example can match any rule at all.
    bool nothingCanMatch = false;
};

// Classifies the examples of a table with the rules of a rule file. A
// condition (a = v) matches an example when its value of the attribute named
// a, written as the rule file writes values, is the text v (numbers compare
// by value there: 0 and -0, which print apart, are one number); on an attribute
// that is numeric in the table, a v that names an interval ("..c", "c..",
// "c1..c2", see isf/IntervalName) matches every number in it instead
// (c1 <= value < c2), and "?" none. Rules whose
// conditions all match vote for every concept; only when no rule matches
// completely do the rules with some matching conditions vote. Their votes:
//   conditions  complete: count x conditions; partial: (matching / all) x
//               count x conditions, that is matching x count
//   counts      complete: count; partial: (matching / all conditions) x count
// Under PartialScheme::Closest only the partial matches whose share of
// matched conditions (matching / all, compared exactly) is the largest vote,
// weighed as above; complete matches vote as ever.
// The supports are summed and compared exactly (see VoteTally). The largest
// support wins, a tie going to the concept listed first; an example no rule
// matches at all stays unclassified, and so does one whose matching rules
// give no concept any support (a tie at 0 is no verdict).
//
// The rules are indexed by condition, so an example meets only rules that
// share a condition with it. Complete matches are found in a trie of the
// rules' conditions, each rule's conditions ordered from the value rarest in
// the table being classified: an example walks down only the branches whose
// conditions it meets, so the rules it matches completely are found without
// looking at the others. Only an example without a complete match goes
// through every rule that shares any condition with it. Building the index
// takes time in proportion to the conditions of the rule file (a node of the
// trie finds its child for a condition by a hash, however many children it
// has); an example at a node of many more children than it has conditions
// looks its own conditions up there instead of trying every child, and the
// walk down is a loop, so a rule may have any number of conditions.
//
// An example meets at most one equality condition per attribute, but any
// number of intervals: those of an attribute are found by a binary search of
// its number among the intervals' bounds and a walk up a tree of the
// segments the bounds make (see IntervalIndex), never by trying each
// interval, and enter the walk down the trie as its other conditions do.
class Classifier {
public:
    // rules must outlive the classifier.
    explicit Classifier(const RuleFileContents& rules, VoteScheme vote = DefaultVoteScheme,
                        PartialScheme partial = DefaultPartialScheme);

    // Finds the attributes the rules name in the table's descriptors (the
    // first of each name) and picks every rule's key condition by how often
    // its value occurs among the examples. False after an error to messages
    // naming the first condition attribute missing; a table without the
    // rules' decision is new data, classified without true classes (see
    // HasDecision).
    bool Bind(const AttributeInfo* infos, int attributeCount, const TExample* examples, int exampleCount,
              MessageSink& messages);
    // After Bind: the verdict on one example of that table.
    Classification Classify(const TExample& example);
    // After Classify: every class's support of the example just classified,
    // exactly (see VoteTally::ExactSupports).
    std::vector<LongWhole> ExactSupports() const { return tally.ExactSupports(); }
    // After Bind: the conditions that table can never meet.
    UnmatchableConditions Unmatchable() const;

    // After Bind: whether the table has the decision attribute of the rules.
    bool HasDecision() const { return decisionAttribute >= 0; }
    // After Bind: the table's position of the decision attribute, -1 without.
    int DecisionAttribute() const { return decisionAttribute; }

private:
    // One attribute named by the rules; the condition values met on it get
    // numbers (ids) from firstKey on.
    struct Slot {
        std::string name;
        int attribute = -1;  // in the bound table
        std::uint32_t firstKey = 0;
        std::unordered_map<std::string, std::uint32_t> ids;
        std::unordered_map<std::uint64_t, std::int64_t> idByValue;  // stored value bits -> id, -1: none
        // On a numeric attribute, the id of the first value written as a zero
        // ("0" or "-0"): 0 and -0 are one number, matched by either; -1: none.
        std::int64_t zeroId = -1;
        IntervalIndex intervals;     // empty unless the attribute is numeric and some value names an interval
        bool intervalsOnly = false;  // every value names an interval: no text to look up
    };

    // The stages of the constructor: the slots of the attributes and the
    // keys of the conditions, then the denominators and counts of the votes.
    void IndexConditions();
    void PrepareVotes();
    // The id of a stored value of the slot's attribute, -1 when no condition names its text.
    std::int64_t IdOf(Slot& slot, double value);
    // Marks in holdable the ids of the slot's values that some stored value of
    // its attribute is written as, and finds the slot's zeroId.
    void MarkHoldableValues(Slot& slot, std::vector<bool>& holdable) const;
    // On a numeric attribute: marks the slot's values that name an interval,
    // holdable when it holds a number, and indexes those.
    void IndexIntervals(std::size_t s);
    // The stages of Bind: the table's attribute of every slot and of the
    // decision (false after an error to messages when one is missing), how
    // often each condition holds among the table's examples, and the trie of
    // the rules.
    bool FindAttributes(int attributeCount, MessageSink& messages);
    std::vector<std::uint64_t> ConditionFrequencies(const TExample* examples, int exampleCount);
    void BuildTrie(const std::vector<std::uint64_t>& frequency);
    // The current example's keys into exampleKeys and presentKeys (its
    // equality keys in slot order, then the intervals it lies in), the
    // interval keys stamped in keyStamp.
    void ReadIds(const TExample& example);

    const RuleFileContents& rules;
    const VoteScheme vote;
    const PartialScheme partial;
    const AttributeInfo* infos = nullptr;
    int decisionAttribute = -1;
    std::vector<Slot> slots;
    // Conditions of rule r: conditionKey[conditionStart[r] .. conditionStart[r + 1]).
    std::vector<std::uint32_t> conditionStart;
    std::vector<std::uint32_t> conditionKey;  // firstKey of its slot + id
    std::vector<std::uint32_t> conditionSlot;
    std::vector<std::vector<std::uint32_t>> rulesByKey;  // every rule with a condition on the key
    std::vector<bool> keyCanHold;                        // per key, whether the bound table can hold its value
    std::vector<bool> keyIsInterval;                     // per key, whether it names an interval of a numeric attribute
    std::vector<std::uint32_t> intervalSlots;            // the slots with intervals indexed
    // The trie of complete matches: node 0 is the root; a rule ends at the
    // node its last condition leads to.
    struct TrieEdge {
        std::uint32_t key;   // the condition
        std::uint32_t slot;  // its attribute; IntervalEdge for an interval
        std::uint32_t node;
    };
    static constexpr std::uint32_t IntervalEdge = UINT32_MAX;
    // Whether the current example meets the edge's condition.
    bool Meets(const TrieEdge& edge) const {
        return edge.slot == IntervalEdge ? keyStamp[edge.key] == stamp
                                         : exampleKeys[edge.slot] == static_cast<std::int64_t>(edge.key);
    }
    struct TrieNode {
        std::vector<TrieEdge> children;
        std::vector<std::uint32_t> rules;
    };
    // The child of node for key, or 0.
    std::uint32_t ChildOf(std::uint32_t node, std::uint32_t key) const;
    // Adds the votes of every rule at the nodes below start (start included)
    // whose conditions the current example meets.
    void VoteComplete(std::uint32_t start, bool& anyComplete);
    // Under PartialScheme::Closest: drops from touched the rules whose share
    // of matched conditions is below the largest, resetting their matched.
    void KeepClosest();
    // Adds the votes of rule r, matched completely or in matching of its
    // conditions, and lists it among the current example's voters.
    void Vote(std::uint32_t r, bool complete, std::uint32_t matching);
    // The number of the voter whose vote for concept was largest, the first
    // in file order of those equal; 0 without voters.
    unsigned TopVoter(std::size_t concept) const;
    std::vector<TrieNode> trie;
    // The children of the nodes below the root: (node << 32 | key) -> child.
    std::unordered_map<std::uint64_t, std::uint32_t> childByEdge;
    std::vector<std::uint32_t> unconditionalRules;  // the rules without conditions
    std::vector<std::uint32_t> rootChild;           // per key, the root's child for it or 0
    std::vector<std::uint32_t> slotOfKey;
    std::vector<std::int64_t> exampleKeys;   // per slot, the current example's key or -1
    std::vector<std::uint32_t> presentKeys;  // the current example's keys: those not -1, then its intervals
    std::vector<std::uint32_t> keyStamp;     // per interval key, stamp when the current example lies in it
    std::uint32_t stamp = 1;                 // the current example's
    std::vector<std::uint32_t> pending;      // nodes still to visit in VoteComplete
    std::vector<std::uint32_t> matched;      // per rule, conditions matched by the current example
    std::vector<std::uint32_t> touched;      // rules with matched > 0
    // Per rule, the position of its number of conditions among the tally's
    // denominators (counts: its partial votes are fractions of that).
    std::vector<std::uint32_t> ruleDenominator;
    // The counts of rule r that are not 0: nonzeroCounts[countStart[r] .. countStart[r + 1]).
    std::vector<std::uint32_t> countStart;
    std::vector<VoteTally::Count> nonzeroCounts;
    VoteTally tally;
    // The rules that voted on the current example, each with the weight and
    // the denominator (a value, not a position) of its vote.
    struct Voter {
        std::uint32_t rule;
        std::uint64_t weight;
        std::uint32_t denominator;
    };
    std::vector<Voter> voters;
};

#endif
