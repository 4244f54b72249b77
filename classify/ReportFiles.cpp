/*
 * Checks and writes the optional JSON report and study page through an OutputSet, skipping any
 * whose name is empty. The refusal check runs before anything is written, so that no input file is
 * overwritten.
 */
#include "classify/ReportFiles.h"

#include "classify/JsonReport.h"
#include "classify/StudyPage.h"

namespace {

// Writes the text in one call and returns what Complete reports; it returns false at once when the
// file cannot be opened.
bool WriteText(OutputSet& outputs, const char* kind, const std::string& path, const std::string& text) {
    std::FILE* out = outputs.Open(path, kind);
    if (!out) return false;
    std::fwrite(text.data(), 1, text.size(), out);
    return outputs.Complete();
}

}  // namespace

bool RefuseReportFiles(OutputSet& outputs, const ReportFileNames& names, const std::vector<InputFile>& inputs) {
    for (const auto& [path, kind] :
         {std::make_pair(names.json, "JSON report"), std::make_pair(names.html, "study page")})
        if (!path.empty() && !outputs.RefuseOverwriting({path}, inputs, kind)) return false;
    return true;
}

bool WriteReportFiles(OutputSet& outputs, const ReportFileNames& names, const ReportFigures& figures) {
    // && stops at the first failure, so no study page is written after a failed JSON report.
    return (names.json.empty() || WriteText(outputs, "JSON report", names.json, JsonReport(figures))) &&
           (names.html.empty() || WriteText(outputs, "study page", names.html, StudyPage(figures)));
}
