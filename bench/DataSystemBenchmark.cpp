// Times the rough-set data system on information system files, apart from
// reading them. Each table given on the command line is read once with the
// real parser; then two benchmarks run per table:
//
//   Parse/NAME       reading the file (a fresh parser each iteration);
//   DataSystem/NAME  what a pass does with the parsed table before and around
//                    the covering: construct the data system, set the
//                    decision, form the atoms, every lower approximation,
//                    the boundaries and every boundary class's examples, and
//                    the concept objects used when printing.
//
// The DataSystem counters give each stage's seconds per iteration. Copying
// the parsed rows into fresh arrays before each iteration is not timed. The
// line written for each table as it is loaded gives the counts (atoms,
// concepts, boundary classes) and the growth of the resident set during the
// first build, which is the data system's own tables.
//
// Usage: lem_datasystem_benchmark [benchmark options] TABLE.isf[=DECISION]...
// Without =DECISION the decision name is read from the *RIR section of the
// configuration file beside the table (TABLE.cfg).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "isf/ParsedTable.h"
#include "isf/RGenericParser.h"
#include "roughset/ObjectSet.h"
#include "roughset/TNRSDataSystem.h"

namespace {

struct LoadedTable : TableArgument {
    explicit LoadedTable(const TableArgument& argument) : TableArgument(argument) {}

    MessageSink messages = MessageSink::Live(nullptr);  // the parser's, to standard output alone
    std::unique_ptr<RGenericParser<TExample>> parser;
    std::vector<double> rows;  // the parsed rows, kept for every build
};

// Fresh arrays for another build: the previous data system took the last
// ones, and the examples take the parser's rows over, so they are given again.
void ReloadArrays(LoadedTable& table) {
    RGenericParser<TExample>& parser = *table.parser;
    parser.ownsArrays = 1;
    const std::size_t width = static_cast<std::size_t>(parser.attributeCount);
    parser.rows.Reset(parser.attributeCount);
    for (std::size_t at = 0; at < table.rows.size(); at += width) parser.rows.AppendRow(table.rows.data() + at);
    CopyParsedTable(parser);
}

// Stage timings of one build of the data system.
struct Stages {
    double construct = 0, decision = 0, atoms = 0, lower = 0, boundaries = 0, boundaryObjects = 0, conceptObjects = 0,
           residentGrowth = 0;
    int atomCount = 0, conceptCount = 0, boundaryCount = 0;
    unsigned lowerMembers = 0, boundaryMembers = 0;
};

Stages BuildDataSystem(RGenericParser<TExample>& parser, const std::string& decision) {
    Stages s;
    const double residentBefore = ResidentMegabytes();
    Clock::time_point t0 = Clock::now();
    TNRSDataSystem data(parser);
    Clock::time_point t1 = Clock::now();
    data.SetDecisionAttribute(decision.c_str());
    Clock::time_point t2 = Clock::now();
    ObjectSet attributes(static_cast<unsigned>(data.GetAttributeCount()));
    attributes.Fill();
    data.SetAttributeSubset(attributes);
    Clock::time_point t3 = Clock::now();
    s.conceptCount = data.GetConceptCount();
    for (int i = 0; i < s.conceptCount; ++i) s.lowerMembers += data.GetLowerApproximation(i).Count();
    Clock::time_point t4 = Clock::now();
    s.boundaryCount = data.ComputeBoundaries();
    Clock::time_point t5 = Clock::now();
    for (int k = 1; k < s.boundaryCount; ++k) s.boundaryMembers += data.GetBoundaryObjects(k).Count();
    Clock::time_point t6 = Clock::now();
    unsigned conceptMembers = 0;
    for (int i = 0; i < s.conceptCount; ++i) conceptMembers += data.GetConceptObjects(i).Count();
    Clock::time_point t7 = Clock::now();
    benchmark::DoNotOptimize(conceptMembers);
    s.residentGrowth = ResidentMegabytes() - residentBefore;
    s.atomCount = data.GetAtomCount();
    s.construct = Seconds(t0, t1);
    s.decision = Seconds(t1, t2);
    s.atoms = Seconds(t2, t3);
    s.lower = Seconds(t3, t4);
    s.boundaries = Seconds(t4, t5);
    s.boundaryObjects = Seconds(t5, t6);
    s.conceptObjects = Seconds(t6, t7);
    return s;
}

void ParseBenchmark(benchmark::State& state, const LoadedTable* table) {
    QuietStandardOutput quiet;
    MessageSink messages = MessageSink::Live(nullptr);
    for (auto _ : state) {
        RGenericParser<TExample> parser(table->path.c_str(), messages);
        if (!parser.ReadInformationSystem()) {
            state.SkipWithError("the table cannot be read");
            break;
        }
        benchmark::DoNotOptimize(parser.exampleCount);
    }
    state.counters["examples"] = table->parser->exampleCount;
}

void DataSystemBenchmark(benchmark::State& state, LoadedTable* table) {
    Stages sum, last;
    for (auto _ : state) {
        state.PauseTiming();
        ReloadArrays(*table);
        state.ResumeTiming();
        // Timed up to and including the destruction of the data system, which
        // frees the arrays it took over, as at the end of a pass.
        last = BuildDataSystem(*table->parser, table->decision);
        sum.construct += last.construct;
        sum.decision += last.decision;
        sum.atoms += last.atoms;
        sum.lower += last.lower;
        sum.boundaries += last.boundaries;
        sum.boundaryObjects += last.boundaryObjects;
        sum.conceptObjects += last.conceptObjects;
    }
    using benchmark::Counter;
    state.counters["examples"] = table->parser->exampleCount;
    state.counters["atoms"] = last.atomCount;
    state.counters["concepts"] = last.conceptCount;
    state.counters["boundaries"] = last.boundaryCount - 1;
    state.counters["construct_s"] = Counter(sum.construct, Counter::kAvgIterations);
    state.counters["decision_s"] = Counter(sum.decision, Counter::kAvgIterations);
    state.counters["atoms_s"] = Counter(sum.atoms, Counter::kAvgIterations);
    state.counters["lower_s"] = Counter(sum.lower, Counter::kAvgIterations);
    state.counters["bounds_s"] = Counter(sum.boundaries, Counter::kAvgIterations);
    state.counters["bobjects_s"] = Counter(sum.boundaryObjects, Counter::kAvgIterations);
    state.counters["cobjects_s"] = Counter(sum.conceptObjects, Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::unique_ptr<LoadedTable>> tables;
    return TableBenchmarksMain(argc, argv, [&](const TableArgument& argument) {
        auto table = std::make_unique<LoadedTable>(argument);

        const Clock::time_point start = Clock::now();
        table->parser = std::make_unique<RGenericParser<TExample>>(table->path.c_str(), table->messages);
        if (!table->parser->ReadInformationSystem()) return false;
        const double parseSeconds = Seconds(start, Clock::now());
        const RColumnStore& parsed = table->parser->rows;
        for (int r = 0; r < parsed.RowCount(); ++r)
            for (int k = 0; k < parsed.ColumnCount(); ++k) table->rows.push_back(parsed.Value(r, k));
        ReloadArrays(*table);
        const Stages s = BuildDataSystem(*table->parser, table->decision);
        std::fprintf(stderr,
                     "%s: %d examples, %d attributes, decision %s: %d concepts, %d atoms, %d boundary classes "
                     "holding %u examples, %u examples in lower approximations; read in %.3f s, data system %.3f s, "
                     "resident set grew by %.1f MB while it was built\n",
                     table->name.c_str(), table->parser->exampleCount, table->parser->attributeCount,
                     table->decision.c_str(), s.conceptCount, s.atomCount, s.boundaryCount - 1, s.boundaryMembers,
                     s.lowerMembers, parseSeconds,
                     s.atoms + s.construct + s.decision + s.lower + s.boundaries + s.boundaryObjects + s.conceptObjects,
                     s.residentGrowth);

        RegisterTimed("Parse/" + table->name, ParseBenchmark, table.get());
        RegisterTimed("DataSystem/" + table->name, DataSystemBenchmark, table.get());
        tables.push_back(std::move(table));
        return true;
    });
}
