#include "programs/ProgramTable.h"

#include <vector>

#include "isf/LoadedTable.h"
#include "programs/ProgramMessages.h"
#include "util/FileName.h"

std::string IsfPath(const std::string& argument) {
    FileName name(argument.c_str());
    name.SetDefaultExtension("isf");
    return name.c_str();
}

bool ReadTable(const char* program, const std::string& path, LoadedTable& table) {
    const bool read = table.Read(path);
    for (const std::string& warning : table.Messages().Warnings()) Warning(program, path + ": " + warning);
    if (read) return true;
    for (const std::string& error : table.Messages().Errors()) RunError(program, path + ": " + error);
    return false;
}

bool ResolveDecision(const char* program, const std::string& path, const LoadedTable& table,
                     const DecisionChoice& choice, int& index) {
    if (!choice.name.empty()) {
        index = table.FindAttribute(choice.name);
        return index >= 0 || Fail(program, path + ": no attribute named '" + choice.name + "'");
    }
    const std::vector<int> declared = table.DecisionAttributes();
    index = declared.size() == 1 ? declared.front() : -1;
    if (index >= 0 || !choice.needed) return true;
    return Fail(program, path +
                             (declared.empty() ? ": the table declares no decision attribute"
                                               : ": the table declares several decision attributes") +
                             "; " + choice.hint);
}
