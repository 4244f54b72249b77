#include "rules/CoverGoals.h"

#include "driver/LogMessage.h"
#include "rules/LocalCovering.h"

std::unique_ptr<RuleSet> CoverGoal(const Goal& goal, std::FILE* log, const ValueBlocks* blocks) {
    const ObjectSet objects = goal.Objects();
    if (objects.IsEmpty()) return nullptr;
    if (goal.IsExact()) {
        std::printf("Concept %d\n", goal.Number() + 1);
        std::fflush(stdout);
    } else {
        LogMessage(log, "Boundary %u\n", goal.ConsoleNumber());
    }
    CoveringOptions options;
    options.blocks = blocks;
    std::unique_ptr<RuleSet> rules(LocalCovering(objects, goal.Number(), options));
    if (rules->incomplete)
        LogMessage(log, "Warning: No condition left to cover the rest of %s %u; its rules are kept unpruned.\n",
                   goal.IsExact() ? "concept" : "boundary", goal.ConsoleNumber());
    return rules;
}

PassRules CoverGoals(const GoalList& goals, std::FILE* log) {
    PassRules rules;
    const ValueBlocks blocks;
    for (const Goal& goal : goals.exact) rules.exact.push_back(CoverGoal(goal, log, &blocks));
    if (goals.approximatePart) {
        std::printf("Generating approximate rules...\n");
        std::fflush(stdout);
    }
    for (const Goal& goal : goals.approximate) rules.approximate.push_back(CoverGoal(goal, log, &blocks));
    return rules;
}
