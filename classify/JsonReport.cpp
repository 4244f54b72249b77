/*
 * Turns the figures of one classified table or of a series into a JSON text for other programs. It
 * uses nlohmann's ordered_json, so keys come out in the order they are set. JsonReport writes the
 * header fields and the list of rule files first. It then either hands off to Unscored for data
 * without true classes, or adds counts, rates, match kinds, per-pass figures for a series, the
 * confusion matrix and the per-class figures. Both ends dump the same way, indented by 2, with a
 * trailing newline.
 */
#include "classify/JsonReport.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// An empty optional, a figure whose denominator was 0, becomes JSON null rather than 0 or NaN.
Json Share(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Errors come from figures.Errors() rather than a stored field. The caller merges these four keys
// into the top level of the report, in this order.
Json Counts(const ReportFigures& figures) {
    return Json{{"examples", figures.examples},
                {"correct", figures.correct},
                {"errors", figures.Errors()},
                {"unclassified", figures.unclassified}};
}

// A pass voted on by several rule sets adds them: how many, their rules per
// set (mean), and the range of their rule files and training tables.
void AddBagFields(const PassFigures& pass, Json& json) {
    // A pass with a single rule set adds no key at all, so readers test for "rule_sets" to tell
    // bagged passes apart; this check also keeps front() and back() below off an empty vector.
    if (pass.bagRulesPaths.empty()) return;
    json["rule_sets"] = pass.bagRulesPaths.size();
    json["rules_per_set_mean"] = pass.RulesPerSet();
    json["rules_files_range"] = Json{{"first", pass.bagRulesPaths.front()}, {"last", pass.bagRulesPaths.back()}};
    // Training tables are recorded separately and may be absent even when rule files are present.
    if (!pass.bagTrainingPaths.empty())
        json["training_tables_range"] =
            Json{{"first", pass.bagTrainingPaths.front()}, {"last", pass.bagTrainingPaths.back()}};
}

// number is the 1-based pass number the caller passes in; the pass itself holds no number.
Json Pass(const PassFigures& pass, std::size_t number) {
    Json json{{"pass", number},
              {"rules_file", pass.rulesPath},
              {"rules", pass.ruleCount},
              {"test_table", pass.tablePath},
              {"training_table", pass.trainingPath},
              {"examples", pass.examples},
              {"correct", pass.correct},
              {"errors", pass.Errors()},
              {"unclassified", pass.unclassified},
              {"error_rate_fraction", pass.errorFraction}};
    AddBagFields(pass, json);
    return json;
}

// The columns are the class names plus "unclassified". The first classes.size() rows of matrix
// belong to the true classes, and its last row counts examples whose true value is no class. With
// three classes, for example, rows holds three lists of four and not_a_class holds one list of
// four.
Json Matrix(const ReportFigures& figures) {
    Json columns = figures.classes;
    columns.push_back("unclassified");
    Json rows = Json::array();
    for (std::size_t t = 0; t < figures.classes.size(); ++t) rows.push_back(figures.matrix[t]);
    return Json{
        {"classes", figures.classes}, {"columns", columns}, {"rows", rows}, {"not_a_class", figures.matrix.back()}};
}

// Precision, recall and F1 go through Share, so a class never predicted has a null precision and a
// class never met has a null recall and F1.
Json Classes(const ReportFigures& figures) {
    Json classes = Json::array();
    for (const ClassFigures& c : figures.classFigures)
        classes.push_back(Json{{"class", c.name},
                               {"examples", c.examples},
                               {"predicted", c.predicted},
                               {"correct", c.correct},
                               {"precision_fraction", Share(c.precision)},
                               {"recall_fraction", Share(c.recall)},
                               {"f1_fraction", Share(c.f1)}});
    return classes;
}

// The report on new data: what was classified and predicted, no figure of
// errors.
std::string Unscored(const ReportFigures& figures, Json& report) {
    // These keys follow "scored": false, which the caller has already set; no error count, rate or
    // matrix is written.
    report["not_scored"] = figures.notScored;
    report["examples"] = figures.examples;
    report["unclassified"] = figures.unclassified;
    report["decided_by"] = Json{{"complete_match", figures.completeMatches},
                                {"partial_match", figures.partialMatches},
                                {"no_match", figures.noMatches}};
    Json predicted = Json::array();
    for (const ClassFigures& c : figures.classFigures)
        predicted.push_back(Json{{"class", c.name}, {"predicted", c.predicted}});
    report["predicted"] = predicted;
    // Indent 2, ensure_ascii off so UTF-8 names pass through unescaped, and the replace handler
    // turns each invalid byte into U+FFFD instead of letting dump throw.
    return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string JsonReport(const ReportFigures& figures) {
    Json report;
    report["report"] = figures.series ? "series" : "table";
    report["command_line"] = figures.commandLine;
    report["program"] = Json{{"name", "lem-classify"}, {"version", figures.version}};
    report["date"] = figures.date;
    // The study facts are copied key by key, and the vote is repeated inside the study object as
    // well as at the top level.
    if (!figures.study.empty()) {
        Json study = Json::object();
        for (const auto& fact : figures.study) study[fact.first] = fact.second;
        study["vote"] = figures.vote;
        report["study"] = study;
    }
    report["vote"] = figures.vote;
    if (!figures.partial.empty()) report["partial"] = figures.partial;
    if (!figures.bagVote.empty()) report["bag_vote"] = figures.bagVote;
    // A table report reads the first pass, so passes must not be empty here.
    if (figures.series) {
        report["configuration"] = figures.configPath;
    } else {
        report["rules_file"] = figures.passes.front().rulesPath;
        report["table"] = figures.passes.front().tablePath;
    }
    Json ruleFiles = Json::array();
    // A pass without bag rules contributes its own rule file; a bagged pass contributes each of
    // its bag rule files instead, paired by index with bagRuleCounts, which must be at least as
    // long. Three bag files give three entries and leave out the pass's own rulesPath.
    for (const PassFigures& pass : figures.passes) {
        if (pass.bagRulesPaths.empty()) ruleFiles.push_back(Json{{"file", pass.rulesPath}, {"rules", pass.ruleCount}});
        for (std::size_t b = 0; b < pass.bagRulesPaths.size(); ++b)
            ruleFiles.push_back(Json{{"file", pass.bagRulesPaths[b]}, {"rules", pass.bagRuleCounts[b]}});
    }
    report["rule_files"] = ruleFiles;
    report["scored"] = figures.scored;
    // Data without true classes ends here with its own reduced report.
    if (!figures.scored) return Unscored(figures, report);
    // update copies the Counts keys into the top-level object after "scored".
    report.update(Counts(figures));
    report["error_rate_fraction"] = figures.errorFraction;
    // correct / examples, set to 0 when there are no examples; 4 correct of 7 gives 4/7.
    report["accuracy_fraction"] =
        figures.examples == 0 ? 0.0 : static_cast<double>(figures.correct) / static_cast<double>(figures.examples);
    report["decided_by"] = Json{{"complete_match", figures.completeMatches},
                                {"partial_match", figures.partialMatches},
                                {"no_match", figures.noMatches}};
    if (figures.series) {
        Json passes = Json::array();
        for (std::size_t p = 0; p < figures.passes.size(); ++p) passes.push_back(Pass(figures.passes[p], p + 1));
        report["passes"] = passes;
        report["mean_error_rate_fraction"] = figures.meanErrorFraction;
        report["error_rate_sd_fraction"] = figures.errorFractionDeviation;
        report["rule_sets_per_pass"] = figures.ruleSetsPerPass;
        // The mean of rules per set is written only when each pass votes with more than one rule
        // set.
        if (figures.ruleSetsPerPass > 1) report["rules_per_set_mean"] = figures.RulesPerSet();
        // The repetitions block appears only when repeated series were run and their error rates
        // recorded.
        if (!figures.repetitionErrorFractions.empty())
            report["repetitions"] = Json{{"count", figures.repetitionErrorFractions.size()},
                                         {"error_rate_fractions", figures.repetitionErrorFractions},
                                         {"mean_error_rate_fraction", figures.meanRepetitionErrorFraction},
                                         {"error_rate_sd_fraction", figures.repetitionErrorFractionDeviation}};
    }
    report["confusion_matrix"] = Matrix(figures);
    report["classes"] = Classes(figures);
    return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
