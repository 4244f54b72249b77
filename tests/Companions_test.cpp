#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tests/RunLem.h"
#include "tests/StudyTables.h"

namespace fs = std::filesystem;

namespace {

// Sets COLUMNS for the programs run while it lives (nullptr: unset), as
// lem-classify sizes its confusion matrix by it; the old value comes back.
class ColumnsVariable {
public:
    explicit ColumnsVariable(const char* value) {
        if (const char* old = std::getenv("COLUMNS")) saved = old, wasSet = true;
        if (value)
            setenv("COLUMNS", value, 1);
        else
            unsetenv("COLUMNS");
    }
    ~ColumnsVariable() {
        if (wasSet)
            setenv("COLUMNS", saved.c_str(), 1);
        else
            unsetenv("COLUMNS");
    }

private:
    std::string saved;
    bool wasSet = false;
};

const char* const SmallTable =
    "**ATTRIBUTES\na: (integer)\nb: (integer)\nd: [yes, no]\ndecision: d\n"
    "**EXAMPLES\n1 1 yes\n1 2 yes\n2 1 no\n2 2 yes\n2 2 no\n**END\n";

const char* const SmallConfig = "*RIR\nin: small\nout: small_rules\npasses: 1\ndecision: d\n";

// Fifteen rows whose class turns between x = 6 and x = 7, with an outlier at
// each end and a missing x: the cuts of every method move with the rows a
// training set lacks, so cuts learned on anything but the training rows show.
const char* const NumericTable =
    "**ATTRIBUTES\nx: (continuous)\nn: (integer)\nc: [a, b]\ndecision: c\n**EXAMPLES\n"
    "-1000 3 a\n1 4 a\n2 3 a\n3 5 a\n4 4 a\n5 3 a\n6 5 a\n"
    "7 4 b\n8 3 b\n9 5 b\n10 4 b\n11 3 b\n12 5 b\n1000 4 b\n? 3 b\n**END\n";

// The declaration line of an attribute, "" when the table has none.
std::string Declaration(const std::string& table, const std::string& name) {
    for (const std::string& line : Lines(table))
        if (line.compare(0, name.size() + 2, name + ": ") == 0) return line;
    return "";
}

// The interval names of a declaration "x: <..2.5, 2.5..7, 7..>", lowest first.
std::vector<std::string> Intervals(const std::string& declaration) {
    std::vector<std::string> names;
    const std::size_t open = declaration.find('<');
    std::istringstream in(declaration.substr(open + 1, declaration.rfind('>') - open - 1));
    for (std::string name; std::getline(in >> std::ws, name, ',');) names.push_back(name);
    return names;
}

// A predictions file without the five columns after "vote" that say how
// sure each vote was.
std::string WithoutConfidence(const std::string& predictions) {
    std::string kept;
    for (const std::string& line : Lines(predictions)) {
        std::size_t end = line.size();
        for (int column = 0; column < 5 && end != std::string::npos; ++column) end = line.rfind(',', end - 1);
        kept += line.substr(0, end) + "\n";
    }
    return kept;
}

// Sets the modification time of the named files in dir to now + offset.
void SetModified(const std::string& dir, const std::vector<std::string>& names, fs::file_time_type::duration offset) {
    const fs::file_time_type time = fs::file_time_type::clock::now() + offset;
    for (const std::string& name : names) fs::last_write_time(fs::path(dir) / name, time);
}

TEST(LemClassify, ClassifiesATableWithItsRules) {
    const std::string dir = MakeRunDirectory({{"small.isf", SmallTable}, {"run.cfg", SmallConfig}});
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"run.cfg"}).exitStatus);
    // Examples 1 to 3 by their exact rules; 4 and 5 by the approximate rule,
    // whose tie goes to yes, the first class: example 5 is the one error.
    // Output to a file and COLUMNS unset: the matrix may take 120 columns.
    const ColumnsVariable columns(nullptr);
    LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--predictions", "out.csv", "small_rules", "small"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(
        "rules:           small_rules.isf (3 rules)\n"
        "table:           small.isf\n"
        "vote:            conditions\n"
        "examples:        5\n"
        "correct:         4\n"
        "errors:          1 (unclassified 0)\n"
        "error rate:      20.00%\n"
        "accuracy:        80.00%\n"
        "complete match:  5\n"
        "partial match:   0\n"
        "no match:        0\n"
        "\n"
        "confusion matrix (true class by row, predicted class by column):\n"
        "true \\ predicted  yes  no  unclassified\n"
        "yes                 3   0             0\n"
        "no                  1   1             0\n"
        "\n"
        "class  precision   recall       F1\n"
        "yes       75.00%  100.00%   85.71%\n"
        "no       100.00%   50.00%   66.67%\n",
        run.out);
    // Examples 4 and 5 were a tie: the runner-up had as much support, and
    // the winner half of it.
    EXPECT_EQ(
        "example,true,predicted,match,support,vote,runner_up,runner_up_support,share,rules_matched,top_rule\n"
        "1,yes,yes,complete,2,conditions,,,1,1,1\n2,yes,yes,complete,2,conditions,,,1,1,1\n"
        "3,no,no,complete,2,conditions,,,1,1,2\n4,yes,yes,complete,2,conditions,no,2,0.5,1,3\n"
        "5,no,yes,complete,2,conditions,no,2,0.5,1,3\n",
        run.files["out.csv"]);
}

// New data: the small table without its decision column, or with ? there
// in every row, is classified as the table with it, and the report counts
// the predicted classes instead of scoring them.
TEST(LemClassify, NewDataIsClassifiedWithoutScoring) {
    const std::string withoutDecision =
        "**ATTRIBUTES\na: (integer)\nb: (integer)\n"
        "**EXAMPLES\n1 1\n1 2\n2 1\n2 2\n2 2\n**END\n";
    const std::string unknownDecision =
        "**ATTRIBUTES\na: (integer)\nb: (integer)\nd: [yes, no]\ndecision: d\n"
        "**EXAMPLES\n1 1 ?\n1 2 ?\n2 1 ?\n2 2 ?\n2 2 ?\n**END\n";
    const std::string dir = MakeRunDirectory({{"small.isf", SmallTable},
                                              {"run.cfg", SmallConfig},
                                              {"new.isf", withoutDecision},
                                              {"unknown.isf", unknownDecision}});
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"run.cfg"}).exitStatus);
    LemRun known = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"-p", "known.csv", "small_rules", "small"});
    ASSERT_EQ(0, known.exitStatus) << known.err;
    // The true class column emptied.
    std::string expected;
    for (const std::string& line : Lines(known.files["known.csv"])) {
        const std::size_t first = line.find(',') + 1, second = line.find(',', first);
        expected +=
            line.substr(0, first) + (line.compare(0, 8, "example,") == 0 ? "true" : "") + line.substr(second) + "\n";
    }
    struct Case {
        const char* table;
        const char* why;
    };
    const Case cases[] = {
        {"new", "the table has no attribute 'd' (the decision of the rules)"},
        {"unknown", "every example of the table has ? for 'd' (the decision of the rules)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir,
                                  {"-p", "p.csv", "--json", "r.json", "--html", "r.html", "small_rules", c.table});
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ("", run.err);
        EXPECT_EQ(
            "rules:           small_rules.isf (3 rules)\n"
            "table:           " +
                std::string(c.table) +
                ".isf\n"
                "vote:            conditions\n"
                "not scored:      " +
                c.why +
                "\n"
                "examples:        5\n"
                "complete match:  5\n"
                "partial match:   0\n"
                "no match:        0\n"
                "\n"
                "class         predicted\n"
                "yes                   4\n"
                "no                    1\n"
                "unclassified          0\n",
            run.out);
        EXPECT_EQ(expected, run.files["p.csv"]);
        EXPECT_EQ(0u, run.files["p.csv"].find("example,true,predicted,match,support,vote,runner_up,"));
        // The reports in files give no figure of errors either.
        const nlohmann::json report = nlohmann::json::parse(run.files["r.json"]);
        EXPECT_FALSE(report["scored"].get<bool>());
        EXPECT_EQ(c.why, report["not_scored"].get<std::string>());
        EXPECT_EQ(nlohmann::json::parse(R"([{"class": "yes", "predicted": 4}, {"class": "no", "predicted": 1}])"),
                  report["predicted"]);
        EXPECT_FALSE(report.contains("error_rate_fraction"));
        EXPECT_FALSE(report.contains("confusion_matrix"));
        EXPECT_EQ(std::string::npos, run.files["r.html"].find("error rate"));
    }
    RemoveRunDirectory(dir);
}

// Fold 3 of examples/income300 (rules and test table), 8 of its 30 examples
// decided by partial matches. By conditions the predictions are those
// lem-classify wrote before it had a choice of voting scheme (conditions.csv,
// without the vote column); by counts they are those a model of the scheme
// in exact fractions gives (counts.csv), 6 of them other than by conditions.
TEST(LemClassify, VoteSchemesPredictAsOnTheFixture) {
    const std::string fixture = std::string(FIXTURES) + "/votes/";
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The vote column added to every line of the older predictions file.
    std::string conditions;
    std::istringstream lines(read(fixture + "conditions.csv"));
    for (std::string line; std::getline(lines, line);)
        conditions += line + (conditions.empty() ? ",vote\n" : ",conditions\n");
    struct Case {
        const char* vote;
        std::string predictions;
    };
    const Case cases[] = {{"conditions", conditions}, {"counts", read(fixture + "counts.csv")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vote);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, MakeRunDirectory({}),
                                  {"--vote", c.vote, "--predictions", "p.csv", fixture + "income300_fold3_rules.isf",
                                   fixture + "income300_fold3_test.isf"});
        RemoveRunDirectory(run.dir);
        EXPECT_EQ(0, run.exitStatus) << run.err;
        EXPECT_EQ(31u, std::count(c.predictions.begin(), c.predictions.end(), '\n'));
        EXPECT_EQ(c.predictions, WithoutConfidence(run.files["p.csv"]));
        EXPECT_NE(std::string::npos, run.out.find("\nvote:            " + std::string(c.vote) + "\nexamples:"));
    }
}

// The grid of the small table's matrix is 39 columns wide: past the width
// that COLUMNS gives (120 when it is not a positive whole number and the
// output no terminal) it becomes one line per true class, non-zero cells only.
TEST(LemClassify, MatrixWiderThanColumnsListsNonZeroCells) {
    const std::string dir = MakeRunDirectory({{"small.isf", SmallTable}, {"run.cfg", SmallConfig}});
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"run.cfg"}).exitStatus);
    const std::string grid =
        "confusion matrix (true class by row, predicted class by column):\n"
        "true \\ predicted  yes  no  unclassified\n"
        "yes                 3   0             0\n"
        "no                  1   1             0\n";
    const std::string list =
        "confusion matrix (true class: predicted class count, ...; non-zero cells only):\n"
        "yes: yes 3\n"
        "no:  yes 1, no 1\n";
    struct Case {
        const char* columns;
        const std::string& matrix;
    };
    const Case cases[] = {{nullptr, grid}, {"39", grid}, {"38", list}, {"10", list}, {"0", grid}, {"wide", grid}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns ? c.columns : "(unset)");
        const ColumnsVariable columns(c.columns);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"small_rules", "small"});
        EXPECT_EQ(0, run.exitStatus) << run.err;
        const std::size_t start = run.out.find("confusion matrix");
        ASSERT_NE(std::string::npos, start) << run.out;
        EXPECT_EQ(c.matrix + "\nclass  precision", run.out.substr(start, c.matrix.size() + 17));
    }
    RemoveRunDirectory(dir);
}

TEST(LemClassify, UsageErrorsExitTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{}, "lem-classify: error: missing arguments: RULES TABLE or CONFIG\n"},
        {{"a", "b", "c"}, "lem-classify: error: too many arguments\n"},
        {{"--frobnicate", "a"}, "lem-classify: error: unknown option '--frobnicate'\n"},
        {{"a", "--predictions"}, "lem-classify: error: option '--predictions' needs an argument\n"},
        {{"--vote", "majority", "a", "b"},
         "lem-classify: error: unknown voting scheme 'majority' (expected conditions or counts)\n"},
        {{"-v", "Counts", "a"},
         "lem-classify: error: unknown voting scheme 'Counts' (expected conditions or counts)\n"},
        {{"-p", "out.csv", "--json", "./out.csv", "a"},
         "lem-classify: error: --predictions and --json name the same file: out.csv\n"},
        {{"--json", "r", "--html", "r", "a", "b"}, "lem-classify: error: --json and --html name the same file: r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, MakeRunDirectory({}), c.args);
        RemoveRunDirectory(run.dir);
        EXPECT_EQ(2, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(std::string(c.error) + "Try 'lem-classify --help' for more information.\n", run.err);
    }
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, MakeRunDirectory({}), {option});
        RemoveRunDirectory(run.dir);
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_EQ(0u, run.out.find(option == std::string("--help") ? "Usage: lem-classify" : "lem-classify "));
    }
}

TEST(LemClassify, FailedRunsExitOneAndWriteNothing) {
    const std::string rules =
        "!\tLEM Single Local Covering\n!\tsmall.isf\n!\tobjects = 5\n!\tattributes = 3\n!\tdecision = d\n"
        "!\tclasses = {yes, no}\n!\tdate\n!\n"
        "rule 1. (a = 1) => (d = yes); [2, 2, 66.67%, 100.00%][2, 0]\n[{1, 2}, {}]\n";
    struct Case {
        std::map<std::string, std::string> files;
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{{"r.isf", rules}, {"small.isf", SmallTable}},
         {"-p", "p.csv", "r", "small"},
         "lem-classify: error: r.isf:11: a rule, \"! Approximate rules\" or \"**END\" (the file ends)\n"},
        {{{"r.isf", rules + "**END\n"}},
         {"-p", "p.csv", "r", "absent"},
         "lem-classify: error: absent.isf: cannot be opened: No such file or directory\n"},
        {{{"r.isf", rules + "**END\n"}, {"t.isf", "**ATTRIBUTES\na: (integer)\nd: [yes, no]\n**EXAMPLES\n1 maybe\n"}},
         {"-p", "p.csv", "r", "t"},
         "lem-classify: error: t.isf: Unknown value 'maybe' of enlisted or ordered attribute 'd' (value no 2 in line "
         "5).\n"},
        {{{"r.isf", rules + "**END\n"},
          {"t.isf", "**ATTRIBUTES\na: (integer)\nd: [yes, no]\n**EXAMPLES\n1 n" + std::string(1, '\0') + "o\n"}},
         {"-p", "p.csv", "r", "t"},
         "lem-classify: error: t.isf: Unknown value 'n\\0o' of enlisted or ordered attribute 'd' (value no 2 in line "
         "5).\n"},
        {{{"r.isf", rules + "**END\n"}, {"t.isf", "**ATTRIBUTES\nb: (integer)\nd: [yes, no]\n**EXAMPLES\n1 no\n"}},
         {"-p", "p.csv", "r", "t"},
         "lem-classify: error: t.isf: the rules name the attribute 'a', which the table does not have (rules from "
         "r.isf)\n"},
        {{{"cv.cfg", "*RIR\nin: small\nout: r%d\ntest: t%d\npasses: 2\n"},
          {"r1.isf", rules + "**END\n"},
          {"small.isf", SmallTable},
          {"t1.isf", SmallTable}},
         {"-p", "p.csv", "cv"},
         "lem-classify: error: r2.isf: cannot open rule file: No such file or directory\n"
         "lem-classify: error: pass 2 of cv.cfg failed\n"},
        {{{"r.isf", rules + "**END\n"},
          {"t.isf", "**ATTRIBUTES\na: (integer)\nd: [yes, no]\n**EXAMPLES\n! none\n**END\n"}},
         {"-p", "p.csv", "r", "t"},
         "lem-classify: error: t.isf holds no examples to classify\n"},
        {{{"cv.cfg", "*RIR\nin: small\nout: r%d\ntest: t%d\npasses: 2\n"},
          {"r1.isf", rules + "**END\n"},
          {"r2.isf", rules + "**END\n"},
          {"small.isf", SmallTable},
          {"t1.isf", SmallTable},
          {"t2.isf", "**ATTRIBUTES\na: (integer)\nd: [yes, no]\n**EXAMPLES\n\n**END\n"}},
         {"-p", "p.csv", "cv"},
         "lem-classify: error: t2.isf holds no examples to classify\n"
         "lem-classify: error: pass 2 of cv.cfg failed\n"},
        {{{"cv.cfg", "*RIR\nin: train%d\nout: r%d\ntest: t%d\npasses: 1\n"},
          {"r1.isf", rules + "**END\n"},
          {"train1.isf", SmallTable},
          {"t1.isf", SmallTable}},
         {"-p", "p.csv", "cv"},
         "lem-classify: error: r1.isf was induced from small.isf (5 examples), not from the training table "
         "train1.isf (5 examples): run lem again\n"
         "lem-classify: error: pass 1 of cv.cfg failed\n"},
        {{{"cv.cfg", "*RIR\nin: small\nout: r%d\ntest: t%d\npasses: 1\n"},
          {"r1.isf", rules + "**END\n"},
          {"small.isf", SmallTable},
          {"t1.isf", "**ATTRIBUTES\na: (integer)\n**EXAMPLES\n1\n**END\n"}},
         {"-p", "p.csv", "cv"},
         "lem-classify: error: t1.isf: the table has no attribute 'd' (the decision of the rules), so the pass cannot "
         "be scored: the test tables of a series need their decision values\n"
         "lem-classify: error: pass 1 of cv.cfg failed\n"},
        {{{"r.isf", rules + "**END\n"}, {"t.isf", "**ATTRIBUTES\na: [x, y]\nd: [yes, no]\n**EXAMPLES\nx yes\n"}},
         {"-p", "p.csv", "r", "t"},
         "lem-classify: error: no rule of r.isf can match an example of t.isf: 1 of 1 conditions name values the "
         "table cannot hold, such as (a = 1); were the rules induced from a table declared otherwise?\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string dir = MakeRunDirectory(c.files);
        // As after a checkout: every file as old as every other.
        std::vector<std::string> names;
        for (const auto& file : c.files) names.push_back(file.first);
        SetModified(dir, names, std::chrono::hours(-1));
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, c.args);
        RemoveRunDirectory(dir);
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.error, run.err);
        EXPECT_EQ(0u, run.files.count("p.csv"));
    }
}

// The rules listed on the page: rule numbers and m, row by row.
std::vector<std::pair<int, long>> ListedRules(const std::string& whole) {
    const std::size_t start = whole.find("<table class=\"rules\">");
    if (start == std::string::npos) return {};
    const std::string page = whole.substr(start, whole.find("</table>", start) - start);
    static const std::regex row(
        R"(<tr><td>(\d+)</td><td class="name">[^\n]*?</td><td class="name">[^\n]*?</td><td>\d+</td><td>(\d+)</td>)");
    std::vector<std::pair<int, long>> rules;
    for (std::sregex_iterator it(page.begin(), page.end(), row), end; it != end; ++it)
        rules.emplace_back(std::stoi((*it)[1]), std::stol((*it)[2]));
    return rules;
}

// The study page lists the rules of one pass, the first or the one asked
// for, every rule of its file once, most-supporting first; a pass past the
// series' is a usage error and writes nothing.
TEST(LemClassify, StudyPageListsTheRulesOfOnePass) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    struct Case {
        std::vector<std::string> args;
        int pass;
    };
    const Case cases[] = {{{"--html", "p.html", "flu_cv"}, 1}, {{"--page-fold", "3", "--html", "p.html", "flu_cv"}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, c.args);
        ASSERT_EQ(0, run.exitStatus) << run.err;
        const std::string rulesName = "flu_fold" + std::to_string(c.pass) + "_rules.isf";
        const std::string& rules = run.files[rulesName];
        int count = 0;
        for (std::size_t at = rules.find("\nrule "); at != std::string::npos; at = rules.find("\nrule ", at + 1))
            ++count;
        ASSERT_GT(count, 1);
        const std::string& page = run.files["p.html"];
        EXPECT_NE(std::string::npos, page.find("<h3>The rules of pass " + std::to_string(c.pass) + "</h3>"));
        EXPECT_NE(std::string::npos, page.find("The " + std::to_string(count) + " rules of <code>" + rulesName +
                                               "</code>, most-supporting first"));
        const std::vector<std::pair<int, long>> listed = ListedRules(page);
        ASSERT_EQ(static_cast<std::size_t>(count), listed.size());
        std::vector<int> numbers;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            numbers.push_back(listed[i].first);
            if (i > 0) {
                EXPECT_GE(listed[i - 1].second, listed[i].second) << "row " << i;
            }
        }
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < count; ++i) EXPECT_EQ(i + 1, numbers[static_cast<std::size_t>(i)]);
    }
    LemRun past = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--page-fold", "4", "--html", "q.html", "flu_cv"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(2, past.exitStatus);
    EXPECT_EQ("", past.out);
    EXPECT_EQ(
        "lem-classify: error: --page-fold 4: the series has 3 passes\n"
        "Try 'lem-classify --help' for more information.\n",
        past.err);
    EXPECT_EQ(0u, past.files.count("q.html"));
}

// lem-classify --compare --html writes the comparison's page, the printed
// test's figures on it, and refuses to replace a side with it.
TEST(LemClassify, CompareWritesItsPageAndKeepsItsSides) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--json", "a.json", "flu_cv"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--vote", "counts", "--json", "b.json", "flu_cv"}).exitStatus);
    LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--html", "c.html", "--compare", "a.json", "b.json"});
    ASSERT_EQ(0, run.exitStatus) << run.err;
    const std::string& page = run.files["c.html"];
    EXPECT_NE(std::string::npos, page.find("<h1>Comparison of a.json and b.json</h1>"));
    const std::size_t test = run.out.find("corrected resampled t-test (n_test/n_train ");
    ASSERT_NE(std::string::npos, test) << run.out;
    const std::size_t figures = run.out.find("): ", test) + 3;
    EXPECT_NE(std::string::npos, page.find(run.out.substr(figures, run.out.find('\n', figures) - figures)));

    const std::string before = run.files["a.json"];
    LemRun refused = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--html", "a.json", "--compare", "a.json", "b.json"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(1, refused.exitStatus);
    EXPECT_EQ("lem-classify: error: comparison page a.json would overwrite input file a.json\n", refused.err);
    EXPECT_EQ("", refused.out);
    EXPECT_EQ(before, refused.files["a.json"]);
}

// The JSON report and the study page of a series hold the figures the text
// report prints; the JSON report of one table its counts.
TEST(LemClassify, JsonAndHtmlReportsHoldTheFiguresOfTheTextReport) {
    const std::string dir =
        MakeRunDirectory({{"flu.isf", FluTable}, {"small.isf", SmallTable}, {"run.cfg", SmallConfig}});
    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    LemRun series = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--json", "s.json", "--html", "s.html", "flu_cv"});
    ASSERT_EQ(0, series.exitStatus) << series.err;
    const nlohmann::json report = nlohmann::json::parse(series.files["s.json"]);
    EXPECT_EQ((nlohmann::json{LEM_CLASSIFY_BINARY, "--json", "s.json", "--html", "s.html", "flu_cv"}),
              report["command_line"]);
    ASSERT_EQ(3u, report["passes"].size());
    const auto percent = [](const nlohmann::json& fraction) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f%%", 100 * fraction.get<double>());
        return std::string(text);
    };
    const std::string& page = series.files["s.html"];
    for (const char* field : {"mean_error_rate_fraction", "error_rate_sd_fraction", "error_rate_fraction"}) {
        SCOPED_TRACE(field);
        EXPECT_NE(std::string::npos, series.out.find(" " + percent(report[field]))) << series.out;
        EXPECT_NE(std::string::npos, page.find(percent(report[field])));
    }
    for (const nlohmann::json& pass : report["passes"]) {
        const std::string line = std::to_string(pass["examples"].get<long>()) + "  " +
                                 std::string(6 - std::to_string(pass["errors"].get<long>()).size(), ' ') +
                                 std::to_string(pass["errors"].get<long>()) + "  " +
                                 std::string(10 - percent(pass["error_rate_fraction"]).size(), ' ') +
                                 percent(pass["error_rate_fraction"]) + "\n";
        EXPECT_NE(std::string::npos, series.out.find(line)) << line;
    }
    EXPECT_EQ(12, report["examples"]);
    EXPECT_NE(std::string::npos, page.find("<svg"));
    EXPECT_NE(std::string::npos, page.find("<code>flu_fold3_rules.isf</code>"));

    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"run.cfg"}).exitStatus);
    LemRun table = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"--json", "t.json", "small_rules", "small"});
    ASSERT_EQ(0, table.exitStatus) << table.err;
    const nlohmann::json one = nlohmann::json::parse(table.files["t.json"]);
    EXPECT_EQ("table", one["report"]);
    EXPECT_EQ("small_rules.isf", one["rules_file"]);
    EXPECT_EQ(5, one["examples"]);
    EXPECT_EQ(1, one["errors"]);
    EXPECT_EQ(0.2, one["error_rate_fraction"]);
    RemoveRunDirectory(dir);
}

// Numeric attributes going to lem value by value are pointed out once, on
// standard error, with the options that do better; not when one of them is
// given or the table has no numeric condition attribute (a numeric decision
// does not count). The report on standard output stays as it was.
TEST(LemFolds, SaysOnceWhenNumbersAreUsedValueByValue) {
    const char* const nominal =
        "**ATTRIBUTES\nx: [a, b]\nn: (integer)\ndecision: n\n**EXAMPLES\na 1\nb 2\na 1\nb 2\n**END\n";
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}, {"nominal.isf", nominal}});
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"flu.isf", "3", "--out", "raw"}, NumericValuesNote("flu.isf")},
        {{"flu.isf", "3", "--out", "cut", "--discretize", "entropy"}, ""},
        {{"flu.isf", "3", "--out", "intervals", "--intervals"}, ""},
        {{"nominal.isf", "2", "--out", "nominal"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2]);
        LemRun folds = RunProgramIn(LEM_FOLDS_BINARY, dir, c.args);
        EXPECT_EQ(0, folds.exitStatus) << folds.err;
        EXPECT_EQ(c.err, folds.err);
        EXPECT_EQ(std::string::npos, folds.out.find("value by value"));
    }
    RemoveRunDirectory(dir);
}

// The whole study: lem-folds writes the folds and the configuration, lem
// induces the rules of every training set, lem-classify scores the series.
TEST(LemFolds, FoldsThenLemThenLemClassify) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    LemRun folds = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", "5"});
    EXPECT_EQ(0, folds.exitStatus) << folds.err;
    EXPECT_EQ(NumericValuesNote("flu.isf"), folds.err);
    EXPECT_EQ(
        "flu.isf: 12 examples, decision flu, 3 folds, seed 5\n"
        "fold  training      test\n"
        "   1         8         4\n"
        "   2         8         4\n"
        "   3         8         4\n"
        "configuration: flu_cv.cfg\n",
        folds.out);
    const std::string here = fs::canonical(dir).string();
    EXPECT_EQ(
        "! 3-fold cross-validation of flu.isf, written by lem-folds (seed 5).\n"
        "! The file names below are relative to this file's folder, which may be moved.\n"
        "! lem flu_cv.cfg induces the rules of every training set;\n"
        "! lem-classify flu_cv.cfg then classifies every test set with them.\n"
        "! study: table = flu.isf\n! study: examples = 12\n! study: folds = 3\n! study: seed = 5\n"
        "! study: repetitions = 1\n! study: bags = 1\n! study: cuts = none\n! study: fills = none\n"
        "! study: numeric = values\n"
        "*RIR\n"
        "in:       flu_fold%d_train.isf\n"
        "out:      flu_fold%d_rules.isf\n"
        "test:     flu_fold%d_test.isf\n"
        "passes:   3\n"
        "decision: flu\n",
        folds.files["flu_cv.cfg"]);
    EXPECT_EQ(0u, folds.files.count("flu_fold1.cuts"));

    // Every row lands in exactly one test fold; each training set holds the rest.
    std::vector<std::string> allTests;
    for (int k = 1; k <= 3; ++k) {
        const std::vector<std::string> test = Rows(folds.files["flu_fold" + std::to_string(k) + "_test.isf"]);
        allTests.insert(allTests.end(), test.begin(), test.end());
    }
    std::sort(allTests.begin(), allTests.end());
    EXPECT_EQ(12u, allTests.size());
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("fold " + std::to_string(k));
        std::vector<std::string> both = Rows(folds.files["flu_fold" + std::to_string(k) + "_train.isf"]);
        const std::vector<std::string> test = Rows(folds.files["flu_fold" + std::to_string(k) + "_test.isf"]);
        both.insert(both.end(), test.begin(), test.end());
        std::sort(both.begin(), both.end());
        EXPECT_EQ(allTests, both);
        // Stratified: the seven yes and five no spread 3-2-2 and 2-2-1.
        const long yes = std::count_if(test.begin(), test.end(), [](const std::string& row) {
            return row.size() > 4 && row.substr(row.size() - 4) == " yes";
        });
        EXPECT_TRUE(yes == 2 || yes == 3) << yes;
    }
    EXPECT_NE(allTests.end(), std::find(allTests.begin(), allTests.end(), "high yes 52 ? yes"));
    EXPECT_NE(allTests.end(), std::find(allTests.begin(), allTests.end(), "normal yes 50 1e-05 yes"));

    LemRun lem = RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"});
    EXPECT_EQ(0, lem.exitStatus) << lem.out;
    LemRun classify = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv"});
    EXPECT_EQ(0, classify.exitStatus) << classify.err;
    EXPECT_EQ("", classify.err);
    EXPECT_EQ(0u, classify.out.find("pass  examples  errors  error rate\n   1         4"));
    EXPECT_NE(std::string::npos, classify.out.find(" in 12 examples, unclassified "));
    EXPECT_NE(std::string::npos, classify.out.find("\n\nvote:                conditions\nmean error rate:"));
    // The scheme chosen votes in every pass, and the predictions name it.
    LemRun counts = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv", "--vote=counts", "-p", "p.csv"});
    EXPECT_EQ(0, counts.exitStatus) << counts.err;
    EXPECT_NE(std::string::npos, counts.out.find("\n\nvote:                counts\nmean error rate:"));
    const std::string& predictions = counts.files["p.csv"];
    EXPECT_EQ(0u, predictions.find("pass,example,true,predicted,match,support,vote,runner_up,runner_up_support,"
                                   "share,rules_matched,top_rule\n1,1,"));
    std::size_t rows = 0;
    for (std::size_t at = predictions.find(",counts,"); at != std::string::npos;
         at = predictions.find(",counts,", at + 1))
        ++rows;
    EXPECT_EQ(12u, rows);

    // The same seed gives the same files; another seed other folds.
    LemRun again = RunProgramIn(LEM_FOLDS_BINARY, dir, {"--seed=5", "flu", "3", "--out", "again"});
    LemRun other = RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu", "3", "--seed", "6", "--out", "other"});
    ASSERT_EQ(0, again.exitStatus) << again.err;
    ASSERT_EQ(0, other.exitStatus) << other.err;

    // The configuration written into a folder says the commands that work
    // from where lem-folds ran, and they do; its names are relative to its
    // own folder, so they work from anywhere, an absolute --out too.
    const std::string comment =
        "! 3-fold cross-validation of flu.isf, written by lem-folds (seed 5).\n"
        "! The file names below are relative to this file's folder, which may be moved.\n"
        "! lem again/flu_cv.cfg induces the rules of every training set;\n"
        "! lem-classify again/flu_cv.cfg then classifies every test set with them.\n";
    EXPECT_EQ(comment, again.files["again/flu_cv.cfg"].substr(0, comment.size()));
    EXPECT_EQ(0, RunProgramIn(LEM_BINARY, here, {"again/flu_cv.cfg"}).exitStatus);
    EXPECT_EQ(classify.out, RunProgramIn(LEM_CLASSIFY_BINARY, here, {"again/flu_cv.cfg"}).out);
    LemRun absolute = RunProgramIn(LEM_FOLDS_BINARY, dir, {"--seed=5", "flu", "3", "--out", here + "/abs"});
    ASSERT_EQ(0, absolute.exitStatus) << absolute.err;
    EXPECT_NE(std::string::npos, absolute.files["abs/flu_cv.cfg"].find("\n! lem " + here + "/abs/flu_cv.cfg induces"));
    EXPECT_EQ(0, RunProgramIn(LEM_BINARY, here + "/other", {here + "/abs/flu_cv.cfg"}).exitStatus);
    EXPECT_EQ(classify.out, RunProgramIn(LEM_CLASSIFY_BINARY, here + "/other", {here + "/abs/flu_cv.cfg"}).out);
    RemoveRunDirectory(dir);
    bool differs = false;
    for (const char* part : {"_fold1_train.isf", "_fold1_test.isf", "_fold2_test.isf", "_fold3_test.isf"}) {
        EXPECT_EQ(folds.files[std::string("flu") + part], again.files[std::string("again/flu") + part]);
        differs = differs || folds.files[std::string("flu") + part] != other.files[std::string("other/flu") + part];
    }
    EXPECT_TRUE(differs);
    EXPECT_NE(std::string::npos, again.files["again/flu_cv.cfg"].find("\nin:       flu_fold%d_train.isf\n"));
}

// A study folder travels: moved elsewhere it runs and scores from inside
// itself and from outside, its log lands in it, and a table of the same name
// in the current folder is not taken for its own. A configuration that names
// its tables from the folder above (as lem-folds once wrote them) still works.
TEST(LemFolds, StudyFolderRunsWhereverItIsMoved) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", "5", "--out", "study"}).exitStatus);
    fs::create_directories(dir + "/moved");
    fs::rename(dir + "/study", dir + "/moved/inner");
    const std::string inner = dir + "/moved/inner";
    fs::copy_file(dir + "/flu.isf", dir + "/flu_fold1_train.isf");  // 12 examples, not fold 1's 8

    LemRun inside = RunProgramIn(LEM_BINARY, inner, {"-q", "flu_cv.cfg"});
    EXPECT_EQ(0, inside.exitStatus) << inside.out;
    EXPECT_NE(std::string::npos, inside.files["lem.log"].find("Total number of rules"));
    // The header names the table as the configuration does, fold 1's own.
    const std::string header = "!\tflu_fold1_train.isf\n!\tobjects = 8\n";
    EXPECT_NE(std::string::npos, inside.files["flu_fold1_rules.isf"].find(header));
    LemRun scored = RunProgramIn(LEM_CLASSIFY_BINARY, inner, {"flu_cv.cfg"});
    EXPECT_EQ(0, scored.exitStatus) << scored.err;

    LemRun outside = RunProgramIn(LEM_BINARY, dir, {"-q", "moved/inner/flu_cv.cfg"});
    EXPECT_EQ(0, outside.exitStatus) << outside.out;
    EXPECT_NE(std::string::npos, outside.files["moved/inner/flu_fold1_rules.isf"].find(header));
    EXPECT_EQ(0u, outside.files.count("flu_fold1_rules.isf"));
    EXPECT_EQ(0u, outside.files.count("lem.log"));
    EXPECT_EQ(scored.out, RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"moved/inner/flu_cv.cfg"}).out);

    std::ofstream(inner + "/old_cv.cfg") << "*RIR\nin: moved/inner/flu_fold%d_train.isf\n"
                                            "out: moved/inner/old_fold%d_rules.isf\n"
                                            "test: moved/inner/flu_fold%d_test.isf\npasses: 3\ndecision: flu\n";
    LemRun old = RunProgramIn(LEM_BINARY, dir, {"-q", "moved/inner/old_cv.cfg"});
    EXPECT_EQ(0, old.exitStatus) << old.out;
    EXPECT_EQ(1u, old.files.count("moved/inner/old_fold3_rules.isf"));
    EXPECT_EQ(scored.out, RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"moved/inner/old_cv.cfg"}).out);
    RemoveRunDirectory(dir);
}

// Rules scored against folds they were not induced from measure nothing:
// folds written again with another seed are newer than the rules, folds of
// another count hold other numbers of examples. Both stop the series until
// lem runs again.
TEST(LemClassify, RefusesRulesOfOtherFolds) {
    const std::string dir = MakeRunDirectory({{"flu.isf", FluTable}});
    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", "5"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv.cfg"}).exitStatus);

    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "3", "--seed", "6"}).exitStatus);
    // The folds were written after the rules; an hour apart, so that no
    // clock tick shared by both hides it.
    SetModified(dir, {"flu_fold1_rules.isf", "flu_fold2_rules.isf", "flu_fold3_rules.isf"}, std::chrono::hours(-1));
    LemRun stale = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv.cfg"});
    EXPECT_EQ(1, stale.exitStatus);
    EXPECT_EQ("", stale.out);
    EXPECT_EQ(
        "lem-classify: error: flu_fold1_rules.isf is older than its training table flu_fold1_train.isf: run "
        "lem again\n"
        "lem-classify: error: pass 1 of flu_cv.cfg failed\n",
        stale.err);
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"flu_cv.cfg"}).exitStatus);
    LemRun fresh = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv.cfg"});
    EXPECT_EQ(0, fresh.exitStatus) << fresh.err;
    EXPECT_EQ("", fresh.err);

    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"flu.isf", "4", "--seed", "5"}).exitStatus);
    LemRun foreign = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"flu_cv.cfg"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(1, foreign.exitStatus);
    EXPECT_EQ("", foreign.out);
    EXPECT_EQ(
        "lem-classify: error: flu_fold1_rules.isf was induced from flu_fold1_train.isf (8 examples), not from "
        "the training table flu_fold1_train.isf (9 examples): run lem again\n"
        "lem-classify: error: pass 1 of flu_cv.cfg failed\n",
        foreign.err);
}

// Rules of discretized folds name intervals, which a table that declares x
// a list of words never holds: only the rule for a missing value can match,
// and a warning says so.
TEST(LemClassify, WarnsOfConditionsTheTableCannotHold) {
    const std::string dir = MakeRunDirectory({{"num.isf", NumericTable}});
    ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {"num.isf", "3", "--discretize", "entropy"}).exitStatus);
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"num_cv.cfg"}).exitStatus);
    // Only the rule of (x = ?) could match, and no example has a missing x:
    // nothing would be classified, so nothing is scored.
    const std::string words =
        "**ATTRIBUTES\nx: [low, high]\nn: (integer)\nc: [a, b]\ndecision: c\n**EXAMPLES\n"
        "low 3 a\nlow 4 a\nhigh 5 b\nhigh 3 b\nhigh 4 b\n";
    std::ofstream(dir + "/words.isf") << words + "**END\n";
    LemRun run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"num_fold1_rules.isf", "words.isf"});
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_EQ(
        "lem-classify: error: no rule of num_fold1_rules.isf matched an example of words.isf: 2 of 3 "
        "conditions name values the table cannot hold, such as (x = ..7); were the rules induced from a table "
        "declared otherwise?\n",
        run.err);
    EXPECT_EQ("", run.out);
    // With one missing x the rule of (x = ?) decides that example: scored, with
    // the warning.
    std::ofstream(dir + "/words.isf") << words + "? 4 b\n**END\n";
    run = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"num_fold1_rules.isf", "words.isf"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ(
        "lem-classify: warning: num_fold1_rules.isf: 2 of 3 conditions name values the table cannot hold, "
        "such as (x = ..7)\n",
        run.err);
    EXPECT_NE(std::string::npos, run.out.find("\nno match:        5\n")) << run.out;
}

// The cuts of entropy-cut folds are named by texts that read back to exactly
// the cuts, so the rules lem learns on such folds classify each raw test fold
// example by example as they classify the cut one: lem-classify matches the
// raw numbers against the intervals. On the last table the midpoint of 9.7
// and 10.1, just below 9.9, is a cut and a held-out value on it lies above it.
TEST(LemClassify, RulesOfCutFoldsClassifyRawFoldsAsCutOnes) {
    const char* const OnCutTable =
        "**ATTRIBUTES\nx: (continuous)\ny: (integer)\nc: [a, b]\ndecision: c\n**EXAMPLES\n"
        "9.7 1 a\n9.7 2 a\n9.7 1 a\n9.7 3 a\n9.7 2 a\n10.1 9 b\n10.1 8 b\n10.1 9 b\n10.1 7 b\n10.1 9 b\n"
        "9.899999999999999 8 b\n**END\n";
    bool valueOnCut = false;
    for (const auto& [name, text] :
         std::map<std::string, std::string>{{"num", NumericTable}, {"flu", FluTable}, {"oncut", OnCutTable}}) {
        SCOPED_TRACE(name);
        const std::string dir = MakeRunDirectory({{name + ".isf", text}});
        ASSERT_EQ(
            0, RunProgramIn(LEM_FOLDS_BINARY, dir, {name, "3", "--discretize", "entropy", "--out", "cut"}).exitStatus);
        ASSERT_EQ(0, RunProgramIn(LEM_FOLDS_BINARY, dir, {name, "3", "--out", "raw"}).exitStatus);
        ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"cut/" + name + "_cv.cfg"}).exitStatus);
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE("fold " + std::to_string(k));
            const std::string fold = name + "_fold" + std::to_string(k);
            LemRun cut = RunProgramIn(LEM_CLASSIFY_BINARY, dir,
                                      {"-p", "cut.csv", "cut/" + fold + "_rules.isf", "cut/" + fold + "_test.isf"});
            LemRun raw = RunProgramIn(LEM_CLASSIFY_BINARY, dir,
                                      {"-p", "raw.csv", "cut/" + fold + "_rules.isf", "raw/" + fold + "_test.isf"});
            ASSERT_EQ(0, cut.exitStatus) << cut.err;
            ASSERT_EQ(0, raw.exitStatus) << raw.err;
            EXPECT_EQ("", cut.err + raw.err);
            EXPECT_EQ(cut.files["cut.csv"], raw.files["raw.csv"]);
            // The report past its lines naming the rules and the table.
            const auto figures = [](const std::string& out) { return out.substr(out.find("\nexamples:")); };
            EXPECT_EQ(figures(cut.out), figures(raw.out));
            for (const std::string& row : Rows(cut.files["cut/" + fold + "_test.isf"]))
                valueOnCut = valueOnCut || row.compare(0, 20, "9.899999999999999.. ") == 0;
        }
        RemoveRunDirectory(dir);
    }
    EXPECT_TRUE(valueOnCut);
}

TEST(LemFolds, BadArgumentsAndTablesWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {{"flu.isf"},
         2,
         "lem-folds: error: missing arguments: TABLE K\n"
         "Try 'lem-folds --help' for more information.\n"},
        {{"flu.isf", "1"},
         2,
         "lem-folds: error: K must be a whole number of at least 2, not '1'\n"
         "Try 'lem-folds --help' for more information.\n"},
        {{"flu.isf", "3x"},
         2,
         "lem-folds: error: K must be a whole number of at least 2, not '3x'\n"
         "Try 'lem-folds --help' for more information.\n"},
        {{"--seed", "-1", "flu.isf", "3"},
         2,
         "lem-folds: error: invalid seed '-1'\n"
         "Try 'lem-folds --help' for more information.\n"},
        {{"flu.isf", "13"},
         1,
         "lem-folds: error: flu.isf: 13 folds need at least as many examples; the table has 12\n"},
        {{"absent.isf", "3"}, 1, "lem-folds: error: absent.isf: cannot be opened: No such file or directory\n"},
        {{"plain.isf", "2"},
         1,
         "lem-folds: error: plain.isf: the table declares no decision attribute; name one with "
         "--decision\n"},
        {{"--decision", "colour", "flu.isf", "2"}, 1, "lem-folds: error: flu.isf: no attribute named 'colour'\n"},
        {{"--out", "flu.isf/dir", "flu.isf", "2"},
         1,
         "lem-folds: error: cannot create directory flu.isf/dir: Not a directory\n"},
        {{"--discretize", "mdl", "flu.isf", "2"},
         2,
         "lem-folds: error: unknown method 'mdl' (expected entropy, frequency, width or discernibility)\n"
         "Try 'lem-folds --help' for more information.\n"},
        {{"--discretize", "entropy", "--bins", "3", "flu.isf", "2"},
         2,
         "lem-folds: error: --bins applies to the frequency and width methods, not to entropy\n"
         "Try 'lem-folds --help' for more information.\n"},
        {{"--discretize", "width", "-b", "1", "flu.isf", "2"},
         2,
         "lem-folds: error: --bins must be a whole number from 2 to 1000000, not '1'\n"
         "Try 'lem-folds --help' for more information.\n"},
        {{"--bins", "3", "flu.isf", "2"},
         2,
         "lem-folds: error: --bins needs --discretize frequency or width\n"
         "Try 'lem-folds --help' for more information.\n"},
        {{"--intervals", "--discretize", "entropy", "flu.isf", "2"},
         2,
         "lem-folds: error: --intervals and --discretize exclude each other: discretized folds hold no numbers to "
         "choose intervals of\nTry 'lem-folds --help' for more information.\n"},
        {{"--intervals=yes", "flu.isf", "2"},
         2,
         "lem-folds: error: unknown option '--intervals=yes'\n"
         "Try 'lem-folds --help' for more information.\n"},
        {{"--impute", "median", "flu.isf", "2"},
         2,
         "lem-folds: error: unknown fill method 'median' (expected mode "
         "or concept)\nTry 'lem-folds --help' for more information.\n"},
        {{"--discretize", "width", "twice.isf", "2"},
         1,
         "lem-folds: error: twice.isf: two numeric attributes are named 'x'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string dir = MakeRunDirectory({{"flu.isf", FluTable},
                                                  {"plain.isf", "**ATTRIBUTES\na: [x, y]\n**EXAMPLES\nx\ny\n**END\n"},
                                                  {"twice.isf",
                                                   "**ATTRIBUTES\nx: (integer)\nx: (integer)\nc: [a, b]\ndecision: c\n"
                                                   "**EXAMPLES\n1 2 a\n2 1 b\n3 3 a\n4 4 b\n**END\n"}});
        LemRun run = RunProgramIn(LEM_FOLDS_BINARY, dir, c.args);
        RemoveRunDirectory(dir);
        EXPECT_EQ(c.status, run.exitStatus);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(c.error, run.err);
        EXPECT_EQ(3u, run.files.size());
    }
    // With --decision a table that declares none splits by the attribute named.
    const std::string dir = MakeRunDirectory({{"plain.isf", "**ATTRIBUTES\na: [x, y]\n**EXAMPLES\nx\ny\nx\ny\n"}});
    LemRun run = RunProgramIn(LEM_FOLDS_BINARY, dir, {"--decision", "a", "plain.isf", "2"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, run.exitStatus) << run.err;
    EXPECT_EQ("**ATTRIBUTES\na: [x, y]\n**EXAMPLES\nx\ny\n**END\n",
              run.files["plain_fold1_test.isf"].substr(run.files["plain_fold1_test.isf"].find("**ATTRIBUTES")));
}

// No leak from the test folds into the cuts: for every method, each fold's
// tables are what lem-discretize makes of that fold's raw training table
// (learning) and raw test table (applying the saved cuts), and the cuts of
// the whole table differ from some fold's, so cuts that saw test rows would
// show. The outliers, held out, fall into the outer intervals.
TEST(LemFolds, DiscretizesEachFoldByCutsOfItsTrainingSetAlone) {
    const std::string dir = MakeRunDirectory({{"num.isf", NumericTable}});
    LemRun raw = RunProgramIn(LEM_FOLDS_BINARY, dir, {"num.isf", "3", "--out", "raw"});
    ASSERT_EQ(0, raw.exitStatus) << raw.err;
    struct Case {
        std::string method;
        std::vector<std::string> bins;
    };
    const Case cases[] = {{"entropy", {}}, {"frequency", {"--bins", "4"}}, {"width", {}}, {"discernibility", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        std::vector<std::string> args{"num.isf", "3", "--out", c.method, "--discretize", c.method};
        args.insert(args.end(), c.bins.begin(), c.bins.end());
        LemRun folds = RunProgramIn(LEM_FOLDS_BINARY, dir, args);
        ASSERT_EQ(0, folds.exitStatus) << folds.err;
        EXPECT_NE(std::string::npos, folds.out.find("\ndiscretized: 2 numeric attributes, " + c.method +
                                                    " cuts learned on each training set\n"))
            << folds.out;
        std::vector<std::string> learn{"num.isf", "whole.isf", "--method", c.method};
        learn.insert(learn.end(), c.bins.begin(), c.bins.end());
        LemRun whole = RunProgramIn(LEM_DISCRETIZE_BINARY, dir, learn);
        ASSERT_EQ(0, whole.exitStatus) << whole.err;
        bool differsFromWhole = false;
        int outliersHeldOut = 0;
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE("fold " + std::to_string(k));
            const std::string fold = "num_fold" + std::to_string(k);
            learn[0] = "raw/" + fold + "_train.isf";
            learn[1] = "train.isf";
            std::vector<std::string> save = learn;
            save.insert(save.end(), {"--cuts-out", "fold.cuts"});
            ASSERT_EQ(0, RunProgramIn(LEM_DISCRETIZE_BINARY, dir, save).exitStatus);
            LemRun apply = RunProgramIn(LEM_DISCRETIZE_BINARY, dir,
                                        {"raw/" + fold + "_test.isf", "test.isf", "--cuts", "fold.cuts"});
            ASSERT_EQ(0, apply.exitStatus) << apply.err;
            const std::string train = folds.files[c.method + "/" + fold + "_train.isf"];
            const std::string test = folds.files[c.method + "/" + fold + "_test.isf"];
            EXPECT_EQ(Body(apply.files["train.isf"]), Body(train));
            EXPECT_EQ(Body(apply.files["test.isf"]), Body(test));

            // The fold's saved cuts are those lem-discretize learns on its
            // raw training set, and give its raw test set the fold's intervals.
            const std::string cutsFile = c.method + "/" + fold + ".cuts";
            LemRun saved =
                RunProgramIn(LEM_DISCRETIZE_BINARY, dir, {"raw/" + fold + "_test.isf", "new.isf", "--cuts", cutsFile});
            ASSERT_EQ(0, saved.exitStatus) << saved.err;
            EXPECT_EQ(apply.files["fold.cuts"], folds.files[cutsFile]);
            EXPECT_EQ(Body(test), Body(saved.files["new.isf"]));
            EXPECT_NE(std::string::npos,
                      test.find(" cuts learned on this fold's training set, saved in " + fold + ".cuts\n"));
            EXPECT_EQ(Declaration(train, "x"), Declaration(test, "x"));
            differsFromWhole =
                differsFromWhole || Declaration(train, "x") != Declaration(whole.files["whole.isf"], "x");

            // Rows keep their order, so the raw test rows name the outliers.
            const std::vector<std::string> intervals = Intervals(Declaration(test, "x"));
            ASSERT_FALSE(intervals.empty());
            const std::vector<std::string> rawRows = Rows(raw.files["raw/" + fold + "_test.isf"]);
            const std::vector<std::string> rows = Rows(test);
            ASSERT_EQ(rawRows.size(), rows.size());
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (rawRows[r].compare(0, 6, "-1000 ") == 0) {
                    EXPECT_EQ(0u, rows[r].find(intervals.front() + " ")) << rows[r];
                    ++outliersHeldOut;
                } else if (rawRows[r].compare(0, 5, "1000 ") == 0) {
                    EXPECT_EQ(0u, rows[r].find(intervals.back() + " ")) << rows[r];
                    ++outliersHeldOut;
                }
            }
        }
        EXPECT_TRUE(differsFromWhole);
        EXPECT_EQ(2, outliersHeldOut);
    }
    RemoveRunDirectory(dir);
}

// The three-command study on numeric data: the folds come out discretized,
// so lem meets list attributes only, and lem-classify scores its rules.
TEST(LemFolds, DiscretizedStudyRunsEndToEnd) {
    const std::string dir = MakeRunDirectory({{"num.isf", NumericTable}});
    LemRun folds = RunProgramIn(LEM_FOLDS_BINARY, dir, {"num.isf", "3", "--discretize", "entropy"});
    EXPECT_EQ(0, folds.exitStatus) << folds.err;
    EXPECT_EQ("", folds.err);
    EXPECT_EQ(
        "num.isf: 15 examples, decision c, 3 folds, seed 1\n"
        "discretized: 2 numeric attributes, entropy cuts learned on each training set\n"
        "fold  training      test      cuts\n"
        "   1        10         5         1\n"
        "   2        10         5         1\n"
        "   3        10         5         1\n"
        "cuts files: num_fold1.cuts to num_fold3.cuts\n"
        "configuration: num_cv.cfg\n",
        folds.out);
    for (int k = 1; k <= 3; ++k) {
        for (const char* part : {"_train.isf", "_test.isf"}) {
            const std::string name = "num_fold" + std::to_string(k) + part;
            SCOPED_TRACE(name);
            EXPECT_EQ(0u, Declaration(folds.files[name], "x").find("x: <..")) << folds.files[name];
            EXPECT_EQ("n: <..>", Declaration(folds.files[name], "n"));
        }
    }
    LemRun lem = RunProgramIn(LEM_BINARY, dir, {"num_cv.cfg"});
    EXPECT_EQ(0, lem.exitStatus) << lem.out;
    EXPECT_EQ(std::string::npos, lem.out.find("continuous")) << lem.out;
    EXPECT_NE(std::string::npos, lem.files["num_fold1_rules.isf"].find("rule 1. (x = ..7) => (c = a);"));
    LemRun classify = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"num_cv.cfg"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, classify.exitStatus) << classify.err;
    EXPECT_NE(std::string::npos,
              classify.out.find("overall error rate:  13.33% (2 errors in 15 examples, unclassified 1)"))
        << classify.out;
}

// With --intervals the folds keep their numbers and the configuration asks
// lem for intervals; lem-classify reads that configuration as any other and
// scores the series.
TEST(LemFolds, IntervalsAskLemForIntervalsInTheConfiguration) {
    const std::string dir = MakeRunDirectory({{"num.isf", NumericTable}});
    LemRun plain = RunProgramIn(LEM_FOLDS_BINARY, dir, {"num.isf", "3", "--out", "plain"});
    LemRun folds = RunProgramIn(LEM_FOLDS_BINARY, dir, {"--intervals", "num.isf", "3"});
    ASSERT_EQ(0, plain.exitStatus) << plain.err;
    ASSERT_EQ(0, folds.exitStatus) << folds.err;
    EXPECT_EQ("", folds.err);
    EXPECT_EQ(
        "num.isf: 15 examples, decision c, 3 folds, seed 1\n"
        "fold  training      test\n"
        "   1        10         5\n"
        "   2        10         5\n"
        "   3        10         5\n"
        "configuration: num_cv.cfg (numeric: intervals)\n",
        folds.out);
    const std::string config = folds.files["num_cv.cfg"];
    EXPECT_EQ("passes:   3\ndecision: c\nnumeric: intervals\n", config.substr(config.find("passes:")));
    EXPECT_EQ(std::string::npos, plain.files["plain/num_cv.cfg"].find("\nnumeric:"));
    EXPECT_NE(std::string::npos, config.find("\n! study: numeric = intervals\n"));
    for (int k = 1; k <= 3; ++k) {
        const std::string fold = "num_fold" + std::to_string(k);
        EXPECT_EQ(plain.files["plain/" + fold + "_test.isf"], folds.files[fold + "_test.isf"]) << fold;
        EXPECT_EQ(0u, folds.files.count(fold + ".cuts"));
    }
    ASSERT_EQ(0, RunProgramIn(LEM_BINARY, dir, {"num_cv.cfg"}).exitStatus);
    LemRun classify = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"num_cv.cfg"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, classify.exitStatus) << classify.err;
    EXPECT_NE(std::string::npos, classify.out.find(" in 15 examples, unclassified ")) << classify.out;
}

}  // namespace

namespace {

// Every file of a folder by name, links and all, with what each holds (a link
// as "-> target").
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().lexically_relative(dir).string();
        if (entry.is_symlink()) {
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path());
            files[name].assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

// No program writes over one of its inputs (by any name), removes a link or
// a device it could not write, or leaves an output cut short or a temporary
// file: a refused or failed run leaves the folder exactly as it was.
TEST(Companions, RefusedAndFailedRunsLeaveTheFolderAsItWas) {
    const std::string rules =
        "!\tLEM Single Local Covering\n!\tsmall.isf\n!\tobjects = 5\n!\tattributes = 3\n!\tdecision = d\n"
        "!\tclasses = {yes, no}\n!\tdate\n!\n"
        "rule 1. (a = 1) => (d = yes); [2, 2, 66.67%, 100.00%][2, 0]\n[{1, 2}, {}]\n**END\n";
    const std::string head = "**ATTRIBUTES\na: (integer)\nb: (integer)\nd: [yes, no]\ndecision: d\n**EXAMPLES\n";
    // Rows enough that every output is larger than the file size limit of a
    // block (512 bytes) set below, while the error message is not.
    std::string rows;
    for (int row = 0; row < 200; ++row) rows += std::to_string(row % 7) + " " + std::to_string(row % 3) + " yes\n";
    const std::map<std::string, std::string> files = {
        {"small.isf", SmallTable},
        {"big.isf", head + rows + "**END\n"},
        {"r.isf", rules},
        {"cv.cfg", "*RIR\nin: small\nout: r\ntest: small\npasses: 1\n"},
        {"c.cuts", "a entropy 1.5\n"},
        {"f.fills", "a 1\nb 2\n"},
        {"inc.isf", head + "*include:inc_fold1_test.isf\n**END\n"},
        {"inc_fold1_test.isf", "**EXAMPLES\n1 1 yes\n1 2 yes\n2 1 no\n2 2 yes\n"},
        {"old.csv", "earlier predictions\n"},
    };
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* error;
        const char* shell = nullptr;  // run through sh -c, this text then the program and its arguments
    };
    const Case cases[] = {
        {LEM_CLASSIFY_BINARY,
         {"-p", "r.isf", "r", "small"},
         "lem-classify: error: predictions file r.isf would overwrite input file r.isf\n"},
        {LEM_CLASSIFY_BINARY,
         {"-p", "./small.isf", "r", "small"},
         "lem-classify: error: predictions file ./small.isf would overwrite input file small.isf\n"},
        {LEM_CLASSIFY_BINARY,
         {"-p", "cv.cfg", "cv"},
         "lem-classify: error: predictions file cv.cfg would overwrite input file cv.cfg\n"},
        {LEM_CLASSIFY_BINARY,
         {"-p", "link.csv", "r", "small"},
         "lem-classify: error: cannot write predictions file link.csv: No space left on device\n"},
        {LEM_CLASSIFY_BINARY,
         {"-p", "old.csv", "r", "big"},
         "lem-classify: error: cannot write predictions file old.csv: File too large\n",
         "ulimit -f 1; exec"},
        {LEM_CLASSIFY_BINARY,
         {"--json", "r.isf", "r", "small"},
         "lem-classify: error: JSON report r.isf would overwrite input file r.isf\n"},
        // Refused before the predictions are written.
        {LEM_CLASSIFY_BINARY,
         {"-p", "out.csv", "--html", "./cv.cfg", "cv"},
         "lem-classify: error: study page ./cv.cfg would overwrite input file cv.cfg\n"},
        {LEM_CLASSIFY_BINARY,
         {"--json", "link.csv", "r", "small"},
         "lem-classify: error: cannot write JSON report link.csv: No space left on device\n"},
        {LEM_CLASSIFY_BINARY,
         {"--html", "old.csv", "r", "big"},
         "lem-classify: error: cannot write study page old.csv: File too large\n",
         "ulimit -f 1; exec"},
        {LEM_DISCRETIZE_BINARY,
         {"small.isf", "small.isf"},
         "lem-discretize: error: small.isf would overwrite input file small.isf\n"},
        {LEM_DISCRETIZE_BINARY,
         {"small.isf", "out.isf", "--cuts-out", "small.isf"},
         "lem-discretize: error: small.isf would overwrite input file small.isf\n"},
        {LEM_DISCRETIZE_BINARY,
         {"small.isf", "c.cuts", "--cuts", "c.cuts"},
         "lem-discretize: error: c.cuts would overwrite input file c.cuts\n"},
        {LEM_DISCRETIZE_BINARY,
         {"small.isf", "link.csv"},
         "lem-discretize: error: cannot write link.csv: No space left on device\n"},
        {LEM_DISCRETIZE_BINARY,
         {"big.isf", "old.csv"},
         "lem-discretize: error: cannot write old.csv: File too large\n",
         "ulimit -f 1; exec"},
        {LEM_IMPUTE_BINARY,
         {"small.isf", "./small.isf"},
         "lem-impute: error: ./small.isf would overwrite input file small.isf\n"},
        {LEM_IMPUTE_BINARY,
         {"small.isf", "out.isf", "--fills", "f.fills", "--fills-out", "f.fills"},
         "lem-impute: error: f.fills would overwrite input file f.fills\n"},
        {LEM_IMPUTE_BINARY,
         {"small.isf", "out.isf", "--fills-out", "link.csv"},
         "lem-impute: error: cannot write link.csv: No space left on device\n"},
        {LEM_IMPUTE_BINARY,
         {"big.isf", "old.csv"},
         "lem-impute: error: cannot write old.csv: File too large\n",
         "ulimit -f 1; exec"},
        {LEM_FOLDS_BINARY,
         {"inc.isf", "2"},
         "lem-folds: error: inc_fold1_test.isf would overwrite input file inc_fold1_test.isf\n"},
        {LEM_FOLDS_BINARY,
         {"big.isf", "2"},
         "lem-folds: error: cannot write big_fold1_train.isf: File too large\n",
         "ulimit -f 1; exec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string dir = MakeRunDirectory(files);
        fs::create_symlink("/dev/full", dir + "/link.csv");
        // As after a checkout: every file as old as every other.
        std::vector<std::string> names;
        for (const auto& file : files) names.push_back(file.first);
        SetModified(dir, names, std::chrono::hours(-1));
        const std::map<std::string, std::string> before = Snapshot(dir);
        LemRun run;
        if (c.shell) {
            std::string command = std::string(c.shell) + " " + c.program;
            for (const std::string& arg : c.args) command += " " + arg;
            run = RunProgramIn("/bin/sh", dir, {"-c", command});
        } else {
            run = RunProgramIn(c.program, dir, c.args);
        }
        EXPECT_EQ(1, run.exitStatus);
        EXPECT_EQ(c.error, run.err);
        EXPECT_EQ(before, Snapshot(dir));
        RemoveRunDirectory(dir);
    }
}

}  // namespace

namespace {

// A report that cannot be written (standard output on a full disk) fails the
// run, with the system's reason.
TEST(Companions, AReportThatCannotBeWrittenFailsTheRun) {
    const std::string rules =
        "!\tLEM Single Local Covering\n!\tsmall.isf\n!\tobjects = 5\n!\tattributes = 3\n!\tdecision = d\n"
        "!\tclasses = {yes, no}\n!\tdate\n!\n"
        "rule 1. (a = 1) => (d = yes); [2, 2, 66.67%, 100.00%][2, 0]\n[{1, 2}, {}]\n**END\n";
    struct Case {
        const char* program;
        const char* args;
    };
    const Case cases[] = {
        {LEM_CLASSIFY_BINARY, "r.isf small.isf"}, {LEM_DISCRETIZE_BINARY, "small.isf out.isf"},
        {LEM_FOLDS_BINARY, "small.isf 2"},        {LEM_CLASSIFY_BINARY, "--help"},
        {LEM_FOLDS_BINARY, "--version"},          {LEM_IMPUTE_BINARY, "small.isf out.isf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args);
        const std::string dir = MakeRunDirectory({{"small.isf", SmallTable}, {"r.isf", rules}});
        LemRun run =
            RunProgramIn("/bin/sh", dir, {"-c", std::string("exec ") + c.program + " " + c.args + " >/dev/full"});
        RemoveRunDirectory(dir);
        EXPECT_EQ(1, run.exitStatus);
        const std::string name = fs::path(c.program).filename().string();
        EXPECT_EQ(name + ": error: cannot write to standard output: No space left on device\n", run.err);
    }
}

}  // namespace

namespace {

// Twelve votes on three bills, with a missing vote in seven rows: on the raw
// table lem makes rules with (c = ?), which a missing vote of a new example
// matches whatever its party.
const char* const VoteTable =
    "**ATTRIBUTES\na: [y, n]\nb: [y, n]\nc: [y, n]\nparty: [dem, rep]\ndecision: party\n**EXAMPLES\n"
    "y n y dem\ny ? y dem\n? n y dem\ny n ? dem\ny y y dem\nn y n rep\n"
    "n ? n rep\n? y n rep\nn y ? rep\nn n n rep\ny y n rep\nn ? y dem\n**END\n";

// The study of a table with "?": the training table filled by class, its
// table-wide fills saved and given to the test table, lem on the filled
// table (no condition names "?" any more), lem-classify on the filled test
// table.
TEST(LemImpute, FilledTablesThenLemThenLemClassify) {
    const std::string test =
        "**ATTRIBUTES\na: [y, n]\nb: [y, n]\nc: [y, n]\nparty: [dem, rep]\ndecision: party\n**EXAMPLES\n"
        "? n y dem\nn ? n rep\ny ? ? dem\n? ? n rep\n**END\n";
    const std::string dir =
        MakeRunDirectory({{"vote.isf", VoteTable},
                          {"test.isf", test},
                          {"raw.cfg", "*RIR\nin: vote\nout: raw_rules\npasses: 1\ndecision: party\n"},
                          {"run.cfg", "*RIR\nin: vote_f\nout: rules\npasses: 1\ndecision: party\n"}});
    LemRun learn = RunProgramIn(LEM_IMPUTE_BINARY, dir,
                                {"vote.isf", "vote_f.isf", "--method", "concept", "--fills-out", "vote.fills"});
    ASSERT_EQ(0, learn.exitStatus) << learn.err;
    EXPECT_EQ("", learn.err);
    // By class: b of the dem rows n (3 to 1), c of the rep rows n. Table-wide
    // a and c tie, 5 to 5: y, met first; b is y 5 to 4.
    EXPECT_EQ((std::vector<std::string>{"y n y dem", "y n y dem", "y n y dem", "y n y dem", "y y y dem", "n y n rep",
                                        "n y n rep", "n y n rep", "n y n rep", "n n n rep", "y y n rep", "n n y dem"}),
              Rows(learn.files["vote_f.isf"]));
    EXPECT_EQ("# attribute, fill\na y\nb y\nc y\n", learn.files["vote.fills"]);
    LemRun apply = RunProgramIn(LEM_IMPUTE_BINARY, dir, {"test", "test_f.isf", "--fills", "vote.fills"});
    ASSERT_EQ(0, apply.exitStatus) << apply.err;
    EXPECT_EQ(
        "test.isf: 4 examples, the fills of vote.fills\na: 2 ? filled with y\nb: 3 ? filled with y\n"
        "c: 1 ? filled with y\nwritten: test_f.isf\n",
        apply.out);
    EXPECT_EQ((std::vector<std::string>{"y n y dem", "n y n rep", "y y y dem", "y y n rep"}),
              Rows(apply.files["test_f.isf"]));

    LemRun raw = RunProgramIn(LEM_BINARY, dir, {"raw.cfg"});
    ASSERT_EQ(0, raw.exitStatus) << raw.out;
    EXPECT_NE(std::string::npos, raw.files["raw_rules.isf"].find("(c = ?)"));
    LemRun lem = RunProgramIn(LEM_BINARY, dir, {"run.cfg"});
    ASSERT_EQ(0, lem.exitStatus) << lem.out;
    EXPECT_EQ(std::string::npos, lem.files["rules.isf"].find("= ?)")) << lem.files["rules.isf"];
    EXPECT_NE(std::string::npos, lem.files["rules.isf"].find("rule 1. (c = y) => (party = dem);"));
    LemRun classify = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {"rules", "test_f"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, classify.exitStatus) << classify.err;
    EXPECT_NE(std::string::npos, classify.out.find("examples:        4\ncorrect:         4\n")) << classify.out;
}

// No leak from the test folds into the fills: with either method, with and
// without cuts, each fold's tables are what lem-impute (then lem-discretize)
// makes of that fold's raw training table (learning, the table-wide fills
// saved) and raw test table (applying them), and the fills of the whole
// table differ from some fold's, so fills that saw test rows would show.
TEST(LemFolds, ImputesEachFoldByFillsOfItsTrainingSetAlone) {
    const std::string dir = MakeRunDirectory({{"gap.isf", GappedTable}});
    LemRun raw = RunProgramIn(LEM_FOLDS_BINARY, dir, {"gap.isf", "3", "--out", "raw"});
    ASSERT_EQ(0, raw.exitStatus) << raw.err;
    struct Case {
        std::string method;
        bool discretize;
    };
    const Case cases[] = {{"mode", false}, {"concept", false}, {"mode", true}, {"concept", true}};
    for (const Case& c : cases) {
        const std::string out = c.method + (c.discretize ? "_cut" : "");
        SCOPED_TRACE(out);
        std::vector<std::string> args{"gap.isf", "3", "--out", out, "--impute", c.method};
        if (c.discretize) args.insert(args.end(), {"--discretize", "entropy"});
        LemRun folds = RunProgramIn(LEM_FOLDS_BINARY, dir, args);
        ASSERT_EQ(0, folds.exitStatus) << folds.err;
        // z has its one value in the test set of one fold.
        EXPECT_EQ(
            "lem-folds: warning: gap.isf: every value of attribute 'e' is ?; they are kept\n"
            "lem-folds: warning: gap.isf: fold 3: every value of attribute 'z' in the training set is ?; "
            "they are kept\n" +
                (c.discretize ? std::string() : NumericValuesNote("gap.isf")),
            folds.err);
        EXPECT_NE(std::string::npos, folds.out.find("\nfilled: " + c.method +
                                                    " fills of 5 condition attributes learned on each training set\n"))
            << folds.out;
        EXPECT_NE(std::string::npos,
                  folds.out.find("\nfills files: " + out + "/gap_fold1.fills to " + out + "/gap_fold3.fills\n"));
        // The configuration names them from its own folder.
        EXPECT_NE(std::string::npos, folds.files[out + "/gap_cv.cfg"].find(
                                         "! Missing values filled by " + c.method +
                                         " fills learned on each training set (gap_fold1.fills to gap_fold3.fills)."
                                         "\n! study: table = gap.isf\n"));
        EXPECT_NE(std::string::npos, folds.files[out + "/gap_cv.cfg"].find("\n! study: fills = " + c.method + "\n"));
        LemRun whole = RunProgramIn(LEM_IMPUTE_BINARY, dir, {"gap.isf", "whole.isf", "--fills-out", "whole.fills"});
        ASSERT_EQ(0, whole.exitStatus) << whole.err;
        bool differsFromWhole = false;
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE("fold " + std::to_string(k));
            const std::string fold = "gap_fold" + std::to_string(k);
            // The last run sees every file the runs before it made.
            std::vector<std::vector<std::string>> steps = {
                {LEM_IMPUTE_BINARY, "raw/" + fold + "_train.isf", "train.isf", "--method", c.method, "--fills-out",
                 "fold.fills"},
                {LEM_IMPUTE_BINARY, "raw/" + fold + "_test.isf", "test.isf", "--fills", "fold.fills"}};
            if (c.discretize) {
                steps.push_back({LEM_DISCRETIZE_BINARY, "train.isf", "train_d.isf", "--cuts-out", "fold.cuts"});
                steps.push_back({LEM_DISCRETIZE_BINARY, "test.isf", "test_d.isf", "--cuts", "fold.cuts"});
            }
            LemRun made;
            for (const std::vector<std::string>& step : steps) {
                made = RunProgramIn(step[0], dir, std::vector<std::string>(step.begin() + 1, step.end()));
                ASSERT_EQ(0, made.exitStatus) << made.err;
            }
            const std::string train = folds.files[out + "/" + fold + "_train.isf"];
            const std::string test = folds.files[out + "/" + fold + "_test.isf"];
            EXPECT_EQ(Body(made.files[c.discretize ? "train_d.isf" : "train.isf"]), Body(train));
            EXPECT_EQ(Body(made.files[c.discretize ? "test_d.isf" : "test.isf"]), Body(test));
            EXPECT_EQ(made.files["fold.fills"], folds.files[out + "/" + fold + ".fills"]);
            EXPECT_NE(std::string::npos, test.find("! missing values filled by the table-wide fills of this fold's "
                                                   "training set, saved in " +
                                                   fold + ".fills\n"));
            differsFromWhole = differsFromWhole || made.files["fold.fills"] != whole.files["whole.fills"];
        }
        EXPECT_TRUE(differsFromWhole);

        // The study runs on the filled folds.
        LemRun lem = RunProgramIn(LEM_BINARY, dir, {out + "/gap_cv.cfg"});
        EXPECT_EQ(0, lem.exitStatus) << lem.out;
        LemRun classify = RunProgramIn(LEM_CLASSIFY_BINARY, dir, {out + "/gap_cv.cfg"});
        EXPECT_EQ(0, classify.exitStatus) << classify.err;
        EXPECT_NE(std::string::npos, classify.out.find(" in 15 examples, unclassified ")) << classify.out;
    }
    RemoveRunDirectory(dir);
}

// The report counts the "?" each fold fills in its training and its test
// set (z has no fill in fold 3), and the cuts learned on the filled training
// sets.
TEST(LemFolds, ReportCountsTheFilledValuesOfEachFold) {
    const std::string dir = MakeRunDirectory({{"gap.isf", GappedTable}});
    LemRun folds = RunProgramIn(LEM_FOLDS_BINARY, dir, {"gap.isf", "3", "--impute", "mode", "--discretize", "entropy"});
    RemoveRunDirectory(dir);
    EXPECT_EQ(0, folds.exitStatus) << folds.err;
    EXPECT_EQ(
        "gap.isf: 15 examples, decision c, 3 folds, seed 1\n"
        "filled: mode fills of 5 condition attributes learned on each training set\n"
        "discretized: 2 numeric attributes, entropy cuts learned on each training set\n"
        "fold  training      test  filled training  filled test      cuts\n"
        "   1        10         5               16            7         0\n"
        "   2        10         5               16            7         1\n"
        "   3        10         5                4            5         1\n"
        "fills files: gap_fold1.fills to gap_fold3.fills\n"
        "cuts files: gap_fold1.cuts to gap_fold3.cuts\n"
        "configuration: gap_cv.cfg\n",
        folds.out);
    EXPECT_EQ("# attribute, fill\nx 5\nn 4\nw q\nz ?\ne ?\n", folds.files["gap_fold3.fills"]);
}

}  // namespace
