#include "rules/RSRule.h"

#include <string>
#include <utility>

#include "driver/CurrentDataSet.h"

namespace {

// The attribute's name and the text of value, empty when there is no
// descriptor to ask.
struct PairText {
    RXString name;
    RXString value;
};

PairText Describe(const AttributeInfo* infos, int attribute, double value) {
    PairText text;
    if (infos && attribute >= 0) {
        text.name = infos[attribute].GetName();
        text.value = infos[attribute].ValueText(value);
    }
    return text;
}

// The percentage m of count, written as 0 when count is 0.
double Percentage(unsigned m, unsigned count) {
    return count == 0 ? 0.0 : (m * 100.0) / count;
}

}  // namespace

RSRule::RSRule(int count) : exampleCount(count > 0 ? static_cast<unsigned>(count) : 0u) {
    ObjectSet every(exampleCount);
    every.Fill();
    block = RCompactSet(every);
}

RSRule::RSRule(RCompactSet ruleBlock) : block(std::move(ruleBlock)), exampleCount(block.Size()) {}

RSRule::~RSRule() = default;

void RSRule::AddSelector(const RSSelector& selector) {
    const bool known = selector.relation >= 0 && selector.relation <= 5;
    selectors.push_back(
        {selector.attribute, static_cast<signed char>(known ? selector.relation : -1), 1, selector.value});
}

void RSRule::AddCondition(int attribute, double value, bool active) {
    selectors.push_back({attribute, 0, static_cast<unsigned char>(active ? 1 : 0), value});
}

const RCompactSet& RSRule::Block() {
    // An example beyond those of the data set satisfies no condition.
    const unsigned known = CurrentDataSet.exampleCount > 0 ? static_cast<unsigned>(CurrentDataSet.exampleCount) : 0u;
    const TExample* examples = CurrentDataSet.examples;
    std::vector<unsigned> members;
    for (unsigned e = 0; e < exampleCount; ++e) {
        bool matches = true;
        for (const RuleCondition& condition : selectors) {
            if (!condition.active) continue;
            if (e >= known || !RSSelector::RelationHolds(condition.relation, examples[e].GetValue(condition.attribute),
                                                         condition.value)) {
                matches = false;
                break;
            }
        }
        if (matches) members.push_back(e);
    }
    block = RCompactSet(exampleCount, std::move(members));
    return block;
}

bool RSRule::BlockIsSubsetOf(const ObjectSet& goal) {
    const RCompactSet& matching = Block();
    return matching.Size() == goal.Size() && matching.IntersectionCount(goal) == matching.Count();
}

const RCompactSet& RSRule::DropRedundantConditions(const ObjectSet& goal) {
    for (RuleCondition& condition : selectors) {
        if (!condition.active) continue;
        condition.active = 0;
        if (!BlockIsSubsetOf(goal)) condition.active = 1;
    }
    return Block();
}

std::string RSRule::ConditionsText(const AttributeInfo* infos) const {
    std::string line;
    bool first = true;
    for (const RuleCondition& condition : selectors) {
        if (!condition.active) continue;
        const PairText text = Describe(infos, condition.attribute, condition.value);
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

bool RSRule::PrintRule(std::FILE* stream, const AttributeInfo* infos, int decisionIndex, const double* conceptValues,
                       const ObjectSet& concepts) const {
    bool first = true;
    for (const RuleCondition& condition : selectors) {
        if (!condition.active) continue;
        const PairText text = Describe(infos, condition.attribute, condition.value);
        std::fprintf(stream, "%s(%s = %s)", first ? "" : " & ", text.name.c_str(), text.value.c_str());
        first = false;
    }
    std::fputs(" => ", stream);
    first = true;
    if (conceptValues) {
        concepts.ForEachMember([&](unsigned j) {
            const PairText text = Describe(infos, decisionIndex, conceptValues[j]);
            std::fprintf(stream, "%s(%s = %s)", first ? "" : " OR ", text.name.c_str(), text.value.c_str());
            first = false;
        });
    }
    std::fputs("; ", stream);
    return !std::ferror(stream);
}

bool RSRule::PrintStatistics(std::FILE* stream, const ObjectSet& x) const {
    const unsigned n = block.Count();
    const unsigned m = block.IntersectionCount(x);
    std::fprintf(stream, "[%d, %d, %.2f%%, %.2f%%]", static_cast<int>(n), static_cast<int>(m), Percentage(m, x.Count()),
                 Percentage(m, n));
    return !std::ferror(stream);
}

bool RSRule::PrintDistribution(std::FILE* stream, int conceptCount, const double* conceptValues, int decisionIndex,
                               const TExample* examples) const {
    const unsigned k = conceptCount > 0 && conceptValues ? static_cast<unsigned>(conceptCount) : 0u;
    // The members of the block in each concept, ascending.
    std::vector<std::vector<unsigned>> byConcept(k);
    // Without a decision attribute to read, no example belongs to a concept.
    if (examples && decisionIndex >= 0) {
        block.ForEachMember([&](unsigned e) {
            if (decisionIndex >= examples[e].Count()) return;
            const double decision = examples[e].GetValue(decisionIndex);
            for (unsigned j = 0; j < k; ++j)
                if (decision == conceptValues[j]) byConcept[j].push_back(e);
        });
    }
    std::fputc('[', stream);
    for (unsigned j = 0; j < k; ++j)
        std::fprintf(stream, j == 0 ? "%u" : ", %u", static_cast<unsigned>(byConcept[j].size()));
    std::fputs("]\n[", stream);
    for (unsigned j = 0; j < k; ++j) {
        if (j > 0) std::fputs(", ", stream);
        std::fputc('{', stream);
        for (std::size_t i = 0; i < byConcept[j].size(); ++i)
            std::fprintf(stream, i == 0 ? "%u" : ", %u", byConcept[j][i] + 1);
        std::fputc('}', stream);
    }
    std::fputs("]\n", stream);
    return !std::ferror(stream);
}

bool RSRule::Print(std::FILE* stream, const AttributeInfo* infos, int decisionIndex, const ObjectSet& x,
                   const double* conceptValues, const ObjectSet& concepts, const TExample* examples) const {
    return PrintRule(stream, infos, decisionIndex, conceptValues, concepts) && PrintStatistics(stream, x) &&
           PrintDistribution(stream, static_cast<int>(concepts.Size()), conceptValues, decisionIndex, examples);
}
