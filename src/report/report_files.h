// Making the progress report from records files: each file is read as the tutor reads it at start-up
// and never written; tallywhirl-report.html and tallywhirl-report.csv are written together into the
// output directory (the first records file's own directory unless another is given): both are
// replaced or neither. Nothing else is written: an output name that is one of the records files, a
// symbolic link or anything but a plain file is refused.
#pragma once

#include <string>
#include <vector>

#include "report/report_input.h"

constexpr const char* ReportHtmlName = "tallywhirl-report.html";
constexpr const char* ReportCsvName = "tallywhirl-report.csv";

// Reads the records files into input.files, in order. A folder stands for every plain file in it whose
// name ends in .DAT in any case (hidden files left out), by name; a file named twice is read once.
// Each file's loader warnings go into its warnings. False, with a message for the user in lines (the
// full path, the reason, what to do), when a file cannot be read or a folder holds no records files;
// input is then incomplete and nothing should be written.
bool readReportInput(const std::vector<std::string>& records, ReportInput& input, std::string& message);

// Writes the two files for input; true with the paths written in message, false with a message for
// the user (what failed, the path and the reason) otherwise.
bool writeReportFiles(const ReportInput& input, const std::string& outDirectory, std::string& message);
