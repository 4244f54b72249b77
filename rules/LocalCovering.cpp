// Placeholder until rule induction lands.
#include "rules/LocalCovering.h"
#include "driver/CurrentDataSet.h"
RuleSet* LocalCovering(const ObjectSet&, int) { return new RuleSet(CurrentDataSet.exampleCount); }
