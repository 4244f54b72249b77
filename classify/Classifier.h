#ifndef LEM_CLASSIFY_CLASSIFIER_H
#define LEM_CLASSIFY_CLASSIFIER_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "classify/RuleFileReader.h"
#include "isf/AttributeInfo.h"
#include "isf/TExample.h"

// How an example was decided.
enum class MatchKind { Complete, Partial, None };

// The verdict on one example.
struct Classification {
    int trueClass = -1;        // position in the classes list; -1: the table's value is not a class
    int predicted = -1;        // -1: unclassified
    MatchKind kind = MatchKind::None;
    double support = 0;        // the winning concept's support
    std::string trueText;      // the table's decision value as text
};

// Classifies the examples of a table with the rules of a rule file. A
// condition (a = v) matches an example when its value of the attribute named
// a, written as the rule file writes values, is the text v. Rules whose
// conditions all match vote for every concept with its count times its number
// of conditions; only when no rule matches completely do the rules with some
// matching conditions vote, with (matching / all) x count x conditions. The
// largest support wins, a tie going to the concept listed first; an example
// no rule matches at all stays unclassified.
//
// The rules are indexed by condition: per attribute the rules that name it,
// by value text, and per stored value the text's rule list, so an example
// meets only the rules that share a condition with it.
class Classifier {
public:
    // rules must outlive the classifier.
    explicit Classifier(const RuleFileContents& rules);

    // Finds the attributes the rules name in the table's descriptors (the
    // first of each name). False with Error() naming the first one missing.
    bool Bind(const AttributeInfo* infos, int attributeCount);
    // After Bind: the verdict on one example of that table.
    Classification Classify(const TExample& example);

    const std::string& Error() const { return error; }

private:
    // One attribute named by the rules.
    struct Slot {
        std::string name;
        int attribute = -1;                                          // in the bound table
        std::unordered_map<std::string, std::vector<std::uint32_t>> rulesByText;
        std::unordered_map<std::uint64_t, const std::vector<std::uint32_t>*> rulesByValue;
    };

    const std::vector<std::uint32_t>* RulesFor(Slot& slot, double value);

    const RuleFileContents& rules;
    const AttributeInfo* infos = nullptr;
    int decisionAttribute = -1;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> matched;     // per rule, conditions matched by the current example
    std::vector<std::uint32_t> touched;     // rules with matched > 0
    std::vector<double> support;
    std::string error;
};

#endif
