#include "discretize/DiscretizeMain.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "discretize/CutOptions.h"
#include "discretize/CutsFile.h"
#include "discretize/StoredTable.h"
#include "discretize/TableCuts.h"
#include "util/FileName.h"
#include "util/OutputFile.h"
#include "util/ProgramMessages.h"

namespace {

const char* const Program = "lem-discretize";
const char* const Version = "1.0";

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: %s [OPTION]... TABLE[.isf] OUT.isf\n"
                 "Cuts every continuous, integer and numbercoded attribute of TABLE that is no\n"
                 "decision into intervals and writes the table to OUT.isf with each of them an\n"
                 "ordered list of intervals (..2.5, 2.5..7, 7..). A value on a cut belongs to\n"
                 "the interval above it; \"?\" stays \"?\".\n"
                 "\n"
                 "  -m, --method M       entropy (default), frequency, width or discernibility\n"
                 "  -b, --bins K         intervals per attribute for frequency and width (default %d)\n"
                 "  -d, --decision NAME  the class of entropy and discernibility, when the table\n"
                 "                       declares none or several decision attributes\n"
                 "  -o, --cuts-out FILE  also write the cuts to FILE\n"
                 "  -c, --cuts FILE      apply the cuts saved in FILE instead of learning them\n"
                 "  -h, --help           show this help and exit\n"
                 "  -V, --version        show the version and exit\n",
                 Program, CutOptions::DefaultBins);
}

int Usage(const std::string& message) {
    return UsageError(Program, message);
}

int Failure(const std::string& message) {
    return RunError(Program, message);
}

}  // namespace

int LemDiscretizeMain(int argc, char** argv) {
    static const option options[] = {
        {"method", required_argument, nullptr, 'm'},   {"bins", required_argument, nullptr, 'b'},
        {"decision", required_argument, nullptr, 'd'}, {"cuts-out", required_argument, nullptr, 'o'},
        {"cuts", required_argument, nullptr, 'c'},     {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},        {nullptr, 0, nullptr, 0},
    };
    CutOptions choice;
    std::string decision, cutsOut, cutsIn;
    opterr = 0;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, ":m:b:d:o:c:hV", options, nullptr)) != -1;) {
        switch (c) {
        case 'm':
            if (const std::string error = choice.TakeMethod(optarg); !error.empty()) return Usage(error);
            break;
        case 'b':
            if (const std::string error = choice.TakeBins(optarg); !error.empty()) return Usage(error);
            break;
        case 'd':
            decision = optarg;
            break;
        case 'o':
            cutsOut = optarg;
            break;
        case 'c':
            cutsIn = optarg;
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
    if (argc - optind != 2)
        return Usage(argc - optind < 2 ? "missing arguments: TABLE OUT.isf" : "too many arguments");
    if (!cutsIn.empty() && (choice.methodGiven || choice.binsGiven))
        return Usage("--cuts applies saved cuts; it takes no --method or --bins");
    if (const std::string error = choice.CheckBins(); !error.empty()) return Usage(error);
    const CutMethod method = choice.method;

    FileName tableName(argv[optind]);
    tableName.SetDefaultExtension("isf");
    const std::string tablePath = tableName.c_str();
    const std::string outPath = argv[optind + 1];
    StoredTable table;
    std::vector<std::string> errors, warnings;
    const bool read = table.Read(tablePath, errors, warnings);
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "%s: warning: %s: %s\n", Program, tablePath.c_str(), warning.c_str());
    if (!read) {
        for (const std::string& error : errors) Failure(tablePath + ": " + error);
        return 1;
    }

    int decisionIndex = -1;
    if (!decision.empty()) {
        decisionIndex = table.FindAttribute(decision);
        if (decisionIndex < 0) return Failure(tablePath + ": no attribute named '" + decision + "'");
    } else {
        std::vector<int> declared;
        for (int k = 0; k < table.AttributeCount(); ++k)
            if (table.attributes[k].IsDecision()) declared.push_back(k);
        if (declared.size() == 1) {
            decisionIndex = declared.front();
        } else if (cutsIn.empty() && CutOptions::IsSupervised(method)) {
            return Failure(tablePath + (declared.empty() ? ": the table declares no decision attribute"
                                                         : ": the table declares several decision attributes") +
                           "; name the class of the " + CutMethodName(method) + " method with --decision");
        }
    }

    std::vector<InputFile> inputs = table.inputFiles;
    if (InputFile cutsFile; !cutsIn.empty() && IdentifyFile(cutsIn.c_str(), cutsFile)) {
        cutsFile.name = cutsIn.c_str();
        inputs.push_back(cutsFile);
    }
    std::vector<std::string> outputs{outPath};
    if (!cutsOut.empty()) outputs.push_back(cutsOut);
    if (const std::string overwritten = OverwrittenInput(outputs, inputs); !overwritten.empty())
        return Failure(overwritten);

    std::vector<AttributeCuts> cuts;
    std::string error;
    if (!cutsIn.empty()) {
        if (!CutsFile::Read(cutsIn.c_str(), cuts, error)) return Failure(error);
    } else {
        if (!TableCuts::CanLearn(table, method, decisionIndex, error)) return Failure(tablePath + ": " + error);
        cuts = TableCuts::Learn(table, method, choice.bins, decisionIndex);
    }
    if (!TableCuts::Apply(table, cuts, decisionIndex, error))
        return Failure((cutsIn.empty() ? tablePath : cutsIn) + ": " + error);

    const std::string source = cutsIn.empty() ? std::string(CutMethodName(method)) + " cuts" : "the cuts of " + cutsIn;
    // Both files appear only once both are complete.
    OutputFile out, cutsFile;
    if (!out.Open(outPath)) return Failure("cannot create " + outPath + ": " + std::strerror(errno));
    if (!cutsOut.empty() && !cutsFile.Open(cutsOut))
        return Failure("cannot create " + cutsOut + ": " + std::strerror(errno));
    if (!table.Write(out.Stream(), {tablePath + " discretized by " + Program + " with " + source}, error)) {
        if (error.empty()) error = std::strerror(errno);
        return Failure("cannot write " + outPath + ": " + error);
    }
    if (!cutsOut.empty() && !CutsFile::Write(cutsFile.Stream(), cuts))
        return Failure("cannot write " + cutsOut + ": " + std::strerror(errno));
    if (!out.Commit()) return Failure("cannot write " + outPath + ": " + std::strerror(errno));
    if (!cutsOut.empty() && !cutsFile.Commit()) return Failure("cannot write " + cutsOut + ": " + std::strerror(errno));

    std::printf("%s: %d examples, %s\n", tablePath.c_str(), table.RowCount(), source.c_str());
    if (cuts.empty()) std::printf("no numeric condition attribute: the table is copied unchanged\n");
    for (const AttributeCuts& attribute : cuts) {
        const std::size_t n = attribute.cuts.size();
        if (n == 0)
            std::printf("%s: no cut, a single interval\n", attribute.attribute.c_str());
        else
            std::printf("%s: %zu cut%s, %zu intervals\n", attribute.attribute.c_str(), n, n == 1 ? "" : "s", n + 1);
    }
    std::printf("written: %s%s%s\n", outPath.c_str(), cutsOut.empty() ? "" : ", ", cutsOut.c_str());
    return std::ferror(stdout) ? 1 : 0;
}
