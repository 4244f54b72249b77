#ifndef LEM_CLASSIFY_SCORESHEET_H
#define LEM_CLASSIFY_SCORESHEET_H

#include <cstdio>
#include <string>
#include <vector>

#include "classify/Classifier.h"

// The tally of a classification run: examples, errors, how they were decided
// and the confusion matrix (true class by row, predicted class by column,
// plus an "unclassified" column). Examples whose true value is not one of the
// classes are errors; they get a row of their own, shown only when there are
// any. Sheets of several runs add up by class name, so passes whose rule
// files list the classes in different orders still sum correctly.
class ScoreSheet {
public:
    explicit ScoreSheet(const std::vector<std::string>& classes = {});

    void Add(const Classification& verdict);
    // Adds every count of other, matching classes by name; classes new to this
    // sheet are appended.
    void Add(const ScoreSheet& other);

    long Examples() const { return examples; }
    long Correct() const { return correct; }
    long Errors() const { return examples - correct; }
    long Unclassified() const;
    long Decided(MatchKind kind) const { return decided[static_cast<int>(kind)]; }
    // Percentages of all examples; 0 for an empty sheet.
    double ErrorRate() const;
    // Count of examples of true class t predicted as p; t == classes: an
    // unknown true value; p == classes: unclassified.
    long Cell(std::size_t t, std::size_t p) const { return matrix[t][p]; }
    const std::vector<std::string>& Classes() const { return classes; }

    // The summary lines and the matrix, as lem-classify prints them.
    void PrintSummary(std::FILE* out) const;
    void PrintMatrix(std::FILE* out) const;

private:
    std::size_t ClassPosition(const std::string& name);

    std::vector<std::string> classes;
    std::vector<std::vector<long>> matrix;   // (classes + 1) x (classes + 1)
    long examples = 0;
    long correct = 0;
    long decided[3] = {0, 0, 0};
};

#endif
