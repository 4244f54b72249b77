#include "rules/CoverGoals.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "driver/CurrentDataSet.h"
#include "driver/LogMessage.h"
#include "rules/GoalMessages.h"
#include "rules/IntervalCovering.h"
#include "rules/LocalCovering.h"

namespace {

// Covers goal, its lines going to messages.
std::unique_ptr<RuleSet> CoverInto(const Goal& goal, const PassTables& tables, GoalMessages& messages) {
    const ObjectSet objects = goal.Objects();
    if (objects.IsEmpty()) return nullptr;
    if (goal.IsExact())
        messages.Console("Concept " + std::to_string(goal.Number() + 1) + "\n");
    else
        messages.Progress("Boundary %u\n", goal.ConsoleNumber());
    std::unique_ptr<RuleSet> rules;
    if (tables.columns) {
        rules.reset(IntervalCovering(objects, tables.columns, &messages));
    } else {
        CoveringOptions options;
        options.blocks = tables.blocks;
        options.messages = &messages;
        rules.reset(LocalCovering(objects, goal.Number(), options));
    }
    if (rules->incomplete)
        messages.Logged("Warning: No condition left to cover the rest of %s %u; its rules are kept unpruned.\n",
                        goal.IsExact() ? "concept" : "boundary", goal.ConsoleNumber());
    return rules;
}

// The goals of a list in the order they are covered and shown.
std::vector<const Goal*> InOrder(const GoalList& goals) {
    std::vector<const Goal*> order;
    for (const Goal& goal : goals.exact) order.push_back(&goal);
    for (const Goal& goal : goals.approximate) order.push_back(&goal);
    return order;
}

void AnnounceApproximate() {
    ConsoleOnly("Generating approximate rules...\n");
}

// The rule sets by goal, in order, into rules.
void Distribute(const GoalList& goals, std::vector<std::unique_ptr<RuleSet>>& sets, PassRules& rules) {
    for (std::size_t i = 0; i < sets.size(); ++i)
        (i < goals.exact.size() ? rules.exact : rules.approximate).push_back(std::move(sets[i]));
}

}  // namespace

std::unique_ptr<RuleSet> CoverGoal(const Goal& goal, std::FILE* log, const ValueBlocks* blocks) {
    PassTables tables;
    tables.blocks = blocks;
    return CoverGoal(goal, log, tables);
}

std::unique_ptr<RuleSet> CoverGoal(const Goal& goal, std::FILE* log, const PassTables& tables) {
    GoalMessages messages(log, true);
    return CoverInto(goal, tables, messages);
}

namespace {

// Covers the goals of order one after another on this thread, each goal's
// lines shown as they come.
void CoverInTurn(const GoalList& goals, const std::vector<const Goal*>& order, std::FILE* log, const PassTables& tables,
                 PassRules& rules) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == goals.exact.size() && goals.approximatePart) AnnounceApproximate();
        (i < goals.exact.size() ? rules.exact : rules.approximate).push_back(CoverGoal(*order[i], log, tables));
    }
}

// The same on up to threads threads: a fixed pool takes the goals in order,
// each covered with its lines kept; this thread shows every goal's lines as
// soon as it and all goals before it are done, so the output is that of one
// thread.
void CoverOnPool(const GoalList& goals, const std::vector<const Goal*>& order, std::FILE* log, const PassTables& tables,
                 std::size_t threads, PassRules& rules) {
    std::vector<std::unique_ptr<RuleSet>> sets(order.size());
    std::vector<GoalMessages> messages(order.size(), GoalMessages(log, false));
    std::vector<char> done(order.size(), 0);
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t next = 0;
    auto work = [&]() {
        for (;;) {
            std::size_t i;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (next == order.size()) return;
                i = next++;
            }
            std::unique_ptr<RuleSet> set = CoverInto(*order[i], tables, messages[i]);
            std::lock_guard<std::mutex> lock(mutex);
            sets[i] = std::move(set);
            done[i] = 1;
            finished.notify_all();
        }
    };
    // The system may refuse threads (a limit on processes): cover with those
    // it gave, or on this thread alone when it gave none.
    std::vector<std::thread> pool;
    try {
        for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
    }
    if (pool.empty()) work();
    for (std::size_t i = 0; i < order.size(); ++i) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return done[i] != 0; });
        }
        if (i == goals.exact.size() && goals.approximatePart) AnnounceApproximate();
        messages[i].Emit();
    }
    for (std::thread& thread : pool) thread.join();
    Distribute(goals, sets, rules);
}

}  // namespace

PassRules CoverGoals(const GoalList& goals, std::FILE* log, unsigned threadCount, NumericConditions numeric) {
    PassRules rules;
    const std::vector<const Goal*> order = InOrder(goals);
    // The one read of the data set for the pass: the blocks (or the interval
    // columns) carry it to every covering.
    std::unique_ptr<const ValueBlocks> blocks;
    std::unique_ptr<const IntervalColumns> columns;
    PassTables tables;
    if (numeric == NumericConditions::Intervals) {
        columns = std::make_unique<const IntervalColumns>(CurrentDataSet());
        // Without a numeric attribute of two values met, intervals give the
        // rules of values, which the covering of values finds faster.
        if (columns->CutColumns().empty()) columns.reset();
    }
    if (columns) {
        tables.columns = columns.get();
    } else {
        blocks = std::make_unique<const ValueBlocks>(CurrentDataSet());
        tables.blocks = blocks.get();
    }
    const std::size_t threads = std::min<std::size_t>(threadCount, order.size());
    if (threads <= 1)
        CoverInTurn(goals, order, log, tables, rules);
    else
        CoverOnPool(goals, order, log, tables, threads, rules);
    if (order.size() == goals.exact.size() && goals.approximatePart) AnnounceApproximate();
    return rules;
}
