#include "classify/ScoreSheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

Classification Verdict(int trueClass, int predicted) {
    Classification verdict;
    verdict.trueClass = trueClass;
    verdict.predicted = predicted;
    return verdict;
}

// Ten examples over four classes: yes is predicted for examples of three
// classes, maybe never, and other has no example and no prediction; one
// example of no is unclassified, and one true value is not a class.
ScoreSheet HandSheet() {
    ScoreSheet sheet({"yes", "no", "maybe", "other"});
    const int yes = 0, no = 1, maybe = 2, none = -1;
    for (int i = 0; i < 3; ++i) sheet.Add(Verdict(yes, yes));
    sheet.Add(Verdict(yes, no));
    sheet.Add(Verdict(no, yes));
    sheet.Add(Verdict(no, none));
    sheet.Add(Verdict(maybe, yes));
    sheet.Add(Verdict(maybe, no));
    sheet.Add(Verdict(none, no));
    return sheet;
}

template <typename Print>
std::string Printed(Print print) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    print(out);
    std::fclose(out);
    std::string printed(text, size);
    std::free(text);
    return printed;
}

// yes: 3 right of 5 predicted, 3 of 4 examples; no: predicted 3 times (once
// for the example that is no class), never right; maybe: never predicted;
// other: nothing to measure.
TEST(ScoreSheetTest, ClassFiguresByHand) {
    const ScoreSheet sheet = HandSheet();
    struct Case {
        std::size_t c;
        std::optional<double> precision, recall, f1;
    };
    const Case cases[] = {
        {0, 3.0 / 5, 3.0 / 4, 6.0 / 9},
        {1, 0.0, 0.0, 0.0},
        {2, std::nullopt, 0.0, std::nullopt},
        {3, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sheet.Classes()[c.c]);
        EXPECT_EQ(c.precision, sheet.Precision(c.c));
        EXPECT_EQ(c.recall, sheet.Recall(c.c));
        EXPECT_EQ(c.f1, sheet.F1(c.c));
    }
    EXPECT_EQ(
        "class  precision   recall       F1\n"
        "yes       60.00%   75.00%   66.67%\n"
        "no         0.00%    0.00%    0.00%\n"
        "maybe          -    0.00%        -\n"
        "other          -        -        -\n",
        Printed([&](std::FILE* out) { sheet.PrintClassFigures(out); }));
}

// The grid of HandSheet is 53 columns wide: it stays a grid up to that
// width and becomes the list of non-zero cells below it, without the row of
// other, which has no example.
TEST(ScoreSheetTest, MatrixWiderThanTheWidthListsNonZeroCells) {
    const std::string grid =
        "confusion matrix (true class by row, predicted class by column):\n"
        "true \\ predicted  yes  no  maybe  other  unclassified\n"
        "yes                 3   1      0      0             0\n"
        "no                  1   0      0      0             1\n"
        "maybe               1   1      0      0             0\n"
        "other               0   0      0      0             0\n"
        "(not a class)       0   1      0      0             0\n";
    const std::string list =
        "confusion matrix (true class: predicted class count, ...; non-zero cells only):\n"
        "yes:           yes 3, no 1\n"
        "no:            yes 1, unclassified 1\n"
        "maybe:         yes 1, no 1\n"
        "(not a class): no 1\n";
    const ScoreSheet sheet = HandSheet();
    struct Case {
        std::size_t width;
        const std::string& expected;
    };
    const Case cases[] = {{DefaultReportWidth, grid}, {54, grid}, {53, grid}, {52, list}, {1, list}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(c.expected, Printed([&](std::FILE* out) { sheet.PrintMatrix(out, c.width); }));
    }
}

// Nineteen classes of long names, as in a table of plant diseases, overflow
// the default width; each true class keeps one line.
TEST(ScoreSheetTest, ManyClassesOverflowTheDefaultWidth) {
    std::vector<std::string> names;
    for (int c = 0; c < 19; ++c) names.push_back("disease-number-" + std::to_string(c + 1));
    ScoreSheet sheet(names);
    for (int c = 0; c < 19; ++c) {
        for (int i = 0; i < 10; ++i) sheet.Add(Verdict(c, c));
        sheet.Add(Verdict(c, (c + 1) % 19));
    }
    const std::string printed = Printed([&](std::FILE* out) { sheet.PrintMatrix(out); });
    EXPECT_EQ(0u, printed.find("confusion matrix (true class: predicted class count, ...; non-zero cells only):\n"
                               "disease-number-1:  disease-number-1 10, disease-number-2 1\n"))
        << printed;
    EXPECT_NE(std::string::npos, printed.find("\ndisease-number-19: disease-number-1 1, disease-number-19 10\n"));
    EXPECT_EQ(20, std::count(printed.begin(), printed.end(), '\n'));
}

}  // namespace
