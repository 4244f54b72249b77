/*
 * Turns a ReportFigures into one quotable line or table row. ParseSummaryFormat maps a format name
 * to the enum. Parts gathers the study name, the design and the formatted figures once, and
 * SummaryLine joins them with the separators of the chosen format. Only the free text (name and
 * design) is escaped for Markdown or LaTeX, since the numbers come from Fixed and hold no special
 * characters.
 */
#include "classify/SummaryLine.h"

#include <cstdio>
#include <cstring>

#include "util/FileName.h"

// Leaves format untouched when the name is unknown, so a caller's default survives a false return.
// Matching is exact and case-sensitive.
bool ParseSummaryFormat(const char* name, SummaryFormat& format) {
    if (std::strcmp(name, "text") == 0)
        format = SummaryFormat::Text;
    else if (std::strcmp(name, "markdown") == 0)
        format = SummaryFormat::Markdown;
    else if (std::strcmp(name, "latex") == 0)
        format = SummaryFormat::Latex;
    else
        return false;
    return true;
}

namespace {

// Fixed-point text with the given number of decimals, e.g. Fixed(30.85, 2) gives "30.85" and
// Fixed(10.5, 1) gives "10.5".
std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The parts of the line: the study's name, how it was made, and its figures.
struct SummaryParts {
    std::string name;
    std::string design;
    std::string error;      // mean, percent
    std::string deviation;  // sample standard deviation, percentage points
    std::string spread;     // "repetitions" or "folds"
    std::string rules;
    std::string rulesUnit;  // "rules per fold" or "rules per set"
};

SummaryParts Parts(const ReportFigures& figures) {
    SummaryParts parts;
    const StudyFacts& facts = figures.study;
    std::string table = StudyFact(facts, "table");
    // A study without a recorded table is named by its configuration path instead.
    if (table.empty()) table = figures.configPath;
    const FileName file(table.c_str());
    const RXString bare = file.Name(false);
    // Falls back to the whole path when FileName yields an empty bare name.
    parts.name = bare.empty() ? table : bare.c_str();

    const std::string folds = StudyFact(facts, "folds");
    const std::string repetitions = StudyFact(facts, "repetitions");
    const std::string bags = StudyFact(facts, "bags");
    const std::string seed = StudyFact(facts, "seed");
    // Without a folds fact the design counts the passes, e.g. two passes give "2 passes". A
    // repetitions count of "1" and cuts or fills of "none" are left out.
    parts.design = folds.empty() ? std::to_string(figures.passes.size()) + " passes" : folds + "-fold CV";
    if (!repetitions.empty() && repetitions != "1") parts.design += " x " + repetitions;
    if (!seed.empty()) parts.design += " (seed " + seed + ")";
    // Bags show only when each pass made more than one rule set.
    if (figures.ruleSetsPerPass > 1) parts.design += ", " + std::to_string(figures.ruleSetsPerPass) + " bags";
    const std::string cuts = StudyFact(facts, "cuts");
    const std::string fills = StudyFact(facts, "fills");
    if (!cuts.empty() && cuts != "none") parts.design += ", " + cuts + " cuts";
    if (!fills.empty() && fills != "none") parts.design += ", " + fills + " fills";
    if (StudyFact(facts, "numeric") == "intervals") parts.design += ", intervals";

    // With more than one repetition the spread is that of the repetitions, else of the single
    // folds. Fractions become percentages, e.g. a deviation of 0.0052 gives "0.52".
    const bool repeated = figures.repetitionErrorFractions.size() > 1;
    parts.error = Fixed(100 * (repeated ? figures.meanRepetitionErrorFraction : figures.meanErrorFraction), 2);
    parts.deviation =
        Fixed(100 * (repeated ? figures.repetitionErrorFractionDeviation : figures.errorFractionDeviation), 2);
    parts.spread = repeated ? "repetitions" : "folds";
    std::size_t rules = 0;
    for (const PassFigures& pass : figures.passes) rules += pass.ruleCount;
    // Rules are averaged over every rule set. Two passes of four bags with 40 and 48 rules give 88
    // / 8 = "11.0". With no passes the average is shown as "0.0" instead of dividing by zero.
    const double sets = static_cast<double>(figures.passes.size()) * figures.ruleSetsPerPass;
    parts.rules = Fixed(sets > 0 ? static_cast<double>(rules) / sets : 0, 1);
    parts.rulesUnit = figures.ruleSetsPerPass > 1 ? "rules per set" : "rules per fold";
    return parts;
}

std::string LatexText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        // Puts a backslash before each of _ & % # $ { } so LaTeX prints them as text.
        if (c == '_' || c == '&' || c == '%' || c == '#' || c == '$' || c == '{' || c == '}') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string MarkdownText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        // A bare | would split the Markdown table cell.
        if (c == '|') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

// Table rows keep only the figures, without the percent sign or the rules unit. Text, and any
// value the switch does not return for, reaches the plain line after it.
std::string SummaryLine(const ReportFigures& figures, SummaryFormat format) {
    const SummaryParts p = Parts(figures);
    switch (format) {
    case SummaryFormat::Markdown:
        return "| " + MarkdownText(p.name) + " | " + MarkdownText(p.design) + " | " + p.error + " | " + p.deviation +
               " (" + p.spread + ") | " + p.rules + " |\n";
    case SummaryFormat::Latex:
        return LatexText(p.name) + " & " + LatexText(p.design) + " & " + p.error + " & " + p.deviation + " (" +
               p.spread + ") & " + p.rules + " \\\\\n";
    case SummaryFormat::Text:
        break;
    }
    return p.name + ", " + p.design + ": error " + p.error + "% +- " + p.deviation + " (" + p.spread + "), " + p.rules +
           " " + p.rulesUnit + "\n";
}
