#ifndef LEM_RULES_BUILDCANDIDATES_H
#define LEM_RULES_BUILDCANDIDATES_H

#include <vector>

#include "roughset/ObjectSet.h"
#include "rules/RSSelector.h"
#include "util/RXPtrVector.h"

// Empties candidates (deleting its items when it owns them), then appends one
// equality selector for every (attribute, value) pair that occurs in an
// example of goal, with its block taken over all examples of CurrentDataSet.
// The order is that of first appearance: by the lowest example of goal having
// the pair, then by attribute index. Only the attributes that give conditions
// (GivesConditions) give candidates. Values are told apart by exact
// comparison, so 1 and 1.0000001 are two candidates and "?" is one like any
// other value.
//
// When codes is given it receives, for every example of goal, the index of
// the candidate of each of its values (see CandidateCodes).
struct CandidateCodes;
void BuildCandidates(RXPtrVector<RSSelector>& candidates, const ObjectSet& goal, CandidateCodes* codes = nullptr);

// Marks a value that has no candidate: one unequal to itself (not a number),
// which no example matches.
constexpr unsigned NoCandidate = ~0u;

// The examples of a goal coded by their candidates: one row per example of
// the goal, one column per attribute that gives candidates.
struct CandidateCodes {
    std::vector<int> attributes;    // the columns' attribute indexes, increasing
    std::vector<unsigned> members;  // the rows' examples, increasing
    // codes[row * attributes.size() + column]: the index in the candidate
    // vector of the selector for the row's value of the column's attribute,
    // or NoCandidate.
    std::vector<unsigned> codes;
};

#endif
