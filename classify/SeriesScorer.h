#ifndef LEM_CLASSIFY_SERIESSCORER_H
#define LEM_CLASSIFY_SERIESSCORER_H

#include <cstdio>
#include <string>
#include <vector>

#include "classify/BagClassification.h"
#include "classify/TableClassification.h"

struct ReportFigures;

// A cross-validation series: the "*RIR" section of a rule learner's
// configuration read as the learner reads it (the "in" and "out" templates,
// "passes"), plus the key "test", a file name template like "in" and "out"
// for the held-out table of each pass. Each pass classifies its test table
// with its rule file, once the rule file is found to be induced from the
// pass's "in" table, the rules voting by one scheme throughout; the summary
// names the scheme and gives the mean and sample standard deviation
// of the pass error rates, the error rate over all test examples, the
// confusion matrix summed over the passes and the per-class figures of that
// matrix.
//
// Two optional keys group the passes. "bag: B": every B passes in a row are
// the bags of one fold, whose rule sets vote (see ClassifyTableByBag) on the
// fold's test table; "test" is then formatted with the fold's number
// (1 to passes / B), and the series is scored over the folds. "repeat: R":
// the folds are R repetitions of passes / (B R) folds each, and the summary
// adds the mean and standard deviation of the repetitions' error rates.
class SeriesScorer {
public:
    // Errors and warnings go to messages, which must outlive the scorer.
    explicit SeriesScorer(MessageSink& messages, VoteScheme vote = DefaultVoteScheme,
                          PartialScheme partial = DefaultPartialScheme)
        : messages(messages), vote(vote), partial(partial) {}

    // Reads the configuration (default extension "cfg"). False after errors
    // saying why.
    bool ReadConfiguration(const std::string& path);
    // Classifies every pass; stops at the first pass that fails (rules not
    // induced from the pass's training table, an empty test table, a test
    // table without decision values, ...).
    bool Run();

    // The pass lines, the summary, the summed confusion matrix (see
    // ScoreSheet::PrintMatrix for width) and the figures of every class.
    // The figures are those of SeriesFigures, as the reports in files give
    // them, in percent.
    void Print(std::FILE* out, std::size_t width = DefaultReportWidth) const;

    // One per fold: with bags, the outcome of the fold's vote.
    const std::vector<TableClassification>& Passes() const { return passes; }
    // With bags, the rule sets and votes of every fold; empty otherwise.
    const std::vector<BagClassification>& Bags() const { return bags; }
    int BagSize() const { return bagSize; }
    int Repeats() const { return repeats; }
    // Whether the configuration has the key "repeat" (even "repeat: 1").
    bool RepeatGiven() const { return repeatGiven; }
    // The configuration file's name, its default extension added.
    const std::string& ConfigName() const { return configName; }
    VoteScheme Vote() const { return vote; }
    PartialScheme Partial() const { return partial; }
    // How the rule sets of a fold's bags vote; before Run.
    void SetBagVote(BagVoteScheme scheme) { bagVote = scheme; }
    BagVoteScheme BagVote() const { return bagVote; }
    ScoreSheet Total() const;

private:
    bool ReadTemplate(class ConfigFile& config, const char* key, std::string& name);
    // The value of "bag" or "repeat" into count (1 without the key); it must
    // divide total.
    bool ReadGrouping(class ConfigFile& config, const char* key, int total, int& count, bool& given);
    bool RunFold(int fold);
    void PrintGrouping(std::FILE* out, const ReportFigures& figures) const;

    // An error line of the run.
    bool Fail(const std::string& message);

    MessageSink& messages;
    VoteScheme vote;
    PartialScheme partial;
    BagVoteScheme bagVote = DefaultBagVoteScheme;
    std::string configName;
    std::string trainingTemplate;
    std::string ruleTemplate;
    std::string testTemplate;
    int passCount = 0;
    int bagSize = 1;
    bool bagGiven = false;
    int repeats = 1;
    bool repeatGiven = false;
    std::vector<TableClassification> passes;
    std::vector<BagClassification> bags;
};

#endif
