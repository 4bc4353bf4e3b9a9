/*
 * Builds the whole report page as one string of HTML. reportHtml gathers the students once and
 * sets the pieces in order: the head with both style sheets, then the overview and a
 * studentSection for each student, or emptySection when no one is signed in. The helpers return
 * finished markup, so text from the records or the options is escaped where it is inserted and not
 * again later. The overview's code calls back here for the two date formats, and the links between
 * overview and sections rest on matching ids.
 */
#include "report/report_html.h"

#include <cstdio>

#include "report/report_chart.h"
#include "report/report_figures.h"
#include "report/report_overview.h"
#include "report/report_text.h"

namespace {

// Indexed by month - 1; reportDateText checks the range first.
const char* const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// A printed page is at most 186 x 255 mm inside 12 mm margins on both A4 and Letter; a student's
// section is laid out to fit that and is kept whole on one page.
constexpr const char* Style = R"CSS(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0; background: #f2f2ee; color: #1a1a1a; line-height: 1.4;
  font-family: system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", sans-serif; }
main { max-width: 780px; margin: 0 auto; padding: 12px; }
.child { background: #fff; border: 1px solid #c8c8c8; border-radius: 6px; padding: 18px 24px; margin: 0 0 16px; }
.product { margin: 0; font-size: .85rem; color: #4a4a4a; }
h1 { margin: .1em 0 0; font-size: 1.75rem; line-height: 1.2; overflow-wrap: anywhere; }
.made { margin: .2em 0 .4em; color: #4a4a4a; font-size: .9rem; }
h2 { font-size: 1.05rem; margin: .9em 0 .35em; padding-bottom: 2px; border-bottom: 2px solid #0072B2; }
.table-wrap { overflow-x: auto; }
.sheet th, .sheet td { overflow-wrap: break-word; }
.sheet td.invalid, .sheet .invalid-figure { font-style: italic; }
.sheet td.invalid { font-size: .8rem; text-align: right; }
.tools, .to-overview { margin: 0 0 10px; font-size: .92rem; }
.tools a { font-weight: 600; }
.to-overview { margin: 0 0 4px; text-align: right; }
table { border-collapse: collapse; width: 100%; font-size: .92rem; font-variant-numeric: tabular-nums; }
th, td { padding: 2px 8px; text-align: right; border-bottom: 1px solid #dcdcdc; }
th:first-child, td:first-child { text-align: left; }
thead th { border-bottom: 2px solid #777; font-weight: 600; vertical-align: bottom; }
tbody tr:nth-child(even) { background: #f4f6f8; }
.above { font-weight: 700; }
.footnote { margin: .3em 0 0; font-size: .82rem; color: #333; }
.chart-wrap { overflow-x: auto; }
svg.chart { display: block; width: 100%; height: auto; }
svg.chart.narrow { display: none; }
.names { margin: 0; padding-left: 2em; columns: 4; column-gap: 1.5em; font-size: .92rem; }
.names li { overflow-wrap: anywhere; }
.empty-name { color: #666; font-style: italic; }
.note { margin: .9em 0 0; padding: 6px 12px; background: #f1f5f9; border-left: 4px solid #0072B2; font-size: .84rem; }
.note p { margin: .25em 0; }
@media (max-width: 540px) {
  main { padding: 4px; }
  .child { padding: 10px 8px; }
  h1 { font-size: 1.4rem; }
  th, td { padding: 2px 3px; }
  table { font-size: .8rem; }
  .sheet thead th { font-size: .72rem; }
  svg.chart.wide { display: none; }
  svg.chart.narrow { display: block; }
  .names { columns: 2; }
}
@page { margin: 12mm; }
@media print {
  html { font-size: 10pt; }
  body { background: #fff; }
  main { max-width: none; padding: 0; }
  .child { border: 0; border-radius: 0; padding: 0; margin: 0; break-inside: avoid; break-after: page; }
  .child:last-child { break-after: auto; }
  svg.chart { max-width: 150mm; }
  svg.chart.wide { display: block; }
  svg.chart.narrow, .tools, .to-overview { display: none; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)CSS";

// Gives markup, not plain text. countsValid is asked first because sharePercent returns -1 both
// for counts that are not valid and for nothing tried; after the check a negative value can only
// mean nothing tried, which prints as a dash.
std::string shareText(const SkillCategory& category) {
    if (!countsValid(category))
        return NotValidText;
    const int percent = sharePercent(category);
    return percent < 0 ? "&ndash;" : std::to_string(percent) + "&nbsp;%";
}

// Returns the complete table cell and raises a flag when it needs a footnote. The flags are never
// cleared here, so categoryTable can pass the same two through every row and add each footnote
// once at most. With a top level of 8, a stored 8 prints as 8 and a 9 as 9*.
std::string levelText(int category, unsigned level, bool& anyAbove, bool& anyInvalid) {
    switch (levelStanding(category, level)) {
        case LevelStanding::InRange:
            return "<td>" + std::to_string(level) + "</td>";
        case LevelStanding::AllPassed:
            anyAbove = true;
            return "<td class=\"above\">" + std::to_string(level) + "*</td>";
        case LevelStanding::NotValid:
            break;
    }
    anyInvalid = true;
    return std::string("<td class=\"invalid\">") + NotValidText + "</td>";
}

std::string categoryTable(const StudentRecord& record) {
    std::string html =
        "<div class=\"table-wrap\"><table class=\"sheet\"><thead><tr><th scope=\"col\">Skill</th>"
        "<th scope=\"col\">Level</th><th scope=\"col\">Top level</th><th scope=\"col\">Right</th>"
        "<th scope=\"col\">Tried</th><th scope=\"col\">Share right</th></tr></thead><tbody>";
    bool anyAbove = false;
    bool anyInvalid = false;
    for (int i = 0; i < TrackedCategoryCount; ++i) {
        const SkillCategory& category = record.categories[i];
        // Level and counts are judged apart, so a valid level can stand beside counts that are
        // not. Such counts are still printed as stored, in italics, and only the share gives way
        // to the text; either kind raises the same footnote.
        const bool countsOk = countsValid(category);
        anyInvalid = anyInvalid || !countsOk;
        const std::string figure = countsOk ? "<td>" : "<td class=\"invalid-figure\">";
        html += "<tr><th scope=\"row\">" + escapeHtml(CategoryNames[i]) + "</th>";
        html += levelText(i, category.level, anyAbove, anyInvalid);
        html += "<td>" + std::to_string(CategoryMaximumLevels[i]) + "</td>";
        html += figure + std::to_string(category.correct) + "</td>";
        html += figure + std::to_string(category.attempted) + "</td>";
        html += (countsOk ? "<td>" : "<td class=\"invalid\">") + shareText(category) + "</td></tr>";
    }
    html += "</tbody></table></div>";
    if (anyAbove) {
        html +=
            "<p class=\"footnote\">* Above the skill&#39;s top level: every level of it has been passed. "
            "The activity graph in the options brings it back to the top level.</p>";
    }
    if (anyInvalid) {
        html += std::string("<p class=\"footnote\">") + NotValidText +
                ": the records file holds a figure that no use of the tutor can store (a level that playing "
                "and the options never reach, or more problems right than tried); the file may be "
                "damaged.</p>";
    }
    return html;
}

// The browser numbers the list, so an empty place must keep its own item: leaving it out would
// shift the number of each name after it. With the third name empty, the fourth still appears as
// 4.
std::string problemNameList(const StudentRecord& record) {
    std::string html = "<ol class=\"names\">";
    for (int i = 0; i < ProblemNameCount; ++i) {
        const std::string name = fieldText(record.problemNames[i], ProblemNameBytes);
        html += name.empty() ? "<li class=\"empty-name\">(empty)</li>" : "<li>" + escapeHtml(name) + "</li>";
    }
    html += "</ol>";
    return html;
}

// Ready markup that already holds its entities, so it must not go through escapeHtml, which would
// make them visible as text.
std::string note() {
    return "<aside class=\"note\"><p><strong>About this report.</strong> The tutor keeps a level for each of "
           "nine skills, from 1 up to the skill&#39;s top level, and chooses the kind and size of the "
           "problems by it: the higher the level, the harder the problems.</p>"
           "<p>Problems come in sets of four. Every problem of a set counts as tried; a problem counts as "
           "right "
           "when it was answered right on the first or the second try. After a set with at least three of "
           "the "
           "four right, the skill&#39;s level rises by one.</p>"
           "<p>Column addition (the two highest Add levels) counts as tried and never as right, so those "
           "sets "
           "lower the Add share right and do not raise the Add level. A parent or teacher can set any level "
           "by hand in the options (Alt-F9, then the activity graph).</p>"
           "<p>Some activities keep no score and never change a level, so they appear nowhere in this "
           "report: the shape patterns, tens and ones, the fraction pictures, Cut the Pie, the times-table "
           "stepper and the clock demonstration.</p></aside>";
}

std::string studentSection(const ReportInput& input, const ReportStudent& student) {
    // Becomes the heading's id and so the target of the overview's link; overviewSection builds
    // the same text from the same number, and the two must change together.
    const std::string id = "student-" + std::to_string(student.number);
    // pageHead inserts this as it is, so the file name is cleaned and escaped here; the closing
    // dot separates it from the "Made on" that follows.
    const std::string from =
        "From the records file " + escapeHtml(cleanText(input.files[student.fileIndex].name)) + " &middot; ";
    std::string html = "<section class=\"child\" aria-labelledby=\"" + id + "\">";
    html += "<p class=\"to-overview\"><a href=\"#overview\">Back to the overview</a></p>";
    html += pageHead(input, escapeHtml(studentName(student.record)), id, from);
    html += "<h2>Levels and problems</h2>" + categoryTable(student.record);
    // Both layouts are always in the page and the style sheet shows one of them: narrow up to
    // 540px, wide above that and in print.
    html += "<h2>Problems tried and right</h2><div class=\"chart-wrap\">" +
            chartSvg(student.record, student.number, ChartLayout::Wide) +
            chartSvg(student.record, student.number, ChartLayout::Narrow) + "</div>";
    html += "<h2>Names in word problems</h2>" + problemNameList(student.record);
    html += note();
    html += "</section>";
    return html;
}

// Takes the place of the overview as well as the sections, so it carries the files list itself;
// without it the loader's warnings would appear nowhere on the page. The empty student list makes
// filesList write "no students" beside each file.
std::string emptySection(const ReportInput& input) {
    const std::string places = input.files.size() == 1
                                   ? "The records file holds no signed-in students: "
                                     "all three places are free."
                                   : "None of the records files holds a signed-in student.";
    return "<section class=\"child\" aria-labelledby=\"no-students\">" +
           pageHead(input, "No students yet", "no-students", "") + "<p>" + places +
           " A child appears in the report after signing in to the tutor and leaving it.</p>" +
           filesList(input, {}) + note() + "</section>";
}

}  // namespace

// A month outside 1 to 12 would index outside MonthNames, so such a date falls back to the numeric
// form: an unset ReportDate gives 0000-00-00.
std::string reportDateText(const ReportDate& date) {
    if (date.month < 1 || date.month > 12)
        return reportDateIso(date);
    return std::to_string(date.day) + " " + MonthNames[date.month - 1] + " " + std::to_string(date.year);
}

// Zero padding gives the form that the datetime attribute in pageHead needs: 5 March 2026 becomes
// 2026-03-05. snprintf cuts a text too long for the buffer instead of running past it.
std::string reportDateIso(const ReportDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string reportHtml(const ReportInput& input, const std::string& csvLink) {
    // Gathered once and shared, so the overview's links and the sections use the same numbers.
    const std::vector<ReportStudent> students = reportStudents(input);
    std::string title = "Tallywhirl 1+2 progress report";
    if (!input.title.empty())
        title += ", " + escapeHtml(cleanText(input.title));
    // OverviewStyle must come after Style. In print, .child and .overview both set break-inside
    // with equal weight and the later rule wins, which lets a long overview run over several pages
    // while a student's section is kept whole.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        title + ", " + reportDateText(input.date) + "</title>\n<style>" + Style + OverviewStyle +
        "</style>\n</head>\n<body>\n<main>\n";
    // Empty when writeReportFiles makes the page, since the CSV is then written beside it. A given
    // link is escaped for its place in a quoted attribute.
    if (!csvLink.empty()) {
        html += "<p class=\"tools\"><a href=\"" + escapeHtml(csvLink) +
                "\" download=\"tallywhirl-report.csv\">Download CSV</a> (the same figures for a spreadsheet) "
                "&middot; the browser&#39;s Print command prints the overview and then each student on a "
                "page of their own.</p>\n";
    }
    if (students.empty()) {
        html += emptySection(input) + "\n";
    } else {
        html += overviewSection(input, students) + "\n";
        for (const ReportStudent& student : students) html += studentSection(input, student) + "\n";
    }
    html += "</main>\n</body>\n</html>\n";
    return html;
}
