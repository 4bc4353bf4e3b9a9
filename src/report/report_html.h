// The progress report as one self-contained HTML page made from one or more records images: inline
// CSS and SVG, no script, nothing fetched. It opens with the class overview (report_overview.h), then
// a section per signed-in student (free places are left out), each printed on a page of its own on A4
// or Letter: the name and the file it comes from, a table of the nine tracked categories (level, top
// level, right, tried, share right), the bar chart, the twelve word-problem names and a note on how
// levels and counts arise. Values no run of the tutor can store are shown as "not valid in the file".
// Every text from the records or the command line is escaped. From 320 CSS pixels wide up nothing
// needs sideways scrolling: the tables reflow and the chart takes a narrow layout.
#pragma once

#include <string>

#include "report/report_input.h"

// "20 December 2026": day first and the month in words, read the same way in every country.
std::string reportDateText(const ReportDate& date);
// "2026-12-20".
std::string reportDateIso(const ReportDate& date);

// The page. A csvLink (the browser build's, a data: URL of the CSV) puts a "Download CSV" link at the
// top of the page, which printing leaves out.
std::string reportHtml(const ReportInput& input, const std::string& csvLink = "");
