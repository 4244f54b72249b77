/*
 * Prints the report of a table classified as new data. A header gives the rules, the table, the
 * schemes, why it was not scored, and the match counts from the score sheet. A two-column table
 * follows, counting the examples predicted for each class of the rule file, plus those left
 * unclassified.
 */
#include "classify/UnscoredReport.h"

#include <algorithm>
#include <string>
#include <vector>

void PrintUnscoredReport(std::FILE* out, const TableClassification& outcome) {
    const ScoreSheet& sheet = outcome.sheet;
    std::fprintf(out, "rules:           %s (%zu rules)\n", outcome.rulesPath.c_str(), outcome.ruleCount);
    std::fprintf(out, "table:           %s\n", outcome.tablePath.c_str());
    std::fprintf(out, "vote:            %s\n", VoteSchemeName(outcome.vote));
    // The partial-match line shows only when its scheme differs from the default.
    if (outcome.partial != DefaultPartialScheme)
        std::fprintf(out, "partial matches: %s\n", PartialSchemeName(outcome.partial));
    std::fprintf(out, "not scored:      %s\n", outcome.notScored.c_str());
    std::fprintf(out, "examples:        %ld\n", sheet.Examples());
    std::fprintf(out, "complete match:  %ld\n", sheet.Decided(MatchKind::Complete));
    std::fprintf(out, "partial match:   %ld\n", sheet.Decided(MatchKind::Partial));
    std::fprintf(out, "no match:        %ld\n", sheet.Decided(MatchKind::None));

    // A negative predicted class means no rule decided, so that example is counted in the extra
    // last slot.
    std::vector<long> predicted(outcome.classes.size() + 1, 0);  // the last: unclassified
    for (const Classification& verdict : outcome.verdicts)
        ++predicted[verdict.predicted < 0 ? outcome.classes.size() : static_cast<std::size_t>(verdict.predicted)];
    std::vector<std::string> names(outcome.classes);
    names.push_back("unclassified");
    // Columns are at least as wide as their headers and widen to the longest name and count. For
    // example, the name "unclassified" makes the first column 12 wide.
    std::size_t nameWidth = std::string("class").size();
    std::size_t countWidth = std::string("predicted").size();
    for (std::size_t c = 0; c < names.size(); ++c) {
        nameWidth = std::max(nameWidth, names[c].size());
        countWidth = std::max(countWidth, std::to_string(predicted[c]).size());
    }
    std::fprintf(out, "\n%-*s  %*s\n", static_cast<int>(nameWidth), "class", static_cast<int>(countWidth), "predicted");
    for (std::size_t c = 0; c < names.size(); ++c)
        std::fprintf(out, "%-*s  %*ld\n", static_cast<int>(nameWidth), names[c].c_str(), static_cast<int>(countWidth),
                     predicted[c]);
}
