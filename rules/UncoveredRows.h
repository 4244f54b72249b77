#ifndef LEM_RULES_UNCOVEREDROWS_H
#define LEM_RULES_UNCOVEREDROWS_H

#include <cstddef>
#include <vector>

#include "rules/CodedGoal.h"
#include "rules/RCompactSet.h"

// U, the rows of a coded goal that no rule of the covering matches yet, with
// the overlap of U with every candidate, kept as rules cover rows. The rows
// covered are also logged in the order covered, so that state saved earlier
// (the walked paths of the path cache) can be brought up to date from the
// rows covered since.
class UncoveredRows {
public:
    explicit UncoveredRows(const CodedGoal& coded);

    bool Empty() const { return log.size() == coded.RowCount(); }
    bool IsCovered(unsigned row) const { return covered[row] != 0; }
    // The position in the log of a covered row.
    std::size_t CoveredAt(unsigned row) const { return coveredAt[row]; }
    // The rows covered, in the order covered.
    const std::vector<unsigned>& Log() const { return log; }
    // |block ∩ U| by candidate.
    const std::vector<unsigned>& Counts() const { return counts; }
    // U as the words of its rows (CodedGoal::Space::Inside).
    const CodedGoal::Word* Words() const { return words.data(); }

    // Takes the goal's examples in block out of U.
    void Cover(const RCompactSet& block);

private:
    const CodedGoal& coded;
    std::vector<unsigned char> covered;
    std::vector<unsigned> coveredAt;
    std::vector<unsigned> log;
    std::vector<unsigned> counts;
    std::vector<CodedGoal::Word> words;
};

#endif
