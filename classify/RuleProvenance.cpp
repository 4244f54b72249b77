#include "classify/RuleProvenance.h"

#include <filesystem>
#include <system_error>

#include "isf/LoadedTable.h"
#include "util/FileName.h"

namespace {

// False with a message when the file's modification time cannot be read.
bool ModificationTime(const std::string& path, std::filesystem::file_time_type& time, MessageSink& messages) {
    std::error_code failure;
    time = std::filesystem::last_write_time(path, failure);
    if (!failure) return true;
    messages.Add(MessageKind::Error, path + ": cannot read the modification time: " + failure.message());
    return false;
}

}  // namespace

bool CheckRulesInducedFrom(const std::string& rulesPath, const RuleFileContents& rules, const std::string& trainingPath,
                           MessageSink& messages) {
    LoadedTable training;
    if (!training.Read(trainingPath)) {
        // The learner showed this table's warnings when it read it; its errors
        // say why the rules cannot be checked.
        for (const std::string& error : training.Messages().Errors())
            messages.Add(MessageKind::Error, trainingPath + ": " + error);
        return false;
    }
    const long examples = training.ExampleCount();
    // The folder is left out: a study folder may have been moved since, or
    // the rules induced from inside it.
    const bool sameName =
        FileName(rules.inputName.c_str()).NameWithExtension() == FileName(trainingPath.c_str()).NameWithExtension();
    if (!sameName || rules.objects != examples) {
        messages.Add(MessageKind::Error, rulesPath + " was induced from " + rules.inputName + " (" +
                                             std::to_string(rules.objects) +
                                             " examples), not from the training table " + trainingPath + " (" +
                                             std::to_string(examples) + " examples): run lem again");
        return false;
    }
    std::filesystem::file_time_type rulesTime, trainingTime;
    if (!ModificationTime(rulesPath, rulesTime, messages) || !ModificationTime(trainingPath, trainingTime, messages))
        return false;
    if (rulesTime < trainingTime) {
        messages.Add(MessageKind::Error,
                     rulesPath + " is older than its training table " + trainingPath + ": run lem again");
        return false;
    }
    return true;
}
