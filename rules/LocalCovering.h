#ifndef LEM_RULES_LOCALCOVERING_H
#define LEM_RULES_LOCALCOVERING_H

#include "roughset/ObjectSet.h"
#include "rules/RuleSet.h"

// LEM2 single local covering: induces a minimal set of rules whose blocks
// together cover exactly goal, from the data set of CurrentDataSet. Shows each
// rule's conditions on standard output as it is found. number (the concept
// index or boundary class number) is not used. The caller owns the result.
RuleSet* LocalCovering(const ObjectSet& goal, int number);

#endif
