/*
 * Keeps a confusion matrix of true against predicted classes, with running counts of examples,
 * correct answers and match kinds. It prints the matrix and derives precision, recall and F1 for
 * each class. The matrix is always (classes + 1) square: the last row holds true values that are
 * no class, and the last column holds the unclassified. Sheets with different class lists can be
 * merged: new classes go in before that last row and column.
 */
#include "classify/ScoreSheet.h"

#include <algorithm>

ScoreSheet::ScoreSheet(const std::vector<std::string>& names) : classes(names) {
    matrix.assign(classes.size() + 1, std::vector<long>(classes.size() + 1, 0));
}

void ScoreSheet::Add(const Classification& verdict) {
    const std::size_t k = classes.size();
    // A negative index means no class, which sends the verdict to the last row or the last column.
    const std::size_t row = verdict.trueClass < 0 ? k : static_cast<std::size_t>(verdict.trueClass);
    const std::size_t column = verdict.predicted < 0 ? k : static_cast<std::size_t>(verdict.predicted);
    ++matrix[row][column];
    ++examples;
    // A true value that is no class is never correct, even when both indices are negative.
    if (verdict.trueClass >= 0 && verdict.predicted == verdict.trueClass) ++correct;
    ++decided[static_cast<int>(verdict.kind)];
}

// Returns name's index, or appends the class at index k. With classes a and b, adding c puts it at
// 2 and shifts the last row and column to 3.
std::size_t ScoreSheet::ClassPosition(const std::string& name) {
    const auto found = std::find(classes.begin(), classes.end(), name);
    if (found != classes.end()) return static_cast<std::size_t>(found - classes.begin());
    // A new class: insert its row and column before the last ones.
    const std::size_t k = classes.size();
    classes.push_back(name);
    // Widening every row before inserting a row of the new width keeps every row at classes + 1
    // cells.
    for (std::vector<long>& row : matrix) row.insert(row.begin() + static_cast<long>(k), 0);
    matrix.insert(matrix.begin() + static_cast<long>(k), std::vector<long>(classes.size() + 1, 0));
    return k;
}

void ScoreSheet::Add(const ScoreSheet& other) {
    std::vector<std::size_t> position;
    // Adds missing classes first, so k below already counts them.
    for (const std::string& name : other.classes) position.push_back(ClassPosition(name));
    const std::size_t k = classes.size();
    const std::size_t otherK = other.classes.size();
    for (std::size_t t = 0; t <= otherK; ++t)
        for (std::size_t p = 0; p <= otherK; ++p)
            matrix[t < otherK ? position[t] : k][p < otherK ? position[p] : k] += other.matrix[t][p];
    examples += other.examples;
    correct += other.correct;
    for (int i = 0; i < 3; ++i) decided[i] += other.decided[i];
}

long ScoreSheet::Unclassified() const {
    long count = 0;
    // The last column summed down every row, including the no-class row.
    for (const std::vector<long>& row : matrix) count += row.back();
    return count;
}

double ScoreSheet::ErrorRate() const {
    // A percentage from 0 to 100, unlike ReportFigures' fractions; an empty sheet gives 0.
    return examples == 0 ? 0.0 : 100.0 * static_cast<double>(Errors()) / static_cast<double>(examples);
}

void ScoreSheet::PrintSummary(std::FILE* out) const {
    const double accuracy = examples == 0 ? 0.0 : 100.0 * static_cast<double>(correct) / static_cast<double>(examples);
    std::fprintf(out, "examples:        %ld\n", examples);
    std::fprintf(out, "correct:         %ld\n", correct);
    std::fprintf(out, "errors:          %ld (unclassified %ld)\n", Errors(), Unclassified());
    std::fprintf(out, "error rate:      %.2f%%\n", ErrorRate());
    std::fprintf(out, "accuracy:        %.2f%%\n", accuracy);
    std::fprintf(out, "complete match:  %ld\n", Decided(MatchKind::Complete));
    std::fprintf(out, "partial match:   %ld\n", Decided(MatchKind::Partial));
    std::fprintf(out, "no match:        %ld\n", Decided(MatchKind::None));
}

void ScoreSheet::PrintMatrix(std::FILE* out, std::size_t width) const {
    const std::size_t k = classes.size();
    // The no-class row is shown only when some example fell into it.
    long unknown = 0;
    for (long count : matrix[k]) unknown += count;
    std::vector<std::string> rowNames(classes);
    if (unknown > 0) rowNames.push_back("(not a class)");
    std::vector<std::string> columnNames(classes);
    columnNames.push_back("unclassified");

    std::size_t labelWidth = std::string("true \\ predicted").size();
    for (const std::string& name : rowNames) labelWidth = std::max(labelWidth, name.size());
    std::vector<std::size_t> columnWidth;
    std::size_t gridWidth = labelWidth;
    // Each column is as wide as its name or its widest count, plus a two-space gap. For example, a
    // label of 16 with columns of 3 and 12 gives 16 + 5 + 14 = 35.
    for (std::size_t p = 0; p <= k; ++p) {
        std::size_t w = columnNames[p].size();
        for (std::size_t t = 0; t < rowNames.size(); ++t) w = std::max(w, std::to_string(matrix[t][p]).size());
        columnWidth.push_back(w);
        gridWidth += 2 + w;
    }

    // Switches to a list when the grid would pass width.
    if (gridWidth > width) {
        // Too wide for the terminal: the rows with examples, their non-zero cells only.
        std::vector<std::size_t> rows;
        std::size_t nameWidth = 0;
        // All-zero rows are skipped; the +1 makes room for the colon after each name.
        for (std::size_t t = 0; t < rowNames.size(); ++t) {
            if (std::any_of(matrix[t].begin(), matrix[t].end(), [](long count) { return count != 0; })) {
                rows.push_back(t);
                nameWidth = std::max(nameWidth, rowNames[t].size() + 1);
            }
        }
        std::fprintf(out, "confusion matrix (true class: predicted class count, ...; non-zero cells only):\n");
        for (std::size_t t : rows) {
            std::fprintf(out, "%-*s", static_cast<int>(nameWidth), (rowNames[t] + ":").c_str());
            const char* separator = " ";
            for (std::size_t p = 0; p <= k; ++p) {
                if (matrix[t][p] == 0) continue;
                std::fprintf(out, "%s%s %ld", separator, columnNames[p].c_str(), matrix[t][p]);
                separator = ", ";
            }
            std::fprintf(out, "\n");
        }
        return;
    }

    std::fprintf(out, "confusion matrix (true class by row, predicted class by column):\n");
    std::fprintf(out, "%-*s", static_cast<int>(labelWidth), "true \\ predicted");
    for (std::size_t p = 0; p <= k; ++p)
        std::fprintf(out, "  %*s", static_cast<int>(columnWidth[p]), columnNames[p].c_str());
    std::fprintf(out, "\n");
    for (std::size_t t = 0; t < rowNames.size(); ++t) {
        std::fprintf(out, "%-*s", static_cast<int>(labelWidth), rowNames[t].c_str());
        for (std::size_t p = 0; p <= k; ++p)
            std::fprintf(out, "  %*ld", static_cast<int>(columnWidth[p]), matrix[t][p]);
        std::fprintf(out, "\n");
    }
}

// Includes the no-class row, just as Actual's row sum includes the unclassified column.
long ScoreSheet::Predicted(std::size_t c) const {
    long count = 0;
    for (const std::vector<long>& row : matrix) count += row[c];
    return count;
}

long ScoreSheet::Actual(std::size_t c) const {
    long count = 0;
    for (long cell : matrix[c]) count += cell;
    return count;
}

// None when nothing was predicted as c; 8 correct of 10 predicted gives 0.8.
std::optional<double> ScoreSheet::Precision(std::size_t c) const {
    const long predicted = Predicted(c);
    if (predicted == 0) return std::nullopt;
    return static_cast<double>(matrix[c][c]) / static_cast<double>(predicted);
}

std::optional<double> ScoreSheet::Recall(std::size_t c) const {
    const long actual = Actual(c);
    if (actual == 0) return std::nullopt;
    return static_cast<double>(matrix[c][c]) / static_cast<double>(actual);
}

std::optional<double> ScoreSheet::F1(std::size_t c) const {
    const long predicted = Predicted(c), actual = Actual(c);
    // 8 correct with 10 predicted and 16 actual gives 16 / 26 ≈ 0.615, the same as 2 × 0.8 × 0.5 /
    // 1.3.
    if (predicted == 0 || actual == 0) return std::nullopt;
    // The harmonic mean of precision and recall, from the counts.
    return 2.0 * static_cast<double>(matrix[c][c]) / static_cast<double>(predicted + actual);
}

void ScoreSheet::PrintClassFigures(std::FILE* out) const {
    std::size_t nameWidth = std::string("class").size();
    for (const std::string& name : classes) nameWidth = std::max(nameWidth, name.size());
    const auto shown = [](const std::optional<double>& share) {
        if (!share) return std::string("-");
        char text[32];
        std::snprintf(text, sizeof text, "%.2f%%", 100.0 * *share);
        return std::string(text);
    };
    // "100.00%" is the widest figure.
    std::fprintf(out, "%-*s  %9s  %7s  %7s\n", static_cast<int>(nameWidth), "class", "precision", "recall", "F1");
    // Only named classes get a row; the no-class row and the unclassified column have no figures.
    for (std::size_t c = 0; c < classes.size(); ++c)
        std::fprintf(out, "%-*s  %9s  %7s  %7s\n", static_cast<int>(nameWidth), classes[c].c_str(),
                     shown(Precision(c)).c_str(), shown(Recall(c)).c_str(), shown(F1(c)).c_str());
}
