#include "folds/FoldWriter.h"

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cuts/CutsFile.h"
#include "cuts/TableCuts.h"
#include "fills/FillsFile.h"
#include "folds/SlurmScripts.h"
#include "isf/LoadedTable.h"
#include "isf/TableWriter.h"
#include "programs/OutputSet.h"
#include "programs/ProgramMessages.h"
#include "programs/StoredTable.h"

namespace {

// Doubles every '%' so the text stands for itself in a name template.
std::string TemplateText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        escaped += c;
        if (c == '%') escaped += '%';
    }
    return escaped;
}

// The comment lines of a table of group g: which set of which fold (and
// repetition, and bag) it is, and how it was made. set is "training set",
// "test set" or "bag N of B".
std::vector<std::string> FoldComments(const FoldsOptions& options, const FoldPlan& plan, int g, const std::string& set,
                                      std::size_t examples) {
    const std::string number = std::to_string(g + 1);
    const bool bag = set.compare(0, 4, "bag ") == 0;
    std::string which = plan.name + ".isf, ";
    if (options.repeatGiven)
        which += "repetition " + std::to_string(plan.Repetition(g) + 1) + " of " + std::to_string(plan.repeats) + ", ";
    which += "fold " + std::to_string(plan.Fold(g) + 1) + " of " + std::to_string(plan.k) + ": " + set;
    if (bag) which += ", a bootstrap sample of its training set";
    std::vector<std::string> comments{
        which + " (" + std::to_string(examples) + " examples)",
        "written by lem-folds (seed " + std::to_string(plan.Seed(g)) + ", stratified by " + plan.decisionName + ")"};
    const std::string files = plan.name + "_fold" + number;
    if (options.impute && set == "test set")
        comments.push_back("missing values filled by the table-wide fills of this fold's training set, saved in " +
                           files + ".fills");
    else if (options.impute)
        comments.push_back(std::string("missing values filled by ") + FillMethodName(options.fillMethod) +
                           " fills learned on this fold's training set, its table-wide fills saved in " + files +
                           ".fills");
    if (options.FoldCuts())
        comments.push_back(std::string("numeric attributes cut into intervals by ") +
                           CutMethodName(options.cutting.method) +
                           " cuts learned on this fold's training set, saved in " + files + ".cuts");
    return comments;
}

// Declares attribute a of table (omit), each of its values turned into the
// text it is written as, so that the table keeps them all but lem forms no
// condition on it.
void OmitAttribute(StoredTable& table, int a) {
    const TableWriter writer(table.attributes.data(), table.AttributeCount());
    RXStringVector seen;
    std::unordered_map<std::string, std::size_t> position;
    RXString text;
    for (int row = 0; row < table.RowCount(); ++row) {
        double& value = table.Value(row, a);
        if (IsMissing(value)) continue;
        writer.RowText(a, value, text);  // every value of the table was checked writable
        const auto found = position.emplace(text, seen.size());
        if (found.second) seen.push_back(text);
        value = static_cast<double>(found.first->second);
    }
    AttributeInfo& info = table.attributes[static_cast<std::size_t>(a)];
    info.SetKind(Omit);
    info.SetValues({});
    info.SetSeenValues(seen);
}

// Keeps the attributes kept (ascending) of the condition attributes of bag
// and omits the others (see OmitAttribute); names them at the end of first,
// the bag's first comment line.
void KeepAttributes(const FoldPlan& plan, const std::vector<int>& kept, StoredTable& bag, std::string& first) {
    std::string names;
    std::size_t next = 0;
    for (int a : plan.conditions) {
        if (next < kept.size() && kept[next] == a) {
            names += (next++ == 0 ? "" : ", ") + std::string(bag.attributes[static_cast<std::size_t>(a)].GetName());
            continue;
        }
        OmitAttribute(bag, a);
    }
    first += ", keeping " + std::to_string(kept.size()) + " of " + std::to_string(plan.conditions.size()) +
             " attributes: " + names;
}

// Writes the files of a plan one after the other, in the plan's order,
// into one set of outputs.
class FoldFileWriter {
public:
    FoldFileWriter(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan, MessageSink& messages)
        : options(options), table(table), plan(plan), messages(messages), outputs(messages) {}

    bool WriteAll() {
        for (int g = 0; g < plan.Groups(); ++g)
            if (!WriteFold(g)) return false;
        return WriteConfiguration() && WriteSlurmScripts() && outputs.Commit();
    }

private:
    bool Changes() const { return options.impute || options.Discretize(); }
    bool ChangedRows(const std::vector<int>& rows, int g, bool training, StoredTable& changed);
    bool WriteTable(const std::vector<int>& rows, const StoredTable* changed, const std::vector<std::string>& comments);
    bool WriteFoldTable(const std::vector<int>& rows, int g, bool training);
    bool WriteBags(int g, const std::vector<int>& train);
    bool CutBag(int g, int b, StoredTable& bag, std::vector<AttributeCuts>& cuts, std::vector<std::string>& comments);
    bool WriteSide(const std::function<bool(std::FILE*)>& write);
    bool WriteFold(int g);
    bool WriteConfiguration();
    bool WriteSlurmScripts();
    std::string StudyLines() const;

    const FoldsOptions& options;
    const LoadedTable& table;
    const FoldPlan& plan;
    MessageSink& messages;
    OutputSet outputs;
    std::size_t n = 0;  // the plan's file written next
};

// The given rows of table, a training set or the test set of group g, as
// they are written with --impute or --discretize: their "?" filled (see
// FillFoldTable), then every numeric condition attribute cut into the
// intervals of the group. False after an error when the cuts do not fit.
bool FoldFileWriter::ChangedRows(const std::vector<int>& rows, int g, bool training, StoredTable& changed) {
    changed.Assign(table.Infos(), table.AttributeCount(), table.Examples(), rows);
    FillFoldTable(options, plan, g, training, changed);
    return !options.FoldCuts() ||
           TableCuts::Apply(changed, plan.cuts[static_cast<std::size_t>(g)], plan.decision, messages);
}

// Writes the next file of the plan, a table, after a comment line for each
// of comments: changed when it is not null, else the given rows of table as
// they are.
bool FoldFileWriter::WriteTable(const std::vector<int>& rows, const StoredTable* changed,
                                const std::vector<std::string>& comments) {
    std::FILE* out = outputs.Open(plan.files[n++].path);
    if (!out) return false;
    bool written;
    MessageSink found = MessageSink::Keeping();
    if (changed) {
        written = changed->Write(out, comments, found);
    } else {
        TableWriter writer(table.Infos(), table.AttributeCount());
        for (const std::string& comment : comments) writer.AddComment(comment);
        written = writer.Write(out, table.Examples(), rows, found);
    }
    return outputs.Complete(written, found);
}

// Writes the given rows of table, a training set or the test set of group g,
// as WriteTable does; with --impute or --discretize as ChangedRows changes
// them. Nothing is created when the cuts do not fit the table.
bool FoldFileWriter::WriteFoldTable(const std::vector<int>& rows, int g, bool training) {
    const std::vector<std::string> comments =
        FoldComments(options, plan, g, training ? "training set" : "test set", rows.size());
    if (!Changes()) return WriteTable(rows, nullptr, comments);
    StoredTable changed;
    return ChangedRows(rows, g, training, changed) && WriteTable(rows, &changed, comments);
}

// Writes the bags of group g: each drawn from the training rows train, and
// with --impute or --discretize from those rows filled and cut as the whole
// training set is, so that fills and cuts are learned once per fold. With
// --cuts-per-bag each bag is cut by cuts learned on it alone, saved after
// it; with --subspace it keeps its share of the condition attributes.
bool FoldFileWriter::WriteBags(int g, const std::vector<int>& train) {
    const bool stored = Changes() || options.Subspace();
    StoredTable training;
    if (Changes()) {
        if (!ChangedRows(train, g, true, training)) return false;
    } else if (stored) {
        training.Assign(table.Infos(), table.AttributeCount(), table.Examples(), train);
    }
    for (int b = 0; b < plan.bags; ++b) {
        const std::vector<int> drawn = plan.BagPositions(g, b, train.size());
        std::vector<int> rows;
        for (int position : drawn) rows.push_back(train[static_cast<std::size_t>(position)]);
        std::vector<std::string> comments = FoldComments(
            options, plan, g, "bag " + std::to_string(b + 1) + " of " + std::to_string(plan.bags), rows.size());
        StoredTable bag;
        if (stored) {
            bag.attributes = training.attributes;
            const std::size_t width = training.attributes.size();
            for (int position : drawn)
                bag.values.insert(bag.values.end(),
                                  training.values.begin() + static_cast<std::ptrdiff_t>(position * width),
                                  training.values.begin() + static_cast<std::ptrdiff_t>((position + 1) * width));
        }
        if (options.Subspace()) KeepAttributes(plan, plan.BagAttributes(g, b, train.size()), bag, comments.front());
        std::vector<AttributeCuts> cuts;
        if (options.cutsPerBag && !CutBag(g, b, bag, cuts, comments)) return false;
        if (!WriteTable(rows, stored ? &bag : nullptr, comments)) return false;
        if (options.cutsPerBag && !WriteSide([&](std::FILE* out) { return CutsFile::Write(out, cuts); })) return false;
    }
    return true;
}

// With --cuts-per-bag, learns the cuts of bag b of group g on it alone and
// cuts it with them; says so in its comments. False after an error.
bool FoldFileWriter::CutBag(int g, int b, StoredTable& bag, std::vector<AttributeCuts>& cuts,
                            std::vector<std::string>& comments) {
    const CutMethod method = options.cutting.method;
    const std::string number = std::to_string(static_cast<long long>(g) * plan.bags + b + 1);
    MessageSink found = MessageSink::Keeping();
    if (!TableCuts::CanLearn(bag, method, plan.decision, found))
        return Fail(messages, found, options.tablePath + ": bag " + number + ": ");
    cuts = TableCuts::Learn(bag, method, options.cutting.bins, plan.decision);
    if (!TableCuts::Apply(bag, cuts, plan.decision, found)) return Fail(messages, found, options.tablePath + ": ");
    comments.push_back(std::string("numeric attributes cut into intervals by ") + CutMethodName(method) +
                       " cuts learned on this bag alone, saved in " + plan.name + "_bag" + number + ".cuts");
    return true;
}

// Writes the next file of the plan, a cuts or fills file, through write
// (false when its stream failed).
bool FoldFileWriter::WriteSide(const std::function<bool(std::FILE*)>& write) {
    std::FILE* out = outputs.Open(plan.files[n++].path);
    return out && outputs.Complete(write(out));
}

// Writes the training table (or the bags) and the test table of group g and,
// with --discretize, its cuts (as lem-discretize --cuts-out does), with
// --impute its table-wide fills (as lem-impute --fills-out does).
bool FoldFileWriter::WriteFold(int g) {
    std::vector<int> train, test;
    plan.Rows(g, train, test);
    const std::size_t group = static_cast<std::size_t>(g);
    if (!(options.Bagged() ? WriteBags(g, train) : WriteFoldTable(train, g, true)) || !WriteFoldTable(test, g, false))
        return false;
    if (options.FoldCuts() && !WriteSide([&](std::FILE* out) { return CutsFile::Write(out, plan.cuts[group]); }))
        return false;
    return !options.impute || WriteSide([&](std::FILE* out) { return FillsFile::Write(out, plan.fills[group]); });
}

// Writes the configuration of the series, last of the run's files.
// How the study was made, one "! study: KEY = VALUE" line each, for the
// reports of lem-classify to say (lem reads them as comments).
std::string FoldFileWriter::StudyLines() const {
    const std::pair<const char*, std::string> facts[] = {
        {"table", options.tablePath},
        {"examples", std::to_string(plan.foldOf.front().size())},
        {"folds", std::to_string(plan.k)},
        {"seed", std::to_string(plan.seed)},
        {"repetitions", std::to_string(plan.repeats)},
        {"bags", std::to_string(plan.bags)},
        {"cuts", options.Discretize() ? CutMethodName(options.cutting.method) : "none"},
        {"fills", options.impute ? FillMethodName(options.fillMethod) : "none"},
        {"numeric", options.intervals ? "intervals" : "values"},
    };
    std::string lines;
    for (const auto& fact : facts) lines += std::string("! study: ") + fact.first + " = " + fact.second + "\n";
    return lines;
}

bool FoldFileWriter::WriteConfiguration() {
    const std::string& configPath = plan.files[n].path;
    std::FILE* config = outputs.Open(configPath);
    if (!config) return false;
    // Names relative to the configuration's own folder, where every file goes.
    const std::string stemTemplate = TemplateText(plan.name);
    const int k = plan.k;
    const int groups = plan.Groups();
    std::string study = std::to_string(k) + "-fold cross-validation";
    if (plan.repeats > 1) study = std::to_string(plan.repeats) + " x " + study;
    if (options.Bagged()) study += " with " + std::to_string(plan.bags) + " bags per fold";
    std::string notes;
    if (plan.repeats > 1)
        notes += "! Repetition r holds folds (r-1) x " + std::to_string(k) + " + 1 to r x " + std::to_string(k) +
                 ", dealt with seed " + std::to_string(options.seed) + " + r - 1.\n";
    if (options.Bagged())
        notes += "! Bags (f-1) x " + std::to_string(plan.bags) + " + 1 to f x " + std::to_string(plan.bags) +
                 " sample the training set of fold f; \"test\" is numbered by fold.\n";
    if (options.bagSeedGiven)
        notes += "! Bags drawn with bag seed " + std::to_string(options.bagSeed) +
                 (plan.repeats > 1 ? " + r - 1" : "") + ".\n";
    if (options.impute)
        notes += std::string("! Missing values filled by ") + FillMethodName(options.fillMethod) +
                 " fills learned on each training set (" + plan.name + "_fold1.fills to " + plan.name + "_fold" +
                 std::to_string(groups) + ".fills).\n";
    if (options.Subspace())
        notes += "! Each bag keeps " + std::to_string(plan.kept) + " of the " + std::to_string(plan.conditions.size()) +
                 " condition attributes, named in its first line; it declares the others (omit).\n";
    if (options.cutsPerBag)
        notes += std::string("! Numeric attributes cut into intervals by ") + CutMethodName(options.cutting.method) +
                 " cuts learned on each bag alone (" + plan.name + "_bag1.cuts to " + plan.name + "_bag" +
                 std::to_string(groups * plan.bags) + ".cuts); the test sets keep their numbers.\n";
    notes += StudyLines();
    const std::string trainingTemplate = stemTemplate + (options.Bagged() ? "_bag%d_train.isf" : "_fold%d_train.isf");
    const std::string rulesTemplate = stemTemplate + (options.Bagged() ? "_bag%d_rules.isf" : "_fold%d_rules.isf");
    std::fprintf(config,
                 "! %s of %s.isf, %s (%s).\n"
                 "! The file names below are relative to this file's folder, which may be moved.\n"
                 "! lem %s induces the rules of every %s;\n"
                 "! lem-classify %s then classifies every test set with %s.\n"
                 "%s"
                 "*RIR\n"
                 "in:       %s\n"
                 "out:      %s\n"
                 "test:     %s_fold%%d_test.isf\n"
                 "passes:   %d\n"
                 "decision: %s\n",
                 study.c_str(), plan.name.c_str(), "written by lem-folds", plan.SeedText().c_str(), configPath.c_str(),
                 options.Bagged() ? "bag" : "training set", configPath.c_str(),
                 options.Bagged() ? "the vote of its fold's bags" : "them", notes.c_str(), trainingTemplate.c_str(),
                 rulesTemplate.c_str(), stemTemplate.c_str(), groups * plan.bags, plan.decisionName.c_str());
    if (options.intervals) std::fprintf(config, "numeric: intervals\n");
    if (options.repeatGiven) std::fprintf(config, "repeat:   %d\n", plan.repeats);
    if (options.bagGiven) std::fprintf(config, "bag:      %d\n", plan.bags);
    ++n;
    return outputs.Complete();
}

// With --slurm, the job array and the scoring job of the series, as the
// last files of the run.
bool FoldFileWriter::WriteSlurmScripts() {
    if (!options.slurm) return true;
    SlurmStudy study;
    study.name = plan.name;
    study.config = plan.name + "_cv.cfg";
    study.passes = plan.Groups() * plan.bags;
    study.perTask = static_cast<int>(options.perTask);
    for (const std::string& text : {StudyBatchScript(study), ScoreBatchScript(study)}) {
        std::FILE* out = outputs.Open(plan.files[n].path);
        if (!out) return false;
        std::fputs(text.c_str(), out);
        ++n;
        if (!outputs.Complete()) return false;
    }
    return true;
}

}  // namespace

bool WriteFoldPlan(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan, MessageSink& messages) {
    return FoldFileWriter(options, table, plan, messages).WriteAll();
}
