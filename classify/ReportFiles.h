#ifndef LEM_CLASSIFY_REPORTFILES_H
#define LEM_CLASSIFY_REPORTFILES_H

#include <string>
#include <vector>

#include "classify/ReportFigures.h"
#include "programs/OutputSet.h"
#include "util/TextFile.h"

// The reports lem-classify writes to files on request: the JSON report
// (--json) and the study page (--html). An empty name asks for none.
struct ReportFileNames {
    std::string json;
    std::string html;
};

// Refuses a report file that is one of inputs (by any name or link); false
// after the error. Runs before anything is written.
bool RefuseReportFiles(OutputSet& outputs, const ReportFileNames& names, const std::vector<InputFile>& inputs);

// Writes and completes each report asked for as a file of outputs, which
// puts it in place with the others. False after the error when one cannot
// be written.
bool WriteReportFiles(OutputSet& outputs, const ReportFileNames& names, const ReportFigures& figures);

#endif
