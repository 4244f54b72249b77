/*
 * Builds a rule as a list of conditions over attributes, evaluates its block over the examples,
 * trims redundant conditions and writes the rule as text. An equality takes one entry. An interval
 * takes one entry for a single end, or an at-or-above entry followed by an upper-end entry for
 * both ends, and the code that drops or prints conditions treats such a pair as one. Block
 * recomputes the matching examples from the active conditions and stores them compactly;
 * BlockIsSubsetOf and DropRedundantConditions call it after switching conditions on or off. The
 * printing methods append into one string and hand it to the stream in a single write.
 */
#include "rules/RSRule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// The attribute's name and the text of value, empty when there is no
// descriptor to ask.
struct PairText {
    const char* name = "";
    RXString value;
};

PairText Describe(const AttributeInfo* infos, int attribute, double value) {
    PairText text;
    // With no descriptors or a negative attribute, both texts stay empty, so AppendPair writes "(
    // = )".
    if (infos && attribute >= 0) {
        text.name = infos[attribute].GetName();
        text.value = infos[attribute].ValueText(value);
    }
    return text;
}

// A cut as the shortest text that reads back as exactly it.
void AppendCut(std::string& out, double cut) {
    char digits[64];
    // With no format given, to_chars writes the shortest text that reads back as the same double,
    // so cut 2.5 prints as 2.5.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, cut);
    out.append(digits, written.ptr);
}

// Whether the condition starting at entry i is an interval with both ends,
// its upper end in entry i + 1.
bool HasUpperEnd(const std::vector<RuleCondition>& conditions, std::size_t i) {
    return i + 1 < conditions.size() && conditions[i + 1].relation == UpperEndRelation;
}

// The attribute's name and the text of the condition starting at entry i,
// empty when there is no descriptor to ask.
PairText Describe(const AttributeInfo* infos, const std::vector<RuleCondition>& conditions, std::size_t i) {
    const RuleCondition& condition = conditions[i];
    // Anything that does not start an interval, equality included, is written through the
    // attribute's ValueText.
    if (condition.relation != BelowRelation && condition.relation != AtOrAboveRelation)
        return Describe(infos, condition.attribute, condition.value);
    PairText text;
    if (!infos || condition.attribute < 0) return text;
    text.name = infos[condition.attribute].GetName();
    std::string interval;
    // A below condition prints as "..cut", and an at-or-above one as "cut..", or as "lower..upper"
    // when its upper end is in the next entry. For example, below 2.5 gives ..2.5, and ends 1 and
    // 4 give 1..4.
    if (condition.relation == BelowRelation) interval += "..";
    AppendCut(interval, condition.value);
    if (condition.relation == AtOrAboveRelation) {
        interval += "..";
        if (HasUpperEnd(conditions, i)) AppendCut(interval, conditions[i + 1].value);
    }
    text.value = interval.c_str();
    return text;
}

// The entries of the interval lower <= value < upper (infinite ends are
// none), appended to conditions.
void AppendInterval(std::vector<RuleCondition>& conditions, int attribute, double lower, double upper,
                    unsigned char active) {
    // Traces: lower -inf with upper 3 gives one Below 3 entry; lower 1 with upper 3 gives
    // AtOrAbove 1 then UpperEnd 3; lower 1 with upper +inf gives AtOrAbove 1 alone. With both ends
    // infinite, the code falls through to AtOrAbove -inf.
    if (lower == -HUGE_VAL && upper != HUGE_VAL) {
        conditions.push_back({attribute, BelowRelation, active, upper});
        return;
    }
    conditions.push_back({attribute, AtOrAboveRelation, active, lower});
    if (upper != HUGE_VAL) conditions.push_back({attribute, UpperEndRelation, active, upper});
}

// value with two decimals, as "%.2f" writes it.
void AppendFixed2(std::string& out, double value) {
    char digits[64];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    out.append(digits, written.ptr);
}

// Rule sets of large tables print millions of numbers: a rule is written
// into one buffer, the numbers by to_chars, and handed to the stream at once.
void AppendNumber(std::string& out, unsigned n) {
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, written.ptr);
}

void AppendPair(std::string& out, const char* separator, const PairText& text) {
    // Writes the separator, then "(name = value)", for example " & (color = red)".
    out += separator;
    out += '(';
    out += text.name;
    out += " = ";
    out += text.value;
    out += ')';
}

bool Write(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    // Success is read from the stream's error flag after the write, so an error left by an earlier
    // write also reports failure.
    return !std::ferror(stream);
}

// The percentage m of count, written as 0 when count is 0.
double Percentage(unsigned m, unsigned count) {
    // For example, m 3 of count 4 gives 75.
    return count == 0 ? 0.0 : (m * 100.0) / count;
}

}  // namespace

// A new rule has no conditions, so its block holds every example; a negative count gives an empty
// table.
RSRule::RSRule(int count) : exampleCount(count > 0 ? static_cast<unsigned>(count) : 0u) {
    ObjectSet every(exampleCount);
    every.Fill();
    block = RCompactSet(every);
}

RSRule::RSRule(RCompactSet ruleBlock) : block(std::move(ruleBlock)), exampleCount(block.Size()) {}

RSRule::~RSRule() = default;

void RSRule::AddSelector(const RSSelector& selector) {
    // An upper end alone would join the condition before it.
    const bool known = selector.relation >= 0 && selector.relation <= AtOrAboveRelation;
    selectors.push_back(
        {selector.attribute, static_cast<signed char>(known ? selector.relation : -1), 1, selector.value});
}

void RSRule::AddCondition(int attribute, double value, bool active) {
    selectors.push_back({attribute, 0, static_cast<unsigned char>(active ? 1 : 0), value});
}

void RSRule::AddInterval(int attribute, double lower, double upper, bool active) {
    AppendInterval(selectors, attribute, lower, upper, active ? 1 : 0);
}

// Entries that are not intervals keep their places. The first interval entry of an attribute is
// replaced by one interval over all of that attribute's entries, and its later entries are
// dropped. The tightest ends win: AtOrAbove 2, AtOrAbove 3 and Below 7 give AtOrAbove 3 then
// UpperEnd 7. Merged entries are active even if an original entry was not.
void RSRule::MergeIntervals() {
    std::vector<RuleCondition> merged;
    merged.reserve(selectors.size());
    std::vector<int> done;
    for (const RuleCondition& condition : selectors) {
        const int a = condition.attribute;
        const bool interval = condition.relation == BelowRelation || condition.relation == AtOrAboveRelation ||
                              condition.relation == UpperEndRelation;
        if (!interval) {
            merged.push_back(condition);
            continue;
        }
        // done lists the attributes already merged, so each interval is written once, at the place
        // of its attribute's first entry.
        if (std::find(done.begin(), done.end(), a) != done.end()) continue;
        done.push_back(a);
        double lower = -HUGE_VAL, upper = HUGE_VAL;
        for (const RuleCondition& other : selectors) {
            if (other.attribute != a) continue;
            if (other.relation == AtOrAboveRelation) lower = std::max(lower, other.value);
            if (other.relation == BelowRelation || other.relation == UpperEndRelation)
                upper = std::min(upper, other.value);
        }
        AppendInterval(merged, a, lower, upper, 1);
    }
    selectors = std::move(merged);
}

const RCompactSet& RSRule::Block(const TExample* examples, int count) {
    // An example beyond those of the data set satisfies no condition.
    const unsigned known = count > 0 ? static_cast<unsigned>(count) : 0u;
    std::vector<unsigned> members;
    for (unsigned e = 0; e < exampleCount; ++e) {
        bool matches = true;
        for (const RuleCondition& condition : selectors) {
            // Skipping inactive entries is how DropRedundantConditions tries the rule without a
            // condition.
            if (!condition.active) continue;
            if (e >= known || !RSSelector::RelationHolds(condition.relation, examples[e].GetValue(condition.attribute),
                                                         condition.value)) {
                matches = false;
                break;
            }
        }
        if (matches) members.push_back(e);
    }
    // Members are pushed ascending, as the list constructor requires.
    block = RCompactSet(exampleCount, std::move(members));
    return block;
}

bool RSRule::BlockIsSubsetOf(const ObjectSet& goal, const TExample* examples, int count) {
    const RCompactSet& matching = Block(examples, count);
    // Recomputes and stores the block, which must have goal's size and lie wholly inside it. For
    // example, block {2, 5} against goal {1, 2, 5} meets it in 2 = Count members.
    return matching.Size() == goal.Size() && matching.IntersectionCount(goal) == matching.Count();
}

const RCompactSet& RSRule::DropRedundantConditions(const ObjectSet& goal, const TExample* examples, int count) {
    // Conditions are tried one at a time in order, and each is left off if the rule stays inside
    // the goal without it. A dropped condition stays dropped for the later tests, so which ones
    // survive depends on their order.
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        RuleCondition& condition = selectors[i];
        if (!condition.active || condition.relation == UpperEndRelation) continue;
        // An interval with both ends is switched off and on as a whole; upper-end entries are
        // reached only through the entry before them.
        const bool pair = HasUpperEnd(selectors, i);
        condition.active = 0;
        if (pair) selectors[i + 1].active = 0;
        if (!BlockIsSubsetOf(goal, examples, count)) {
            condition.active = 1;
            if (pair) selectors[i + 1].active = 1;
        }
    }
    // The block is recomputed because the last test may have failed and been restored, leaving the
    // stored block without that condition.
    return Block(examples, count);
}

std::string RSRule::ConditionsText(const AttributeInfo* infos) const {
    std::string line;
    bool first = true;
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        const RuleCondition& condition = selectors[i];
        // Upper ends are printed together with their lower end by Describe.
        if (!condition.active || condition.relation == UpperEndRelation) continue;
        const PairText text = Describe(infos, selectors, i);
        if (!first) line += " & ";
        first = false;
        line += text.name;
        line += " = ";
        line += text.value;
    }
    return line;
}

void RSRule::PrintConditions(const AttributeInfo* infos) const {
    std::fputs(ConditionsText(infos).c_str(), stdout);
}

void RSRule::AppendRule(std::string& out, const AttributeInfo* infos, int decisionIndex, const double* conceptValues,
                        const ObjectSet& concepts) const {
    // Writes "(a = v) & (b = w) => (d = x) OR (d = y); ", with the decisions taken in the member
    // order of concepts. Without conceptValues, the right side is empty.
    bool first = true;
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        const RuleCondition& condition = selectors[i];
        if (!condition.active || condition.relation == UpperEndRelation) continue;
        AppendPair(out, first ? "" : " & ", Describe(infos, selectors, i));
        first = false;
    }
    out += " => ";
    first = true;
    if (conceptValues) {
        concepts.ForEachMember([&](unsigned j) {
            AppendPair(out, first ? "" : " OR ", Describe(infos, decisionIndex, conceptValues[j]));
            first = false;
        });
    }
    out += "; ";
}

void RSRule::AppendStatistics(std::string& out, const ObjectSet& x) const {
    // The four numbers are the block's size, its members in x, their share of x and their share of
    // the block. For example, block 8 with 6 in x, where x holds 12, gives [8, 6, 50.00%, 75.00%].
    const unsigned n = block.Count();
    const unsigned m = block.IntersectionCount(x);
    // Counts are below 2^31: a data set's examples are counted by int.
    out += '[';
    AppendNumber(out, n);
    out += ", ";
    AppendNumber(out, m);
    out += ", ";
    AppendFixed2(out, Percentage(m, x.Count()));
    out += "%, ";
    AppendFixed2(out, Percentage(m, n));
    out += "%]";
}

void RSRule::AppendDistribution(std::string& out, int conceptCount, const double* conceptValues, int decisionIndex,
                                const TExample* examples) const {
    // k is 0 without concept values, so the output is "[]" then "[]", each on its own line.
    const unsigned k = conceptCount > 0 && conceptValues ? static_cast<unsigned>(conceptCount) : 0u;
    // The block's members with their decisions; without a decision attribute
    // to read, no example belongs to a concept.
    struct Member {
        unsigned example;
        bool decided;
        double decision;
    };
    // The per-thread list keeps its storage between calls and is cleared first, so nothing carries
    // over from a previous rule.
    thread_local std::vector<Member> members;
    members.clear();
    if (k > 0 && examples && decisionIndex >= 0) {
        block.ForEachMember([&](unsigned e) {
            // An example with no value at decisionIndex counts as undecided and falls in no
            // concept.
            const bool decided = decisionIndex < examples[e].Count();
            members.push_back({e, decided, decided ? examples[e].GetValue(decisionIndex) : 0.0});
        });
    }
    const auto inConcept = [&](const Member& member, unsigned j) {
        return member.decided && member.decision == conceptValues[j];
    };
    // The first line counts the block's members per concept, and the second lists them one-based.
    // For example, concepts 5 and 7, with members 0 and 2 deciding 5 and member 3 deciding 7, give
    // [2, 1] then [{1, 3}, {4}].
    out += '[';
    for (unsigned j = 0; j < k; ++j) {
        unsigned count = 0;
        for (const Member& member : members) count += inConcept(member, j);
        if (j > 0) out += ", ";
        AppendNumber(out, count);
    }
    out += "]\n[";
    for (unsigned j = 0; j < k; ++j) {
        if (j > 0) out += ", ";
        out += '{';
        bool first = true;
        for (const Member& member : members) {
            if (!inConcept(member, j)) continue;
            if (!first) out += ", ";
            first = false;
            AppendNumber(out, member.example + 1);
        }
        out += '}';
    }
    out += "]\n";
}

bool RSRule::PrintRule(std::FILE* stream, const AttributeInfo* infos, int decisionIndex, const double* conceptValues,
                       const ObjectSet& concepts) const {
    std::string text;
    AppendRule(text, infos, decisionIndex, conceptValues, concepts);
    return Write(stream, text);
}

bool RSRule::PrintStatistics(std::FILE* stream, const ObjectSet& x) const {
    std::string text;
    AppendStatistics(text, x);
    return Write(stream, text);
}

bool RSRule::PrintDistribution(std::FILE* stream, int conceptCount, const double* conceptValues, int decisionIndex,
                               const TExample* examples) const {
    std::string text;
    AppendDistribution(text, conceptCount, conceptValues, decisionIndex, examples);
    return Write(stream, text);
}

bool RSRule::Print(std::FILE* stream, const AttributeInfo* infos, int decisionIndex, const ObjectSet& x,
                   const double* conceptValues, const ObjectSet& concepts, const TExample* examples) const {
    // The buffer is per thread and reused, so repeated calls do not build a fresh string each
    // time.
    thread_local std::string text;
    text.clear();
    AppendRule(text, infos, decisionIndex, conceptValues, concepts);
    AppendStatistics(text, x);
    // The concept count passed is concepts.Size(), so AppendDistribution reads that many entries
    // of conceptValues.
    AppendDistribution(text, static_cast<int>(concepts.Size()), conceptValues, decisionIndex, examples);
    const bool written = Write(stream, text);
    // The buffer outlives the call; one of a rule with a vast block is let go.
    if (text.capacity() > (std::size_t(1) << 20)) std::string().swap(text);
    return written;
}
