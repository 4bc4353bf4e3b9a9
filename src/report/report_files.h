// Making the progress report from a records file: the file is read as the tutor reads it at start-up
// and never written; tallywhirl-report.html and tallywhirl-report.csv are written crash-safely (each
// complete or not there at all) into the output directory, which is the records file's own directory
// unless another is given. Nothing else is written: an output name that is the records file, a
// symbolic link or anything but a plain file is refused.
#pragma once

#include <string>

#include "report/report_html.h"

constexpr const char* ReportHtmlName = "tallywhirl-report.html";
constexpr const char* ReportCsvName = "tallywhirl-report.csv";

// True when both files were written, with the paths written in message; false with a message for the
// user (what failed, the path and the reason) otherwise.
bool writeReportFiles(const std::string& recordsFile, const std::string& outDirectory, const ReportDate& date,
                      std::string& message);
