#include "classify/Classifier.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "isf/AttributeKind.h"
#include "isf/IntervalName.h"
#include "util/MessageSink.h"

namespace {

// A node with more children than this many times the example's conditions
// is searched by the example's conditions, not child by child.
constexpr std::size_t WideNode = 4;

std::uint64_t EdgeKey(std::uint32_t node, std::uint32_t key) {
    return static_cast<std::uint64_t>(node) << 32 | key;
}

}  // namespace

const char* VoteSchemeName(VoteScheme scheme) {
    return scheme == VoteScheme::Conditions ? "conditions" : "counts";
}

bool ParseVoteScheme(const std::string& name, VoteScheme& scheme) {
    for (VoteScheme known : {VoteScheme::Conditions, VoteScheme::Counts})
        if (name == VoteSchemeName(known)) {
            scheme = known;
            return true;
        }
    return false;
}

const char* PartialSchemeName(PartialScheme scheme) {
    return scheme == PartialScheme::All ? "all" : "closest";
}

bool ParsePartialScheme(const std::string& name, PartialScheme& scheme) {
    for (PartialScheme known : {PartialScheme::All, PartialScheme::Closest})
        if (name == PartialSchemeName(known)) {
            scheme = known;
            return true;
        }
    return false;
}

Classifier::Classifier(const RuleFileContents& rules, VoteScheme vote, PartialScheme partial)
    : rules(rules), vote(vote), partial(partial) {
    IndexConditions();
    PrepareVotes();
}

void Classifier::IndexConditions() {
    std::unordered_map<std::string, std::size_t> slotOf;
    std::vector<std::pair<std::size_t, std::uint32_t>> slotAndId;  // per condition, in rule order
    conditionStart.push_back(0);
    for (const ReadRule& rule : rules.rules) {
        for (const RuleCondition& condition : rule.conditions) {
            auto found = slotOf.find(condition.attribute);
            if (found == slotOf.end()) {
                found = slotOf.emplace(condition.attribute, slots.size()).first;
                slots.emplace_back();
                slots.back().name = condition.attribute;
            }
            Slot& slot = slots[found->second];
            const auto id =
                slot.ids.emplace(condition.value, static_cast<std::uint32_t>(slot.ids.size())).first->second;
            slotAndId.emplace_back(found->second, id);
        }
        conditionStart.push_back(static_cast<std::uint32_t>(slotAndId.size()));
    }
    std::uint32_t keys = 0;
    for (Slot& slot : slots) {
        slot.firstKey = keys;
        keys += static_cast<std::uint32_t>(slot.ids.size());
    }
    rulesByKey.resize(keys);
    slotOfKey.resize(keys);
    for (std::size_t s = 0; s < slots.size(); ++s)
        for (std::uint32_t id = 0; id < slots[s].ids.size(); ++id)
            slotOfKey[slots[s].firstKey + id] = static_cast<std::uint32_t>(s);
    for (std::size_t r = 0; r < rules.rules.size(); ++r) {
        for (std::uint32_t c = conditionStart[r]; c < conditionStart[r + 1]; ++c) {
            const std::uint32_t key = slots[slotAndId[c].first].firstKey + slotAndId[c].second;
            conditionKey.push_back(key);
            conditionSlot.push_back(static_cast<std::uint32_t>(slotAndId[c].first));
            // A rule naming the same condition twice counts it once per naming.
            rulesByKey[key].push_back(static_cast<std::uint32_t>(r));
        }
    }
    exampleKeys.assign(slots.size(), -1);
    matched.assign(rules.rules.size(), 0);
}

void Classifier::PrepareVotes() {
    // The denominators of the votes: 1 for whole votes, and under counts
    // every number of conditions a rule has. No rule of a file held in
    // memory has 2^32 conditions.
    std::vector<std::uint32_t> denominators{1};
    std::unordered_map<std::uint32_t, std::uint32_t> denominatorOf{{1, 0}};
    ruleDenominator.assign(rules.rules.size(), 0);
    for (std::size_t r = 0; r < rules.rules.size() && vote == VoteScheme::Counts; ++r) {
        const auto conditions = static_cast<std::uint32_t>(rules.rules[r].conditions.size());
        if (conditions == 0) continue;
        const auto found = denominatorOf.emplace(conditions, static_cast<std::uint32_t>(denominators.size())).first;
        if (found->second == denominators.size()) denominators.push_back(conditions);
        ruleDenominator[r] = found->second;
    }
    tally = VoteTally(rules.classes.size(), std::move(denominators));
    // Most rules count examples of one concept only.
    countStart.assign(1, 0);
    nonzeroCounts.clear();
    for (const ReadRule& rule : rules.rules) {
        for (std::size_t k = 0; k < rule.counts.size() && k < rules.classes.size(); ++k)
            if (rule.counts[k] > 0)
                nonzeroCounts.push_back(
                    VoteTally::Count{static_cast<std::uint32_t>(k), static_cast<std::uint64_t>(rule.counts[k])});
        countStart.push_back(static_cast<std::uint32_t>(nonzeroCounts.size()));
    }
}

bool Classifier::Bind(const AttributeInfo* tableInfos, int attributeCount, const TExample* examples, int exampleCount,
                      MessageSink& messages) {
    infos = tableInfos;
    if (!FindAttributes(attributeCount, messages)) return false;
    keyCanHold.assign(rulesByKey.size(), false);
    keyIsInterval.assign(rulesByKey.size(), false);
    intervalSlots.clear();
    for (std::size_t s = 0; s < slots.size(); ++s) {
        Slot& slot = slots[s];
        std::vector<bool> holdable(slot.ids.size(), false);
        MarkHoldableValues(slot, holdable);
        for (std::uint32_t id = 0; id < holdable.size(); ++id) keyCanHold[slot.firstKey + id] = holdable[id];
        IndexIntervals(s);
    }
    // Stamps start at 1: a key no example lay in (an interval that holds no
    // number, or any before the first example) keeps 0.
    keyStamp.assign(rulesByKey.size(), 0);
    stamp = 1;
    BuildTrie(ConditionFrequencies(examples, exampleCount));
    return true;
}

bool Classifier::FindAttributes(int attributeCount, MessageSink& messages) {
    // Rules may name many attributes: look each up in an index of the table's.
    const AttributeIndex attributes(infos, attributeCount);
    for (Slot& slot : slots) {
        slot.attribute = attributes.Find(slot.name);
        slot.idByValue.clear();
        if (slot.attribute < 0) {
            messages.Add(MessageKind::Error, "the rules name the attribute '" + ShowNulBytes(slot.name) +
                                                 "', which the table does not have");
            return false;
        }
    }
    // Without it the table is new data, to be classified but not scored.
    decisionAttribute = attributes.Find(rules.decision);
    return true;
}

std::vector<std::uint64_t> Classifier::ConditionFrequencies(const TExample* examples, int exampleCount) {
    std::vector<std::uint64_t> frequency(rulesByKey.size(), 0);
    for (int j = 0; j < exampleCount; ++j) {
        ReadIds(examples[j]);
        for (std::uint32_t key : presentKeys) ++frequency[key];
    }
    return frequency;
}

// Each rule is filed under its conditions from the rarest to the most
// common, so that a walk leaves the trie early.
void Classifier::BuildTrie(const std::vector<std::uint64_t>& frequency) {
    trie.assign(1, TrieNode());
    childByEdge.clear();
    unconditionalRules.clear();
    rootChild.assign(rulesByKey.size(), 0);
    for (std::size_t r = 0; r < rules.rules.size(); ++r) {
        std::vector<std::uint32_t> keys(conditionKey.begin() + conditionStart[r],
                                        conditionKey.begin() + conditionStart[r + 1]);
        if (keys.empty()) {
            // No condition: matches every example completely.
            unconditionalRules.push_back(static_cast<std::uint32_t>(r));
            continue;
        }
        std::sort(keys.begin(), keys.end(), [&](std::uint32_t a, std::uint32_t b) {
            return frequency[a] != frequency[b] ? frequency[a] < frequency[b] : a < b;
        });
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        std::uint32_t node = 0;
        for (std::uint32_t key : keys) {
            std::uint32_t next = node == 0 ? rootChild[key] : ChildOf(node, key);
            if (next == 0) {
                next = static_cast<std::uint32_t>(trie.size());
                trie.emplace_back();
                if (node == 0)
                    rootChild[key] = next;
                else
                    childByEdge.emplace(EdgeKey(node, key), next);
                trie[node].children.push_back(TrieEdge{key, keyIsInterval[key] ? IntervalEdge : slotOfKey[key], next});
            }
            node = next;
        }
        trie[node].rules.push_back(static_cast<std::uint32_t>(r));
    }
}

void Classifier::MarkHoldableValues(Slot& slot, std::vector<bool>& holdable) const {
    const AttributeInfo& info = infos[slot.attribute];
    slot.zeroId = -1;
    const auto mark = [&](const std::string& text) {
        const auto found = slot.ids.find(text);
        if (found != slot.ids.end()) holdable[found->second] = true;
    };
    mark("?");
    const ValueReading reading = KindInfo(info.GetKind()).reading;
    switch (reading) {
    case ValueReading::FirstAppearance:
        holdable.assign(holdable.size(), true);
        break;
    case ValueReading::ListName:
        for (int code = 0; code < info.ValueCount(); ++code) mark(info.ValueText(code));
        break;
    case ValueReading::RealNumber:
    case ValueReading::TruncatedNumber:
    case ValueReading::LeadingInteger:
        // A number is held when it is read as a row's value is and written
        // back as the same text.
        for (const auto& [text, id] : slot.ids) {
            double value = 0;
            if (!ReadNumberValue(reading, RXString(text), value) || info.ValueText(value) != text) continue;
            holdable[id] = true;
            if (value == 0 && (slot.zeroId < 0 || id < slot.zeroId)) slot.zeroId = id;
        }
        break;
    case ValueReading::NoValue:
        break;
    }
}

void Classifier::IndexIntervals(std::size_t s) {
    Slot& slot = slots[s];
    slot.intervals = IntervalIndex();
    slot.intervalsOnly = false;
    if (!KindInfo(infos[slot.attribute].GetKind()).numeric) return;
    std::vector<IntervalIndex::Interval> intervals;
    std::size_t named = 0;
    for (const auto& [text, id] : slot.ids) {
        double low, high;
        if (!ReadIntervalName(text, low, high)) continue;
        ++named;
        const std::uint32_t key = slot.firstKey + id;
        keyIsInterval[key] = true;
        if (!(low < high)) continue;
        keyCanHold[key] = true;
        intervals.push_back(IntervalIndex::Interval{low, high, key});
    }
    slot.intervalsOnly = named == slot.ids.size();
    if (intervals.empty()) return;
    slot.intervals.Build(std::move(intervals));
    intervalSlots.push_back(static_cast<std::uint32_t>(s));
}

UnmatchableConditions Classifier::Unmatchable() const {
    UnmatchableConditions result;
    for (std::size_t r = 0; r < rules.rules.size(); ++r) {
        const std::vector<RuleCondition>& conditions = rules.rules[r].conditions;
        result.total += conditions.size();
        for (std::size_t c = 0; c < conditions.size(); ++c) {
            if (keyCanHold[conditionKey[conditionStart[r] + c]]) continue;
            if (result.count++ == 0)
                result.first =
                    "(" + ShowNulBytes(conditions[c].attribute) + " = " + ShowNulBytes(conditions[c].value) + ")";
        }
    }
    result.nothingCanMatch = result.total > 0 && result.count == result.total && unconditionalRules.empty();
    return result;
}

std::int64_t Classifier::IdOf(Slot& slot, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const auto cached = slot.idByValue.find(bits);
    if (cached != slot.idByValue.end()) return cached->second;
    std::int64_t id = -1;
    if (value == 0 && slot.zeroId >= 0) {
        id = slot.zeroId;
    } else {
        const auto found = slot.ids.find(infos[slot.attribute].ValueText(value));
        if (found != slot.ids.end()) id = found->second;
    }
    slot.idByValue.emplace(bits, id);
    return id;
}

void Classifier::ReadIds(const TExample& example) {
    presentKeys.clear();
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const std::int64_t id = slots[s].intervalsOnly ? -1 : IdOf(slots[s], example.GetValue(slots[s].attribute));
        exampleKeys[s] = id < 0 ? -1 : static_cast<std::int64_t>(slots[s].firstKey) + id;
        if (id >= 0) presentKeys.push_back(static_cast<std::uint32_t>(exampleKeys[s]));
    }
    if (intervalSlots.empty()) return;
    if (++stamp == 0) {
        // After 2^32 examples the stamps start again.
        std::fill(keyStamp.begin(), keyStamp.end(), 0);
        stamp = 1;
    }
    for (std::uint32_t s : intervalSlots) {
        const double value = example.GetValue(slots[s].attribute);
        if (IsMissing(value)) continue;
        slots[s].intervals.ForEachKeyOf(value, [this](std::uint32_t key) {
            keyStamp[key] = stamp;
            presentKeys.push_back(key);
        });
    }
}

std::uint32_t Classifier::ChildOf(std::uint32_t node, std::uint32_t key) const {
    const auto found = childByEdge.find(EdgeKey(node, key));
    return found == childByEdge.end() ? 0 : found->second;
}

void Classifier::VoteComplete(std::uint32_t start, bool& anyComplete) {
    // Depth first, each node's children in the order they were added, as a
    // recursion would visit them: the stack takes them in reverse. A node's
    // children were added in the order of their numbers.
    pending.assign(1, start);
    while (!pending.empty()) {
        const TrieNode& node = trie[pending.back()];
        const std::uint32_t nodeNumber = pending.back();
        pending.pop_back();
        for (std::uint32_t r : node.rules) {
            anyComplete = true;
            Vote(r, true, 0);
        }
        if (node.children.size() <= WideNode * presentKeys.size()) {
            for (auto edge = node.children.rbegin(); edge != node.children.rend(); ++edge)
                if (Meets(*edge)) pending.push_back(edge->node);
        } else {
            const std::size_t before = pending.size();
            for (std::uint32_t key : presentKeys)
                if (const std::uint32_t child = ChildOf(nodeNumber, key)) pending.push_back(child);
            std::sort(pending.begin() + static_cast<std::ptrdiff_t>(before), pending.end(),
                      std::greater<std::uint32_t>());
        }
    }
}

void Classifier::Vote(std::uint32_t r, bool complete, std::uint32_t matching) {
    const ReadRule& rule = rules.rules[r];
    // Under conditions every vote is whole: (matching / conditions) x count x
    // conditions is matching x count. Under counts a partial vote is a
    // fraction of the rule's number of conditions.
    std::uint64_t weight = 1;
    std::size_t denominator = 0;
    if (vote == VoteScheme::Conditions)
        weight = complete ? rule.conditions.size() : matching;
    else if (!complete) {
        weight = matching;
        denominator = ruleDenominator[r];
    }
    if (weight > 0)
        tally.Add(denominator, weight, nonzeroCounts.data() + countStart[r], nonzeroCounts.data() + countStart[r + 1]);
    voters.push_back(Voter{r, weight, denominator == 0 ? 1u : static_cast<std::uint32_t>(rule.conditions.size())});
}

void Classifier::KeepClosest() {
    // Shares a / b and c / d compare as a x d and c x b, exactly.
    std::uint64_t bestMatched = 0, bestConditions = 1;
    for (std::uint32_t r : touched) {
        const std::uint64_t conditions = rules.rules[r].conditions.size();
        if (static_cast<std::uint64_t>(matched[r]) * bestConditions > bestMatched * conditions) {
            bestMatched = matched[r];
            bestConditions = conditions;
        }
    }
    std::size_t kept = 0;
    for (std::uint32_t r : touched) {
        if (static_cast<std::uint64_t>(matched[r]) * bestConditions == bestMatched * rules.rules[r].conditions.size())
            touched[kept++] = r;
        else
            matched[r] = 0;
    }
    touched.resize(kept);
}

unsigned Classifier::TopVoter(std::size_t concept) const {
    // Votes a / b and c / d compare as a x d and c x b: a weight below 2^32
    // times a count below 2^44 (as the rule file reader takes them) times a
    // denominator below 2^32 stays within 128 bits.
    using Whole = VoteTally::Whole;
    const Voter* best = nullptr;
    Whole bestVote = 0;
    for (const Voter& voter : voters) {
        const Whole vote =
            static_cast<Whole>(voter.weight) * static_cast<std::uint64_t>(rules.rules[voter.rule].counts[concept]);
        if (best) {
            const Whole left = vote * best->denominator, right = bestVote * voter.denominator;
            if (left < right || (left == right && voter.rule > best->rule)) continue;
        }
        best = &voter;
        bestVote = vote;
    }
    return best ? rules.rules[best->rule].number : 0;
}

Classification Classifier::Classify(const TExample& example) {
    Classification result;
    if (decisionAttribute >= 0) {
        result.trueText = infos[decisionAttribute].ValueText(example.GetValue(decisionAttribute));
        for (std::size_t c = 0; c < rules.classes.size(); ++c)
            if (rules.classes[c] == result.trueText) {
                result.trueClass = static_cast<int>(c);
                break;
            }
    }
    ReadIds(example);
    tally.Clear();
    voters.clear();

    // Complete matches: down the trie from the example's own conditions. A
    // rule without conditions matches every example completely (under
    // conditions, times its zero conditions it adds nothing), and then no
    // partial matches are counted.
    bool anyComplete = !unconditionalRules.empty();
    for (std::uint32_t r : unconditionalRules) Vote(r, true, 0);
    for (std::uint32_t key : presentKeys)
        if (rootChild[key] != 0) VoteComplete(rootChild[key], anyComplete);

    if (!anyComplete) {
        // Partial matches: every rule sharing a condition with the example.
        touched.clear();
        for (std::uint32_t key : presentKeys)
            for (std::uint32_t r : rulesByKey[key])
                if (matched[r]++ == 0) touched.push_back(r);
        if (touched.empty()) return result;
        if (partial == PartialScheme::Closest) KeepClosest();
        for (std::uint32_t r : touched) {
            Vote(r, false, matched[r]);
            matched[r] = 0;
        }
    }
    result.kind = anyComplete ? MatchKind::Complete : MatchKind::Partial;
    result.predicted = tally.Largest();
    result.rulesMatched = voters.size();
    if (result.predicted < 0) return result;
    const auto winner = static_cast<std::size_t>(result.predicted);
    result.support = tally.Support(winner);
    result.share = tally.Share(winner);
    result.runnerUp = tally.RunnerUp(result.predicted);
    if (result.runnerUp >= 0) result.runnerUpSupport = tally.Support(static_cast<std::size_t>(result.runnerUp));
    result.topRule = TopVoter(winner);
    return result;
}
