// Times rule induction on information system files: every covering a pass
// makes (each concept's lower approximation, then each boundary class), and
// the writing of the rules. Each table given on the command line is read once
// with the real parser and its data system built once; then two benchmarks
// run per table:
//
//   Coverings/NAME  LocalCovering for every non-empty lower approximation and
//                   boundary class, up to the destruction of the rule sets;
//                   the console lines go to /dev/null.
//   RuleFile/NAME   the rule sets of one covering run written as a rule
//                   file, into /dev/null (the coverings are not timed).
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
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "driver/CurrentDataSet.h"
#include "driver/PassStages.h"
#include "isf/RGenericParser.h"
#include "roughset/ObjectSet.h"
#include "roughset/TNRSDataSystem.h"
#include "rules/CoverGoals.h"
#include "rules/Goal.h"
#include "rules/RuleFile.h"
#include "rules/RuleSet.h"

namespace {

struct LoadedTable : TableArgument {
    explicit LoadedTable(const TableArgument& argument) : TableArgument(argument) {}

    MessageSink messages = MessageSink::Live(nullptr);  // the parser's, to standard output alone
    std::unique_ptr<RGenericParser<TExample>> parser;
    std::unique_ptr<TNRSDataSystem> data;
    ObjectSet attributes;
    GoalList goals;
    std::size_t goalCount = 0;  // the goals with something to cover
};

// Reads the table and builds its data system and goals as a pass does.
bool Load(LoadedTable& table) {
    table.parser = std::make_unique<RGenericParser<TExample>>(table.path.c_str(), table.messages);
    if (!ReadPassTable(*table.parser)) return false;
    table.data = std::make_unique<TNRSDataSystem>(*table.parser);
    TNRSDataSystem& data = *table.data;
    data.SetDecisionAttribute(table.decision.c_str());
    table.attributes = ObjectSet(static_cast<unsigned>(data.GetAttributeCount()), true);
    data.SetAttributeSubset(table.attributes);
    table.goals = ListGoals(data, false);
    for (const std::vector<Goal>* goals : {&table.goals.exact, &table.goals.approximate})
        for (const Goal& goal : *goals) table.goalCount += !goal.Objects().IsEmpty();
    return true;
}

// The rule sets of one run of every covering, in goal order.
struct Induced {
    PassRules sets;
    double exactSeconds = 0, approximateSeconds = 0;
    std::size_t rules = 0;  // kept by pruning, as written
};

Induced Cover(const LoadedTable& table) {
    Induced induced;
    const ValueBlocks blocks(CurrentDataSet());  // once per pass, as CoverGoals does
    const auto coverAll = [&](const std::vector<Goal>& goals, std::vector<std::unique_ptr<RuleSet>>& sets,
                              double& seconds) {
        for (const Goal& goal : goals) {
            const Clock::time_point start = Clock::now();
            sets.push_back(CoverGoal(goal, nullptr, &blocks));
            seconds += Seconds(start, Clock::now());
            if (sets.back())
                for (const RSRule* rule : sets.back()->rules) induced.rules += rule->active;
        }
    };
    coverAll(table.goals.exact, induced.sets.exact, induced.exactSeconds);
    coverAll(table.goals.approximate, induced.sets.approximate, induced.approximateSeconds);
    return induced;
}

void CoveringsBenchmark(benchmark::State& state, const LoadedTable* table) {
    QuietStandardOutput quiet;
    CurrentDataSetScope current(DataSetValues(*table->data));
    double exact = 0, approximate = 0;
    std::size_t rules = 0;
    for (auto _ : state) {
        Induced induced = Cover(*table);
        exact += induced.exactSeconds;
        approximate += induced.approximateSeconds;
        rules = induced.rules;
    }
    using benchmark::Counter;
    state.counters["goals"] = static_cast<double>(table->goalCount);
    state.counters["rules"] = static_cast<double>(rules);
    state.counters["exact_s"] = Counter(exact, Counter::kAvgIterations);
    state.counters["approx_s"] = Counter(approximate, Counter::kAvgIterations);
}

void RuleFileBenchmark(benchmark::State& state, const LoadedTable* table) {
    CurrentDataSetScope current(DataSetValues(*table->data));
    std::FILE* null = std::fopen("/dev/null", "w");
    if (!null) {
        state.SkipWithError("/dev/null cannot be opened");
        return;
    }
    unsigned rules = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Induced induced;
        {
            QuietStandardOutput quiet;
            induced = Cover(*table);
        }
        state.ResumeTiming();
        WriteRuleFile(null, FileName(table->path.c_str()), *table->data, table->goals, induced.sets, 0.0f, rules);
    }
    std::fclose(null);
    state.counters["rules"] = rules;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::unique_ptr<LoadedTable>> tables;
    return TableBenchmarksMain(argc, argv, [&](const TableArgument& argument) {
        auto table = std::make_unique<LoadedTable>(argument);
        {
            QuietStandardOutput quiet;
            if (!Load(*table)) return false;
        }

        // A first run, for the counts and the memory the coverings take.
        const double residentBefore = ResidentMegabytes();
        Induced induced;
        {
            QuietStandardOutput quiet;
            CurrentDataSetScope current(DataSetValues(*table->data));
            induced = Cover(*table);
        }
        const double residentGrowth = ResidentMegabytes() - residentBefore;
        std::fprintf(stderr,
                     "%s: %d examples, decision %s: %zu goals, %zu rules; coverings %.3f s (exact %.3f s, "
                     "approximate %.3f s), resident set grew by %.1f MB\n",
                     table->name.c_str(), table->data->GetExampleCount(), table->decision.c_str(), table->goalCount,
                     induced.rules, induced.exactSeconds + induced.approximateSeconds, induced.exactSeconds,
                     induced.approximateSeconds, residentGrowth);

        RegisterTimed("Coverings/" + table->name, CoveringsBenchmark, table.get());
        RegisterTimed("RuleFile/" + table->name, RuleFileBenchmark, table.get());
        tables.push_back(std::move(table));
        return true;
    });
}
