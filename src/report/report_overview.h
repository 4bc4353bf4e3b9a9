// The class overview that opens the report: a row per student with the records file it comes from
// and, for each of the nine skills, the level as a number and as a bar of the levels passed. The bar
// tells its stages apart by length, by lightness and hue (light to dark blue), and by pattern (the
// part still to go is hatched), so it reads in grey as well as in colour. One printed page holds
// about thirty students; on a phone each row becomes a card with the skills in three columns.
#pragma once

#include <string>
#include <vector>

#include "report/report_input.h"

// The overview's own CSS, for the page's style sheet.
extern const char* const OverviewStyle;

// The section; students as reportStudents gives them, at least one.
std::string overviewSection(const ReportInput& input, const std::vector<ReportStudent>& students);
// The list of the records files read, with their students and the loader's warnings about each.
std::string filesList(const ReportInput& input, const std::vector<ReportStudent>& students);
// "Ann Lee": the student's first and last name as UTF-8, not escaped.
std::string studentName(const StudentRecord& record);
// The heading block of a page of the report: the product line (with the class's name), the heading
// and the date.
std::string pageHead(const ReportInput& input, const std::string& headingHtml, const std::string& headingId,
                     const std::string& madeExtraHtml);
