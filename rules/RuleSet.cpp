// Placeholder until rule induction lands.
#include "rules/RuleSet.h"
RuleSet::RuleSet(int exampleCount) : covered(exampleCount) {}
RuleSet::~RuleSet() = default;
bool RuleSet::PrintRules(std::FILE*, unsigned&, const AttributeInfo*, int, const ObjectSet&, const double*,
                         const ObjectSet&, const TExample*) { return true; }
