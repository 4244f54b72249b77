#include "classify/StudyPage.h"

#include <gtest/gtest.h>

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

}  // namespace
