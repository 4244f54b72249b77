#ifndef LEM_RULES_LOCALCOVERING_H
#define LEM_RULES_LOCALCOVERING_H

#include "roughset/ObjectSet.h"
#include "rules/RuleSet.h"

// LEM2 single local covering: induces a minimal set of rules whose blocks
// together cover exactly goal, from the data set of CurrentDataSet. Shows each
// rule's conditions on standard output as it is found. number (the concept
// index or boundary class number) is not used. The caller owns the result.
//
// goal must be a union of atoms over the attributes that give conditions. When
// it is not (or no attribute gives conditions at all), a rule can run out of
// conditions before its block lies in goal: the covering then stops, drops that
// rule unshown, keeps the rules found so far unpruned and sets the result's
// incomplete flag.
RuleSet* LocalCovering(const ObjectSet& goal, int number);

#endif
