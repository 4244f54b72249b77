// Times the use of rules: reading a rule file, indexing its rules for a table
// and classifying every example of the table. Each case on the command line is
// a rule file and a table, read once; then three benchmarks run per case:
//
//   ReadRules/NAME  the rule file read into rules (RuleFileReader)
//   Index/NAME      the classifier built and bound to the table: the index by
//                   condition and the trie of complete matches
//   Classify/NAME   every example of the table classified with the bound
//                   classifier (counter examples_per_s), the rules voting by
//                   the default scheme
//   ClassifyCounts/NAME  the same, the rules voting by counts
//
// The line written for each case before the benchmarks run gives the counts
// (rules, examples, errors) and the growth of the resident set while the
// classifier was built and used the first time.
//
// Usage: lem_classify_benchmark [benchmark options] RULES.isf TABLE.isf [RULES.isf TABLE.isf]...

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "classify/Classifier.h"
#include "classify/ScoreSheet.h"
#include "isf/LoadedTable.h"
#include "programs/RuleFileReader.h"

namespace {

struct Case {
    std::string rulesPath;
    std::string name;  // the table's path without its directory
    RuleFileContents rules;
    LoadedTable table;
};

void ReadRulesBenchmark(benchmark::State& state, const Case* c) {
    for (auto _ : state) {
        RuleFileContents rules;
        MessageSink messages = MessageSink::Keeping();
        if (!RuleFileReader().Read(c->rulesPath, rules, messages)) state.SkipWithError(messages.Errors()[0].c_str());
        benchmark::DoNotOptimize(rules.rules.data());
    }
}

void IndexBenchmark(benchmark::State& state, const Case* c) {
    for (auto _ : state) {
        Classifier classifier(c->rules);
        MessageSink messages = MessageSink::Keeping();
        classifier.Bind(c->table.Infos(), c->table.AttributeCount(), c->table.Examples(), c->table.ExampleCount(),
                        messages);
        benchmark::DoNotOptimize(&classifier);
    }
}

void ClassifyBenchmark(benchmark::State& state, const Case* c, VoteScheme vote) {
    Classifier classifier(c->rules, vote);
    MessageSink messages = MessageSink::Keeping();
    classifier.Bind(c->table.Infos(), c->table.AttributeCount(), c->table.Examples(), c->table.ExampleCount(),
                    messages);
    for (auto _ : state) {
        for (int j = 0; j < c->table.ExampleCount(); ++j) {
            Classification verdict = classifier.Classify(c->table.Examples()[j]);
            benchmark::DoNotOptimize(verdict.predicted);
        }
    }
    state.counters["examples_per_s"] =
        benchmark::Counter(static_cast<double>(c->table.ExampleCount()), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "Usage: %s [benchmark options] RULES.isf TABLE.isf [RULES.isf TABLE.isf]...\n", argv[0]);
        return 1;
    }
    std::vector<std::unique_ptr<Case>> cases;
    for (int a = 1; a + 1 < argc; a += 2) {
        auto c = std::make_unique<Case>();
        c->rulesPath = argv[a];
        const std::string tablePath = argv[a + 1];
        c->name = tablePath.substr(tablePath.find_last_of('/') + 1);
        MessageSink messages = MessageSink::Keeping();
        if (!RuleFileReader().Read(c->rulesPath, c->rules, messages)) {
            std::fprintf(stderr, "%s\n", messages.Errors()[0].c_str());
            return 1;
        }
        if (!c->table.Read(tablePath)) {
            for (const std::string& error : c->table.Messages().Errors())
                std::fprintf(stderr, "%s: %s\n", tablePath.c_str(), error.c_str());
            return 1;
        }

        // A first run, for the counts and the memory the classifier takes.
        const double residentBefore = ResidentMegabytes();
        const Clock::time_point start = Clock::now();
        Classifier classifier(c->rules);
        if (!classifier.Bind(c->table.Infos(), c->table.AttributeCount(), c->table.Examples(), c->table.ExampleCount(),
                             messages)) {
            std::fprintf(stderr, "%s: %s\n", tablePath.c_str(), messages.Errors().front().c_str());
            return 1;
        }
        ScoreSheet sheet(c->rules.classes);
        for (int j = 0; j < c->table.ExampleCount(); ++j) sheet.Add(classifier.Classify(c->table.Examples()[j]));
        const double seconds = Seconds(start, Clock::now());
        std::fprintf(stderr,
                     "%s: %zu rules, %ld examples, %ld errors (%.2f%%); first index and classification %.3f s, "
                     "resident set grew by %.1f MB\n",
                     c->name.c_str(), c->rules.rules.size(), sheet.Examples(), sheet.Errors(), sheet.ErrorRate(),
                     seconds, ResidentMegabytes() - residentBefore);

        benchmark::RegisterBenchmark(("ReadRules/" + c->name).c_str(), ReadRulesBenchmark, c.get())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Index/" + c->name).c_str(), IndexBenchmark, c.get())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Classify/" + c->name).c_str(), ClassifyBenchmark, c.get(), DefaultVoteScheme)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("ClassifyCounts/" + c->name).c_str(), ClassifyBenchmark, c.get(),
                                     VoteScheme::Counts)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        cases.push_back(std::move(c));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
