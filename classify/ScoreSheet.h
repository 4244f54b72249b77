#ifndef LEM_CLASSIFY_SCORESHEET_H
#define LEM_CLASSIFY_SCORESHEET_H

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "classify/Classifier.h"
#include "classify/ReportWidth.h"

// The tally of a classification run: examples, errors, how they were decided
// and the confusion matrix (true class by row, predicted class by column,
// plus an "unclassified" column). Examples whose true value is not one of the
// classes are errors; they get a row of their own, shown only when there are
// any. Sheets of several runs add up by class name, so passes whose rule
// files list the classes in different orders still sum correctly.
//
// Per class c: precision = examples predicted c that are of class c / all
// examples predicted c; recall = examples of class c predicted c / all
// examples of class c (unclassified ones are not recalled); F1 = their
// harmonic mean, 2 x correct / (predicted + examples of c), 0 when both are
// 0. A figure whose denominator is 0 was not measured and has no value; nor
// has F1 when either of its two figures has none.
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
    // Shares (0 to 1) of class c; no value when not measured (see above).
    std::optional<double> Precision(std::size_t c) const;
    std::optional<double> Recall(std::size_t c) const;
    std::optional<double> F1(std::size_t c) const;

    // The summary lines, as lem-classify prints them.
    void PrintSummary(std::FILE* out) const;
    // The matrix as a grid when its lines fit in width columns; otherwise
    // one line per true class that has examples, listing only its non-zero
    // cells (predicted class and count).
    void PrintMatrix(std::FILE* out, std::size_t width = DefaultReportWidth) const;
    // Precision, recall and F1 of every class, one line each after a header
    // line, as percentages; "-" for a figure without value.
    void PrintClassFigures(std::FILE* out) const;

private:
    std::size_t ClassPosition(const std::string& name);
    long Predicted(std::size_t c) const;  // examples predicted c, of any true value
    long Actual(std::size_t c) const;     // examples of true class c, however predicted

    std::vector<std::string> classes;
    std::vector<std::vector<long>> matrix;  // (classes + 1) x (classes + 1)
    long examples = 0;
    long correct = 0;
    long decided[3] = {0, 0, 0};
};

#endif
