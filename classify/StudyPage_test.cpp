#include "classify/StudyPage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// The figures of a series of passes over classes, made up: pass p has p + 3
// examples of which p % 4 are errors and p % 3 + 1 rules; true class t is
// predicted as class (t + p) % classes for p in 0..t % 3, and the last class
// is never met, so its recall has no value.
ReportFigures MadeUp(std::size_t classes, std::size_t passes, bool series = true) {
    ReportFigures figures;
    figures.series = series;
    figures.commandLine = {"lem-classify", "--html", "s.html", "cv.cfg"};
    figures.configPath = "cv.cfg";
    figures.vote = "conditions";
    for (std::size_t p = 0; p < passes; ++p) {
        PassFigures pass;
        pass.rulesPath = "r" + std::to_string(p + 1) + ".isf";
        pass.tablePath = "t" + std::to_string(p + 1) + ".isf";
        pass.ruleCount = p % 3 + 1;
        pass.examples = static_cast<long>(p) + 3;
        pass.correct = pass.examples - static_cast<long>(p % 4);
        pass.errorFraction = static_cast<double>(pass.Errors()) / static_cast<double>(pass.examples);
        figures.passes.push_back(pass);
    }
    figures.meanErrorFraction = 0.3;
    figures.errorFractionDeviation = 0.2;
    figures.matrix.assign(classes + 1, std::vector<long>(classes + 1, 0));
    for (std::size_t t = 0; t + 1 < classes; ++t)
        for (std::size_t p = 0; p <= t % 3; ++p) figures.matrix[t][(t + p) % classes] += static_cast<long>(p + 1) * 7;
    figures.matrix[classes][classes] = 2;
    for (std::size_t c = 0; c < classes; ++c) {
        figures.classes.push_back("class " + std::to_string(c));
        ClassFigures figure;
        figure.name = figures.classes.back();
        for (long count : figures.matrix[c]) figure.examples += count;
        figure.correct = figures.matrix[c][c];
        if (figure.examples > 0)
            figure.recall = static_cast<double>(figure.correct) / static_cast<double>(figure.examples);
        figures.classFigures.push_back(figure);
    }
    return figures;
}

// The value of a number attribute of an element's start tag.
double Attribute(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << name << " in " << element;
        return 0;
    }
    return std::stod(element.substr(at + name.size() + 3));
}

std::string TextAttribute(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    const std::size_t start = at + name.size() + 3;
    return element.substr(start, element.find('"', start) - start);
}

// Every rect of every SVG of page lies inside its SVG's view box, which
// starts at 0 0 and is as wide and high as the SVG; the SVGs are at most
// PageWidth wide. Returns the number of rects of each class attribute.
std::map<std::string, int> CheckGeometry(const std::string& page) {
    std::map<std::string, int> rects;
    for (std::size_t svg = page.find("<svg "); svg != std::string::npos; svg = page.find("<svg ", svg + 1)) {
        const std::string open = page.substr(svg, page.find('>', svg) - svg + 1);
        const std::size_t close = page.find("</svg>", svg);
        const double width = Attribute(open, "width"), height = Attribute(open, "height");
        EXPECT_EQ("0 0 " + TextAttribute(open, "width") + " " + TextAttribute(open, "height"),
                  TextAttribute(open, "viewBox"));
        EXPECT_LE(width, PageWidth);
        for (std::size_t rect = page.find("<rect ", svg); rect < close; rect = page.find("<rect ", rect + 1)) {
            const std::string element = page.substr(rect, page.find('>', rect) - rect + 1);
            const double x = Attribute(element, "x"), y = Attribute(element, "y");
            const double w = Attribute(element, "width"), h = Attribute(element, "height");
            EXPECT_TRUE(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width + 0.01 && y + h <= height + 0.01)
                << element << " in " << width << " x " << height;
            ++rects[TextAttribute(element, "class")];
        }
    }
    return rects;
}

TEST(StudyPageTest, EveryBarAndCellLiesInsideItsDrawing) {
    struct Case {
        std::size_t classes, passes;
    };
    const Case cases[] = {{2, 2}, {3, 10}, {2, 100}, {100, 2}, {100, 100}, {37, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.classes) + " classes, " + std::to_string(c.passes) + " passes");
        const ReportFigures figures = MadeUp(c.classes, c.passes);
        const std::map<std::string, int> rects = CheckGeometry(StudyPage(figures));
        // Error bars and rule bars; the recall bars of the classes met.
        EXPECT_EQ(static_cast<int>(2 * c.passes + c.classes - 1), rects.at("bar"));
        // The class rows and the row of true values that are no class.
        EXPECT_EQ(static_cast<int>((c.classes + 1) * (c.classes + 1)), rects.at("cell") + rects.at("cell hit"));
        EXPECT_EQ(1, rects.at("band"));
    }
}

TEST(StudyPageTest, OneTableDrawsTheMatrixRecallAndRules) {
    const std::string page = StudyPage(MadeUp(3, 1, false));
    CheckGeometry(page);
    EXPECT_EQ(std::string::npos, page.find("Error rate per pass"));
    EXPECT_EQ(std::string::npos, page.find("class=\"band\""));
    for (const char* part : {"Confusion matrix", "Recall per class", "<h2>Rules</h2>", "<code>r1.isf</code>",
                             "<code>t1.isf</code>", "lem-classify --html s.html cv.cfg"})
        EXPECT_NE(std::string::npos, page.find(part)) << part;
    // Its rule file's rules, one or none.
    ReportFigures figures = MadeUp(3, 1, false);
    figures.rulesPass = 1;
    figures.rules.classes = {"yes", "no"};
    const std::string none = StudyPage(figures);
    EXPECT_NE(std::string::npos, none.find("<h3>The rules</h3>\n<p><code>r1.isf</code> holds no rule.</p>"));
    EXPECT_EQ(std::string::npos, none.find("<table class=\"rules\">"));
    figures.rules.rules.emplace_back();
    figures.rules.rules.back().number = 1;
    figures.rules.rules.back().decisions = {1};
    const std::string one = StudyPage(figures);
    EXPECT_NE(std::string::npos, one.find("<h3>The rules</h3>\n<p>The one rule of <code>r1.isf</code>, most"));
    EXPECT_NE(std::string::npos,
              one.find("<tr><td>1</td><td class=\"name\">(no condition)</td><td class=\"name\"><span "
                       "class=\"cut\" title=\"no\">no</span></td>"));
}

TEST(StudyPageTest, FiguresAppearAsText) {
    const std::string page = StudyPage(MadeUp(4, 5));
    // The mean and deviation, each pass's error rate, counts in the cells.
    for (const char* part : {"mean 30.00%", "either side, 20.00%", "<td>25.00%</td>", "<td>40.00%</td>", ">14</text>",
                             ">21</text>", "<td>-</td>"})
        EXPECT_NE(std::string::npos, page.find(part)) << part;
}

bool ValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t j = 1; j < length; ++j)
            if ((static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Names and paths come from files: each text is escaped wherever it goes, a
// long name is shortened (never inside a character) with the full name in
// its title, and the page loads nothing from anywhere.
TEST(StudyPageTest, TextsAreEscapedShortenedAndSelfContained) {
    ReportFigures figures = MadeUp(3, 2);
    const std::string hostile = "<script>alert('x')</script>&\"";
    const std::string longName = "\xC3\xA9t\xC3\xA9 " + std::string(60, 'x') + " \xC3\xA9t\xC3\xA9";
    figures.classes[0] = figures.classFigures[0].name = hostile;
    figures.classes[1] = figures.classFigures[1].name = longName;
    std::string accents;
    for (int i = 0; i < 60; ++i) accents += "\xC3\xA9";
    figures.classes[2] = figures.classFigures[2].name = accents;
    figures.passes[0].rulesPath = "a<b>&'c'.isf";
    figures.commandLine.push_back("it's here");
    figures.commandLine.push_back(std::string("nul\0byte", 8));
    const std::string page = StudyPage(figures);

    EXPECT_EQ(std::string::npos, page.find("<script")) << "scripts";
    for (const char* outside : {"http:", "https:", "url(", "@import", "<link", "src=", "href="})
        EXPECT_EQ(std::string::npos, page.find(outside)) << outside;
    EXPECT_EQ(std::string::npos, page.find(hostile));
    EXPECT_NE(std::string::npos, page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;"));
    EXPECT_NE(std::string::npos, page.find("a&lt;b&gt;&amp;&#39;c&#39;.isf"));
    EXPECT_NE(std::string::npos, page.find("&#39;it&#39;\\&#39;&#39;s here&#39;"));
    EXPECT_NE(std::string::npos, page.find("nul\\0byte"));
    EXPECT_EQ(std::string::npos, page.find('\0'));
    // Shortened in the drawings, whole in the titles and the table of classes.
    EXPECT_NE(std::string::npos, page.find("<title>true " + longName + "</title>"));
    EXPECT_NE(std::string::npos, page.find("title=\"" + longName + "\""));
    EXPECT_NE(std::string::npos, page.find("\xE2\x80\xA6<title>true " + longName));
    EXPECT_NE(std::string::npos, page.find("\xE2\x80\xA6<title>true " + accents));
    EXPECT_TRUE(ValidUtf8(page));
    CheckGeometry(page);
}

// Bytes that are no UTF-8 (a lone continuation byte, a cut sequence, an
// overlong form, a surrogate) and C1 control characters are shown as U+FFFD,
// as the JSON report shows them, so the page stays valid UTF-8; well-formed
// characters of every length stay as they are.
TEST(StudyPageTest, NamesThatAreNoUtf8AreShownAsReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string shown;
    };
    const Case cases[] = {
        {"a\x80z", "a" + replacement + "z"},
        {"a\xC3", "a" + replacement},
        {"a\xC0\xAFz", "a" + replacement + replacement + "z"},
        {"a\xED\xA0\x80z", "a" + replacement + replacement + replacement + "z"},
        {"a\xC2\x85z", "a" + replacement + "z"},
        {"a\xC2\x9Fz", "a" + replacement + "z"},
        {"\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFigures figures = MadeUp(3, 2);
        figures.classes[1] = figures.classFigures[1].name = c.name;
        const std::string page = StudyPage(figures);
        EXPECT_TRUE(ValidUtf8(page));
        EXPECT_NE(std::string::npos, page.find("title=\"" + c.shown + "\""));
    }
}

// Past 100 classes the matrix is drawn in blocks of classes, and the page
// says so: its size grows with the classes, not with their square.
TEST(StudyPageTest, ManyClassesDrawTheMatrixInBlocks) {
    struct Case {
        std::size_t classes, blocks;
    };
    const Case cases[] = {{101, 34}, {1000, 50}, {3000, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.classes) + " classes");
        const std::string page = StudyPage(MadeUp(c.classes, 3));
        const std::map<std::string, int> rects = CheckGeometry(page);
        // The blocks, the unclassified column and the row of no class.
        EXPECT_EQ(static_cast<int>((c.blocks + 1) * (c.blocks + 1)), rects.at("cell") + rects.at("cell hit"));
        EXPECT_NE(std::string::npos, page.find("the matrix is drawn in blocks of"));
        EXPECT_LT(page.size(), 4000000u);
        EXPECT_NE(std::string::npos,
                  page.find(">class " + std::to_string(c.classes - 1) + "<"));  // every class in the table
    }
    // The sums of a block: classes 1 to 3 (0 to 2 in the names) of 101.
    const ReportFigures figures = MadeUp(101, 3);
    const std::string page = StudyPage(figures);
    long block = 0, row = 0;
    for (std::size_t t = 0; t < 3; ++t)
        for (std::size_t p = 0; p < figures.matrix[t].size(); ++p) {
            row += figures.matrix[t][p];
            if (p < 3) block += figures.matrix[t][p];
        }
    EXPECT_NE(std::string::npos, page.find("<title>true classes 1 to 3 (class 0 to class 2), predicted classes 1 to 3 "
                                           "(class 0 to class 2): " +
                                           std::to_string(block) + " of " + std::to_string(row) + " ("));
}

// With bags the page names every rule set of the vote.
TEST(StudyPageTest, BagsNameEveryRuleSet) {
    ReportFigures figures = MadeUp(3, 1, false);
    figures.passes[0].bagRulesPaths = {"b1.isf", "b2.isf"};
    figures.passes[0].bagRuleCounts = {4, 7};
    const std::string page = StudyPage(figures);
    EXPECT_NE(std::string::npos, page.find("<code>b1.isf</code> (4)<br><code>b2.isf</code> (7)"));
    EXPECT_NE(std::string::npos, page.find("<h1>Classification of t1.isf by the vote of 2 rule sets</h1>"));
}

// File paths may break after each '/', never inside a name while the
// names fit: the page's code allows a break within a word only as the last
// resort.
TEST(StudyPageTest, PathsBreakAtSlashes) {
    ReportFigures figures = MadeUp(3, 2);
    figures.configPath = "studies/glass & co/glass_cv.cfg";
    figures.passes[0].tablePath = "/tmp/studies/glass_fold1_test.isf";
    const std::string page = StudyPage(figures);
    EXPECT_NE(std::string::npos, page.find("<code>studies/<wbr>glass &amp; co/<wbr>glass_cv.cfg</code>"));
    EXPECT_NE(std::string::npos, page.find("<code>/<wbr>tmp/<wbr>studies/<wbr>glass_fold1_test.isf</code>"));
    EXPECT_EQ(std::string::npos, page.find("overflow-wrap:anywhere"));
    EXPECT_EQ(std::string::npos, page.find("<code>studies/glass"));
}

// Names are drawn whole while the page has room for them, and cut (with the
// whole name in the title) only past it: the recall chart gives its names up
// to 45% of the page.
TEST(StudyPageTest, NamesAreWholeWhileTheyFit) {
    struct Case {
        std::string name;
        bool whole;
    };
    const Case cases[] = {{"a_class_name_of_thirty_one_chars", true},
                          {"lower_case_name_of_forty_characters_long", true},
                          {std::string(120, 'n'), false},
                          {"\xE6\xBC\xA2\xE5\xAD\x97", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFigures figures = MadeUp(3, 2);
        figures.classes[1] = figures.classFigures[1].name = c.name;
        const std::string page = StudyPage(figures);
        // The recall chart's label, whole or cut, and the title.
        EXPECT_EQ(c.whole, page.find(">" + c.name + "<title>" + c.name + "</title>") != std::string::npos);
        EXPECT_EQ(!c.whole, page.find("\xE2\x80\xA6<title>" + c.name + "</title>") != std::string::npos);
        // The table of classes leaves it to the browser to cut a name only
        // where it does not fit, the whole name in its title.
        EXPECT_NE(std::string::npos, page.find("<span class=\"cut\" title=\"" + c.name + "\">" + c.name + "</span>"));
        CheckGeometry(page);
    }
}

// The rules of the chosen pass: every rule of its file once, the most
// supporting first (by m, ties in the file's order), with its conditions,
// decision, figures and the classes its conditions match.
TEST(StudyPageTest, ListsTheRulesOfOnePassMostSupportingFirst) {
    ReportFigures figures = MadeUp(3, 3);
    figures.rulesPass = 2;
    figures.rules.classes = {"yes", "no", "maybe"};
    const auto rule = [](unsigned number, long n, long m, std::vector<RuleCondition> conditions, int decision) {
        ReadRule r;
        r.number = number;
        r.matching = n;
        r.inReference = m;
        r.referencePercent = 100.0 * static_cast<double>(m) / 8;
        r.matchingPercent = 100.0 * static_cast<double>(m) / static_cast<double>(n);
        r.conditions = std::move(conditions);
        r.decisions = {decision};
        r.counts = {m, n - m, 0};
        return r;
    };
    figures.rules.rules = {rule(1, 2, 2, {{"outlook", "sunny"}}, 0),
                           rule(2, 5, 5, {{"humidity", "high"}, {"windy", "no"}}, 1),
                           rule(3, 6, 5, {{"outlook", "rain"}}, 0), rule(4, 3, 1, {{"windy", "yes"}}, 0)};
    figures.rules.rules[3].approximate = true;
    figures.rules.rules[3].decisions = {0, 1};
    const std::string page = StudyPage(figures);
    EXPECT_NE(std::string::npos, page.find("<h3>The rules of pass 2</h3>"));
    EXPECT_NE(std::string::npos, page.find("The 4 rules of <code>r2.isf</code>, most-supporting first"));
    std::vector<std::size_t> rows;
    for (const char* number : {"<tr><td>2</td>", "<tr><td>3</td>", "<tr><td>1</td>", "<tr><td>4</td>"})
        rows.push_back(page.find(number, page.find("<table class=\"rules\">")));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(std::string::npos, rows[i]) << i;
        if (i > 0) {
            EXPECT_LT(rows[i - 1], rows[i]) << i;
        }
    }
    for (const char* part :
         {"<span class=\"cut\" title=\"(humidity = high)\">(humidity = high)</span> &amp; <span class=\"cut\" "
          "title=\"(windy = no)\">(windy = no)</span></td><td class=\"name\"><span class=\"cut\" "
          "title=\"no\">no</span></td><td>5</td><td>5</td><td>62.50%</td><td>100.00%</td>",
          "<td>6</td><td>5</td><td>62.50%</td><td>83.33%</td><td class=\"name\"><span class=\"cut\" "
          "title=\"yes\">yes</span>&nbsp;5, <span class=\"cut\" title=\"no\">no</span>&nbsp;1</td>",
          "title=\"yes\">yes</span> or <span class=\"cut\" title=\"no\">no</span> (approximate)"})
        EXPECT_NE(std::string::npos, page.find(part)) << part;

    // A rule file that cannot be read again: why, and no table.
    figures.rules = RuleFileContents();
    figures.rulesUnread = "r2.isf: cannot open";
    const std::string unread = StudyPage(figures);
    EXPECT_NE(std::string::npos,
              unread.find("The rules of pass 2 (<code>r2.isf</code>) could not be read again: r2.isf: cannot open"));
    EXPECT_EQ(std::string::npos, unread.find("<table class=\"rules\">"));
}

// A series whose folds are voted on by rule sets gives, per fold, the rule
// sets and their rules, and the range of their rule files and training
// tables; no rule is listed.
TEST(StudyPageTest, BagSeriesGivesRuleCountsAndRanges) {
    ReportFigures figures = MadeUp(3, 2);
    figures.ruleSetsPerPass = 3;
    for (std::size_t p = 0; p < 2; ++p) {
        PassFigures& pass = figures.passes[p];
        for (int b = 1; b <= 3; ++b) {
            const std::string bag = std::to_string(3 * p + b);
            pass.bagRulesPaths.push_back("cv/bag" + bag + "_rules.isf");
            pass.bagTrainingPaths.push_back("cv/bag" + bag + "_train.isf");
        }
        pass.bagRuleCounts = {2, 3, static_cast<std::size_t>(5 + p)};
        pass.ruleCount = 10 + p;
        pass.rulesPath = pass.bagRulesPaths.front();
    }
    const std::string page = StudyPage(figures);
    for (const char* part :
         {"<th>fold</th><th>rule files</th>",
          "<code>cv/<wbr>bag1_rules.isf</code> to <code>cv/<wbr>bag3_rules.isf</code> (3 rule sets)",
          "<code>cv/<wbr>bag4_train.isf</code> to <code>cv/<wbr>bag6_train.isf</code>", "<td>10<br>(3.3 per set)</td>",
          "21 rules over 2 folds, each voted on by 3 rule sets: 3.5 rules per set (mean)",
          "<tr><td>2</td><td>3</td><td>11</td><td>3.7</td><td>2</td><td>6</td></tr>",
          "<tr><th>rules per set (mean)</th><td>3.5</td></tr>"})
        EXPECT_NE(std::string::npos, page.find(part)) << part;
    EXPECT_EQ(std::string::npos, page.find("cv/<wbr>bag2_rules.isf"));
    EXPECT_EQ(std::string::npos, page.find("The rules of"));
}

// The page of a comparison gives both series, the difference and the test's
// figures as the text report prints them.
TEST(StudyPageTest, ComparisonPageGivesBothSeriesAndTheTest) {
    ComparedSeries a, b;
    a.source = "a/cv.cfg";
    b.source = "b.json";
    a.folds = b.folds = "3-fold cross-validation of t.isf (seed 1)";
    a.examples = b.examples = {10, 10, 10};
    a.errors = {3, 2, 4};
    b.errors = {1, 1, 2};
    const SeriesComparison comparison = CompareSeries(a, b);
    const std::string page =
        ComparisonPage(a, b, comparison, {"lem-classify", "--html", "c.html", "--compare", "a", "b"});
    char t[128];
    std::snprintf(t, sizeof t, "t = %.6g, df = %d, p = %.6g (two-sided)", comparison.t.t, comparison.t.df,
                  comparison.t.p);
    ASSERT_TRUE(comparison.t.defined);
    for (const std::string& part :
         {std::string("<h1>Comparison of a/cv.cfg and b.json</h1>"), std::string(t),
          std::string("<td>A</td><td class=\"name\"><code>a/<wbr>cv.cfg</code></td><td>3</td><td>30</td><td>9</td>"
                      "<td>30.00%</td>"),
          std::string("<td>B</td><td class=\"name\"><code>b.json</code></td><td>3</td><td>30</td><td>4</td>"
                      "<td>13.33%</td>"),
          std::string("<tr><th>difference A - B (mean over the passes)</th><td>16.67 points</td></tr>"),
          std::string("<tr><td>3</td><td>10</td><td>4</td><td>2</td><td>40.00%</td><td>20.00%</td><td>20.00 "
                      "points</td></tr>"),
          std::string("exact sign test over the 3 folds</th><td>A lower in 0, higher in 3, equal in 0"),
          std::string("3-fold cross-validation of t.isf (seed 1)")})
        EXPECT_NE(std::string::npos, page.find(part)) << part;
    EXPECT_EQ(std::string::npos, page.find("<script"));
}

}  // namespace
