/*
 * Steps of a discretize run on one table. LoadStoredTable reads the table and resolves its
 * decision attribute. RefuseOverwriting checks that no output path names an input, the table's own
 * files or the side input. WriteTableAndSide writes the table and an optional side file such as
 * the cuts. The run calls them in that order, so a fault found in an earlier step comes before any
 * file is created.
 */
#include "discretize/TableJob.h"

#include <memory>
#include <vector>

#include "isf/LoadedTable.h"
#include "programs/ProgramMessages.h"
#include "util/OutputFile.h"

// False when reading or resolving the decision fails. decision receives the attribute chosen by
// ResolveDecision under choice.
bool LoadStoredTable(const char* program, const std::string& path, const DecisionChoice& choice, StoredTable& table,
                     int& decision) {
    auto read = std::make_unique<LoadedTable>();
    if (!ReadTable(program, path, *read) || !ResolveDecision(program, path, *read, choice, decision)) return false;
    table.Assign(*read);
    return true;  // the reader's copy of the values goes with read
}

// True when no output would overwrite an input; otherwise it returns the result of Fail, which
// reports the overwritten file.
bool RefuseOverwriting(const char* program, const StoredTable& table, const std::string& sideIn,
                       const std::string& outPath, const std::string& sideOut) {
    std::vector<InputFile> inputs = table.inputFiles;
    // The side input is checked only when given and when IdentifyFile can identify it. Its name is
    // then set to the path as given.
    if (InputFile sideFile; !sideIn.empty() && IdentifyFile(sideIn.c_str(), sideFile)) {
        sideFile.name = sideIn.c_str();
        inputs.push_back(sideFile);
    }
    std::vector<std::string> outputs{outPath};
    if (!sideOut.empty()) outputs.push_back(sideOut);
    const std::string overwritten = OverwrittenInput(outputs, inputs);
    return overwritten.empty() || Fail(program, overwritten);
}

// Both files are opened before either is written. The table is committed only after both have been
// written, so a failed side write comes before any commit.
bool WriteTableAndSide(const char* program, const StoredTable& table, const std::string& outPath,
                       const std::string& comment, const std::string& sideOut,
                       const std::function<bool(std::FILE*)>& writeSide) {
    const bool withSide = !sideOut.empty();
    OutputFile out, sideFile;
    if (!out.Open(outPath)) return Fail(program, SystemError("cannot create", outPath));
    if (withSide && !sideFile.Open(sideOut)) return Fail(program, SystemError("cannot create", sideOut));
    // Write's own error text goes into the message when it sets one; an empty one is reported as a
    // system error on outPath.
    if (std::string error; !table.Write(out.Stream(), {comment}, error))
        return Fail(program,
                    error.empty() ? SystemError("cannot write", outPath) : "cannot write " + outPath + ": " + error);
    if (withSide && !writeSide(sideFile.Stream())) return Fail(program, SystemError("cannot write", sideOut));
    // The table is committed before the side file.
    if (!out.Commit()) return Fail(program, SystemError("cannot write", outPath));
    if (withSide && !sideFile.Commit()) return Fail(program, SystemError("cannot write", sideOut));
    return true;
}
