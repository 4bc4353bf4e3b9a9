/*
 * Renders the class overview and the pieces it shares with the rest of the page: the student's
 * name, the page head and the list of files. overviewSection makes a table row per student with a
 * levelCell per skill, whose bar gets its width from levelProgress and its colour from stageOf,
 * and then adds the key and the files. The student list must be the one the sections are made
 * from, or the links in the table miss their targets.
 */
#include "report/report_overview.h"

#include <cmath>

#include "report/report_figures.h"
#include "report/report_html.h"
#include "report/report_text.h"

// Up to 540px wide each table row becomes a grid of three columns and the column heads are hidden,
// so a cell then names its skill through the data-label that levelCell writes. Classes p1 to p4
// match the results of stageOf; p0 needs no colour because its bar has no width.
const char* const OverviewStyle = R"CSS(
.levels { table-layout: fixed; font-size: .82rem; }
.levels caption { caption-side: top; text-align: left; font-size: .84rem; color: #333; padding: 0 0 4px; }
.levels th, .levels td { padding: 3px 3px; text-align: left; vertical-align: middle; }
.levels thead th { font-size: .7rem; line-height: 1.15; }
.levels thead th .top { display: block; font-weight: 400; color: #4a4a4a; }
.levels col.name { width: 18%; }
.levels col.file { width: 10%; }
.levels tbody th { font-weight: 600; overflow-wrap: anywhere; }
.levels tbody th a { color: inherit; text-decoration: none; }
.levels td.file { font-size: .74rem; color: #333; overflow-wrap: anywhere; }
.skill { white-space: nowrap; }
.lv { display: inline-block; min-width: 1.1em; font-weight: 600; text-align: right; margin-right: 3px; }
.meter { display: inline-block; width: 2.3em; height: .8em; vertical-align: -1px; border: 1px solid #222;
  background: repeating-linear-gradient(45deg, #fff 0 2px, #c4c4c4 2px 3.5px); }
.meter > span { display: block; height: 100%; }
.p1 > span { background: #9ECAE1; }
.p2 > span { background: #4A98C9; }
.p3 > span { background: #1F5FA0; }
.p4 > span { background: #08214A; }
.invalid { font-size: .72rem; font-style: italic; white-space: normal; }
.key { display: flex; flex-wrap: wrap; gap: 2px 14px; margin: 6px 0 0; padding: 0; list-style: none; font-size: .8rem; }
.key li { white-space: nowrap; }
.files { margin: 8px 0 0; padding-left: 1.4em; font-size: .82rem; }
.files li { overflow-wrap: anywhere; }
.warning { color: #7a2500; }
@media (max-width: 540px) {
  .levels, .levels tbody, .levels tr, .levels th, .levels td, .levels caption { display: block; width: auto; }
  .levels thead { display: none; }
  .levels tbody tr { display: grid; grid-template-columns: repeat(3, minmax(0, 1fr)); gap: 2px 6px;
    padding: 6px 2px; border-bottom: 1px solid #bbb; }
  .levels tbody tr:nth-child(even) { background: #f4f6f8; }
  .levels tbody th, .levels td.file { grid-column: 1 / -1; border: 0; padding: 0; }
  .levels td.skill { border: 0; padding: 0; white-space: normal; }
  .levels td.skill::before { content: attr(data-label); display: block; font-size: .7rem; color: #4a4a4a; }
}
@media print {
  .overview { break-after: page; break-inside: auto; }
  .levels { font-size: 8.5pt; }
  .levels th, .levels td { padding: 1px 3px; line-height: 1.2; }
  .levels thead th { font-size: 7pt; }
  .levels thead { display: table-header-group; }
  .levels tr { break-inside: avoid; }
  .files { columns: 3; column-gap: 2em; }
}
)CSS";

namespace {

// The stage of a bar: p0 nothing passed, p1 to p3 up to a third, two thirds and short of all, p4 all.
int stageOf(double progress) {
    // The ends are tested first, so stages 1 to 3 hold only progress between them: 0.25 gives 1,
    // 0.5 gives 2 and 0.8 gives 3. A student at the top level has still to pass it, so stage 4
    // takes a level above the top.
    if (progress <= 0.0)
        return 0;
    if (progress >= 1.0)
        return 4;
    return progress < 1.0 / 3 ? 1 : progress < 2.0 / 3 ? 2 : 3;
}

std::string levelCell(int category, unsigned level) {
    const std::string label = escapeHtml(CategoryNames[category]);
    const LevelStanding standing = levelStanding(category, level);
    // Returns before a bar is drawn: levelProgress gives 0 for such a level, which would look the
    // same as level 1.
    if (standing == LevelStanding::NotValid) {
        return "<td class=\"skill\" data-label=\"" + label + "\"><span class=\"invalid\">" + NotValidText +
               "</span></td>";
    }
    const int top = CategoryMaximumLevels[category];
    const double progress = levelProgress(category, level);
    // Level 4 with a top of 8 means 3 passed: progress 0.375, so a bar 38% wide (37.5 rounded up)
    // in stage 2. Level 8 gives 7 of 8, and level 9 counts as 8 passed, not more than the skill
    // has.
    const int passed = standing == LevelStanding::AllPassed ? top : static_cast<int>(level) - 1;
    const std::string words = standing == LevelStanding::AllPassed
                                  ? "every level passed"
                                  : std::to_string(passed) + " of " + std::to_string(top) + " levels passed";
    const long percent = std::lround(progress * 100);
    // The bar itself holds no text, so its meaning is given in words as the label for screen
    // readers and as the tooltip.
    return "<td class=\"skill\" data-label=\"" + label + "\"><span class=\"lv\">" + std::to_string(level) +
           "</span><span class=\"meter p" + std::to_string(stageOf(progress)) +
           "\" role=\"img\" aria-label=\"" + words + "\" title=\"" + words +
           "\"><span style=\"width:" + std::to_string(percent) + "%\"></span></span></td>";
}

// Draws the same bar as levelCell with a fixed stage and width, hidden from screen readers because
// the words stand beside it. The words go in unescaped, so pass only text that is valid markup.
std::string keyMeter(int stage, int percent, const char* words) {
    return "<li><span class=\"meter p" + std::to_string(stage) +
           "\" aria-hidden=\"true\"><span style=\"width:" + std::to_string(percent) + "%\"></span></span> " +
           words + "</li>";
}

std::string countOf(size_t count, const char* one, const char* many) {
    // Zero takes the plural: 0 students, 1 student, 2 students.
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// Plain text, so a caller that builds HTML must pass it through escapeHtml. A missing last name
// leaves no space at the end.
std::string studentName(const StudentRecord& record) {
    std::string name = fieldText(record.firstName, NameFieldBytes);
    const std::string last = fieldText(record.lastName, NameFieldBytes);
    if (!last.empty())
        name += " " + last;
    return name;
}

// headingHtml and madeExtraHtml are inserted as given, so the caller escapes them; the title is
// escaped here. headingId must be unique on the page, as aria-labelledby and the links point at
// it. madeExtraHtml brings its own separator, so an empty one leaves just the date.
std::string pageHead(const ReportInput& input, const std::string& headingHtml, const std::string& headingId,
                     const std::string& madeExtraHtml) {
    std::string product = "Tallywhirl 1+2 &middot; Progress report";
    if (!input.title.empty())
        product += " &middot; " + escapeHtml(cleanText(input.title));
    return "<header><p class=\"product\">" + product + "</p><h1 id=\"" + headingId + "\">" + headingHtml +
           "</h1><p class=\"made\">" + madeExtraHtml + "Made on <time datetime=\"" +
           reportDateIso(input.date) + "\">" + reportDateText(input.date) + "</time></p></header>";
}

std::string filesList(const ReportInput& input, const std::vector<ReportStudent>& students) {
    std::string html = "<ul class=\"files\" aria-label=\"Records files\">";
    for (size_t file = 0; file < input.files.size(); ++file) {
        size_t count = 0;
        // The comparison adds 1 for a student of this file and 0 for the others.
        for (const ReportStudent& student : students) count += student.fileIndex == static_cast<int>(file);
        html += "<li>" + escapeHtml(cleanText(input.files[file].name)) + ": " +
                (count == 0 ? std::string("no students") : countOf(count, "student", "students"));
        for (const std::string& warning : input.files[file].warnings)
            html += "<br><span class=\"warning\">Warning: " + escapeHtml(cleanText(warning)) + "</span>";
        html += "</li>";
    }
    return html + "</ul>";
}

std::string overviewSection(const ReportInput& input, const std::vector<ReportStudent>& students) {
    const std::string heading = input.title.empty() ? "Class overview" : escapeHtml(cleanText(input.title));
    const std::string made = countOf(students.size(), "student", "students") + " from " +
                             countOf(input.files.size(), "records file", "records files") + " &middot; ";
    std::string html = "<section class=\"child overview\" aria-labelledby=\"overview\">";
    html += pageHead(input, heading, "overview", made);
    html +=
        "<table class=\"levels\"><caption>The level in each skill: the number, and a bar of the levels "
        "passed of the skill&#39;s levels.</caption><colgroup><col class=\"name\"><col class=\"file\">";
    // The col elements must match the cells of a row, because the fixed layout takes its widths
    // from them: 18% and 10% leave 72%, which is 8% for each of nine skills.
    for (int i = 0; i < TrackedCategoryCount; ++i) html += "<col>";
    html += "</colgroup><thead><tr><th scope=\"col\">Student</th><th scope=\"col\">File</th>";
    for (int i = 0; i < TrackedCategoryCount; ++i) {
        html += "<th scope=\"col\">" + escapeHtml(CategoryNames[i]) + "<span class=\"top\">top " +
                std::to_string(CategoryMaximumLevels[i]) + "</span></th>";
    }
    html += "</tr></thead><tbody>";
    for (const ReportStudent& student : students) {
        // Must equal the id that studentSection gives its heading.
        const std::string id = "student-" + std::to_string(student.number);
        html += "<tr><th scope=\"row\"><a href=\"#" + id + "\">" + escapeHtml(studentName(student.record)) +
                "</a></th><td class=\"file\">" + escapeHtml(cleanText(input.files[student.fileIndex].name)) +
                "</td>";
        for (int i = 0; i < TrackedCategoryCount; ++i)
            html += levelCell(i, student.record.categories[i].level);
        html += "</tr>";
    }
    html += "</tbody></table><ul class=\"key\" aria-label=\"Key to the bars\">";
    // Stage and width are passed separately and must agree with stageOf: 25, 50 and 80 each lie
    // inside the stage they stand for.
    html += keyMeter(0, 0, "level 1: none passed yet");
    html += keyMeter(1, 25, "up to a third");
    html += keyMeter(2, 50, "up to two thirds");
    html += keyMeter(3, 80, "more");
    html += keyMeter(4, 100, "every level passed");
    html += "</ul>";
    html += filesList(input, students);
    html += "</section>";
    return html;
}
