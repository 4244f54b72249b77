/*
 * Starts U as every row of the goal and takes rows out as Cover meets them, keeping the words, the
 * log with each row's place in it, and the candidate counts in step.
 */
#include "rules/UncoveredRows.h"

UncoveredRows::UncoveredRows(const CodedGoal& goal)
    : coded(goal),
      covered(goal.RowCount(), 0),
      coveredAt(goal.RowCount(), 0),
      counts(goal.CandidateCount()),
      words(goal.SpaceWords(CodedGoal::Space::Inside), ~CodedGoal::Word(0)) {
    // With 70 rows, word 1 keeps only its low 6 bits (mask 0x3F), so rows past the end never look
    // uncovered.
    if (goal.RowCount() % 64) words.back() = (CodedGoal::Word(1) << (goal.RowCount() % 64)) - 1;
    log.reserve(goal.RowCount());
    for (unsigned c = 0; c < goal.CandidateCount(); ++c) counts[c] = goal.InGoal(c);
}

void UncoveredRows::Cover(const RCompactSet& block) {
    block.ForEachMember([&](unsigned e) {
        const unsigned r = coded.RowOf(e);
        // Examples outside the goal have no row, and a row met again is skipped, so each row
        // enters the log once.
        if (r == CodedGoal::NoRow || covered[r]) return;
        covered[r] = 1;
        words[r / 64] &= ~(CodedGoal::Word(1) << (r % 64));
        coveredAt[r] = static_cast<unsigned>(log.size());
        log.push_back(r);
        coded.AddRow(r, counts, -1);
    });
}
