/*
 * Splits a table into K folds stratified by a decision attribute and writes the training and test
 * tables of each fold plus a configuration file that runs the cross-validation. Options and the
 * two operands are parsed first. The table is then read and its decision attribute chosen, and
 * each example's decision value becomes a class key for AssignFolds. One TableWriter check over
 * every row runs before any file is created. Fold files are written next, the configuration after
 * them, and the per-fold report is printed only once all writing has succeeded; any failure
 * returns at once with a message.
 */
#include "classify/FoldsMain.h"

#include <getopt.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "classify/FoldSplitter.h"
#include "classify/LoadedTable.h"
#include "util/ProgramMessages.h"
#include "isf/TableWriter.h"
#include "util/FileName.h"

namespace fs = std::filesystem;

namespace {

const char* const Program = "lem-folds";
const char* const Version = "1.0";

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: %s [--seed N] [--decision NAME] [--out DIR] TABLE[.isf] K\n"
                 "Splits TABLE into K folds, stratified by the decision attribute, and writes\n"
                 "NAME_foldk_train.isf and NAME_foldk_test.isf for k = 1..K and NAME_cv.cfg, so that\n"
                 "'lem NAME_cv.cfg' then 'lem-classify NAME_cv.cfg' run the cross-validation.\n"
                 "\n"
                 "  -s, --seed N         seed of the shuffle (default 1)\n"
                 "  -d, --decision NAME  the decision attribute, when the table declares none or several\n"
                 "  -o, --out DIR        write the files into DIR (default: the current directory)\n"
                 "  -h, --help           show this help and exit\n"
                 "  -V, --version        show the version and exit\n",
                 Program);
}

int Usage(const std::string& message) {
    return UsageError(Program, message);
}

int Failure(const std::string& message) {
    return RunError(Program, message);
}

// A whole unsigned decimal number, nothing else.
bool ParseUnsigned(const char* text, std::uint64_t& value) {
    // The first character must be a digit, because strtoull would otherwise accept leading blanks
    // and a sign, and "-1" would wrap to a huge value.
    if (!*text || !(*text >= '0' && *text <= '9')) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    // errno catches overflow past the 64-bit range, and a nonzero *end catches trailing text such
    // as "3x".
    if (errno != 0 || *end) return false;
    value = parsed;
    return true;
}

// The table's name without directory and extension: "data/Income.isf" gives "Income".
std::string BaseName(const std::string& path) {
    // ':' counts as a separator too, so "C:Income.isf" gives "Income".
    const std::size_t separator = path.find_last_of("/\\:");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind('.');
    // dot > 0 keeps a leading dot, so ".isf" stays whole, while "a.b.isf" loses only its last
    // extension and gives "a.b".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// Doubles every '%' so the text stands for itself in a name template.
std::string TemplateText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        escaped += c;
        // Example: "50%" becomes "50%%", so the configuration's reader does not take it for the
        // start of a %d template.
        if (c == '%') escaped += '%';
    }
    return escaped;
}

bool WriteTableFile(const std::string& path, TableWriter& writer, const TExample* examples,
                    const std::vector<int>& rows, std::string& error) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writer.Write(out, examples, rows);
    // The file is closed even when Write failed, and the writer's own error is appended only when
    // it has one.
    if (std::fclose(out) != 0 || !written) {
        error = "cannot write " + path + " completely" + (writer.Error().empty() ? "" : ": " + writer.Error());
        return false;
    }
    return true;
}

}  // namespace

int LemFoldsMain(int argc, char** argv) {
    static const option options[] = {
        {"seed", required_argument, nullptr, 's'},     {"decision", required_argument, nullptr, 'd'},
        {"out", required_argument, nullptr, 'o'},      {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},        {nullptr, 0, nullptr, 0},
    };
    std::uint64_t seed = 1;
    std::string decision, outDir;
    // opterr = 0 silences getopt's own messages and resetting optind lets the parse run again in
    // the same process. The leading ':' in the option string makes a missing option argument
    // return ':', which the default case reports with the offending word.
    opterr = 0;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, ":s:d:o:hV", options, nullptr)) != -1;) {
        switch (c) {
        case 's':
            if (!ParseUnsigned(optarg, seed)) return Usage(std::string("invalid seed '") + optarg + "'");
            break;
        case 'd':
            decision = optarg;
            break;
        case 'o':
            outDir = optarg;
            break;
        case 'h':
            PrintUsage(stdout);
            return 0;
        case 'V':
            std::printf("%s %s\n", Program, Version);
            return 0;
        default:
            return OptionError(Program, c, argv[optind - 1]);
        }
    }
    // Exactly two operands must remain after the options, TABLE and K.
    if (argc - optind != 2)
        return Usage(argc - optind < 2 ? "missing arguments: TABLE K" : "too many arguments");
    std::uint64_t folds = 0;
    // K of 0 or 1 is refused, since a cross-validation needs at least two folds.
    if (!ParseUnsigned(argv[optind + 1], folds) || folds < 2)
        return Usage(std::string("K must be a whole number of at least 2, not '") + argv[optind + 1] + "'");

    FileName tableName(argv[optind]);
    tableName.SetDefaultExtension("isf");
    const std::string tablePath = tableName.c_str();
    LoadedTable table;
    const bool read = table.Read(tablePath);
    // Warnings are printed whether or not the read succeeded, and every error is reported before
    // the status 1 is returned.
    for (const std::string& warning : table.Warnings())
        std::fprintf(stderr, "%s: warning: %s: %s\n", Program, tablePath.c_str(), warning.c_str());
    if (!read) {
        for (const std::string& error : table.Errors()) Failure(tablePath + ": " + error);
        return 1;
    }

    int decisionIndex = -1;
    if (!decision.empty()) {
        decisionIndex = table.FindAttribute(decision);
        if (decisionIndex < 0) return Failure(tablePath + ": no attribute named '" + decision + "'");
    } else {
        const std::vector<int> declared = table.DecisionAttributes();
        // Without --decision the table must declare exactly one decision attribute, and both none
        // and several are refused.
        if (declared.size() != 1)
            return Failure(tablePath + (declared.empty() ? ": the table declares no decision attribute"
                                                         : ": the table declares several decision attributes") +
                           "; name one with --decision");
        decisionIndex = declared.front();
        decision = table.Infos()[decisionIndex].GetName();
    }
    const int exampleCount = table.ExampleCount();
    // K is compared as a 64-bit value before it is narrowed to int, so an oversized K cannot wrap.
    // After this test the cast below always fits.
    if (folds > static_cast<std::uint64_t>(exampleCount))
        return Failure(tablePath + ": " + std::to_string(folds) + " folds need at least as many examples; the table has " +
                       std::to_string(exampleCount));
    const int k = static_cast<int>(folds);

    std::vector<std::uint64_t> classOf(static_cast<std::size_t>(exampleCount));
    for (int j = 0; j < exampleCount; ++j) {
        const double value = table.Examples()[j].GetValue(decisionIndex);
        // The double's bit pattern is copied into the key, so equal values give equal keys and
        // values such as 1.0 and 1.5 stay separate classes without any rounding.
        std::memcpy(&classOf[static_cast<std::size_t>(j)], &value, sizeof value);
    }
    const std::vector<int> foldOf = AssignFolds(classOf, k, seed);

    TableWriter writer(table.Infos(), table.AttributeCount());
    std::vector<int> all(static_cast<std::size_t>(exampleCount));
    for (int j = 0; j < exampleCount; ++j) all[static_cast<std::size_t>(j)] = j;
    // Every row is checked once before any file exists, so a table the writer cannot represent
    // fails without leaving partial fold files.
    if (!writer.Check(table.Examples(), all)) return Failure(tablePath + ": " + writer.Error());

    const std::string name = BaseName(tablePath);
    std::string prefix;
    // A trailing '/' on DIR is kept as it is, so the prefix never gets a doubled slash.
    if (!outDir.empty()) prefix = outDir.back() == '/' ? outDir : outDir + "/";
    const std::string stem = prefix + name;
    const std::string configPath = stem + "_cv.cfg";
    // The names are written into the configuration file, so a stem holding '!', '#' or '|', or one
    // starting with a blank or tab, is refused.
    if ((stem + "_fold%d_train.isf").find_first_of("!#|") != std::string::npos || stem.find_first_of(" \t") == 0)
        return Failure("the file names '" + stem + "_...' cannot stand in a configuration file (they hold '!', '#', '|' or start with a blank)");

    if (!outDir.empty()) {
        std::error_code failed;
        // The error_code overload reports failure instead of throwing, and a directory that
        // already exists is not an error.
        fs::create_directories(outDir, failed);
        if (failed) return Failure("cannot create directory " + outDir + ": " + failed.message());
    }

    // The report goes out once every file is written.
    std::string report;
    char line[256];
    std::snprintf(line, sizeof line, "%4s  %8s  %8s\n", "fold", "training", "test");
    report += line;
    std::string error;
    for (int f = 0; f < k; ++f) {
        std::vector<int> train, test;
        // Each example lands in exactly one list: in the test set of the fold AssignFolds gave it,
        // and in the training set of every other fold.
        for (int j = 0; j < exampleCount; ++j) (foldOf[static_cast<std::size_t>(j)] == f ? test : train).push_back(j);
        const std::string number = std::to_string(f + 1);
        const std::string about = name + ".isf, fold " + number + " of " + std::to_string(k);
        const std::string made = "written by lem-folds (seed " + std::to_string(seed) + ", stratified by " + decision + ")";
        TableWriter trainWriter(table.Infos(), table.AttributeCount());
        trainWriter.AddComment(about + ": training set (" + std::to_string(train.size()) + " examples)");
        trainWriter.AddComment(made);
        TableWriter testWriter(table.Infos(), table.AttributeCount());
        testWriter.AddComment(about + ": test set (" + std::to_string(test.size()) + " examples)");
        testWriter.AddComment(made);
        // If the training file fails, the test file is not attempted, and files of earlier folds
        // stay on disk.
        if (!WriteTableFile(stem + "_fold" + number + "_train.isf", trainWriter, table.Examples(), train, error) ||
            !WriteTableFile(stem + "_fold" + number + "_test.isf", testWriter, table.Examples(), test, error))
            return Failure(error);
        std::snprintf(line, sizeof line, "%4d  %8zu  %8zu\n", f + 1, train.size(), test.size());
        report += line;
    }

    // The configuration is written last, so it exists only once every fold file has been written.
    std::FILE* config = std::fopen(configPath.c_str(), "w");
    if (!config) return Failure("cannot create " + configPath + ": " + std::strerror(errno));
    const std::string stemTemplate = TemplateText(stem);
    // Each %%d prints a literal %d template. The stem goes in through %s as stemTemplate, so its
    // doubled '%' reach the file unchanged.
    std::fprintf(config,
                 "! %d-fold cross-validation of %s.isf, %s (seed %llu).\n"
                 "! lem %s_cv.cfg induces the rules of every training set;\n"
                 "! lem-classify %s_cv.cfg then classifies every test set with them.\n"
                 "*RIR\n"
                 "in:       %s_fold%%d_train.isf\n"
                 "out:      %s_fold%%d_rules.isf\n"
                 "test:     %s_fold%%d_test.isf\n"
                 "passes:   %d\n"
                 "decision: %s\n",
                 k, name.c_str(), "written by lem-folds", static_cast<unsigned long long>(seed), name.c_str(),
                 name.c_str(), stemTemplate.c_str(), stemTemplate.c_str(), stemTemplate.c_str(), k, decision.c_str());
    // The stream's error flag is read before fclose, since the stream cannot be queried after
    // closing.
    const bool written = !std::ferror(config);
    if (std::fclose(config) != 0 || !written) return Failure("cannot write " + configPath + " completely");
    std::printf("%s: %d examples, decision %s, %d folds, seed %llu\n", tablePath.c_str(), exampleCount,
                decision.c_str(), k, static_cast<unsigned long long>(seed));
    std::fputs(report.c_str(), stdout);
    std::printf("configuration: %s\n", configPath.c_str());
    // A failure while printing to standard output still turns the exit status into 1.
    return std::ferror(stdout) ? 1 : 0;
}
