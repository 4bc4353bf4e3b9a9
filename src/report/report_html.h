// The progress report as one self-contained HTML page made from a records image: inline CSS and SVG,
// no script, nothing fetched. One section per signed-in student (free slots are left out), printed one
// student to a page on A4 or Letter: the name, a table of the nine tracked categories (level, highest
// level, right, tried, share right), the bar chart, the twelve word-problem names and a note on how
// levels and counts arise. Every text from the records is escaped.
#pragma once

#include <cstdint>
#include <string>

#include "model/program_state.h"

// The calendar day the report is dated; the caller supplies it, so a report can be made for any day.
struct ReportDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};

// "20 December 2026": day first and the month in words, read the same way in every country.
std::string reportDateText(const ReportDate& date);
// "2026-12-20".
std::string reportDateIso(const ReportDate& date);

// A slot is signed in when its first name is not empty.
bool isSignedIn(const StudentRecord& record);

std::string reportHtml(const uint8_t (&image)[RecordsImageBytes], const ReportDate& date);
