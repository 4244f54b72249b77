#ifndef LEM_CLASSIFY_REPORTFILES_H
#define LEM_CLASSIFY_REPORTFILES_H

#include <string>
#include <vector>

#include "classify/ReportFigures.h"
#include "util/TextFile.h"

// The reports lem-classify writes to files on request: the JSON report
// (--json) and the study page (--html). An empty name asks for none.
struct ReportFileNames {
    std::string json;
    std::string html;
};

// Refuses a report file that is one of inputs (by any name or link), with an
// error line of program; false then. Runs before anything is written.
bool CheckReportFiles(const char* program, const ReportFileNames& names, const std::vector<InputFile>& inputs);

// Writes each report asked for; each appears under its name only once
// complete. False after an error line when one cannot be written.
bool WriteReportFiles(const char* program, const ReportFileNames& names, const ReportFigures& figures);

#endif
