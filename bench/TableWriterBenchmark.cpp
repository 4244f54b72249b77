// Writing tables as lem-folds, lem-discretize and lem-impute write them:
// 6,435 rows of 36 condition attributes and a decision, the conditions whole
// numbers, real numbers or list names (as a table is after its cuts).
// Arguments are Google Benchmark's (--benchmark_filter and so on).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "isf/AttributeKind.h"
#include "isf/TableWriter.h"
#include "util/MessageSink.h"

namespace {

constexpr int Rows = 6435;
constexpr int Conditions = 36;

struct GeneratedTable {
    std::vector<AttributeInfo> infos;
    std::unique_ptr<TExample[]> examples;
    std::vector<int> rows;
};

// Values drawn with a fixed seed: whole numbers 27 to 157, reals with two
// decimals in the same range, or one of five interval names.
GeneratedTable Generate(unsigned char kind) {
    GeneratedTable table;
    table.infos.resize(Conditions + 1);
    RXStringVector intervals{"27..53", "53..79", "79..105", "105..131", "131..157"};
    for (int k = 0; k < Conditions; ++k) {
        table.infos[k].SetName(("a" + std::to_string(k + 1)).c_str());
        table.infos[k].SetKind(kind);
        if (kind == Enlisted) table.infos[k].SetValues(intervals);
    }
    table.infos[Conditions].SetName("class");
    table.infos[Conditions].SetKind(Enlisted);
    table.infos[Conditions].SetValues(RXStringVector{"c1", "c2", "c3", "c4", "c5", "c7"});
    table.infos[Conditions].SetDecision(1);
    std::mt19937 random(1);
    table.examples.reset(new TExample[Rows]);
    for (int r = 0; r < Rows; ++r) {
        TExample& example = table.examples[r];
        example.Init(Conditions + 1);
        for (int k = 0; k < Conditions; ++k) {
            const double whole = 27 + static_cast<double>(random() % 131);
            const double value = kind == Integer      ? whole
                                 : kind == Continuous ? whole + static_cast<double>(random() % 100) / 100
                                                      : static_cast<double>(random() % 5);
            example.SetValue(k, value);
        }
        example.SetValue(Conditions, static_cast<double>(random() % 6));
        table.rows.push_back(r);
    }
    return table;
}

void WriteTable(benchmark::State& state, unsigned char kind) {
    const GeneratedTable table = Generate(kind);
    std::FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        TableWriter writer(table.infos.data(), Conditions + 1);
        MessageSink messages = MessageSink::Keeping();
        if (!writer.Write(out, table.examples.get(), table.rows, messages))
            state.SkipWithError(messages.Errors().empty() ? "write error" : messages.Errors().front().c_str());
    }
    std::fclose(out);
    state.SetItemsProcessed(state.iterations() * Rows);
}

BENCHMARK_CAPTURE(WriteTable, WholeNumbers, Integer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteTable, RealNumbers, Continuous)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteTable, IntervalNames, Enlisted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
