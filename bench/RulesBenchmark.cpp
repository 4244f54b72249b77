// Times rule induction on information system files: every covering a pass
// makes (each concept's lower approximation, then each boundary class), and
// the writing of the rules. Each table given on the command line is read once
// with the real parser and its data system built once; then two benchmarks
// run per table:
//
//   Coverings/NAME  LocalCovering for every non-empty lower approximation and
//                   boundary class, up to the destruction of the rule sets;
//                   the console lines go to /dev/null.
//   RuleFile/NAME   the rule sets of one covering run printed as the driver
//                   prints them, into /dev/null.
//
// The line written for each table before the benchmarks run gives the counts
// (goals, rules) and the growth of the resident set during the first run of
// the coverings, which is the rule sets and the covering's own tables at
// their largest.
//
// Usage: lem_rules_benchmark [benchmark options] TABLE.isf[=DECISION]...
// Without =DECISION the decision name is read from the *RIR section of the
// configuration file beside the table (TABLE.cfg).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/BenchSupport.h"
#include "isf/ParsedTable.h"
#include "driver/CurrentDataSet.h"
#include "isf/RGenericParser.h"
#include "roughset/ObjectSet.h"
#include "roughset/TNRSDataSystem.h"
#include "rules/LocalCovering.h"
#include "rules/RuleSet.h"

namespace {

// A covering goal as the driver passes it: a concept's lower approximation or
// a boundary class, with what its rules are printed against.
struct Goal {
    bool exact;
    int number;  // concept index, or boundary class number
    ObjectSet objects;
    ObjectSet x;         // the examples the statistics are measured against
    ObjectSet concepts;  // the decision part
};

struct LoadedTable {
    std::string path;
    std::string name;
    std::string decision;
    std::unique_ptr<RGenericParser<TExample>> parser;
    std::unique_ptr<TNRSDataSystem> data;
    int decisionIndex = -1;
    std::vector<Goal> goals;
};

// Reads the table and builds its data system and goals as a pass does.
bool Load(LoadedTable& table) {
    table.parser = std::make_unique<RGenericParser<TExample>>(table.path.c_str(), nullptr);
    if (!table.parser->ReadInformationSystem()) return false;
    CopyParsedTable(*table.parser);
    table.parser->FreeLists();
    table.data = std::make_unique<TNRSDataSystem>(*table.parser);
    TNRSDataSystem& data = *table.data;
    data.SetDecisionAttribute(table.decision.c_str());
    table.decisionIndex = data.GetDecisionAttribute();
    ObjectSet attributes(static_cast<unsigned>(data.GetAttributeCount()));
    attributes.Fill();
    data.SetAttributeSubset(attributes);
    const int conceptCount = data.GetConceptCount();
    for (int i = 0; i < conceptCount; ++i) {
        ObjectSet lower = data.GetLowerApproximation(i);
        if (lower.IsEmpty()) continue;
        ObjectSet concept(static_cast<unsigned>(conceptCount));
        concept.Add(static_cast<unsigned>(i));
        table.goals.push_back({true, i, std::move(lower), data.GetConceptObjects(i), std::move(concept)});
    }
    const int boundaryCount = data.ComputeBoundaries();
    for (int k = 1; k < boundaryCount; ++k) {
        ObjectSet objects = data.GetBoundaryObjects(k);
        if (objects.IsEmpty()) continue;
        ObjectSet x = objects;
        table.goals.push_back({false, k, std::move(objects), std::move(x), data.GetBoundaryConcepts(k)});
    }
    return true;
}

void Install(const LoadedTable& table) {
    CurrentDataSet.examples = table.data->GetExamples();
    CurrentDataSet.attributeCount = table.data->GetAttributeCount();
    CurrentDataSet.descriptors = table.data->GetDescriptors();
    CurrentDataSet.exampleCount = table.data->GetExampleCount();
    CurrentDataSet.conceptCount = table.data->GetConceptCount();
    CurrentDataSet.conceptValues = table.data->GetConceptValues();
}

// The rule sets of one run of every covering, in goal order.
struct Induced {
    std::vector<std::unique_ptr<RuleSet>> sets;
    double exactSeconds = 0, approximateSeconds = 0;
    std::size_t rules = 0;  // kept by pruning, as written
};

Induced Cover(const LoadedTable& table) {
    Induced induced;
    for (const Goal& goal : table.goals) {
        const Clock::time_point start = Clock::now();
        induced.sets.emplace_back(LocalCovering(goal.objects, goal.number));
        (goal.exact ? induced.exactSeconds : induced.approximateSeconds) += Seconds(start, Clock::now());
        for (const RSRule* rule : induced.sets.back()->rules) induced.rules += rule->active;
    }
    return induced;
}

void CoveringsBenchmark(benchmark::State& state, const LoadedTable* table) {
    QuietStandardOutput quiet;
    Install(*table);
    double exact = 0, approximate = 0;
    std::size_t rules = 0;
    for (auto _ : state) {
        Induced induced = Cover(*table);
        exact += induced.exactSeconds;
        approximate += induced.approximateSeconds;
        rules = induced.rules;
    }
    using benchmark::Counter;
    state.counters["goals"] = static_cast<double>(table->goals.size());
    state.counters["rules"] = static_cast<double>(rules);
    state.counters["exact_s"] = Counter(exact, Counter::kAvgIterations);
    state.counters["approx_s"] = Counter(approximate, Counter::kAvgIterations);
}

void RuleFileBenchmark(benchmark::State& state, const LoadedTable* table) {
    Induced induced;
    {
        QuietStandardOutput quiet;
        Install(*table);
        induced = Cover(*table);
    }
    std::FILE* null = std::fopen("/dev/null", "w");
    if (!null) {
        state.SkipWithError("/dev/null cannot be opened");
        return;
    }
    const TNRSDataSystem& data = *table->data;
    unsigned counter = 1;
    for (auto _ : state) {
        counter = 1;
        for (std::size_t g = 0; g < table->goals.size(); ++g) {
            const Goal& goal = table->goals[g];
            induced.sets[g]->PrintRules(null, counter, data.GetDescriptors(), table->decisionIndex, goal.x,
                                        data.GetConceptValues(), goal.concepts, data.GetExamples());
        }
    }
    std::fclose(null);
    state.counters["rules"] = counter - 1;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: %s [benchmark options] TABLE.isf[=DECISION]...\n", argv[0]);
        return 1;
    }
    std::vector<std::unique_ptr<LoadedTable>> tables;
    for (int a = 1; a < argc; ++a) {
        auto table = std::make_unique<LoadedTable>();
        const TableArgument argument = ParseTableArgument(argv[a]);
        table->path = argument.path;
        table->name = argument.name;
        table->decision = argument.decision;
        {
            QuietStandardOutput quiet;
            if (!Load(*table)) return 1;
        }

        // A first run, for the counts and the memory the coverings take.
        const double residentBefore = ResidentMegabytes();
        Induced induced;
        {
            QuietStandardOutput quiet;
            Install(*table);
            induced = Cover(*table);
        }
        const double residentGrowth = ResidentMegabytes() - residentBefore;
        std::fprintf(stderr,
                     "%s: %d examples, decision %s: %zu goals, %zu rules; coverings %.3f s (exact %.3f s, "
                     "approximate %.3f s), resident set grew by %.1f MB\n",
                     table->name.c_str(), table->data->GetExampleCount(), table->decision.c_str(),
                     table->goals.size(), induced.rules, induced.exactSeconds + induced.approximateSeconds,
                     induced.exactSeconds, induced.approximateSeconds, residentGrowth);

        benchmark::RegisterBenchmark(("Coverings/" + table->name).c_str(), CoveringsBenchmark, table.get())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("RuleFile/" + table->name).c_str(), RuleFileBenchmark, table.get())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        tables.push_back(std::move(table));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CurrentDataSet = CurrentDataSetValues();
    return 0;
}
