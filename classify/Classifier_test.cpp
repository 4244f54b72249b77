#include "classify/Classifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <sstream>

#include "classify/TableClassification.h"
#include "isf/AttributeKind.h"
#include "isf/IntervalName.h"
#include "isf/LoadedTable.h"
#include "tests/support/TempFolder.h"

namespace {

const char* const Header =
    "!\tLEM Single Local Covering\n!\ttrain.isf\n!\tobjects = 9\n!\tattributes = 4\n!\tdecision = d\n"
    "!\tclasses = {yes, no, maybe}\n!\tSat Dec 12 19:07:46 2026\n!\tLEM2 Single Local Covering\n"
    "!\tDefault parameters\n!\t0 s\n!\n";

// Five rules; the counts are made up so that every support is easy to add by hand.
const char* const Rules =
    "rule 1. (a = x) & (b = p) => (d = yes); [4, 3, 100.00%, 75.00%][3, 1, 0]\n[{}, {}, {}]\n"
    "rule 2. (a = x) => (d = no); [2, 2, 100.00%, 100.00%][0, 2, 0]\n[{}, {}, {}]\n"
    "rule 3. (b = q) & (c = 5) => (d = maybe); [4, 4, 100.00%, 100.00%][0, 0, 4]\n[{}, {}, {}]\n"
    "rule 4. (a = z) & (b = q) & (c = 7) => (d = yes); [2, 2, 100.00%, 100.00%][2, 0, 0]\n[{}, {}, {}]\n"
    "! Approximate rules\n"
    "rule 5. (c = ?) => (d = yes) OR (d = no); [2, 2, 100.00%, 100.00%][1, 1, 0]\n[{}, {}, {}]\n"
    "**END\n";

// The supports by conditions, then by counts.
const char* const Table =
    "**ATTRIBUTES\na: [x, y, z]\nb: [p, q]\nc: (integer)\nd: [yes, no, maybe]\ndecision: d\n**EXAMPLES\n"
    // 1: rules 1, 2 complete: yes 3x2 = 6, no 1x2 + 2x1 = 4 -> yes; yes 3, no 1 + 2 = 3, a tie -> yes
    "x p 5 yes\n"
    // 2: rules 2, 3 complete: no 2, maybe 4x2 = 8 -> maybe; no 2, maybe 4 -> maybe
    "x q 5 no\n"
    // 3: partial only: rule 3 1 of 2 (maybe 1x4), rule 4 2 of 3 (yes 2x2): tie 4-4 -> yes;
    //    maybe 1/2 x 4 = 2, yes 2/3 x 2 = 4/3 -> maybe
    "y q 7 maybe\n"
    // 4: rule 5 complete on "?": yes 1, no 1, a tie -> yes (both schemes)
    "y p ? yes\n"
    // 5: partial: rule 1 1 of 2 (yes 3, no 1), rule 4 1 of 3 (yes 2) -> yes 5;
    //    yes 1/2 x 3 + 1/3 x 2 = 13/6, no 1/2 -> yes
    "z p 6 no\n"
    // 6: no condition matches: unclassified
    "y ? 6 yes\n"
    // 7: as example 1, but "?" is not a class: an error of the example
    "x p 5 ?\n"
    "**END\n";

class ClassifierTest : public TempFolderTest {
protected:
    ClassifierTest() : TempFolderTest("classifier_test") {}

    // The conditions of rules that table cannot hold; false when either does not read.
    bool Unmatchable(const std::string& rules, const std::string& table, UnmatchableConditions& result) {
        RuleFileContents contents;
        RuleFileReader reader;
        MessageSink messages = MessageSink::Keeping();
        LoadedTable loaded;
        if (!reader.ReadText("r.isf", rules, contents, messages) || !loaded.Read(Write("t.isf", table))) return false;
        Classifier classifier(contents);
        if (!classifier.Bind(loaded.Infos(), loaded.AttributeCount(), loaded.Examples(), loaded.ExampleCount(),
                             messages))
            return false;
        result = classifier.Unmatchable();
        return true;
    }

    // Classifies every example of table with rules under the scheme and
    // expects each verdict to be the one the voting gives when every
    // condition is matched on its own: an interval of a numeric attribute by
    // its bounds, any other value by its text. The supports are kept exactly,
    // as whole numbers times the least common multiple of the rules' numbers
    // of conditions. Returns how many examples each MatchKind decided.
    std::vector<int> ExpectVotesOfEachRuleOnItsOwn(const std::string& rules, const std::string& table,
                                                   VoteScheme scheme, PartialScheme closeness = PartialScheme::All) {
        SCOPED_TRACE(std::string(VoteSchemeName(scheme)) + ", partial " + PartialSchemeName(closeness));
        std::vector<int> decided(3, 0);
        RuleFileContents contents;
        RuleFileReader reader;
        LoadedTable loaded;
        MessageSink messages = MessageSink::Keeping();
        EXPECT_TRUE(reader.ReadText("r.isf", rules, contents, messages)) << messages.Errors().size() << " errors";
        EXPECT_TRUE(loaded.Read(Write("t.isf", table)));
        Classifier classifier(contents, scheme, closeness);
        if (!classifier.Bind(loaded.Infos(), loaded.AttributeCount(), loaded.Examples(), loaded.ExampleCount(),
                             messages)) {
            ADD_FAILURE() << messages.Errors().front();
            return decided;
        }
        const auto meets = [&](const TExample& example, const RuleCondition& condition) {
            const int k = loaded.FindAttribute(condition.attribute);
            const AttributeInfo& info = loaded.Infos()[k];
            const double value = example.GetValue(k);
            double low, high;
            if (KindInfo(info.GetKind()).numeric && ReadIntervalName(condition.value, low, high))
                return !IsMissing(value) && low <= value && value < high;
            return info.ValueText(value) == condition.value;
        };
        long scale = 1;
        for (const ReadRule& rule : contents.rules)
            if (!rule.conditions.empty()) scale = std::lcm(scale, static_cast<long>(rule.conditions.size()));
        for (int j = 0; j < loaded.ExampleCount(); ++j) {
            SCOPED_TRACE("example " + std::to_string(j + 1));
            const TExample& example = loaded.Examples()[j];
            std::vector<long> full(3, 0), partial(3, 0);
            bool anyFull = false, anyPartial = false;
            // Under closest, the largest share matched of any rule, in
            // parts of scale: a share is matched x (scale / conditions).
            long closest = 0;
            for (const ReadRule& rule : contents.rules)
                if (!rule.conditions.empty()) {
                    long matched = 0;
                    for (const RuleCondition& condition : rule.conditions) matched += meets(example, condition);
                    closest = std::max(closest, matched * (scale / static_cast<long>(rule.conditions.size())));
                }
            for (const ReadRule& rule : contents.rules) {
                const long conditions = static_cast<long>(rule.conditions.size());
                long matched = 0;
                for (const RuleCondition& condition : rule.conditions) matched += meets(example, condition);
                const bool votesInPart =
                    closeness == PartialScheme::All || (conditions > 0 && matched * (scale / conditions) == closest);
                anyFull = anyFull || matched == conditions;
                anyPartial = anyPartial || matched > 0;
                for (std::size_t c = 0; c < 3; ++c) {
                    // (matched / conditions) x count, times conditions under the conditions scheme.
                    const long vote = scheme == VoteScheme::Conditions ? scale * matched * rule.counts[c]
                                      : conditions == 0                ? scale * rule.counts[c]
                                                                       : scale / conditions * matched * rule.counts[c];
                    if (matched == conditions) full[c] += vote;
                    if (votesInPart) partial[c] += vote;
                }
            }
            const std::vector<long>& support = anyFull ? full : partial;
            int best = static_cast<int>(std::max_element(support.begin(), support.end()) - support.begin());
            if (support[static_cast<std::size_t>(best)] == 0) best = -1;  // no class has any support
            const Classification verdict = classifier.Classify(example);
            const MatchKind kind = anyFull ? MatchKind::Complete : anyPartial ? MatchKind::Partial : MatchKind::None;
            EXPECT_EQ(kind, verdict.kind);
            EXPECT_EQ(kind == MatchKind::None ? -1 : best, verdict.predicted);
            const double expected = best < 0 ? 0 : static_cast<double>(support[static_cast<std::size_t>(best)]) / scale;
            EXPECT_NEAR(expected, verdict.support, 1e-12 * expected);
            ++decided[static_cast<std::size_t>(kind)];
        }
        return decided;
    }
};

TEST_F(ClassifierTest, VotesByCompleteThenPartialMatches) {
    struct Case {
        int trueClass;
        int predicted;
        MatchKind kind;
        double support;
    };
    struct Scheme {
        VoteScheme vote;
        std::vector<Case> cases;
        long correct;
        PartialScheme partial = PartialScheme::All;
    };
    const Scheme schemes[] = {
        {VoteScheme::Conditions,
         {{0, 0, MatchKind::Complete, 6},
          {1, 2, MatchKind::Complete, 8},
          {2, 0, MatchKind::Partial, 4},
          {0, 0, MatchKind::Complete, 1},
          {1, 0, MatchKind::Partial, 5},
          {0, -1, MatchKind::None, 0},
          {-1, 0, MatchKind::Complete, 6}},
         2},
        {VoteScheme::Counts,
         {{0, 0, MatchKind::Complete, 3},
          {1, 2, MatchKind::Complete, 4},
          {2, 2, MatchKind::Partial, 2},
          {0, 0, MatchKind::Complete, 1},
          {1, 0, MatchKind::Partial, 13.0 / 6},
          {0, -1, MatchKind::None, 0},
          {-1, 0, MatchKind::Complete, 3}},
         3},
        // Only the closest partial matches: rule 4 (2 of 3) on example 3,
        // rule 1 (1 of 2) on example 5.
        {VoteScheme::Conditions,
         {{0, 0, MatchKind::Complete, 6},
          {1, 2, MatchKind::Complete, 8},
          {2, 0, MatchKind::Partial, 4},
          {0, 0, MatchKind::Complete, 1},
          {1, 0, MatchKind::Partial, 3},
          {0, -1, MatchKind::None, 0},
          {-1, 0, MatchKind::Complete, 6}},
         2,
         PartialScheme::Closest},
        {VoteScheme::Counts,
         {{0, 0, MatchKind::Complete, 3},
          {1, 2, MatchKind::Complete, 4},
          {2, 0, MatchKind::Partial, 4.0 / 3},
          {0, 0, MatchKind::Complete, 1},
          {1, 0, MatchKind::Partial, 1.5},
          {0, -1, MatchKind::None, 0},
          {-1, 0, MatchKind::Complete, 3}},
         2,
         PartialScheme::Closest},
    };
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(std::string(VoteSchemeName(scheme.vote)) + ", partial " + PartialSchemeName(scheme.partial));
        TableClassification outcome;
        MessageSink messages = MessageSink::Keeping();
        ASSERT_TRUE(ClassifyTable(Write("rules.isf", std::string(Header) + Rules), Write("test.isf", Table), outcome,
                                  messages, std::string(), scheme.vote, scheme.partial))
            << (messages.Errors().empty() ? "" : messages.Errors().front());
        EXPECT_EQ(scheme.vote, outcome.vote);
        ASSERT_EQ(scheme.cases.size(), outcome.verdicts.size());
        for (std::size_t j = 0; j < scheme.cases.size(); ++j) {
            SCOPED_TRACE("example " + std::to_string(j + 1));
            const Classification& verdict = outcome.verdicts[j];
            EXPECT_EQ(scheme.cases[j].trueClass, verdict.trueClass);
            EXPECT_EQ(scheme.cases[j].predicted, verdict.predicted);
            EXPECT_EQ(scheme.cases[j].kind, verdict.kind);
            EXPECT_DOUBLE_EQ(scheme.cases[j].support, verdict.support);
        }
        EXPECT_EQ("?", outcome.verdicts[6].trueText);
        EXPECT_EQ(scheme.correct, outcome.sheet.Correct());
        if (scheme.vote != VoteScheme::Conditions || scheme.partial != PartialScheme::All) continue;

        const ScoreSheet& sheet = outcome.sheet;
        EXPECT_EQ(7, sheet.Examples());
        EXPECT_EQ(5, sheet.Errors());
        EXPECT_EQ(1, sheet.Unclassified());
        EXPECT_EQ(4, sheet.Decided(MatchKind::Complete));
        EXPECT_EQ(2, sheet.Decided(MatchKind::Partial));
        EXPECT_EQ(1, sheet.Decided(MatchKind::None));
        EXPECT_EQ(2, sheet.Cell(0, 0));  // yes taken for yes
        EXPECT_EQ(1, sheet.Cell(0, 3));  // yes left unclassified
        EXPECT_EQ(1, sheet.Cell(1, 2));  // no taken for maybe
        EXPECT_EQ(1, sheet.Cell(3, 0));  // "?" taken for yes
    }
}

// Under counts, partial votes are fractions of different denominators that
// floating point would add up unequally: 3/10 for yes against 1/10 + 1/5 for
// no is a tie, which goes to yes, the class listed first. A larger fraction
// still wins.
TEST_F(ClassifierTest, CountsCompareFractionsExactly) {
    const std::string tenConditions =
        "(a = 1) & (b = 1) & (c = 1) & (d = 0) & (e = 0) & (f = 0) & (g = 0) & (h = 0) & "
        "(i = 0) & (j = 0)";
    const std::string rules =
        std::string(Header).replace(std::string(Header).find("decision = d"), 12, "decision = k") + "rule 1. " +
        tenConditions +
        " => (k = yes); [1, 1, 100.00%, 100.00%][1, 0, 0]\n[{}, {}, {}]\n"
        "rule 2. (a = 1) & (b = 0) & (c = 0) & (d = 0) & (e = 0) & (f = 0) & (g = 0) & (h = 0) & (i = 0) & (j = 0) => "
        "(k = no); [1, 1, 100.00%, 100.00%][0, 1, 0]\n[{}, {}, {}]\n"
        "rule 3. (a = 1) & (b = 0) & (c = 0) & (d = 0) & (e = 0) => (k = no); [1, 1, 100.00%, 100.00%][0, 1, 0]\n"
        "[{}, {}, {}]\n**END\n";
    std::string table = "**ATTRIBUTES\n";
    for (char name = 'a'; name <= 'j'; ++name) table += std::string(1, name) + ": [0, 1]\n";
    table +=
        "k: [yes, no, maybe]\ndecision: k\n**EXAMPLES\n"
        "1 1 1 1 1 1 1 1 1 1 no\n"   // yes 3/10, no 1/10 + 1/5: a tie -> yes
        "1 1 0 1 1 1 1 1 1 1 no\n"   // yes 2/10, no 2/10 + 2/5 -> no
        "1 1 1 1 1 1 1 1 1 0 yes\n"  // yes 4/10, no 2/10 + 1/5: a tie -> yes
        "**END\n";
    TableClassification outcome;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(ClassifyTable(Write("r.isf", rules), Write("t.isf", table), outcome, messages, std::string(),
                              VoteScheme::Counts))
        << (messages.Errors().empty() ? "" : messages.Errors().front());
    ASSERT_EQ(3u, outcome.verdicts.size());
    EXPECT_EQ(0, outcome.verdicts[0].predicted);
    EXPECT_EQ(1, outcome.verdicts[1].predicted);
    EXPECT_EQ(0, outcome.verdicts[2].predicted);
    EXPECT_DOUBLE_EQ(0.6, outcome.verdicts[1].support);
    for (const Classification& verdict : outcome.verdicts) EXPECT_EQ(MatchKind::Partial, verdict.kind);
}

TEST_F(ClassifierTest, NumbersMatchAsTheRuleFileWritesThem) {
    const std::string rules =
        std::string(Header).replace(std::string(Header).find("{yes, no, maybe}"), 16, "{lo, hi}") +
        "rule 1. (t = 0.333333) => (d = lo); [1, 1, 100.00%, 100.00%][1, 0]\n[{1}, {}]\n"
        "rule 2. (t = 1e+06) => (d = hi); [1, 1, 100.00%, 100.00%][0, 1]\n[{}, {2}]\n**END\n";
    const std::string table =
        "**ATTRIBUTES\nt: (continuous)\nd: [lo, hi]\ndecision: d\n**EXAMPLES\n"
        "0.3333333 lo\n1000000.4 hi\n0.33 lo\n**END\n";
    TableClassification outcome;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(ClassifyTable(Write("r.isf", rules), Write("t.isf", table), outcome, messages));
    ASSERT_EQ(3u, outcome.verdicts.size());
    EXPECT_EQ(0, outcome.verdicts[0].predicted);
    EXPECT_EQ(1, outcome.verdicts[1].predicted);
    EXPECT_EQ(-1, outcome.verdicts[2].predicted);
}

// Intervals on numeric attributes match the numbers in them, a number on a
// cut the interval above it, "?" none; an equality condition beside them
// still matches by text, and a partial match counts each interval met.
TEST_F(ClassifierTest, IntervalsMatchTheNumbersInThem) {
    const std::string rules =
        std::string(Header) +
        "rule 1. (x = ..2.5) => (d = yes); [1, 1, 100.00%, 100.00%][1, 0, 0]\n[{}, {}, {}]\n"
        "rule 2. (x = 2.5..7) & (n = 3) => (d = no); [1, 1, 100.00%, 100.00%][0, 1, 0]\n[{}, {}, {}]\n"
        "rule 3. (x = 7..) & (a = p) => (d = maybe); [1, 1, 100.00%, 100.00%][0, 0, 1]\n[{}, {}, {}]\n"
        "rule 4. (n = 10..) & (x = 2.5..) => (d = maybe); [2, 2, 100.00%, 100.00%][0, 0, 2]\n[{}, {}, {}]\n"
        "rule 5. (x = ?) => (d = no); [3, 3, 100.00%, 100.00%][0, 3, 0]\n[{}, {}, {}]\n"
        "rule 6. (x = 100..1000) & (x = 120..500) & (a = p) => (d = yes); [5, 5, 100.00%, 100.00%][5, 0, 0]\n"
        "[{}, {}, {}]\n**END\n";
    const std::string table =
        "**ATTRIBUTES\nx: (continuous)\nn: (integer)\na: [p, q]\nd: [yes, no, maybe]\ndecision: d\n**EXAMPLES\n"
        "2.4999 0 q yes\n"  // 1: rule 1: yes 1
        "2.5 3 q no\n"      // 2: on the cut, so above it: rule 2, no 2 x 1
        "7 3 q maybe\n"     // 3: partial: rules 2 (no 1), 3 (maybe 1) and 4 (maybe 2): maybe 3
        "? 20 p no\n"       // 4: "?" lies in no interval (its stored 99999.99 would be in 7.. and 2.5..): rule 5, no 3
        "1e9 20 p maybe\n"  // 5: the open ends: rules 3 (maybe 2 x 1) and 4 (2 x 2): maybe 6
        "3 10 q maybe\n"    // 6: n on its cut: rule 4, maybe 4
        "150 0 q yes\n"     // 7: partial: rule 6 two of three (yes 2 x 5), 3 (maybe 1), 4 (maybe 2): yes 10
        "-1e300 ? q yes\n"  // 8: rule 1, its open end: yes 1
        "**END\n";
    TableClassification outcome;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(ClassifyTable(Write("r.isf", rules), Write("t.isf", table), outcome, messages, std::string(),
                              VoteScheme::Conditions))
        << (messages.Errors().empty() ? "" : messages.Errors().front());
    EXPECT_TRUE(messages.Warnings().empty()) << messages.Warnings().front();
    struct Case {
        int predicted;
        MatchKind kind;
        double support;
    };
    const Case cases[] = {
        {0, MatchKind::Complete, 1}, {1, MatchKind::Complete, 2}, {2, MatchKind::Partial, 3},
        {1, MatchKind::Complete, 3}, {2, MatchKind::Complete, 6}, {2, MatchKind::Complete, 4},
        {0, MatchKind::Partial, 10}, {0, MatchKind::Complete, 1},
    };
    ASSERT_EQ(std::size(cases), outcome.verdicts.size());
    for (std::size_t j = 0; j < std::size(cases); ++j) {
        SCOPED_TRACE("example " + std::to_string(j + 1));
        EXPECT_EQ(cases[j].predicted, outcome.verdicts[j].predicted);
        EXPECT_EQ(cases[j].kind, outcome.verdicts[j].kind);
        EXPECT_EQ(cases[j].support, outcome.verdicts[j].support);
    }
}

// An interval that holds no number is a condition no example meets, also
// when it is the only interval of the rules.
TEST_F(ClassifierTest, IntervalThatHoldsNoNumberMatchesNothing) {
    const std::string rules =
        std::string(Header) +
        "rule 1. (x = 5..3) & (y = 1) => (d = yes); [1, 1, 100.00%, 100.00%][1, 0, 0]\n[{}, {}, {}]\n"
        "rule 2. (y = 2) => (d = no); [1, 1, 100.00%, 100.00%][0, 1, 0]\n[{}, {}, {}]\n**END\n";
    const std::string table =
        "**ATTRIBUTES\nx: (continuous)\ny: (integer)\nd: [yes, no, maybe]\ndecision: d\n"
        "**EXAMPLES\n4 1 yes\n4 2 no\n99999 1 yes\n**END\n";
    for (VoteScheme vote : {VoteScheme::Conditions, VoteScheme::Counts}) {
        for (PartialScheme closeness : {PartialScheme::All, PartialScheme::Closest}) {
            const std::vector<int> decided = ExpectVotesOfEachRuleOnItsOwn(rules, table, vote, closeness);
            EXPECT_EQ((std::vector<int>{1, 2, 0}), decided);  // by MatchKind: complete, partial, none
        }
    }
    UnmatchableConditions result;
    ASSERT_TRUE(Unmatchable(rules, table, result));
    EXPECT_EQ(1u, result.count);
    EXPECT_EQ("(x = 5..3)", result.first);
}

// Random rules of intervals (nested, overlapping, open, empty), numbers,
// names and "?" on random rows: every verdict is the one the voting gives
// when each condition is matched on its own, an interval of a numeric
// attribute by its bounds, any other value by its text.
TEST_F(ClassifierTest, IntervalsVoteAsEachConditionMatchedOnItsOwn) {
    std::mt19937 random(11);
    const auto pick = [&random](const std::vector<std::string>& texts) {
        return texts[std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(random)];
    };
    const std::vector<std::string> cuts = {"", "-1", "0", "0.5", "1.5", "2", "3.25", "1e-05"};
    const std::vector<std::string> xs = {"-1", "-0.999", "0",   "1e-05", "0.5", "1.4999", "1.5",
                                         "2",  "3.25",   "3.3", "-5",    "10",  "?"};
    const std::vector<std::string> ys = {"-2", "-1", "0", "1", "2", "3", "4", "?"};
    const std::vector<std::string> zs = {"p", "q", "r", "?", "0..1"};
    std::string rules = std::string(Header);
    for (int r = 1; r <= 40; ++r) {
        std::string conditions;
        for (int c = 0, count = 2 + r % 3; c < count; ++c) {
            const std::string interval = pick(cuts) + ".." + pick(cuts);
            const std::vector<std::string> choices = {"(x = " + interval + ")", "(y = " + interval + ")",
                                                      "(x = " + pick(xs) + ")", "(y = " + pick(ys) + ")",
                                                      "(z = " + pick(zs) + ")"};
            conditions += (c ? " & " : "") + pick(choices);
        }
        rules += "rule " + std::to_string(r) + ". " + conditions + " => (d = yes); [1, 1, 100.00%, 100.00%][" +
                 std::to_string(r % 5) + ", " + std::to_string(r % 3) + ", " + std::to_string(r % 7 / 2) +
                 "]\n[{}, {}, {}]\n";
    }
    rules += "**END\n";
    std::string table =
        "**ATTRIBUTES\nx: (continuous)\ny: (integer)\nz: [p, q, r, 0..1]\nd: [yes, no, maybe]\n"
        "decision: d\n**EXAMPLES\n";
    for (int j = 0; j < 300; ++j) table += pick(xs) + " " + pick(ys) + " " + pick(zs) + " yes\n";
    table += "**END\n";

    for (VoteScheme vote : {VoteScheme::Conditions, VoteScheme::Counts}) {
        for (PartialScheme closeness : {PartialScheme::All, PartialScheme::Closest}) {
            const std::vector<int> decided = ExpectVotesOfEachRuleOnItsOwn(rules, table, vote, closeness);
            // Complete and partial matches both decide many examples.
            EXPECT_GT(decided[static_cast<std::size_t>(MatchKind::Complete)], 50);
            EXPECT_GT(decided[static_cast<std::size_t>(MatchKind::Partial)], 50);
        }
    }
}

// A rule without conditions (lem writes one when a goal holds every example)
// matches every example completely, so partial matches are not counted. By
// conditions, times its zero conditions it adds nothing, and with no support
// for any class the example is unclassified; by counts it adds its counts.
TEST_F(ClassifierTest, RuleWithoutConditionsMatchesEveryExample) {
    const std::string rules = std::string(Header) +
                              "rule 1.  => (d = no); [3, 3, 100.00%, 100.00%][0, 3, 0]\n[{}, {}, {}]\n"
                              "rule 2. (a = x) & (b = q) => (d = maybe); [1, 1, 100.00%, 100.00%][0, 0, 1]\n"
                              "[{}, {}, {}]\n**END\n";
    const std::string table =
        "**ATTRIBUTES\na: [x, y, z]\nb: [p, q]\nc: (integer)\nd: [yes, no, maybe]\n"
        "decision: d\n**EXAMPLES\nx q 1 maybe\nx p 1 no\n**END\n";
    struct Case {
        VoteScheme vote;
        int first, second;
        double secondSupport;
    };
    const Case cases[] = {
        {VoteScheme::Conditions, 2, -1, 0},  // rule 2 complete: maybe 1 x 2; then only rule 1: all zero
        {VoteScheme::Counts, 1, 1, 3},       // no 3 against maybe 1; then no 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VoteSchemeName(c.vote));
        TableClassification outcome;
        MessageSink messages = MessageSink::Keeping();
        ASSERT_TRUE(
            ClassifyTable(Write("r.isf", rules), Write("t.isf", table), outcome, messages, std::string(), c.vote))
            << (messages.Errors().empty() ? "" : messages.Errors().front());
        ASSERT_EQ(2u, outcome.verdicts.size());
        EXPECT_EQ(c.first, outcome.verdicts[0].predicted);
        EXPECT_EQ(MatchKind::Complete, outcome.verdicts[1].kind);
        EXPECT_EQ(c.second, outcome.verdicts[1].predicted);
        EXPECT_DOUBLE_EQ(c.secondSupport, outcome.verdicts[1].support);
    }
}

// An example whose matching rules give no class any support is unclassified
// under every scheme, never the first class by a tie at 0: the only rule of a
// training set of one class (no conditions), and rules whose decision part is
// empty (all counts 0), matched completely or in part.
TEST_F(ClassifierTest, NoSupportForAnyClassLeavesTheExampleUnclassified) {
    const std::string header = "!\tt\n!\tobjects = 3\n!\tattributes = 2\n!\tdecision = d\n!\tclasses = {p, q}\n!\n";
    const std::string table = Write("t.isf",
                                    "**ATTRIBUTES\nx: [a, b]\ny: [u, v]\nd: [p, q]\ndecision: d\n"
                                    "**EXAMPLES\na u q\nb v q\na v p\n**END\n");
    const char* const oneClass = "rule 1.  => (d = q); [3, 3, 100.00%, 100.00%][0, 3]\n[{}, {1, 2, 3}]\n";
    const char* const empty = "rule 1. (x = a) & (y = u) => ; [1, 1, 100.00%, 100.00%][0, 0]\n[{}, {}]\n";
    struct Case {
        const char* what;
        std::string rules;
        VoteScheme vote;
        std::vector<int> predicted;
    };
    const Case cases[] = {
        {"one class, conditions", oneClass, VoteScheme::Conditions, {-1, -1, -1}},
        {"one class, counts", oneClass, VoteScheme::Counts, {1, 1, 1}},
        {"empty decision, conditions", empty, VoteScheme::Conditions, {-1, -1, -1}},
        {"empty decision, counts", empty, VoteScheme::Counts, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableClassification outcome;
        MessageSink messages = MessageSink::Keeping();
        ASSERT_TRUE(ClassifyTable(Write("r.isf", "!\tLEM\n" + header + c.rules + "**END\n"), table, outcome, messages,
                                  std::string(), c.vote))
            << (messages.Errors().empty() ? "" : messages.Errors().front());
        ASSERT_EQ(c.predicted.size(), outcome.verdicts.size());
        long unclassified = 0;
        for (std::size_t j = 0; j < c.predicted.size(); ++j) {
            const Classification& verdict = outcome.verdicts[j];
            EXPECT_EQ(c.predicted[j], verdict.predicted) << "example " << j + 1;
            if (verdict.predicted >= 0) continue;
            ++unclassified;
            EXPECT_EQ(0, verdict.support);
            EXPECT_EQ(-1, verdict.runnerUp);
            EXPECT_EQ(0u, verdict.topRule);
        }
        EXPECT_EQ(unclassified, outcome.sheet.Unclassified());
    }
}

// 0 and -0 are one number, whichever the rule file writes and whichever the
// row holds, as the rule learner takes them; an integer writes both as 0. An
// interval holds them alike.
TEST_F(ClassifierTest, ZeroAndMinusZeroAreOneNumber) {
    const std::string header =
        "!\tLEM\n!\tt\n!\tobjects = 4\n!\tattributes = 2\n!\tdecision = d\n"
        "!\tclasses = {p, q}\n!\n";
    const auto rule = [](const char* value) {
        return std::string("rule 1. (x = ") + value + ") => (d = p); [3, 3, 100.00%, 100.00%][3, 0]\n[{1, 2, 4}, {}]\n";
    };
    struct Case {
        const char* kind;
        const char* value;
    };
    const Case cases[] = {
        {"continuous", "-0"}, {"continuous", "0"}, {"integer", "0"}, {"continuous", "-0..1"}, {"continuous", "0..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.value);
        const std::string table =
            Write("t.isf", std::string("**ATTRIBUTES\nx: (") + c.kind +
                               ")\nd: [p, q]\ndecision: d\n**EXAMPLES\n-0 p\n0 p\n1 q\n0.0 p\n**END\n");
        TableClassification outcome;
        MessageSink messages = MessageSink::Keeping();
        ASSERT_TRUE(ClassifyTable(Write("r.isf", header + rule(c.value) + "**END\n"), table, outcome, messages))
            << (messages.Errors().empty() ? "" : messages.Errors().front());
        EXPECT_TRUE(messages.Warnings().empty()) << messages.Warnings().front();
        ASSERT_EQ(4u, outcome.verdicts.size());
        for (std::size_t j : {0, 1, 3}) {
            EXPECT_EQ(0, outcome.verdicts[j].predicted) << "example " << j + 1;
            EXPECT_EQ(MatchKind::Complete, outcome.verdicts[j].kind) << "example " << j + 1;
        }
        EXPECT_EQ(-1, outcome.verdicts[2].predicted);
    }
}

// How sure each vote of the table above was: the runner-up and its support,
// the winner's share, the rules that voted and the one that gave the winner
// most.
TEST_F(ClassifierTest, ReportsHowSureEachVoteWas) {
    struct Case {
        int runnerUp;
        double runnerUpSupport, share;
        std::size_t rules;
        unsigned topRule;
    };
    struct Scheme {
        VoteScheme vote;
        std::vector<Case> cases;
    };
    const Scheme schemes[] = {
        {VoteScheme::Conditions,
         {{1, 4, 0.6, 2, 1},
          {1, 2, 0.8, 2, 3},
          {2, 4, 0.5, 2, 4},
          {1, 1, 0.5, 1, 5},
          {1, 1, 5.0 / 6, 2, 1},
          {-1, 0, 0, 0, 0},
          {1, 4, 0.6, 2, 1}}},
        {VoteScheme::Counts,
         {{1, 3, 0.5, 2, 1},
          {1, 2, 4.0 / 6, 2, 3},
          {0, 4.0 / 3, 0.6, 2, 3},
          {1, 1, 0.5, 1, 5},
          {1, 0.5, 0.8125, 2, 1},
          {-1, 0, 0, 0, 0},
          {1, 3, 0.5, 2, 1}}},
    };
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(VoteSchemeName(scheme.vote));
        TableClassification outcome;
        MessageSink messages = MessageSink::Keeping();
        ASSERT_TRUE(ClassifyTable(Write("rules.isf", std::string(Header) + Rules), Write("test.isf", Table), outcome,
                                  messages, std::string(), scheme.vote));
        ASSERT_EQ(scheme.cases.size(), outcome.verdicts.size());
        for (std::size_t j = 0; j < scheme.cases.size(); ++j) {
            SCOPED_TRACE("example " + std::to_string(j + 1));
            const Classification& verdict = outcome.verdicts[j];
            EXPECT_EQ(scheme.cases[j].runnerUp, verdict.runnerUp);
            EXPECT_DOUBLE_EQ(scheme.cases[j].runnerUpSupport, verdict.runnerUpSupport);
            EXPECT_DOUBLE_EQ(scheme.cases[j].share, verdict.share);
            EXPECT_EQ(scheme.cases[j].rules, verdict.rulesMatched);
            EXPECT_EQ(scheme.cases[j].topRule, verdict.topRule);
        }
    }
}

// Rules 1 and 2 match in part, rule 2 found first (its condition on b comes
// first): by counts each gives yes 2 (1/2 x 4 and 2/3 x 3), and the first
// rule in the file is named; by conditions rule 2 gives more (6 against 4).
// A rule that matched with nothing for the winner still counts as matched.
TEST_F(ClassifierTest, TopRuleIsTheFirstInTheFileOfThoseThatGaveTheWinnerMost) {
    const std::string rules =
        "!\tLEM Single Local Covering\n!\tt.isf\n!\tobjects = 9\n!\tattributes = 4\n!\tdecision = d\n"
        "!\tclasses = {yes, no}\n!\n"
        "rule 1. (b = q) & (a = x) => (d = yes); [4, 4, 50.00%, 100.00%][4, 0]\n[{}, {}]\n"
        "rule 2. (c = 5) & (b = p) & (a = z) => (d = yes); [3, 3, 50.00%, 100.00%][3, 0]\n[{}, {}]\n"
        "rule 3. (c = 5) & (a = y) => (d = no); [1, 1, 100.00%, 100.00%][0, 1]\n[{}, {}]\n**END\n";
    const std::string table =
        "**ATTRIBUTES\na: [x, y, z]\nb: [p, q]\nc: (integer)\nd: [yes, no]\ndecision: d\n**EXAMPLES\nx p 5 "
        "yes\n**END\n";
    struct Case {
        VoteScheme vote;
        unsigned topRule;
        double share;
    };
    for (const Case& c : {Case{VoteScheme::Counts, 1, 4.0 / 4.5}, Case{VoteScheme::Conditions, 2, 10.0 / 11}}) {
        SCOPED_TRACE(VoteSchemeName(c.vote));
        TableClassification outcome;
        MessageSink messages = MessageSink::Keeping();
        ASSERT_TRUE(
            ClassifyTable(Write("r.isf", rules), Write("t.isf", table), outcome, messages, std::string(), c.vote));
        const Classification& verdict = outcome.verdicts.at(0);
        EXPECT_EQ(MatchKind::Partial, verdict.kind);
        EXPECT_EQ(0, verdict.predicted);
        EXPECT_EQ(c.topRule, verdict.topRule);
        EXPECT_EQ(3u, verdict.rulesMatched);
        EXPECT_EQ(1, verdict.runnerUp);
        EXPECT_DOUBLE_EQ(c.share, verdict.share);
    }
}

// A table without the decision of the rules, or with ? there for every
// example, is new data: every verdict is that of the same rows with their
// classes, but without a true class, and nothing is scored.
TEST_F(ClassifierTest, NewDataIsClassifiedAsTheSameRowsWithTheirClasses) {
    const std::string rules = Write("rules.isf", std::string(Header) + Rules);
    TableClassification known;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(ClassifyTable(rules, Write("known.isf", Table), known, messages));
    EXPECT_TRUE(known.scored);
    // The table without its last column, and with ? in it.
    std::string withoutDecision, unknownDecision;
    std::istringstream lines(Table);
    for (std::string line; std::getline(lines, line);) {
        if (line == "d: [yes, no, maybe]" || line == "decision: d") {
            unknownDecision += line + "\n";
            continue;
        }
        const std::size_t blank = line.rfind(' ');
        const bool row = blank != std::string::npos && line.find(':') == std::string::npos;
        withoutDecision += (row ? line.substr(0, blank) : line) + "\n";
        unknownDecision += (row ? line.substr(0, blank) + " ?" : line) + "\n";
    }
    struct Case {
        const char* name;
        const std::string& table;
        const char* notScored;
    };
    const Case cases[] = {
        {"new.isf", withoutDecision, "the table has no attribute 'd' (the decision of the rules)"},
        {"unknown.isf", unknownDecision, "every example of the table has ? for 'd' (the decision of the rules)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableClassification outcome;
        ASSERT_TRUE(ClassifyTable(rules, Write(c.name, c.table), outcome, messages))
            << (messages.Errors().empty() ? "" : messages.Errors().front());
        EXPECT_FALSE(outcome.scored);
        EXPECT_EQ(c.notScored, outcome.notScored);
        ASSERT_EQ(known.verdicts.size(), outcome.verdicts.size());
        for (std::size_t j = 0; j < known.verdicts.size(); ++j) {
            SCOPED_TRACE("example " + std::to_string(j + 1));
            const Classification& a = known.verdicts[j];
            const Classification& b = outcome.verdicts[j];
            EXPECT_EQ(-1, b.trueClass);
            EXPECT_EQ("", b.trueText);
            EXPECT_EQ(a.predicted, b.predicted);
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.support, b.support);
            EXPECT_EQ(a.runnerUp, b.runnerUp);
            EXPECT_EQ(a.runnerUpSupport, b.runnerUpSupport);
            EXPECT_EQ(a.share, b.share);
            EXPECT_EQ(a.rulesMatched, b.rulesMatched);
            EXPECT_EQ(a.topRule, b.topRule);
        }
    }
}

TEST_F(ClassifierTest, RulesAndTableThatDoNotFitAreErrors) {
    struct Case {
        const char* table;
        const char* error;
    };
    const Case cases[] = {
        {"**ATTRIBUTES\na: [x, y, z]\nc: (integer)\nd: [yes, no, maybe]\n**EXAMPLES\nx 5 yes\n",
         "the rules name the attribute 'b', which the table does not have"},
        {"**ATTRIBUTES\na: [x, y, z]\nb: [p, q]\nc: (integer)\nd: [yes, no]\n**EXAMPLES\nx p 5 perhaps\n",
         "Unknown value 'perhaps' of enlisted or ordered attribute 'd' (value no 4 in line 7)."},
    };
    const std::string rules = Write("rules.isf", std::string(Header) + Rules);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = Write("bad.isf", c.table);
        TableClassification outcome;
        MessageSink messages = MessageSink::Keeping();
        EXPECT_FALSE(ClassifyTable(rules, table, outcome, messages));
        ASSERT_EQ(1u, messages.Errors().size());
        EXPECT_EQ(0u, messages.Errors()[0].find(table + ": " + c.error)) << messages.Errors()[0];
    }
}

// A value can be held when some stored value of the attribute is written as
// its text: a declared name, a number of the kind written back as itself; or,
// on a numeric attribute, when it names an interval that holds a number.
TEST_F(ClassifierTest, ValuesTheTableCannotHoldAreCounted) {
    struct Case {
        const char* declaration;
        const char* value;
        bool canHold;
    };
    const Case cases[] = {
        {"[lo, hi]", "hi", true},
        {"[lo, hi]", "mid", false},
        {"[lo, hi]", "?", true},
        {"<..2.5, 2.5..>", "2.5..", true},
        {"<..2.5, 2.5..>", "2.5", false},
        {"(continuous)", "0.25", true},
        {"(continuous)", "0.5..0.75", true},
        {"(continuous)", "0.250", false},
        {"(continuous)", "1e+06", true},
        {"(continuous)", "1e6", false},
        {"(continuous)", "inf", false},
        {"(continuous)", "0x10", false},
        {"(continuous)", "?", true},
        {"(integer)", "-2", true},
        {"(integer)", "2.5", false},
        {"(integer)", "99999999999", false},
        {"(numbercoded)", "7", true},
        {"(numbercoded)", "7x", false},
        {"(omit)", "anything", true},
        {"(integer)", "..7", true},
        {"(numbercoded)", "2..", true},
        {"(continuous)", "..", true},
        {"(continuous)", "0.75..0.5", false},
        {"(continuous)", "1..1", false},
        {"(continuous)", "0.5-0.75", false},
        {"(continuous)", "..inf", false},
        {"[lo, hi]", "0.5..0.75", false},
        {"<..2.5, 2.5..>", "..2.50", false},
        {"(omit)", "..2.5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.declaration) + " " + c.value);
        const std::string rules = std::string(Header) + "rule 1. (a = x) & (v = " + c.value +
                                  ") => (d = yes); [1, 1, 100.00%, 100.00%][1, 0, 0]\n[{1}, {}, {}]\n**END\n";
        const std::string table = std::string("**ATTRIBUTES\na: [x, y]\nv: ") + c.declaration +
                                  "\nd: [yes, no, maybe]\ndecision: d\n**EXAMPLES\nx ? yes\n**END\n";
        UnmatchableConditions result;
        ASSERT_TRUE(Unmatchable(rules, table, result));
        EXPECT_EQ(2u, result.total);
        EXPECT_EQ(c.canHold ? 0u : 1u, result.count);
        EXPECT_EQ(c.canHold ? "" : "(v = " + std::string(c.value) + ")", result.first);
        EXPECT_FALSE(result.nothingCanMatch);
    }
}

// Some conditions that cannot hold: one warning, counting them and showing
// the first; none that can: no example could match a rule, an error. A rule
// without conditions still matches every example.
TEST_F(ClassifierTest, RulesTheTableCannotMatchAreReported) {
    const std::string table = Write("t.isf",
                                    "**ATTRIBUTES\nx: (continuous)\nd: [yes, no, maybe]\ndecision: d\n"
                                    "**EXAMPLES\n0.6 yes\n0.8 no\n**END\n");
    const char* const word = "rule 1. (x = low) => (d = yes); [1, 1, 100.00%, 100.00%][1, 0, 0]\n[{}, {}, {}]\n";
    const char* const above = "rule 2. (x = 0.75..0.5) => (d = no); [1, 1, 100.00%, 100.00%][0, 1, 0]\n[{}, {}, {}]\n";
    const char* const number = "rule 2. (x = 0.8) => (d = no); [1, 1, 100.00%, 100.00%][0, 1, 0]\n[{}, {}, {}]\n";
    const char* const always = "rule 2.  => (d = no); [2, 2, 100.00%, 100.00%][0, 1, 0]\n[{}, {}, {}]\n";

    TableClassification outcome;
    MessageSink messages = MessageSink::Keeping();
    ASSERT_TRUE(
        ClassifyTable(Write("r.isf", std::string(Header) + word + number + "**END\n"), table, outcome, messages));
    EXPECT_EQ((std::vector<std::string>{dir.string() + "/r.isf: 1 of 2 conditions name values the table cannot "
                                                       "hold, such as (x = low)"}),
              messages.Warnings());
    EXPECT_EQ(1, outcome.sheet.Correct());

    messages.Clear();
    EXPECT_FALSE(
        ClassifyTable(Write("r.isf", std::string(Header) + word + above + "**END\n"), table, outcome, messages));
    EXPECT_EQ((std::vector<std::string>{"no rule of " + dir.string() + "/r.isf can match an example of " + table +
                                        ": 2 of 2 conditions name values the table cannot hold, such as (x = "
                                        "low); were the rules induced from a table declared otherwise?"}),
              messages.Errors());
    EXPECT_TRUE(messages.Warnings().empty());

    messages.Clear();
    EXPECT_TRUE(
        ClassifyTable(Write("r.isf", std::string(Header) + word + always + "**END\n"), table, outcome, messages));
    EXPECT_EQ(1u, messages.Warnings().size());
}

// Forty rules share their first condition, so an example meeting it finds its
// complete matches among many children of one node of the trie; every verdict
// must be the one the voting gives when each rule is matched on its own. The
// shared condition is a name, then an interval.
TEST_F(ClassifierTest, RulesSharingTheirFirstConditionVoteAsEachOnItsOwn) {
    struct Case {
        const char* declaration;
        const char* condition;
        const char* meets;
        const char* misses;
    };
    const Case cases[] = {{"[x, y]", "(a = x)", "x", "y"}, {"(continuous)", "(a = 0..1)", "0.5", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        std::string rules = std::string(Header);
        int number = 0;
        for (int k = 0; k < 40; ++k) {
            const std::string conditions = std::string(c.condition) + " & (b = " + std::to_string(k) + ")";
            const std::string counts = k % 3 == 0 ? "[1, 2, 0]" : k % 3 == 1 ? "[0, 1, 3]" : "[2, 0, 1]";
            rules += "rule " + std::to_string(++number) + ". " + conditions +
                     " => (d = yes); [1, 1, 100.00%, 100.00%]" + counts + "\n[{}, {}, {}]\n";
            if (k % 2 == 0)
                rules += "rule " + std::to_string(++number) + ". " + conditions + " & (c = " + std::to_string(k % 3) +
                         ") => (d = no); [1, 1, 100.00%, 100.00%][0, 1, 1]\n[{}, {}, {}]\n";
        }
        rules += "**END\n";
        // The shared condition is as rare as each (b = k): five rows each, so
        // the rules are filed under it first.
        std::string table = std::string("**ATTRIBUTES\na: ") + c.declaration +
                            "\nb: (integer)\nc: (integer)\nd: [yes, no, maybe]\ndecision: d\n**EXAMPLES\n";
        for (int j = 0; j < 200; ++j)
            table += std::string(j % 41 == 0 ? c.meets : c.misses) + " " + std::to_string(j % 40) + " " +
                     std::to_string(j % 3) + " yes\n";
        table += "**END\n";
        for (VoteScheme vote : {VoteScheme::Conditions, VoteScheme::Counts})
            EXPECT_EQ(5,
                      ExpectVotesOfEachRuleOnItsOwn(rules, table, vote)[static_cast<std::size_t>(MatchKind::Complete)]);
    }
}

TEST_F(ClassifierTest, TableWithoutExamplesIsAnError) {
    const std::string rules = Write("rules.isf", std::string(Header) + Rules);
    for (const char* rows : {"! no rows\n**END\n", "\n"}) {
        SCOPED_TRACE(rows);
        const std::string table = Write("empty.isf", std::string("**ATTRIBUTES\na: [x, y, z]\nb: [p, q]\nc: (integer)\n"
                                                                 "d: [yes, no, maybe]\ndecision: d\n**EXAMPLES\n") +
                                                         rows);
        TableClassification outcome;
        MessageSink messages = MessageSink::Keeping();
        EXPECT_FALSE(ClassifyTable(rules, table, outcome, messages));
        EXPECT_EQ((std::vector<std::string>{table + " holds no examples to classify"}), messages.Errors());
    }
}

}  // namespace
