#include "classify/Classifier.h"

#include <cstring>

Classifier::Classifier(const RuleFileContents& rules) : rules(rules) {
    std::unordered_map<std::string, std::size_t> slotOf;
    for (std::size_t r = 0; r < rules.rules.size(); ++r) {
        for (const RuleCondition& condition : rules.rules[r].conditions) {
            auto found = slotOf.find(condition.attribute);
            if (found == slotOf.end()) {
                found = slotOf.emplace(condition.attribute, slots.size()).first;
                slots.emplace_back();
                slots.back().name = condition.attribute;
            }
            std::vector<std::uint32_t>& list = slots[found->second].rulesByText[condition.value];
            // A rule naming the same condition twice counts it once per naming.
            list.push_back(static_cast<std::uint32_t>(r));
        }
    }
    matched.assign(rules.rules.size(), 0);
    support.assign(rules.classes.size(), 0.0);
}

bool Classifier::Bind(const AttributeInfo* tableInfos, int attributeCount) {
    infos = tableInfos;
    auto find = [&](const std::string& name) {
        for (int k = 0; k < attributeCount; ++k)
            if (name == tableInfos[k].GetName()) return k;
        return -1;
    };
    for (Slot& slot : slots) {
        slot.attribute = find(slot.name);
        slot.rulesByValue.clear();
        if (slot.attribute < 0) {
            error = "the rules name the attribute '" + slot.name + "', which the table does not have";
            return false;
        }
    }
    decisionAttribute = find(rules.decision);
    if (decisionAttribute < 0) {
        error = "the table has no attribute '" + rules.decision + "', the decision of the rules";
        return false;
    }
    return true;
}

const std::vector<std::uint32_t>* Classifier::RulesFor(Slot& slot, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    auto cached = slot.rulesByValue.find(bits);
    if (cached != slot.rulesByValue.end()) return cached->second;
    const auto found = slot.rulesByText.find(infos[slot.attribute].ValueText(value));
    const std::vector<std::uint32_t>* list = found == slot.rulesByText.end() ? nullptr : &found->second;
    slot.rulesByValue.emplace(bits, list);
    return list;
}

Classification Classifier::Classify(const TExample& example) {
    Classification result;
    result.trueText = infos[decisionAttribute].ValueText(example.GetValue(decisionAttribute));
    for (std::size_t c = 0; c < rules.classes.size(); ++c)
        if (rules.classes[c] == result.trueText) {
            result.trueClass = static_cast<int>(c);
            break;
        }

    touched.clear();
    for (Slot& slot : slots) {
        const std::vector<std::uint32_t>* list = RulesFor(slot, example.GetValue(slot.attribute));
        if (!list) continue;
        for (std::uint32_t r : *list)
            if (matched[r]++ == 0) touched.push_back(r);
    }
    if (touched.empty()) return result;

    bool anyComplete = false;
    for (std::uint32_t r : touched)
        if (matched[r] == rules.rules[r].conditions.size()) anyComplete = true;
    std::fill(support.begin(), support.end(), 0.0);
    for (std::uint32_t r : touched) {
        const ReadRule& rule = rules.rules[r];
        const double conditions = static_cast<double>(rule.conditions.size());
        const bool complete = matched[r] == rule.conditions.size();
        // A partial match weighs (matched / conditions) x count x conditions,
        // that is matched x count, computed so to stay exact.
        const double weight = complete ? conditions : anyComplete ? 0.0 : static_cast<double>(matched[r]);
        if (weight > 0)
            for (std::size_t c = 0; c < support.size(); ++c) support[c] += weight * static_cast<double>(rule.counts[c]);
        matched[r] = 0;
    }
    result.kind = anyComplete ? MatchKind::Complete : MatchKind::Partial;
    result.predicted = support.empty() ? -1 : 0;
    for (std::size_t c = 1; c < support.size(); ++c)
        if (support[c] > support[static_cast<std::size_t>(result.predicted)]) result.predicted = static_cast<int>(c);
    if (result.predicted >= 0) result.support = support[static_cast<std::size_t>(result.predicted)];
    return result;
}
