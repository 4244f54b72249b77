#include "classify/ReportFiles.h"

#include "classify/JsonReport.h"
#include "classify/StudyPage.h"
#include "programs/ProgramMessages.h"
#include "util/OutputFile.h"

namespace {

bool WriteText(const char* program, const char* what, const std::string& path, const std::string& text) {
    OutputFile out;
    if (!out.Open(path)) return Fail(program, SystemError(std::string("cannot create ") + what, path));
    std::fwrite(text.data(), 1, text.size(), out.Stream());
    return out.Commit() || Fail(program, SystemError(std::string("cannot write ") + what, path));
}

}  // namespace

bool CheckReportFiles(const char* program, const ReportFileNames& names, const std::vector<InputFile>& inputs) {
    for (const auto& [path, what] : {std::make_pair(names.json, "JSON report"), std::make_pair(names.html, "study page")}) {
        if (path.empty()) continue;
        if (const std::string overwritten = OverwrittenInput({path}, inputs); !overwritten.empty())
            return Fail(program, std::string(what) + " " + overwritten);
    }
    return true;
}

bool WriteReportFiles(const char* program, const ReportFileNames& names, const ReportFigures& figures) {
    return (names.json.empty() || WriteText(program, "JSON report", names.json, JsonReport(figures))) &&
           (names.html.empty() || WriteText(program, "study page", names.html, StudyPage(figures)));
}
