#include "classify/JsonReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

Classification Verdict(int trueClass, int predicted, MatchKind kind = MatchKind::Complete) {
    Classification verdict;
    verdict.trueClass = trueClass;
    verdict.predicted = predicted;
    verdict.kind = kind;
    return verdict;
}

// Seven examples over three classes: "maybe" has no example and is never
// predicted, one example of no is unclassified, one true value is no class.
TableClassification HandTable() {
    TableClassification table;
    table.rulesPath = "r.isf";
    table.tablePath = "t.isf";
    table.ruleCount = 4;
    table.vote = VoteScheme::Counts;
    table.classes = {"yes", "no", "maybe"};
    table.sheet = ScoreSheet(table.classes);
    const int yes = 0, no = 1, none = -1;
    for (int i = 0; i < 3; ++i) table.sheet.Add(Verdict(yes, yes));
    table.sheet.Add(Verdict(yes, no, MatchKind::Partial));
    table.sheet.Add(Verdict(no, no));
    table.sheet.Add(Verdict(no, none, MatchKind::None));
    table.sheet.Add(Verdict(none, yes));
    return table;
}

TEST(JsonReportTest, OneTableGivesCountsMatrixAndClassFigures) {
    const Json report =
        Json::parse(JsonReport(TableFigures(HandTable(), {"lem-classify", "--json", "o.json", "r", "t"})));
    EXPECT_EQ("table", report["report"]);
    EXPECT_EQ((Json{"lem-classify", "--json", "o.json", "r", "t"}), report["command_line"]);
    EXPECT_EQ("counts", report["vote"]);
    EXPECT_EQ("r.isf", report["rules_file"]);
    EXPECT_EQ("t.isf", report["table"]);
    EXPECT_EQ((Json::array({{{"file", "r.isf"}, {"rules", 4}}})), report["rule_files"]);
    EXPECT_EQ(7, report["examples"]);
    EXPECT_EQ(4, report["correct"]);
    EXPECT_EQ(3, report["errors"]);
    EXPECT_EQ(1, report["unclassified"]);
    // Unrounded: the very double 3 / 7.
    EXPECT_EQ(3.0 / 7.0, report["error_rate_fraction"].get<double>());
    EXPECT_EQ(4.0 / 7.0, report["accuracy_fraction"].get<double>());
    EXPECT_EQ((Json{{"complete_match", 5}, {"partial_match", 1}, {"no_match", 1}}), report["decided_by"]);
    EXPECT_FALSE(report.contains("passes"));
    EXPECT_FALSE(report.contains("mean_error_rate_fraction"));

    const Json& matrix = report["confusion_matrix"];
    EXPECT_EQ((Json{"yes", "no", "maybe"}), matrix["classes"]);
    EXPECT_EQ((Json{"yes", "no", "maybe", "unclassified"}), matrix["columns"]);
    EXPECT_EQ((Json{{3, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}}), matrix["rows"]);
    EXPECT_EQ((Json{1, 0, 0, 0}), matrix["not_a_class"]);

    // yes: 4 examples, predicted 4 times (once for a true value that is no
    // class), 3 right; no: 2 examples, predicted twice, 1 right; maybe: nothing
    // to measure, so no figure has a value.
    struct Row {
        const char* name;
        long examples, predicted, correct;
        Json precision, recall, f1;
    };
    const Row rows[] = {
        {"yes", 4, 4, 3, 0.75, 0.75, 0.75},
        {"no", 2, 2, 1, 0.5, 0.5, 0.5},
        {"maybe", 0, 0, 0, nullptr, nullptr, nullptr},
    };
    ASSERT_EQ(3u, report["classes"].size());
    for (std::size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(rows[c].name);
        const Json& figures = report["classes"][c];
        EXPECT_EQ(rows[c].name, figures["class"]);
        EXPECT_EQ(rows[c].examples, figures["examples"]);
        EXPECT_EQ(rows[c].predicted, figures["predicted"]);
        EXPECT_EQ(rows[c].correct, figures["correct"]);
        EXPECT_EQ(rows[c].precision, figures["precision_fraction"]);
        EXPECT_EQ(rows[c].recall, figures["recall_fraction"]);
        EXPECT_EQ(rows[c].f1, figures["f1_fraction"]);
    }
}

// A class predicted but never met has a precision and no recall, and so no
// F1; a name with quotes and a byte that is no UTF-8 still gives valid JSON.
TEST(JsonReportTest, FiguresWithoutValueAndOddNamesStayValid) {
    TableClassification table;
    table.classes = {"say \"yes\"", "n\xff"};
    table.sheet = ScoreSheet(table.classes);
    table.sheet.Add(Verdict(1, 0));
    const Json report = Json::parse(JsonReport(TableFigures(table, {"lem-classify", "a b"})));
    EXPECT_EQ("say \"yes\"", report["classes"][0]["class"]);
    EXPECT_EQ("n\xEF\xBF\xBD", report["classes"][1]["class"]);
    EXPECT_EQ(0.0, report["classes"][0]["precision_fraction"]);
    EXPECT_TRUE(report["classes"][0]["recall_fraction"].is_null());
    EXPECT_TRUE(report["classes"][0]["f1_fraction"].is_null());
    EXPECT_TRUE(report["classes"][1]["precision_fraction"].is_null());
    EXPECT_EQ(0.0, report["classes"][1]["recall_fraction"]);
    EXPECT_EQ(1.0, report["error_rate_fraction"]);
}

// The figures of table as a series of one pass.
ReportFigures SeriesLike(const TableClassification& table) {
    ReportFigures figures = TableFigures(table, {"lem-classify", "cv.cfg"});
    figures.series = true;
    return figures;
}

// A table classified by the vote of rule sets names every rule file with
// its own rules.
TEST(JsonReportTest, BagNamesEveryRuleFile) {
    BagClassification bag;
    bag.outcome = HandTable();
    bag.rulesPaths = {"r1.isf", "r2.isf", "r3.isf"};
    bag.ruleCounts = {1, 2, 1};
    const Json report = Json::parse(JsonReport(BagFigures(bag, {"lem-classify"})));
    EXPECT_EQ((Json::array({{{"file", "r1.isf"}, {"rules", 1}},
                            {{"file", "r2.isf"}, {"rules", 2}},
                            {{"file", "r3.isf"}, {"rules", 1}}})),
              report["rule_files"]);
    EXPECT_EQ("r.isf", report["rules_file"]);
}

// A series whose folds are voted on by rule sets says so for each fold:
// how many, their rules per set, the range of their rule files and of their
// training tables; and over the series, the rules per set.
TEST(JsonReportTest, BagSeriesGivesRuleSetsAndTheirRange) {
    ReportFigures figures = TableFigures(HandTable(), {"lem-classify", "cv.cfg"});
    figures.series = true;
    figures.ruleSetsPerPass = 3;
    PassFigures& pass = figures.passes.front();
    pass.bagRulesPaths = {"b1_rules.isf", "b2_rules.isf", "b3_rules.isf"};
    pass.bagTrainingPaths = {"b1_train.isf", "b2_train.isf", "b3_train.isf"};
    pass.bagRuleCounts = {2, 3, 5};
    figures.passes.push_back(pass);
    figures.passes.back().bagRuleCounts = {1, 1, 1};
    const Json report = Json::parse(JsonReport(figures));
    const Json& first = report["passes"][0];
    EXPECT_EQ(3, first["rule_sets"]);
    EXPECT_DOUBLE_EQ(10.0 / 3, first["rules_per_set_mean"].get<double>());
    EXPECT_EQ((Json{{"first", "b1_rules.isf"}, {"last", "b3_rules.isf"}}), first["rules_files_range"]);
    EXPECT_EQ((Json{{"first", "b1_train.isf"}, {"last", "b3_train.isf"}}), first["training_tables_range"]);
    EXPECT_DOUBLE_EQ(13.0 / 6, report["rules_per_set_mean"].get<double>());
    EXPECT_EQ(3, report["rule_sets_per_pass"]);
    // A series of single rule sets has none of these.
    const Json single = Json::parse(JsonReport(SeriesLike(HandTable())));
    EXPECT_FALSE(single["passes"][0].contains("rule_sets"));
    EXPECT_FALSE(single.contains("rules_per_set_mean"));
}

}  // namespace
