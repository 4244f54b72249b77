/*
 * Reads a cross-validation series from the *RIR section of a configuration file and scores it, one
 * pass at a time or one bagged fold at a time. ReadConfiguration must run first: it sets the name
 * templates, the pass count and the bag and repeat groupings that Run, RunFold and Print depend
 * on. Run fills passes with one TableClassification per pass, or per fold when a bag holds more
 * than one pass, and fills bags with each fold's vote. Total and Print then read only those two
 * vectors. Errors found here go through Fail into the shared message sink.
 */
#include "classify/SeriesScorer.h"

#include <charconv>
#include <utility>

#include "classify/ReportFigures.h"
#include "config/ConfigFile.h"
#include "config/NameTemplate.h"
#include "config/PassCount.h"
#include "config/PassFolder.h"
#include "util/FileName.h"

// Adds the message as an error and returns false, so any check can end with return Fail(...).
bool SeriesScorer::Fail(const std::string& message) {
    messages.Add(MessageKind::Error, message);
    return false;
}

bool SeriesScorer::ReadTemplate(ConfigFile& config, const char* key, std::string& name) {
    const RXString text = config.GetValue(key);
    // An absent key and an empty value give the same error; the template is only checked once the
    // key has a value.
    if (text.empty()) return Fail(configName + ": the *RIR section has no " + key + " key");
    if (!IsValidNameTemplate(text.c_str()))
        return Fail(configName + ": invalid template of " + key + " parameter (" + text + ")");
    name = TemplateFileName(text).c_str();
    return true;
}

bool SeriesScorer::ReadConfiguration(const std::string& path) {
    FileName name(path.c_str());
    // A path without an extension gets .cfg, so "cv" opens cv.cfg. configName keeps that full name
    // for every later message.
    name.SetDefaultExtension("cfg");
    configName = name.c_str();
    ConfigFile config;
    // Opening reports into a keeping sink of its own, and only that sink's errors are copied into
    // messages.
    MessageSink opening = MessageSink::Keeping();
    if (!config.Open(configName.c_str(), opening)) {
        for (const std::string& error : opening.Errors()) messages.Add(MessageKind::Error, error);
        return false;
    }
    if (!config.FindSection("*RIR")) return Fail(configName + ": *RIR section not found");
    // The keys are checked in a fixed order: out, test, passes, bag, repeat, and in last. A
    // section missing several keys reports the first of these, and one lacking only in still has
    // all its other keys checked.
    if (!ReadTemplate(config, "out", ruleTemplate) || !ReadTemplate(config, "test", testTemplate)) return false;
    const RXString passText = config.GetValue("passes");
    passCount = ParsePasses(passText.c_str());
    // Zero or less, including whatever ParsePasses gives for text it cannot read, is rejected
    // before the groupings are checked against it.
    if (passCount <= 0) return Fail(configName + ": invalid value of passes parameter (" + passText + ")");
    // The repeat total is the number of folds, passes / bagSize, which only holds because bag is
    // read and checked first. With passes 6 and bag 3 there are 2 folds, so repeat 2 is accepted
    // and repeat 4 fails with "divides 2 folds".
    if (!ReadGrouping(config, "bag", passCount, bagSize, bagGiven) ||
        !ReadGrouping(config, "repeat", passCount / bagSize, repeats, repeatGiven))
        return false;
    return ReadTemplate(config, "in", trainingTemplate);
}

namespace {

// A count of bags or repetitions: digits alone ("2x" is no count); 0 for
// anything else.
int ParseGroupCount(const RXString& text) {
    int count = 0;
    const char* const end = text.c_str() + text.length();
    const std::from_chars_result read = std::from_chars(text.c_str(), end, count);
    // from_chars must consume the whole text, so "3x" and "1.5" stop early and give 0. The '-'
    // test turns a signed read such as "-2" into 0 as well. Empty text never reaches here.
    return read.ec == std::errc() && read.ptr == end && text.c_str()[0] != '-' ? count : 0;
}

}  // namespace

bool SeriesScorer::ReadGrouping(ConfigFile& config, const char* key, int total, int& count, bool& given) {
    const RXString text = config.GetValue(key);
    // An absent or empty key is no error and leaves count as it was, which is 1 from the member
    // initialisers.
    given = !text.empty();
    if (!given) return true;
    count = ParseGroupCount(text);
    // The count must be positive and divide total exactly. With 3 passes, bag 3 gives one fold,
    // while bag 2 fails because 3 % 2 is 1.
    if (count > 0 && total % count == 0) return true;
    return Fail(configName + ": invalid value of " + key + " parameter (" + text + "): a whole number that " +
                "divides " + std::to_string(total) + (key == std::string("bag") ? " passes" : " folds"));
}

bool SeriesScorer::Run() {
    // Both vectors are cleared so that a second Run starts afresh instead of appending.
    passes.clear();
    bags.clear();
    // Only a bag of more than one pass goes through RunFold. "bag: 1" takes the per-pass path
    // below, which leaves bags empty although bagGiven is set.
    if (bagSize > 1) {
        for (int fold = 1; fold <= passCount / bagSize; ++fold)
            if (!RunFold(fold)) return false;
        return true;
    }
    for (int pass = 1; pass <= passCount; ++pass) {
        RXString rulesName, testName, trainingName;
        // Any false return from FormatPassName is reported as a name that is too long, whichever
        // of the three templates caused it.
        if (!FormatPassName(ruleTemplate.c_str(), static_cast<unsigned>(pass), rulesName) ||
            !FormatPassName(testTemplate.c_str(), static_cast<unsigned>(pass), testName) ||
            !FormatPassName(trainingTemplate.c_str(), static_cast<unsigned>(pass), trainingName)) {
            return Fail(configName + ": file name for pass " + std::to_string(pass) + " is longer than " +
                        std::to_string(MaxFileNameLength) + " characters");
        }
        // The pass's folder comes from the configuration's location and the training table's name,
        // and all three files are then looked up in that folder.
        const RXString folder = PassFolder(FileName(configName.c_str()), trainingName);
        rulesName = InPassFolder(folder, rulesName);
        testName = InPassFolder(folder, testName);
        trainingName = InPassFolder(folder, trainingName);
        passes.emplace_back();
        // ClassifyTable writes its own errors into messages, and a false result here adds one more
        // line naming the pass. A failed pass therefore leaves two errors: the cause, then "pass N
        // of ... failed".
        bool classified = ClassifyTable(rulesName, testName, passes.back(), messages, trainingName, vote, partial);
        if (classified && !passes.back().scored) {
            // New data has no place in a study: each pass must be scored.
            classified = Fail(std::string(testName.c_str()) + ": " + passes.back().notScored +
                              ", so the pass cannot be scored: the test tables of a series need their decision values");
        }
        if (!classified) return Fail("pass " + std::to_string(pass) + " of " + configName + " failed");
    }
    return true;
}

// The rule sets of the fold's bags vote on its test table.
bool SeriesScorer::RunFold(int fold) {
    // Fold f covers passes (f - 1) * bagSize + 1 to f * bagSize. With bagSize 3, fold 2 is passes
    // 4 to 6.
    const int first = (fold - 1) * bagSize + 1;
    const int last = fold * bagSize;
    std::vector<std::string> rulesNames, trainingNames;
    RXString testName;
    // The test table is named by the fold's number, while the rule and training files are named by
    // each pass's number.
    bool fits = FormatPassName(testTemplate.c_str(), static_cast<unsigned>(fold), testName);
    // The loop stops at the first name that does not fit, and the failure below then discards
    // every name gathered so far.
    for (int pass = first; fits && pass <= last; ++pass) {
        RXString rulesName, trainingName;
        fits = FormatPassName(ruleTemplate.c_str(), static_cast<unsigned>(pass), rulesName) &&
               FormatPassName(trainingTemplate.c_str(), static_cast<unsigned>(pass), trainingName);
        rulesNames.push_back(rulesName.c_str());
        trainingNames.push_back(trainingName.c_str());
    }
    if (!fits)
        return Fail(configName + ": file name for fold " + std::to_string(fold) + " is longer than " +
                    std::to_string(MaxFileNameLength) + " characters");
    // The fold's files are all taken from where its first bag's table is.
    const RXString folder = PassFolder(FileName(configName.c_str()), trainingNames.front());
    for (std::string& name : rulesNames) name = InPassFolder(folder, name);
    for (std::string& name : trainingNames) name = InPassFolder(folder, name);
    testName = InPassFolder(folder, testName);
    // The BagClassification is appended before classifying, so bags.back() is the record that
    // ClassifyTableByBag fills.
    bags.emplace_back();
    if (!ClassifyTableByBag(rulesNames, testName.c_str(), trainingNames, vote, bags.back(), messages, partial, bagVote))
        return Fail("fold " + std::to_string(fold) + " (passes " + std::to_string(first) + " to " +
                    std::to_string(last) + ") of " + configName + " failed");
    // The fold's voted outcome moves into passes, so Total, Print and the figures treat a fold
    // like a pass. The bag record keeps its rule sets and votes but holds a default, empty
    // outcome.
    passes.push_back(std::move(bags.back().outcome));
    bags.back().outcome = TableClassification();
    return true;
}

ScoreSheet SeriesScorer::Total() const {
    // The total takes its class order from the first pass; with no passes it starts with no
    // classes.
    ScoreSheet total(passes.empty() ? std::vector<std::string>() : passes.front().classes);
    for (const TableClassification& pass : passes) total.Add(pass.sheet);
    return total;
}

void SeriesScorer::Print(std::FILE* out, std::size_t width) const {
    // Bags make each line a fold, repetitions a fold of a repetition.
    const std::size_t folds = passes.size() / static_cast<std::size_t>(repeats);
    if (repeatGiven) std::fprintf(out, "%4s  ", "rep");
    std::fprintf(out, "%4s  %8s  %6s  %10s\n", bagGiven || repeatGiven ? "fold" : "pass", "examples", "errors",
                 "error rate");
    for (std::size_t p = 0; p < passes.size(); ++p) {
        const ScoreSheet& sheet = passes[p].sheet;
        if (repeatGiven) std::fprintf(out, "%4zu  ", p / folds + 1);
        // ErrorRate is already a percentage and is printed unscaled, unlike the ReportFigures
        // fractions below, which are multiplied by 100.
        std::fprintf(out, "%4zu  %8ld  %6ld  %9.2f%%\n", repeatGiven ? p % folds + 1 : p + 1, sheet.Examples(),
                     sheet.Errors(), sheet.ErrorRate());
    }
    const ScoreSheet total = Total();
    const ReportFigures figures = SeriesFigures(*this, {});
    std::fprintf(out, "\n");
    std::fprintf(out, "vote:                %s\n", VoteSchemeName(vote));
    // Partial matches are named only when they differ from the default scheme, and the bag vote
    // only when the configuration has a bag key, even "bag: 1".
    if (partial != DefaultPartialScheme) std::fprintf(out, "partial matches:     %s\n", PartialSchemeName(partial));
    if (bagGiven) std::fprintf(out, "bag vote:            %s\n", BagVoteSchemeName(bagVote));
    std::fprintf(out, "mean error rate:     %.2f%%\n", 100.0 * figures.meanErrorFraction);
    std::fprintf(out, "standard deviation:  %.2f%%\n", 100.0 * figures.errorFractionDeviation);
    PrintGrouping(out, figures);
    std::fprintf(out, "overall error rate:  %.2f%% (%ld errors in %ld examples, unclassified %ld)\n", total.ErrorRate(),
                 total.Errors(), total.Examples(), total.Unclassified());
    std::fprintf(out, "\n");
    total.PrintMatrix(out, width);
    std::fprintf(out, "\n");
    total.PrintClassFigures(out);
}

// The lines of bags and repetitions in the summary.
void SeriesScorer::PrintGrouping(std::FILE* out, const ReportFigures& figures) const {
    if (bagGiven) {
        std::size_t rules = 0;
        // With bags, passes holds one entry per fold, so this sums the rules of every fold's rule
        // sets.
        for (const TableClassification& fold : passes) rules += fold.ruleCount;
        std::fprintf(out, "rule sets:           %d (%d per fold), %zu rules\n", passCount, bagSize, rules);
    }
    if (!repeatGiven) return;
    std::fprintf(out, "repetitions:         %d of %zu folds\n", repeats,
                 passes.size() / static_cast<std::size_t>(repeats));
    std::fprintf(out, "mean of repetitions: %.2f%%\n", 100.0 * figures.meanRepetitionErrorFraction);
    std::fprintf(out, "sd of repetitions:   %.2f%%\n", 100.0 * figures.repetitionErrorFractionDeviation);
}
