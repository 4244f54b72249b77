// Times reading and indexing rule files of two shapes whose cost once grew
// with the square of their size, at growing sizes, so that the growth shows:
//
//   LongRule      one rule of N conditions, each on an attribute of its own,
//                 with a table of those N attributes (5 rows)
//   SharedFirst   N rules "(a = x) & (b = k)" sharing their first condition,
//                 with a table of 300 rows that never holds a = x, so that
//                 every rule is filed under that condition
//
// For each shape and N three benchmarks run:
//
//   SHAPE/Read/N      the rule file read from memory (RuleFileReader)
//   SHAPE/Index/N     the classifier built and bound to the table
//   SHAPE/Classify/N  every example of the table classified
//
// Each group ends with Google Benchmark's fit of the time to N (the _BigO
// and _RMS lines): reading and indexing should come out as N. The files are
// generated in a temporary folder, which is removed at the end.
//
// Usage: lem_rule_shapes_benchmark [benchmark options]

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "classify/Classifier.h"
#include "isf/LoadedTable.h"
#include "programs/RuleFileReader.h"

namespace {

enum class Shape { LongRule, SharedFirst };

struct Case {
    std::string rulesText;
    RuleFileContents rules;
    LoadedTable table;
};

std::string Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lem_rule_shapes_XXXXXX").string();
        if (mkdtemp(pattern.data())) return pattern;
        std::perror("mkdtemp");  // no case is made then, and each benchmark says so
        return std::string();
    }();
    return folder;
}

std::string Header(long objects, long attributes) {
    return "!\tLEM Single Local Covering\n!\tgenerated.isf\n!\tobjects = " + std::to_string(objects) +
           "\n!\tattributes = " + std::to_string(attributes) +
           "\n!\tdecision = d\n!\tclasses = {p, q}\n!\tdate\n!\tLEM2 Single Local Covering\n!\tDefault parameters\n"
           "!\t0 s\n!\n";
}

// The rule file and the table of a shape at size n.
std::pair<std::string, std::string> Generate(Shape shape, long n) {
    std::string rules, table = "**ATTRIBUTES\n";
    if (shape == Shape::LongRule) {
        const int rows = 5;
        rules = Header(rows, n + 1) + "rule 1. ";
        for (long i = 0; i < n; ++i) {
            rules += (i ? " & (a" : "(a") + std::to_string(i) + " = x)";
            table += "a" + std::to_string(i) + ": [x, y]\n";
        }
        rules += " => (d = p); [1, 1, 100.00%, 100.00%][1, 0]\n[{1}, {}]\n**END\n";
        table += "d: [p, q]\ndecision: d\n**EXAMPLES\n";
        for (int r = 0; r < rows; ++r) {
            for (long i = 0; i < n; ++i) table += r == 0 || (i + r) % 3 ? "x " : "y ";
            table += r % 2 ? "q\n" : "p\n";
        }
    } else {
        const int rows = 300;
        rules = Header(rows, 3);
        for (long k = 0; k < n; ++k) {
            const bool p = k % 2 == 0;
            rules +=
                "rule " + std::to_string(k + 1) + ". (a = x) & (b = " + std::to_string(k) + ") => (d = " +
                (p ? "p); [1, 1, 1.00%, 100.00%][1, 0]\n[{1}, {}]\n" : "q); [1, 1, 1.00%, 100.00%][0, 1]\n[{}, {1}]\n");
        }
        rules += "**END\n";
        table += "a: [x, y]\nb: (integer)\nd: [p, q]\ndecision: d\n**EXAMPLES\n";
        for (long r = 0; r < rows; ++r) table += "y " + std::to_string(r * 7919 % (2 * n)) + (r % 3 ? " p\n" : " q\n");
    }
    return {rules, table + "**END\n"};
}

// The case of a shape and size, generated and read the first time it is asked
// for; null when it does not read.
const Case* CaseOf(Shape shape, long n) {
    static std::map<std::pair<Shape, long>, std::unique_ptr<Case>> cases;
    std::unique_ptr<Case>& slot = cases[{shape, n}];
    if (slot) return slot.get();
    if (Folder().empty()) return nullptr;
    slot = std::make_unique<Case>();
    auto [rules, table] = Generate(shape, n);
    const std::string tablePath =
        Folder() + (shape == Shape::LongRule ? "/long" : "/shared") + std::to_string(n) + ".isf";
    std::ofstream(tablePath, std::ios::binary) << table;
    MessageSink messages = MessageSink::Keeping();
    if (!RuleFileReader().ReadText("generated_rules.isf", rules, slot->rules, messages) ||
        !slot->table.Read(tablePath)) {
        messages.AddKept(slot->table.Messages(), tablePath + ": ");
        for (const std::string& error : messages.Errors())
            std::fprintf(stderr, "the generated files do not read: %s\n", error.c_str());
        slot.reset();
        return nullptr;
    }
    slot->rulesText = std::move(rules);
    return slot.get();
}

void ReadBenchmark(benchmark::State& state, Shape shape) {
    const Case* found = CaseOf(shape, state.range(0));
    if (!found) return state.SkipWithError("the generated files do not read");
    const Case& c = *found;
    for (auto _ : state) {
        RuleFileContents rules;
        MessageSink messages = MessageSink::Keeping();
        RuleFileReader().ReadText("generated_rules.isf", c.rulesText, rules, messages);
        benchmark::DoNotOptimize(rules.rules.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(c.rulesText.size()));
}

void IndexBenchmark(benchmark::State& state, Shape shape) {
    const Case* found = CaseOf(shape, state.range(0));
    if (!found) return state.SkipWithError("the generated files do not read");
    const Case& c = *found;
    for (auto _ : state) {
        Classifier classifier(c.rules);
        MessageSink messages = MessageSink::Keeping();
        classifier.Bind(c.table.Infos(), c.table.AttributeCount(), c.table.Examples(), c.table.ExampleCount(),
                        messages);
        benchmark::DoNotOptimize(&classifier);
    }
    state.SetComplexityN(state.range(0));
}

void ClassifyBenchmark(benchmark::State& state, Shape shape) {
    const Case* found = CaseOf(shape, state.range(0));
    if (!found) return state.SkipWithError("the generated files do not read");
    const Case& c = *found;
    Classifier classifier(c.rules);
    MessageSink messages = MessageSink::Keeping();
    classifier.Bind(c.table.Infos(), c.table.AttributeCount(), c.table.Examples(), c.table.ExampleCount(), messages);
    for (auto _ : state) {
        for (int j = 0; j < c.table.ExampleCount(); ++j) {
            const Classification verdict = classifier.Classify(c.table.Examples()[j]);
            benchmark::DoNotOptimize(verdict.predicted);
        }
    }
    state.SetComplexityN(state.range(0));
}

// Sizes n, 2n, 4n and 8n.
void Register(const char* name, void (*function)(benchmark::State&, Shape), Shape shape, long n) {
    benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function, shape);
    for (long size = n; size <= 8 * n; size *= 2) benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        std::fprintf(stderr, "Usage: %s [benchmark options]\n", argv[0]);
        return 1;
    }
    Register("LongRule/Read", ReadBenchmark, Shape::LongRule, 10000);
    Register("LongRule/Index", IndexBenchmark, Shape::LongRule, 10000);
    Register("LongRule/Classify", ClassifyBenchmark, Shape::LongRule, 10000);
    Register("SharedFirst/Read", ReadBenchmark, Shape::SharedFirst, 25000);
    Register("SharedFirst/Index", IndexBenchmark, Shape::SharedFirst, 25000);
    Register("SharedFirst/Classify", ClassifyBenchmark, Shape::SharedFirst, 25000);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!Folder().empty()) std::filesystem::remove_all(Folder());
    return 0;
}
