/*
 * Carries out the table-level steps that the table-changing programs share. A table is read into a
 * StoredTable, the planned outputs are checked against every input, and the table and optional
 * side file are written through one OutputSet. Commit runs only after every file has been opened
 * and completed, so any earlier failure returns before it.
 */
#include "programs/TableJob.h"

#include <memory>
#include <vector>

#include "isf/LoadedTable.h"
#include "programs/OutputSet.h"

bool LoadStoredTable(const std::string& path, const DecisionChoice& choice, StoredTable& table, int& decision,
                     MessageSink& messages) {
    auto read = std::make_unique<LoadedTable>();
    if (!ReadTable(path, *read, messages) || !ResolveDecision(path, *read, choice, decision, messages)) return false;
    table.Assign(*read);
    return true;  // the reader's copy of the values goes with read
}

bool RefuseOverwriting(const StoredTable& table, const std::string& sideIn, const std::string& outPath,
                       const std::string& sideOut, MessageSink& messages) {
    std::vector<InputFile> inputs = table.inputFiles;
    // The side input joins the list only when sideIn is given and IdentifyFile succeeds, and it
    // takes its name from sideIn.
    if (InputFile sideFile; !sideIn.empty() && IdentifyFile(sideIn.c_str(), sideFile)) {
        sideFile.name = sideIn.c_str();
        inputs.push_back(sideFile);
    }
    std::vector<std::string> outputs{outPath};
    if (!sideOut.empty()) outputs.push_back(sideOut);
    return OutputSet(messages).RefuseOverwriting(outputs, inputs);
}

bool WriteTableAndSide(const StoredTable& table, const std::string& outPath, const std::string& comment,
                       const std::string& sideOut, const std::function<bool(std::FILE*)>& writeSide,
                       MessageSink& messages) {
    OutputSet outputs(messages);
    std::FILE* out = outputs.Open(outPath);
    if (!out) return false;
    // The table writer's messages are collected separately and handed to Complete together with
    // the write result.
    MessageSink found = MessageSink::Keeping();
    const bool written = table.Write(out, {comment}, found);
    if (!outputs.Complete(written, found)) return false;
    if (!sideOut.empty()) {
        std::FILE* side = outputs.Open(sideOut);
        // A failed open or write of the side file returns here, before Commit is reached.
        if (!side || !outputs.Complete(writeSide(side))) return false;
    }
    return outputs.Commit();
}
