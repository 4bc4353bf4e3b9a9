// The progress report as a CSV table (RFC 4180: CRLF line ends, fields quoted where they need it,
// UTF-8 text, and no text cell that a spreadsheet would take for a formula). A header row, then one
// row per student and tracked category: first name, last name, category, level, top level, right,
// tried, file. The figures are as stored, damaged ones too.
#pragma once

#include <string>

#include "report/report_input.h"

std::string reportCsv(const ReportInput& input);
