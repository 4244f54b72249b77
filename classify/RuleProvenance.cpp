#include "classify/RuleProvenance.h"

#include <filesystem>
#include <system_error>

#include "isf/LoadedTable.h"

namespace {

// False with a message when the file's modification time cannot be read.
bool ModificationTime(const std::string& path, std::filesystem::file_time_type& time,
                      std::vector<std::string>& errors) {
    std::error_code failure;
    time = std::filesystem::last_write_time(path, failure);
    if (!failure) return true;
    errors.push_back(path + ": cannot read the modification time: " + failure.message());
    return false;
}

}  // namespace

bool CheckRulesInducedFrom(const std::string& rulesPath, const RuleFileContents& rules,
                           const std::string& trainingPath, std::vector<std::string>& errors) {
    LoadedTable training;
    if (!training.Read(trainingPath)) {
        // The learner showed this table's warnings when it read it; its errors
        // say why the rules cannot be checked.
        for (const std::string& error : training.Messages().Errors()) errors.push_back(trainingPath + ": " + error);
        return false;
    }
    const long examples = training.ExampleCount();
    if (rules.inputName != trainingPath || rules.objects != examples) {
        errors.push_back(rulesPath + " was induced from " + rules.inputName + " (" + std::to_string(rules.objects) +
                         " examples), not from the training table " + trainingPath + " (" +
                         std::to_string(examples) + " examples): run lem again");
        return false;
    }
    std::filesystem::file_time_type rulesTime, trainingTime;
    if (!ModificationTime(rulesPath, rulesTime, errors) || !ModificationTime(trainingPath, trainingTime, errors))
        return false;
    if (rulesTime < trainingTime) {
        errors.push_back(rulesPath + " is older than its training table " + trainingPath + ": run lem again");
        return false;
    }
    return true;
}
