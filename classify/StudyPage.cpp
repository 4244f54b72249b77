/*
 * Builds the HTML report of one classification or of a cross-validation series, and the page that
 * compares two series. StudyPage and ComparisonPage join section strings in a fixed order between
 * PageHead and PageEnd; each section reads only the figures passed to it. Charts are inline SVG
 * made of Rect, SvgText and PassBars. Room for labels comes from the TextWidth estimate, and names
 * that overflow are shortened by Fitted. Every piece of file text passes through Escaped. Format
 * writes numbers and short words, while names and paths are appended outside it; no function keeps
 * state between calls.
 */
#include "classify/StudyPage.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "programs/ShellWord.h"

namespace {

// Escaped writes this for each byte or character it cannot pass on, so the output stays
// well-formed UTF-8.
const char* const ReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at text[at] (overlong forms,
// surrogates and numbers past U+10FFFF are not), 0 when there is none.
std::size_t SequenceLength(const std::string& text, std::size_t at) {
    // Bytes are read as unsigned so they can be compared with the lead and continuation ranges
    // below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // Only four leads narrow the second byte's range: E0 and F0 from below, against overlong
    // forms, and ED and F4 from above, against surrogates and values past U+10FFFF. For example,
    // ED A0 80 fails because A0 is above 9F.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return 0;
    // The bounds check comes before any continuation byte is read, so a sequence cut off at the
    // end of the text yields 0.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

// Text for HTML, in element content and in quoted attributes alike. A NUL
// byte shows as \0 (as in the programs' messages); other control characters,
// C1 ones (U+0080 to U+009F) included, and every byte that is not part of
// well-formed UTF-8 as U+FFFD, as the JSON report shows them, so that the
// page is valid UTF-8 and no text of a file can end an element or open one.
std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // A well-formed multi-byte sequence is handled in one step, and at then jumps past it.
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            // Newlines and carriage returns are replaced like the other control characters; only
            // the tab is kept.
            if ((c >= 0 && c < ' ' && c != '\t') || c == 0x7f) {
                out += ReplacementCharacter;
            } else if (c >= 0) {
                out += c;
            } else if (const std::size_t length = SequenceLength(text, at)) {
                // U+0080 to U+009F are written C2 80 to C2 9F.
                const bool c1 =
                    static_cast<unsigned char>(c) == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
                // A lead of C2 followed by a byte below A0 encodes U+0080 to U+009F. That whole
                // sequence becomes one replacement character rather than being copied.
                out += c1 ? std::string(ReplacementCharacter) : text.substr(at, length);
                // With the loop's own ++at, this skips the continuation bytes just copied, so none
                // is ever read on its own.
                at += length - 1;
            } else {
                // A stray continuation byte or an invalid lead is replaced by itself alone, and
                // the next byte is tried afresh as a possible lead.
                out += ReplacementCharacter;
            }
        }
    }
    return out;
}

// vsnprintf cuts the result at 255 bytes. Callers therefore format only numbers and short words
// this way, and join names, paths and titles with + outside the call.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// 0.1234 gives "12.34%".
std::string Percent(double fraction) {
    return Format("%.2f%%", 100.0 * fraction);
}

// A class without examples has no recall, so its cell shows "-".
std::string Share(const std::optional<double>& fraction) {
    return fraction ? Percent(*fraction) : "-";
}

// A name in a table, whole; the browser cuts it with an ellipsis only where
// it is wider than its place (the style's .cut), the full name in its title.
std::string NameSpan(const std::string& name) {
    // The name is escaped twice, once for the title attribute and once for the visible text.
    return "<span class=\"cut\" title=\"" + Escaped(name) + "\">" + Escaped(name) + "</span>";
}

// An SVG text element; the full name goes in its title.
std::string SvgText(double x, double y, double size, const char* anchor, const std::string& shown,
                    const std::string& full, const std::string& extra = std::string()) {
    // extra goes into the opening tag as it is (a transform, for example), so it must already be
    // valid attribute markup.
    return Format("<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.2f\" text-anchor=\"%s\"", x, y, size, anchor) + extra +
           ">" + Escaped(shown) + "<title>" + Escaped(full) + "</title></text>\n";
}

std::string SvgOpen(double width, double height, const std::string& label) {
    // The width, height and viewBox match, so one unit is one pixel; the style's max-width still
    // lets the browser shrink the drawing.
    return Format("<svg width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\"", width, height, width, height) +
           " role=\"img\" aria-label=\"" + Escaped(label) + "\">\n";
}

std::string Rect(double x, double y, double width, double height, const std::string& fill, const std::string& title,
                 const std::string& extra = std::string()) {
    // fill goes into its attribute as it is, so callers pass colour strings. Only the title is
    // escaped.
    return Format("<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\"", x, y, width, height,
                  fill.c_str()) +
           extra + "><title>" + Escaped(title) + "</title></rect>\n";
}

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is at least
// value (1 for nothing to show).
double RoundedUp(double value) {
    // The negated test also catches zero, negative values and NaN.
    if (!(value > 0)) return 1;
    // power is the decade of value. For 37 it is 10, and the steps give 10, 20, 25 and then 50;
    // for 0.123 the power is 0.1 and the result is 0.2.
    double power = std::pow(10.0, std::floor(std::log10(value)));
    for (;;) {
        for (double step : {1.0, 2.0, 2.5, 5.0})
            if (step * power >= value * (1 - 1e-12)) return step * power;
        // No step of this decade was large enough (60 needs 100, for example), so the loop tries
        // the next decade.
        power *= 10;
    }
}

// The width in pixels of text in a size-pixel sans-serif font, estimated
// from the widths of a wide font so that it errs on the long side: a name
// that is said to fit does, in any common font.
double TextWidth(const std::string& text, double size) {
    double ems = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // Continuation bytes are skipped, so each character counts once, as its lead byte.
        if ((c & 0xC0) == 0x80) continue;  // inside a character
        if (c >= 0x80)
            ems += 1.0;  // letters of other scripts, up to a full em for CJK
        else if (std::strchr("ijlfrtI .,:;'!|()[]", c))
            ems += 0.42;
        else if (std::strchr("mwMW%@&#", c))
            ems += 1.0;
        else if (c >= 'A' && c <= 'Z')
            ems += 0.8;
        else
            ems += 0.66;
    }
    // The widths are in ems, so scaling by the font size gives pixels: "Name" at 12 pixels is (0.8
    // + 3 × 0.66) × 12 = 33.36.
    return ems * size;
}

// text as it fits in room pixels: whole when it fits, else cut (never
// inside a character) with an ellipsis.
std::string Fitted(const std::string& text, double room, double size) {
    // Text that fits comes back unchanged, without the ellipsis.
    if (TextWidth(text, size) <= room) return text;
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        // end moves past the continuation bytes, so a character is taken or left whole.
        std::size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        // Each candidate is measured with the ellipsis attached. When not even the first character
        // fits, the result is the ellipsis alone.
        if (TextWidth(kept + text.substr(at, end - at) + ellipsis, size) > room) break;
        kept += text.substr(at, end - at);
        at = end;
    }
    return kept + ellipsis;
}

// The widest of names in a size-pixel font.
double WidestName(const std::vector<std::string>& names, double size) {
    double widest = 0;
    for (const std::string& name : names) widest = std::max(widest, TextWidth(name, size));
    return widest;
}

// Vertical bars, one per pass, on an axis from 0 to top. Each bar has its
// title; mean and deviation, when band is set, draw a line at the mean and a
// band from mean - deviation to mean + deviation (cut to the axis).
struct BarSeries {
    // PassBars calls tick for every grid line, so it must be set. titles needs one entry per
    // value.
    std::string label;  // of the whole drawing
    std::vector<double> values;
    std::vector<std::string> titles;
    double top = 1;
    std::string (*tick)(double) = nullptr;
    bool band = false;
    double mean = 0;
    double deviation = 0;
};

std::string PassBars(const BarSeries& bars) {
    const double width = PageWidth, height = 240;
    const double left = 56, right = 12, top = 12, bottom = 34;
    const double plotWidth = width - left - right, plotHeight = height - top - bottom;
    // n is at least 1, so an empty series gives a finite slot and draws no bar.
    const std::size_t n = std::max<std::size_t>(bars.values.size(), 1);
    const double slot = plotWidth / static_cast<double>(n);
    // Values are clamped into the axis, so a band reaching below 0 or above top is cut at the
    // plot's edge.
    const auto y = [&](double value) { return top + plotHeight * (1 - std::clamp(value / bars.top, 0.0, 1.0)); };
    std::string svg = SvgOpen(width, height, bars.label);
    // Grid lines sit at quarters of top; with top at 0.2 they read 0%, 5%, 10%, 15% and 20%.
    for (int i = 0; i <= 4; ++i) {
        const double value = bars.top * i / 4, at = y(value);
        svg += Format("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" class=\"grid\"/>\n", left, at,
                      width - right, at);
        svg += Format("<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"end\">", left - 6, at + 4) +
               Escaped(bars.tick(value)) + "</text>\n";
    }
    // The band is drawn before the bars and the mean line after them, so in SVG paint order the
    // bars cover the band and the mean line stays on top.
    if (bars.band) {
        const double high = y(bars.mean + bars.deviation), low = y(bars.mean - bars.deviation);
        svg += Rect(left, high, plotWidth, low - high, "#f4a261",
                    "one standard deviation either side of the mean: " + bars.tick(bars.mean - bars.deviation) +
                        " to " + bars.tick(bars.mean + bars.deviation),
                    " fill-opacity=\"0.3\" class=\"band\"");
    }
    // A label on every pass, or on every 2nd, 5th, 10th, ... when they are many.
    std::size_t every = 1;
    // The smallest step whose labels lie at least 26 pixels apart wins. With 4-pixel slots, steps
    // 1, 2 and 5 give 4, 8 and 20 pixels, so every 10th pass is labelled.
    for (std::size_t step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}) {
        every = step;
        if (slot * static_cast<double>(step) >= 26) break;
    }
    for (std::size_t i = 0; i < bars.values.size(); ++i) {
        const double x = left + slot * static_cast<double>(i);
        const double barTop = y(bars.values[i]);
        svg += Rect(x + slot * 0.15, barTop, slot * 0.7, top + plotHeight - barTop, "#2a6f97", bars.titles[i],
                    " class=\"bar\"");
        // The first pass is always labelled, then every every-th pass (10, 20, ... for a step of
        // 10).
        if ((i + 1) % every == 0 || every == 1 || i == 0)
            svg += Format("<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"middle\">%zu</text>\n",
                          x + slot / 2, top + plotHeight + 14, i + 1);
    }
    if (bars.band) {
        const double at = y(bars.mean);
        svg += Format("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" class=\"mean\"><title>", left, at,
                      width - right, at) +
               Escaped("mean: " + bars.tick(bars.mean)) + "</title></line>\n";
    }
    svg += Format("<text x=\"%.2f\" y=\"%.2f\" font-size=\"11\" text-anchor=\"middle\">pass</text>\n",
                  left + plotWidth / 2, height - 4);
    return svg + "</svg>\n";
}

// %g drops trailing zeros, so ticks read "5%" where Percent would write "5.00%".
std::string PercentTick(double fraction) {
    return Format("%g%%", 100.0 * fraction);
}

std::string CountTick(double count) {
    return Format("%g", count);
}

std::string ErrorSection(const ReportFigures& figures) {
    BarSeries bars;
    bars.label = "error rate of every pass";
    // highest starts at the top of the band, so the axis holds the band as well as the bars.
    double highest = figures.meanErrorFraction + figures.errorFractionDeviation;
    for (std::size_t p = 0; p < figures.passes.size(); ++p) {
        const PassFigures& pass = figures.passes[p];
        bars.values.push_back(pass.errorFraction);
        bars.titles.push_back(Format("pass %zu: %ld errors in %ld examples, ", p + 1, pass.Errors(), pass.examples) +
                              Percent(pass.errorFraction));
        highest = std::max(highest, pass.errorFraction);
    }
    // The axis is rounded up in percent and capped at 100%. A highest of 0.137 gives 13.7, which
    // rounds up to 20, so the top is 0.2.
    bars.top = std::min(1.0, RoundedUp(highest * 100) / 100);
    bars.tick = PercentTick;
    bars.band = true;
    bars.mean = figures.meanErrorFraction;
    bars.deviation = figures.errorFractionDeviation;
    return "<h2>Error rate per pass</h2>\n<p class=\"legend\"><span class=\"key bar\"></span> error rate of the pass "
           "<span class=\"key mean\"></span> mean " +
           Percent(figures.meanErrorFraction) +
           " <span class=\"key band\"></span> one standard deviation either side, " +
           Percent(figures.errorFractionDeviation) + "</p>\n" + PassBars(bars);
}

// A file path as HTML code that may break after each '/' and, only where a
// part between two is wider than its cell, within the part.
std::string PathCode(const std::string& path) {
    // "a/b/c.rul" becomes <code>a/<wbr>b/<wbr>c.rul</code>, each slash kept with the part before
    // it.
    std::string html = "<code>";
    std::size_t start = 0;
    for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        html += Escaped(path.substr(start, slash + 1 - start)) + "<wbr>";
    return html + Escaped(path.substr(start)) + "</code>";
}

// Per fold of a bag series: its rule sets, their rules, the fewest and the
// most of a set.
std::string BagCountsTable(const ReportFigures& figures) {
    std::string html =
        "<table class=\"counts\">\n<tr><th>fold</th><th>rule sets</th><th>rules</th><th>rules per set "
        "(mean)</th><th>fewest</th><th>most</th></tr>\n";
    for (std::size_t p = 0; p < figures.passes.size(); ++p) {
        const std::vector<std::size_t>& counts = figures.passes[p].bagRuleCounts;
        // Passes without bag counts get no row, so the fold numbers in the table can skip.
        if (counts.empty()) continue;
        html +=
            Format("<tr><td>%zu</td><td>%zu</td><td>%zu</td><td>%.1f</td><td>%zu</td><td>%zu</td></tr>\n", p + 1,
                   counts.size(), figures.passes[p].ruleCount, figures.passes[p].RulesPerSet(),
                   *std::min_element(counts.begin(), counts.end()), *std::max_element(counts.begin(), counts.end()));
    }
    return html + "</table>\n";
}

// The classes a rule's conditions match, with their examples, those of none
// left out: "yes 3, no 1".
std::string MatchedClasses(const ReadRule& rule, const std::vector<std::string>& classes) {
    std::string html;
    // The loop stops at the shorter of counts and classes, so a count with no class name is not
    // shown.
    for (std::size_t c = 0; c < rule.counts.size() && c < classes.size(); ++c)
        if (rule.counts[c] != 0)
            html += (html.empty() ? "" : ", ") + NameSpan(classes[c]) + Format("&nbsp;%ld", rule.counts[c]);
    return html;
}

// The rules of the page's pass, most-supporting first.
std::string RulesTable(const ReportFigures& figures) {
    // rulesPass counts from 1, so it indexes passes at rulesPass - 1; RulesSection checks the
    // range before calling.
    const std::string which = figures.series ? Format("The rules of pass %zu", figures.rulesPass) : "The rules";
    const std::string path = figures.passes[figures.rulesPass - 1].rulesPath;
    // When the rule file could not be read again, the reason replaces the table.
    if (!figures.rulesUnread.empty())
        return "<p>" + which + " (" + PathCode(path) + ") could not be read again: " + Escaped(figures.rulesUnread) +
               "</p>\n";
    const RuleFileContents& file = figures.rules;
    std::vector<const ReadRule*> order;
    for (const ReadRule& rule : file.rules) order.push_back(&rule);
    // A stable sort keeps rules with equal m in the file's order, as the page's text says.
    std::stable_sort(order.begin(), order.end(),
                     [](const ReadRule* a, const ReadRule* b) { return a->inReference > b->inReference; });
    if (order.empty()) return "<h3>" + which + "</h3>\n<p>" + PathCode(path) + " holds no rule.</p>\n";
    const std::string count =
        order.size() == 1 ? std::string("The one rule of ") : Format("The %zu rules of ", order.size());
    std::string html = "<h3>" + which + "</h3>\n<p>" + count + PathCode(path) +
                       ", most-supporting first: by m, the examples of the rule's concept (of its boundary class, "
                       "for an approximate rule) that its conditions match; ties in the file's order. n: the "
                       "examples its conditions match; p: m as a share of the concept's examples; q: m as a share "
                       "of n.</p>\n";
    html +=
        "<div class=\"wide\"><table "
        "class=\"rules\">\n<tr><th>rule</th><th>conditions</th><th>decision</th><th>n</th><th>m</th>"
        "<th>p</th><th>q</th><th>examples matched per class</th></tr>\n";
    for (const ReadRule* rule : order) {
        std::string conditions;
        for (const RuleCondition& condition : rule->conditions)
            conditions += (conditions.empty() ? "" : " &amp; ") +
                          NameSpan("(" + condition.attribute + " = " + condition.value + ")");
        // A rule with no conditions gets a visible placeholder instead of an empty cell.
        if (conditions.empty()) conditions = "(no condition)";
        std::string decision;
        for (const int d : rule->decisions)
            if (d >= 0 && static_cast<std::size_t>(d) < file.classes.size())
                decision += (decision.empty() ? "" : " or ") + NameSpan(file.classes[static_cast<std::size_t>(d)]);
        if (rule->approximate) decision += " (approximate)";
        html += Format("<tr><td>%u</td><td class=\"name\">", rule->number) + conditions + "</td><td class=\"name\">" +
                decision + "</td>" +
                Format("<td>%ld</td><td>%ld</td><td>%.2f%%</td><td>%.2f%%</td>", rule->matching, rule->inReference,
                       rule->referencePercent, rule->matchingPercent) +
                "<td class=\"name\">" + MatchedClasses(*rule, file.classes) + "</td></tr>\n";
    }
    return html + "</table></div>\n";
}

std::string RulesSection(const ReportFigures& figures) {
    BarSeries bars;
    bars.label = "rules of every pass";
    double highest = 0;
    for (std::size_t p = 0; p < figures.passes.size(); ++p) {
        const PassFigures& pass = figures.passes[p];
        bars.values.push_back(static_cast<double>(pass.ruleCount));
        // The path is joined outside Format, so a long path is not cut at Format's limit.
        const std::string rules = Format("%zu rules in ", pass.ruleCount) + pass.rulesPath;
        bars.titles.push_back(figures.series ? Format("pass %zu: ", p + 1) + rules : rules);
        highest = std::max(highest, static_cast<double>(pass.ruleCount));
    }
    // The count axis is rounded up the same way: 37 rules as the highest give an axis to 50.
    bars.top = RoundedUp(highest);
    bars.tick = CountTick;
    std::size_t total = 0;
    for (const PassFigures& pass : figures.passes) total += pass.ruleCount;
    // A series with one rule set per pass is reported per pass; with more it is reported per fold,
    // with bag counts.
    const bool bagSeries = figures.series && figures.ruleSetsPerPass > 1;
    std::string summary = figures.series
                              ? Format("%zu rules over %zu passes, %.1f per pass", total, figures.passes.size(),
                                       static_cast<double>(total) / static_cast<double>(figures.passes.size()))
                              : Format("%zu rules", total);
    if (bagSeries)
        summary = Format("%zu rules over %zu folds, each voted on by %d rule sets: %.1f rules per set (mean)", total,
                         figures.passes.size(), figures.ruleSetsPerPass, figures.RulesPerSet());
    std::string html = std::string("<h2>Rules") + (figures.series ? " per pass" : "") + "</h2>\n<p>" + summary +
                       "</p>\n" + PassBars(bars);
    if (bagSeries) html += BagCountsTable(figures);
    // The table of rules is shown only for a pass number within the passes.
    if (figures.rulesPass > 0 && figures.rulesPass <= figures.passes.size()) html += RulesTable(figures);
    return html;
}

// The fill of a cell holding share of its row: white to dark blue.
std::string Shade(double share) {
    const auto mix = [share](int light, int dark) {
        // Each channel moves linearly from white toward the dark blue. A share of 0.5 gives 255 -
        // 247 × 0.5 = 131.5 for red, which lround makes 132.
        return static_cast<int>(std::lround(light + (dark - light) * share));
    };
    return Format("rgb(%d,%d,%d)", mix(255, 8), mix(255, 48), mix(255, 107));
}

// Past this many classes the matrix is drawn in blocks of classes, so that
// the page stays small (a cell per pair of classes would take about 160
// bytes: 160 MB for 1,000 classes), at most MatrixBlocks of them a side.
constexpr std::size_t MatrixClassLimit = 100;
// With at most 50 blocks a side, a matrix of any size has at most 51 × 51 cells, counting the
// unclassified column and the not-a-class row.
constexpr std::size_t MatrixBlocks = 50;

// The matrix of more than MatrixClassLimit classes: consecutive classes in
// groups of size, so that at most MatrixBlocks groups remain,
// each cell the sum of a group of true classes by a group of predicted ones,
// shaded by its share of the group's examples; then the unclassified column
// and the row of true values that are no class, as in the full matrix.
std::string BlockMatrixSection(const ReportFigures& figures) {
    const std::size_t k = figures.classes.size();
    // size is k / 50 rounded up, and groups is k / size rounded up. For k = 1000 that is 20 and
    // 50; for k = 101 it is 3 and 34, the last block holding only classes 100 and 101.
    const std::size_t size = (k + MatrixBlocks - 1) / MatrixBlocks;
    const std::size_t groups = (k + size - 1) / size;
    const auto groupName = [&](std::size_t g) {
        // The last group ends at class k, so it may be smaller than size.
        const std::size_t first = g * size, last = std::min(k, first + size) - 1;
        return Format("classes %zu to %zu (", first + 1, last + 1) + figures.classes[first] + " to " +
               figures.classes[last] + ")";
    };
    const bool notAClass = figures.NotAClass() > 0;
    // matrix has k + 1 rows and columns: row k holds true values that are no class, and column k
    // holds the unclassified examples.
    const std::size_t rows = groups + (notAClass ? 1 : 0), columns = groups + 1;
    const double left = 40, header = 30, margin = 4;
    const double cell = (PageWidth - left - margin) / static_cast<double>(columns);
    std::string svg =
        SvgOpen(PageWidth, header + cell * static_cast<double>(rows) + margin, "confusion matrix in blocks of classes");
    for (std::size_t t = 0; t < rows; ++t) {
        const std::string rowName = t < groups ? groupName(t) : "(not a class)";
        std::vector<long> sums(columns, 0);
        // The not-a-class row sums matrix row k alone.
        const std::size_t firstRow = t < groups ? t * size : k,
                          endRow = t < groups ? std::min(k, firstRow + size) : k + 1;
        for (std::size_t r = firstRow; r < endRow; ++r)
            for (std::size_t p = 0; p <= k; ++p) sums[p < k ? p / size : groups] += figures.matrix[r][p];
        long total = 0;
        for (long count : sums) total += count;
        for (std::size_t c = 0; c < columns; ++c) {
            // A row with no examples gets share 0 everywhere and is drawn white.
            const double share = total == 0 ? 0 : static_cast<double>(sums[c]) / static_cast<double>(total);
            svg += Rect(left + cell * static_cast<double>(c), header + cell * static_cast<double>(t), cell, cell,
                        Shade(share),
                        "true " + rowName + ", predicted " + (c < groups ? groupName(c) : "unclassified") +
                            Format(": %ld of %ld (", sums[c], total) + Percent(share) + ")",
                        t < groups && c == t ? " class=\"cell hit\"" : " class=\"cell\"");
        }
    }
    svg += "</svg>\n";
    return "<h2>Confusion matrix</h2>\n<p>With " + std::to_string(k) + " classes the matrix is drawn in blocks of " +
           std::to_string(size) +
           " classes in the order of the classes: each cell sums the examples of a block of true classes (by row) "
           "predicted as a block of classes (by column), the last column the unclassified ones, and its shade is "
           "its share of the row. Each cell's title names its classes and counts; the table below gives every "
           "class.</p>\n" +
           svg;
}

std::string MatrixSection(const ReportFigures& figures) {
    const std::size_t k = figures.classes.size();
    // Above the class limit the block drawing takes over entirely.
    if (k > MatrixClassLimit) return BlockMatrixSection(figures);
    std::vector<std::string> rowNames(figures.classes);
    if (figures.NotAClass() > 0) rowNames.push_back("(not a class)");
    std::vector<std::string> columnNames(figures.classes);
    columnNames.push_back("unclassified");
    const std::size_t rows = rowNames.size(), columns = k + 1;

    // The label places fit the longest names, up to what the cells leave
    // at their largest (a third of the page at least) for the rows and 360
    // pixels for the columns, past which names are cut.
    const double margin = 4, largestCell = 56;
    const auto cellFor = [&](double left) {
        // Cells are at most 56 pixels, and smaller when the columns do not fit in the width beside
        // the labels.
        return std::min(largestCell, (PageWidth - left - margin) / static_cast<double>(columns));
    };
    // The row labels may take what 56-pixel cells leave, but never less than a third of the page.
    const double widestLeft = std::max(PageWidth / 3, PageWidth - margin - largestCell * static_cast<double>(columns));
    // left is found in two steps: first with 12-pixel names, which gives a cell size, then with
    // the font that cell allows (80% of the cell, at most 12). This way small cells also get
    // narrower labels.
    const auto leftFor = [&](double size) { return std::clamp(WidestName(rowNames, size) + 14, 40.0, widestLeft); };
    // The letters are as high as the cells allow, and the cells as wide as
    // the row labels leave room for.
    const double left = leftFor(std::min(12.0, cellFor(leftFor(12)) * 0.8));
    const double cell = cellFor(left);
    const double nameSize = std::min(12.0, cell * 0.8);
    // The column header fits the widest predicted name, between 30 and 360 pixels; longer names
    // are cut by Fitted.
    const double header = std::clamp(WidestName(columnNames, nameSize) + 14, 30.0, 360.0);
    const double width = PageWidth;
    const double height = header + cell * static_cast<double>(rows) + margin;

    std::string svg = SvgOpen(width, height, "confusion matrix");
    for (std::size_t p = 0; p < columns; ++p) {
        // Each column name sits near its cell's centre and is rotated a quarter turn about its
        // anchor, so it reads upward from just above the cells.
        const double x = left + cell * (static_cast<double>(p) + 0.5) + nameSize * 0.35, y = header - 6;
        svg += SvgText(x, y, nameSize, "start", Fitted(columnNames[p], header - 10, nameSize),
                       "predicted " + columnNames[p], Format(" transform=\"rotate(-90 %.2f %.2f)\"", x, y));
    }
    for (std::size_t t = 0; t < rows; ++t) {
        const double y = header + cell * static_cast<double>(t);
        svg += SvgText(left - 6, y + cell / 2 + nameSize * 0.35, nameSize, "end",
                       Fitted(rowNames[t], left - 10, nameSize), "true " + rowNames[t]);
        // The not-a-class label, when present, takes matrix row k.
        const std::vector<long>& row = figures.matrix[t < k ? t : k];
        long size = 0;
        for (long count : row) size += count;
        for (std::size_t p = 0; p < columns; ++p) {
            const double x = left + cell * static_cast<double>(p);
            const double share = size == 0 ? 0 : static_cast<double>(row[p]) / static_cast<double>(size);
            svg += Rect(x, y, cell, cell, Shade(share),
                        "true " + rowNames[t] + ", predicted " + columnNames[p] +
                            Format(": %ld of %ld (", row[p], size) + Percent(share) + ")",
                        t < k && p == t ? " class=\"cell hit\"" : " class=\"cell\"");
            // Zeros are left blank in cells too small to read them.
            if (row[p] == 0 && cell < 20) continue;
            const std::string count = std::to_string(row[p]);
            // From here, size is the count's font size, shadowing the row total. Up to 12 pixels,
            // at most 60% of the cell, and small enough that the count's digits, about two thirds
            // of an em each, stay within the cell.
            const double size = std::min({12.0, cell * 0.6, 1.5 * cell / static_cast<double>(count.size())});
            // Cells more than half of their row are dark, so their counts are written in the light
            // class.
            svg += Format("<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.2f\" text-anchor=\"middle\"%s>%s</text>\n",
                          x + cell / 2, y + cell / 2 + size * 0.35, size, share > 0.5 ? " class=\"light\"" : "",
                          count.c_str());
        }
    }
    svg += "</svg>\n";
    return "<h2>Confusion matrix</h2>\n<p>True class by row, predicted class by column; each cell's shade is its "
           "share of the row (the examples of the true class), its number the count.</p>\n" +
           svg;
}

std::string RecallSection(const ReportFigures& figures) {
    const std::size_t k = figures.classes.size();
    // Rows share 480 pixels, kept between 8 and 22 each: 10 classes get 22 pixels, and 100 classes
    // get 8.
    const double rowHeight = std::clamp(480.0 / static_cast<double>(std::max<std::size_t>(k, 1)), 8.0, 22.0);
    const double size = std::min(12.0, rowHeight * 0.8);
    // The names take the room they need, up to 45% of the page.
    const double left = std::clamp(WidestName(figures.classes, size) + 10, 60.0, 0.45 * PageWidth);
    const double right = 64, margin = 4;
    const double barWidth = PageWidth - left - right;
    const double height = rowHeight * static_cast<double>(k) + 2 * margin;
    std::string svg = SvgOpen(PageWidth, height, "recall of every class");
    for (std::size_t c = 0; c < k; ++c) {
        const ClassFigures& figure = figures.classFigures[c];
        const double y = margin + rowHeight * static_cast<double>(c);
        const double baseline = y + rowHeight / 2 + size * 0.35;
        svg += SvgText(left - 6, baseline, size, "end", Fitted(figure.name, left - 10, size), figure.name);
        svg += Rect(left, y + rowHeight * 0.1, barWidth, rowHeight * 0.8, "#e9ecef",
                    figure.name + Format(": %ld examples", figure.examples), " class=\"track\"");
        // Without a recall only the grey track is drawn, and the number beside it reads "-".
        if (figure.recall)
            svg += Rect(left, y + rowHeight * 0.1, barWidth * *figure.recall, rowHeight * 0.8, "#2a6f97",
                        figure.name + Format(": recall %ld of %ld, ", figure.correct, figure.examples) +
                            Percent(*figure.recall),
                        " class=\"bar\"");
        svg += Format("<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.2f\">", left + barWidth + 6, baseline, size) +
               Escaped(Share(figure.recall)) + "</text>\n";
    }
    svg += "</svg>\n";
    return std::string("<h2>Recall per class</h2>\n<p>The share of each class's examples predicted as that class") +
           (figures.series ? ", over all passes" : "") + "; no bar where the class has no examples.</p>\n" + svg;
}

std::string ClassTable(const ReportFigures& figures) {
    std::string html =
        "<table>\n<tr><th>class</th><th>examples</th><th>predicted</th><th>correct</th>"
        "<th>precision</th><th>recall</th><th>F1</th></tr>\n";
    for (const ClassFigures& c : figures.classFigures)
        html += "<tr><td class=\"name\">" + NameSpan(c.name) + "</td>" +
                Format("<td>%ld</td><td>%ld</td><td>%ld</td>", c.examples, c.predicted, c.correct) + "<td>" +
                Share(c.precision) + "</td><td>" + Share(c.recall) + "</td><td>" + Share(c.f1) + "</td></tr>\n";
    return html + "</table>\n";
}

// The first and the last of paths: "first to last".
std::string PathRange(const std::vector<std::string>& paths) {
    // One path is shown alone; more are shown as their first and last.
    if (paths.empty()) return std::string();
    return paths.size() == 1 ? PathCode(paths.front()) : PathCode(paths.front()) + " to " + PathCode(paths.back());
}

// The rule file of a pass; with bags, every rule set of its vote with its
// rules, or in a series (where each fold has many) their range.
std::string RuleFiles(const PassFigures& pass, bool series) {
    // A pass without bags shows its single rule file.
    if (pass.bagRulesPaths.empty()) return PathCode(pass.rulesPath);
    if (series) return PathRange(pass.bagRulesPaths) + Format(" (%zu rule sets)", pass.bagRulesPaths.size());
    std::string html;
    // bagRuleCounts is read at the same index as bagRulesPaths, so it must be at least as long.
    for (std::size_t b = 0; b < pass.bagRulesPaths.size(); ++b)
        html += (b == 0 ? "" : "<br>") + PathCode(pass.bagRulesPaths[b]) + Format(" (%zu)", pass.bagRuleCounts[b]);
    return html;
}

std::string FilesSection(const ReportFigures& figures) {
    std::string command;
    // Each word is quoted as a shell word, so the line shown can be pasted back into a shell.
    for (const std::string& word : figures.commandLine) command += (command.empty() ? "" : " ") + ShellWord(word);
    std::string html = "<h2>Command line and files</h2>\n<pre>" + Escaped(command) + "</pre>\n";
    if (figures.series) html += "<p>configuration: " + PathCode(figures.configPath) + "</p>\n";
    html += "<div class=\"wide\"><table class=\"files\">\n<tr>";
    // The heading cells built here must match, one for one, the cells written for each pass below,
    // including the unscored layout's shorter tail.
    const bool bagSeries = figures.series && figures.ruleSetsPerPass > 1;
    if (figures.series) html += bagSeries ? "<th>fold</th>" : "<th>pass</th>";
    html += bagSeries ? "<th>rule files</th><th>rules</th><th>" : "<th>rule file</th><th>rules</th><th>";
    html += figures.series ? "test table" : "table";
    html += "</th>";
    if (figures.series) html += bagSeries ? "<th>training tables</th>" : "<th>training table</th>";
    html += figures.scored ? "<th>examples</th><th>errors</th><th>unclassified</th><th>error rate</th></tr>\n"
                           : "<th>examples</th><th>unclassified</th></tr>\n";
    for (std::size_t p = 0; p < figures.passes.size(); ++p) {
        const PassFigures& pass = figures.passes[p];
        html += "<tr>";
        if (figures.series) html += Format("<td>%zu</td>", p + 1);
        std::string rules = Format("%zu", pass.ruleCount);
        if (bagSeries && !pass.bagRuleCounts.empty()) rules += Format("<br>(%.1f per set)", pass.RulesPerSet());
        html += "<td class=\"name\">" + RuleFiles(pass, figures.series) + "</td><td>" + rules + "</td>" +
                "<td class=\"name\">" + PathCode(pass.tablePath) + "</td>";
        if (figures.series)
            html += "<td class=\"name\">" +
                    (pass.bagTrainingPaths.empty() ? PathCode(pass.trainingPath) : PathRange(pass.bagTrainingPaths)) +
                    "</td>";
        // Unscored passes have no errors or error rate, so their row ends after the examples and
        // unclassified counts.
        if (!figures.scored) {
            html += Format("<td>%ld</td><td>%ld</td></tr>\n", pass.examples, pass.unclassified);
            continue;
        }
        html += Format("<td>%ld</td><td>%ld</td><td>%ld</td><td>", pass.examples, pass.Errors(), pass.unclassified) +
                Percent(pass.errorFraction) + "</td></tr>\n";
    }
    return html + "</table></div>\n";
}

// How the study was made, from lem-folds' record: "flu.isf (12 examples),
// 3 folds, seed 1, 2 repetitions, 1 bag per fold, cuts: entropy, fills:
// none, numeric: values".
std::string StudyText(const ReportFigures& figures) {
    const StudyFacts& facts = figures.study;
    // Each fact is looked up by key, and facts that are missing are simply left out of the text.
    const auto fact = [&facts](const char* key) { return StudyFact(facts, key); };
    std::string text = fact("table");
    if (!fact("examples").empty()) text += " (" + fact("examples") + " examples)";
    const std::pair<const char*, const char*> counts[] = {
        {"folds", " folds"}, {"seed", ""}, {"repetitions", " repetitions"}, {"bags", " bags per fold"}};
    for (const auto& count : counts) {
        const std::string value = fact(count.first);
        if (value.empty()) continue;
        std::string unit = count.second;
        // The first 's' after the leading space is removed: " folds" becomes " fold", "
        // repetitions" becomes " repetition", and " bags per fold" becomes " bag per fold". An
        // empty unit, as for the seed, gives "seed 1".
        if (value == "1" && unit.size() > 1) unit.erase(unit.find('s', 1), 1);  // "1 bag per fold", "1 repetition"
        text += ", " + (unit.empty() ? std::string(count.first) + " " + value : value + unit);
    }
    for (const char* key : {"cuts", "fills", "numeric"})
        if (!fact(key).empty()) text += std::string(", ") + key + ": " + fact(key);
    return text;
}

std::string Summary(const ReportFigures& figures) {
    std::string html = "<table class=\"summary\">\n";
    // value is written as it is, so callers escape text themselves and pass numbers or formatted
    // HTML directly.
    const auto row = [&html](const std::string& name, const std::string& value) {
        html += "<tr><th>" + name + "</th><td>" + value + "</td></tr>\n";
    };
    if (!figures.study.empty()) row("study", Escaped(StudyText(figures)));
    row("vote", Escaped(figures.vote));
    row("report", Escaped("lem-classify " + figures.version + ", " + figures.date));
    if (!figures.scored) {
        row("not scored", Escaped(figures.notScored));
        row("examples", std::to_string(figures.examples));
        return html + "</table>\n";
    }
    if (figures.series) {
        row("passes", std::to_string(figures.passes.size()));
        // Repetitions, when present, lead with their spread; otherwise only the per-pass mean and
        // deviation appear.
        if (!figures.repetitionErrorFractions.empty()) {
            // The figures a paper quotes lead: the spread of the repetitions'
            // error rates, then that of the single folds.
            row(Format("mean error rate (%zu repetitions)", figures.repetitionErrorFractions.size()),
                Percent(figures.meanRepetitionErrorFraction));
            row("standard deviation (repetitions)", Percent(figures.repetitionErrorFractionDeviation));
            row("mean error rate (single folds)", Percent(figures.meanErrorFraction));
            row("standard deviation (single folds)", Percent(figures.errorFractionDeviation));
        } else {
            row("mean error rate", Percent(figures.meanErrorFraction));
            row("standard deviation", Percent(figures.errorFractionDeviation));
        }
        if (figures.ruleSetsPerPass > 1) {
            row("rule sets per fold", std::to_string(figures.ruleSetsPerPass) + " (they vote)");
            // The mean rules per set is shown only when some set has rules.
            if (figures.RulesPerSet() > 0) row("rules per set (mean)", Format("%.1f", figures.RulesPerSet()));
        }
    }
    row(figures.series ? "overall error rate" : "error rate", Percent(figures.errorFraction));
    row("examples", std::to_string(figures.examples));
    row("errors", Format("%ld (unclassified %ld)", figures.Errors(), figures.unclassified));
    row("classes", std::to_string(figures.classes.size()));
    return html + "</table>\n";
}

const char* const Style =
    "body{font-family:sans-serif;font-size:14px;color:#222;background:#fff;max-width:760px;margin:16px auto;"
    "padding:0 12px}\n"
    "h1{font-size:20px}h2{font-size:16px;margin-top:28px}\n"
    "svg{display:block;max-width:100%;height:auto;font-family:sans-serif;overflow:hidden}\n"
    "svg text{fill:#222}svg text.light{fill:#fff}svg .grid{stroke:#ccc;stroke-width:1}svg "
    ".mean{stroke:#d62828;stroke-width:2}\n"
    "svg .cell{stroke:#ccc;stroke-width:0.5}svg .hit{stroke:#333;stroke-width:1}\n"
    "table{border-collapse:collapse;margin:8px 0}th,td{padding:2px 8px;text-align:right;"
    "border-bottom:1px solid #eee}\n"
    "td.name,th:first-child{text-align:left}.summary th{text-align:left}\n"
    "pre{white-space:pre-wrap;word-break:break-all;background:#f6f6f6;padding:6px}\n"
    "code{overflow-wrap:break-word}table.files,table.rules{font-size:12px}\n"
    ".cut{display:inline-block;max-width:300px;overflow:hidden;text-overflow:ellipsis;white-space:nowrap;"
    "vertical-align:bottom}\n"
    "h3{font-size:14px;margin-top:20px}.wide{overflow-x:auto;max-width:100%}\n"
    ".legend .key{display:inline-block;width:12px;height:12px;vertical-align:middle;margin-left:8px}\n"
    ".key.bar{background:#2a6f97}.key.mean{background:#d62828;height:3px}"
    ".key.band{background:#f4a261;opacity:0.5}\n";

// The page up to its heading, title, and what ends it.
std::string PageHead(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escaped(title) +
           "</title>\n<style>\n" + Style + "</style>\n</head>\n<body>\n<h1>" + Escaped(title) + "</h1>\n";
}

const char* const PageEnd = "<p class=\"made\">Written by lem-classify.</p>\n</body>\n</html>\n";

double Rate(long errors, long examples) {
    return examples == 0 ? 0 : static_cast<double>(errors) / static_cast<double>(examples);
}

}  // namespace

std::string StudyPage(const ReportFigures& figures) {
    // The page reads the first pass, so figures.passes must not be empty.
    const PassFigures& first = figures.passes.front();
    const std::string studied = StudyFact(figures.study, "table");
    // A series is titled by its table fact, or by the configuration path when that fact is
    // missing. A single classification names its rule file, or the number of rule sets that voted.
    const std::string title = figures.series ? "Cross-validation of " + (studied.empty() ? figures.configPath : studied)
                              : first.bagRulesPaths.empty()
                                  ? "Classification of " + first.tablePath + " with " + first.rulesPath
                                  : "Classification of " + first.tablePath + " by the vote of " +
                                        std::to_string(first.bagRulesPaths.size()) + " rule sets";
    std::string html = PageHead(title);
    html += Summary(figures);
    // An unscored page lists predictions per class and skips the error, matrix, recall and
    // precision sections.
    if (!figures.scored) {
        html += "<h2>Predictions</h2>\n<table>\n<tr><th>class</th><th>predicted</th></tr>\n";
        for (const ClassFigures& c : figures.classFigures)
            html += "<tr><td class=\"name\">" + NameSpan(c.name) + "</td>" + Format("<td>%ld</td></tr>\n", c.predicted);
        html += Format("<tr><td class=\"name\">unclassified</td><td>%ld</td></tr>\n</table>\n", figures.unclassified);
        html += RulesSection(figures);
        html += FilesSection(figures);
        return html + PageEnd;
    }
    // Per-pass error bars appear only for a series; a single classification has one rate.
    if (figures.series) html += ErrorSection(figures);
    html += MatrixSection(figures);
    html += RecallSection(figures);
    html += "<h2>Precision, recall and F1</h2>\n";
    if (figures.series) html += "<p>Of the confusion matrix summed over the passes.</p>\n";
    html += ClassTable(figures);
    html += RulesSection(figures);
    html += FilesSection(figures);
    return html + PageEnd;
}

std::string ComparisonPage(const ComparedSeries& a, const ComparedSeries& b, const SeriesComparison& comparison,
                           const std::vector<std::string>& commandLine) {
    std::string html = PageHead("Comparison of " + a.source + " and " + b.source);
    html += "<table class=\"summary\">\n";
    if (!a.folds.empty()) html += "<tr><th>folds</th><td>" + Escaped(a.folds) + "</td></tr>\n";
    // The comparison takes the version and date directly, not from report figures.
    html += "<tr><th>report</th><td>" + Escaped(std::string("lem-classify ") + ClassifyVersion + ", " + ReportDate()) +
            "</td></tr>\n</table>\n";
    // Each side's overall rate is its pooled errors over its pooled examples; Rate gives 0 when
    // there are no examples.
    const double rateA = Rate(a.TotalErrors(), a.TotalExamples()), rateB = Rate(b.TotalErrors(), b.TotalExamples());
    html +=
        "<h2>Error rates</h2>\n<table class=\"files\">\n<tr><th>series</th><th>read from</th><th>passes</th>"
        "<th>examples</th><th>errors</th><th>error rate</th></tr>\n";
    // Both rows are built from one tuple per side, so the two rows stay in step.
    for (const auto& [name, side, rate] : {std::make_tuple("A", &a, rateA), std::make_tuple("B", &b, rateB)})
        html += std::string("<tr><td>") + name + "</td><td class=\"name\">" + PathCode(side->source) + "</td>" +
                Format("<td>%zu</td><td>%ld</td><td>%ld</td><td>", side->examples.size(), side->TotalExamples(),
                       side->TotalErrors()) +
                Percent(rate) + "</td></tr>\n";
    html += "</table>\n";

    const CorrectedTTest& t = comparison.t;
    html += "<h2>Difference and test</h2>\n<table class=\"summary\">\n";
    html += "<tr><th>difference A - B (mean over the passes)</th><td>" + Format("%.2f points", 100 * t.meanDifference) +
            "</td></tr>\n";
    html += "<tr><th>standard deviation of the differences</th><td>" + Format("%.2f points", 100 * t.sdDifference) +
            "</td></tr>\n";
    html += "<tr><th>corrected resampled t-test</th><td>";
    // Three cases: the statistic itself, a single pass, or a zero spread where every difference is
    // equal and t is undefined.
    if (t.defined)
        html += Format("t = %.6g, df = %d, p = %.6g (two-sided)", t.t, t.df, t.p);
    else if (t.passes < 2)
        html += "no statistic with a single pass";
    else
        html += Format("no statistic: every pass differs by the same %.2f points", 100 * t.meanDifference);
    html += Format("</td></tr>\n<tr><th>n_test / n_train</th><td>%.4f</td></tr>\n", comparison.testOverTrain);
    // The sign-test row appears only when the comparison says it applies.
    if (comparison.signTestApplies)
        html += Format(
            "<tr><th>exact sign test over the %zu folds</th><td>A lower in %d, higher in %d, equal in %d: "
            "p = %.6g</td></tr>\n",
            a.examples.size(), comparison.sign.lower, comparison.sign.higher, comparison.sign.equal, comparison.sign.p);
    html +=
        "</table>\n<p>The corrected resampled t-test takes the variance of the passes' differences times 1/k + "
        "n_test/n_train (k passes, df = k - 1), as the passes share most of their training examples; a plain "
        "paired t-test would take them as independent.</p>\n";

    html +=
        "<h2>Error rate per pass</h2>\n<div class=\"wide\"><table class=\"files\">\n<tr><th>pass</th><th>examples</th>"
        "<th>errors A</th><th>errors B</th><th>error rate A</th><th>error rate B</th><th>A - B</th></tr>\n";
    // Passes are paired by index up to the shorter series, so extra passes on one side are not
    // shown.
    for (std::size_t p = 0; p < a.examples.size() && p < b.examples.size(); ++p) {
        const double passA = Rate(a.errors[p], a.examples[p]), passB = Rate(b.errors[p], b.examples[p]);
        html += Format("<tr><td>%zu</td><td>%ld</td><td>%ld</td><td>%ld</td><td>", p + 1, a.examples[p], a.errors[p],
                       b.errors[p]) +
                Percent(passA) + "</td><td>" + Percent(passB) + "</td><td>" +
                Format("%.2f points", 100 * (passA - passB)) + "</td></tr>\n";
    }
    html += "</table></div>\n";
    std::string command;
    for (const std::string& word : commandLine) command += (command.empty() ? "" : " ") + ShellWord(word);
    html += "<h2>Command line</h2>\n<pre>" + Escaped(command) + "</pre>\n";
    return html + PageEnd;
}
