// What the report says: the CSV parsed back, and the HTML's students, levels, escaping, chart and date.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "report/report_chart.h"
#include "report/report_csv.h"
#include "report/report_figures.h"
#include "report/report_html.h"
#include "report_records.h"

namespace {

using report_testing::countOf;
using report_testing::imageWith;
using report_testing::inputOf;
using report_testing::oneFile;
using report_testing::parseCsv;
using report_testing::Student;

// Hand-built records images are run through the CSV and HTML writers, and the text that comes back
// is checked. imageWith lays students into slots, oneFile or inputOf wraps the images with file
// names, a date and a title, and reportCsv or reportHtml turns that input into one string. The CSV
// is judged by reading it back with parseCsv, the page by searching it with find and countOf, so a
// wording change in the page breaks these tests. The share, level, date and chart functions are
// also called directly on small tables of cases. The tests share only this fixed date and the
// fixture builders, so they can run in any order.
const ReportDate Date{2026, 3, 7};

// Each student is a slot, a first name, a last name and then {level, right, tried} in category
// order. A list that stops early leaves the later categories at level 1, which the second
// student's Add row relies on. The byte 0x89 is the DOS code page's e with diaeresis, and the
// comma and quotes in the next name force the CSV to quote.
std::vector<uint8_t> threeStudents() {
    return imageWith({
        {0, "Ann", "Lee", {{5, 30, 36}, {9, 40, 72}, {4, 18, 24}}},
        {1, "Zo\x89", "O'Brien, \"Jr\"", {{2, 3, 4}}},
        {2,
         "Bo",
         "Park",
         {{1, 0, 0},
          {3, 7, 12},
          {1, 1, 4},
          {1, 0, 0},
          {1, 0, 0},
          {1, 0, 0},
          {1, 0, 0},
          {1, 0, 0},
          {2, 4, 8}}},
    });
}

TEST(ReportCsv, ThreeStudentsParseBackRowByRow) {
    const auto rows = parseCsv(reportCsv(oneFile(threeStudents())));
    // Category c of the n-th student, both counted from 0, is in row 1 + n x 9 + c, since row 0 is
    // the header. The size is asserted rather than expected because the fixed indices below would
    // otherwise read past the end.
    ASSERT_EQ(rows.size(), 1u + 3 * TrackedCategoryCount);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"first name", "last name", "category", "level", "top level",
                                                 "right", "tried", "file"}));
    // A name with a comma or quotes that was not quoted properly would split into extra fields and
    // show up here.
    for (const auto& row : rows) ASSERT_EQ(row.size(), 8u);
    EXPECT_EQ(rows[1],
              (std::vector<std::string>{"Ann", "Lee", "Counting", "5", "5", "30", "36", "TW12RECS.DAT"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Ann", "Lee", "Add", "9", "9", "40", "72", "TW12RECS.DAT"}));
    // Row 1 + 1 x 9 + 0: the DOS byte has become a Unicode letter, and the comma and quotes come
    // back unchanged.
    EXPECT_EQ(rows[10], (std::vector<std::string>{"Zo\u00EB", "O'Brien, \"Jr\"", "Counting", "2", "5", "3",
                                                  "4", "TW12RECS.DAT"}));
    EXPECT_EQ(rows[11][2], "Add");
    EXPECT_EQ(rows[11][3], "1");  // a reset level
    // Row 1 + 2 x 9 + 8 is the last row of all, so it also shows that nine full categories fit
    // without a shift.
    EXPECT_EQ(rows[27], (std::vector<std::string>{"Bo", "Park", "Word Problems x", "2", "3", "4", "8",
                                                  "TW12RECS.DAT"}));
    // Only the first student's rows are compared with the tables; names and top levels do not
    // depend on the student.
    for (int i = 0; i < TrackedCategoryCount; ++i) {
        EXPECT_EQ(rows[1 + i][2], CategoryNames[i]);
        EXPECT_EQ(rows[1 + i][4], std::to_string(CategoryMaximumLevels[i]));
    }
}

TEST(ReportCsv, FreeSlotsAreLeftOutAndNoStudentsLeavesTheHeader) {
    // The only student is in slot 1 with slot 0 free, yet the rows start straight after the
    // header. The empty last name must still give a field, or the columns after it would move
    // left.
    const auto one = parseCsv(reportCsv(oneFile(imageWith({{1, "Mia", "", {}}}))));
    ASSERT_EQ(one.size(), 1u + TrackedCategoryCount);
    EXPECT_EQ(one[1][0], "Mia");
    EXPECT_EQ(one[1][1], "");
    EXPECT_EQ(parseCsv(reportCsv(oneFile(imageWith({})))).size(), 1u);
}

TEST(ReportHtml, RecordTextIsEscapedAndFreeSlotsAreLeftOut) {
    // Both names carry markup, so a name written raw anywhere in the page, be it heading, overview
    // link or chart, is caught by the two searches for unescaped tags.
    const std::string html =
        reportHtml(oneFile(imageWith({{0, "<b>&\"", "</h1><script>", {}}, {2, "Bo", "'x'", {}}}), Date));
    EXPECT_NE(html.find("&lt;b&gt;&amp;&quot; &lt;/h1&gt;&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("Bo &#39;x&#39;"), std::string::npos);
    // The closing quote in the search text matters: it keeps out the overview, whose class
    // attribute goes on after "child".
    EXPECT_EQ(countOf(html, "<section class=\"child\""), 2);
    EXPECT_EQ(countOf(html, "<section class=\"child overview\""), 1);
    // Every student gets the chart twice, once for each layout, so two students give two of each.
    EXPECT_EQ(countOf(html, "<svg class=\"chart wide\""), 2);
    EXPECT_EQ(countOf(html, "<svg class=\"chart narrow\""), 2);
    // Students are numbered across the report; slot 1 is free.
    EXPECT_NE(html.find("id=\"student-1\""), std::string::npos);
    EXPECT_NE(html.find("id=\"student-2\""), std::string::npos);
    EXPECT_EQ(html.find("id=\"student-3\""), std::string::npos);
}

TEST(ReportHtml, ALevelPastTheTopIsEveryLevelPassedWherePlayingLeavesItAndNotValidElsewhere) {
    // Tell Time: passing a set at the top level 4 leaves 5, and nothing raises it further.
    const auto page = [](unsigned level) {
        // Tell Time is the sixth category, so five untouched ones at level 1 come first. Only its
        // level varies; 5 right of 8 stays fixed and is 62.5 %, shown as 63 %.
        return reportHtml(oneFile(imageWith(
            {{0, "Ann", "Lee", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {level, 5, 8}}}})));
    };
    const std::string passed = page(5);
    EXPECT_NE(passed.find("<th scope=\"row\">Tell Time</th><td class=\"above\">5*</td><td>4</td><td>5</td>"
                          "<td>8</td><td>63&nbsp;%</td>"),
              std::string::npos);
    EXPECT_NE(passed.find("every level of it has been passed"), std::string::npos);
    EXPECT_EQ(passed.find("not valid in the file"), std::string::npos);
    // Zero is below the first level, 6 is one more than play can leave, and 225 is far outside.
    // Each must replace the whole level cell, and the starred form must not appear with it.
    for (unsigned level : {0u, 6u, 225u}) {
        SCOPED_TRACE(level);
        const std::string damaged = page(level);
        EXPECT_NE(
            damaged.find("<th scope=\"row\">Tell Time</th><td class=\"invalid\">not valid in the file</td>"),
            std::string::npos);
        EXPECT_EQ(damaged.find("every level of it has been passed"), std::string::npos);
        EXPECT_EQ(damaged.find(">" + std::to_string(level) + "*<"), std::string::npos);
    }
    // More or Less plays at its top level past it and goes on counting: a high level is real.
    const std::string moreOrLess = reportHtml(
        oneFile(imageWith({{0, "Ann", "Lee", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {9, 30, 36}}}})));
    // More or Less is the fifth category. Its 9 gets the same star as a passed level, although it
    // is well past the top, because its count has no upper end.
    EXPECT_NE(moreOrLess.find("<td class=\"above\">9*</td>"), std::string::npos);
    const std::string within = reportHtml(oneFile(imageWith({{0, "Ann", "Lee", {{5, 0, 0}}}})));
    // A level equal to the top is still an ordinary one, so it gets no star. With nothing tried
    // there is no share to work out, and the cell holds a dash instead of 0 %.
    EXPECT_NE(within.find(
                  "<th scope=\"row\">Counting</th><td>5</td><td>5</td><td>0</td><td>0</td><td>&ndash;</td>"),
              std::string::npos);
    EXPECT_EQ(within.find("class=\"above\""), std::string::npos);
}

TEST(ReportHtml, MoreRightThanTriedIsNotValidInsteadOfAShareAbove100) {
    // Counting has 9 right of 4 tried, while Add beside it is sound, which shows that one damaged
    // category does not spoil the next.
    const std::string html = reportHtml(oneFile(imageWith({{0, "Ann", "Lee", {{2, 9, 4}, {3, 7, 8}}}})));
    EXPECT_NE(
        html.find("<th scope=\"row\">Counting</th><td>2</td><td>5</td><td class=\"invalid-figure\">9</td>"
                  "<td class=\"invalid-figure\">4</td><td class=\"invalid\">not valid in the file</td>"),
        std::string::npos);
    // 9 / 4 would be 225 %, so that number must not turn up anywhere in the page.
    EXPECT_EQ(html.find("225"), std::string::npos);
    EXPECT_NE(html.find("<td>7</td><td>8</td><td>88&nbsp;%</td>"), std::string::npos);
    EXPECT_NE(html.find(">not valid in the file</text>"), std::string::npos);  // the chart's row too
}

TEST(ReportFigures, TheShareRightIsRoundedToTheNearestButOnlyAllRightIs100) {
    struct Case {
        uint16_t right, tried;
        int percent;
    };
    // Halves go up: 5 of 8 is 62.5 and gives 63. The ends are kept apart from the rest: 199 of 200
    // is 99.5 but stays 99, and 1 of 400 is 0.25 but gives 1, so 0 means none right. A result of
    // -1 means there is no share, either because nothing was tried or because more are right than
    // tried. The last case uses the largest 16-bit counts.
    const Case cases[] = {{7, 8, 88}, {5, 8, 63},     {1, 3, 33},  {2, 3, 67},
                          {1, 8, 13}, {4, 4, 100},    {0, 4, 0},   {0, 0, -1},
                          {5, 4, -1}, {199, 200, 99}, {1, 400, 1}, {65535, 65535, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(sharePercent(SkillCategory{1, c.right, c.tried}), c.percent)
            << c.right << " of " << c.tried;
    }
}

TEST(ReportFigures, TheStandingOfEveryLevelAsPlayingCanLeaveIt) {
    // The highest level play stores: one past the top, except Add (its top levels never pass) and the
    // skills that play on at their top level.
    const unsigned highest[TrackedCategoryCount] = {6, 9, 8, 5, 0xFFFF, 5, 0xFFFF, 0xFFFF, 0xFFFF};
    for (int i = 0; i < TrackedCategoryCount; ++i) {
        SCOPED_TRACE(CategoryNames[i]);
        const unsigned top = static_cast<unsigned>(CategoryMaximumLevels[i]);
        EXPECT_EQ(levelStanding(i, 0), LevelStanding::NotValid);
        EXPECT_EQ(levelStanding(i, 1), LevelStanding::InRange);
        EXPECT_EQ(levelStanding(i, top), LevelStanding::InRange);
        // Where the highest level is the top itself, as for Add, it is still a level being played
        // and must not count as all passed.
        EXPECT_EQ(levelStanding(i, highest[i]),
                  highest[i] == top ? LevelStanding::InRange : LevelStanding::AllPassed);
        // One above 0xFFFF does not fit a 16-bit level, so the open-ended skills have no level
        // that is too high to test.
        if (highest[i] < 0xFFFF) {
            EXPECT_EQ(levelStanding(i, highest[i] + 1), LevelStanding::NotValid);
        }
        EXPECT_DOUBLE_EQ(levelProgress(i, 1), 0.0);
        // Progress counts the levels already passed, (level - 1) / top. For Counting at its top
        // level 5 that is 4 / 5 = 0.8, so reaching the top does not fill the bar.
        EXPECT_DOUBLE_EQ(levelProgress(i, top), static_cast<double>(top - 1) / top);
        // Level 0 would give a negative share by that rule and is held at 0.
        EXPECT_DOUBLE_EQ(levelProgress(i, 0), 0.0);
    }
    // Counting at level 6 has passed all five levels: 5 / 5.
    EXPECT_DOUBLE_EQ(levelProgress(0, 6), 1.0);
}

TEST(ReportHtml, ItCarriesTheDateTheNoteAndTheWordProblemNamesAndNothingFetched) {
    const std::string html = reportHtml(oneFile(threeStudents(), Date));
    EXPECT_NE(html.find("<time datetime=\"2026-03-07\">7 March 2026</time>"), std::string::npos);
    EXPECT_EQ(countOf(html, "<time datetime=\"2026-03-07\">"), 4);  // the overview and each student
    // The notes are printed with each student, not once for the page, so these counts follow the
    // three students of the fixture.
    EXPECT_EQ(countOf(html, "at least three of the four right"), 3);
    EXPECT_EQ(countOf(html, "Column addition"), 3);
    EXPECT_EQ(countOf(html,
                      "keep no score and never change a level, so they appear nowhere in this report: "
                      "the shape patterns, tens and ones, the fraction pictures, Cut the Pie, the "
                      "times-table stepper and the clock demonstration."),
              3);
    EXPECT_EQ(countOf(html, ">Top level</th>"), 3);
    EXPECT_EQ(html.find("Highest level"), std::string::npos);
    EXPECT_EQ(html.find("Download CSV"), std::string::npos);  // only the browser's report links its CSV
    EXPECT_EQ(countOf(html, "<li>Susan</li>"), 3);
    EXPECT_EQ(countOf(html, "<li>Peter</li>"), 3);
    // The opening tags are searched without their closing bracket, so a tag with attributes is
    // found as well.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("@import"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    // Links lead only within the page: the overview to each student and back.
    EXPECT_EQ(countOf(html, "href="), countOf(html, "href=\"#"));
    EXPECT_EQ(countOf(html, "href=\"#overview\""), 3);
    EXPECT_EQ(countOf(html, "href=\"#student-"), 3);
    // The only URLs are the SVG namespace and references to the page's own patterns.
    EXPECT_EQ(countOf(html, "http"), countOf(html, "xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_EQ(countOf(html, "url("), countOf(html, "url(#tried-hatch-"));
    // The same comparison again: any other inline style would make the first count larger than the
    // second.
    EXPECT_EQ(countOf(html, "style=\""), countOf(html, "<span style=\"width:"));  // the bars' lengths only
    EXPECT_NE(html.find("@media print"), std::string::npos);
    EXPECT_NE(html.find("break-after: page"), std::string::npos);
}

TEST(ReportHtml, NoStudentsSaysSo) {
    const std::string html = reportHtml(oneFile(imageWith({})));
    EXPECT_NE(html.find("No students yet"), std::string::npos);
    // Here the search text has no closing quote, so it matches the overview and student sections
    // alike; one match means the overview stands alone.
    EXPECT_EQ(countOf(html, "<section class=\"child"), 1);
    EXPECT_EQ(html.find("<svg"), std::string::npos);
}

TEST(ReportCsv, AnyImageGivesOneParsableRowPerStudentAndCategory) {
    // The seed is fixed, so a failing run number in the output can be repeated exactly.
    std::mt19937 rng(2026);
    for (int run = 0; run < 300; ++run) {
        std::vector<uint8_t> image(RecordsImageBytes);
        // Random bytes put commas, quotes, line breaks, control characters and impossible levels
        // into the records. Whatever they hold, the CSV must still parse and the page must keep
        // its shape.
        for (uint8_t& b : image) b = static_cast<uint8_t>(rng());
        // Free some slots now and then, and put short names in others.
        for (int slot = 0; slot < StudentSlotCount; ++slot) {
            // A record whose first byte is 0 is a free slot; the count of students below uses the
            // same rule.
            if (rng() % 3 == 0)
                image[slot * StudentRecordBytes] = 0;
            // The offset runs from 1 to 16, so the zero ends a name early but can never hit the
            // first byte and free the slot.
            if (rng() % 3 == 0)
                image[slot * StudentRecordBytes + 1 + rng() % 16] = 0;
        }
        int students = 0;
        // Counted from the raw bytes and not through the report code, so the two can disagree.
        for (int slot = 0; slot < StudentSlotCount; ++slot) students += image[slot * StudentRecordBytes] != 0;
        const auto rows = parseCsv(reportCsv(oneFile(image)));
        ASSERT_EQ(rows.size(), 1u + students * TrackedCategoryCount) << run;
        for (const auto& row : rows) ASSERT_EQ(row.size(), 8u) << run;
        const std::string html = reportHtml(oneFile(image, Date));
        // The open-ended search text counts the students' sections plus the overview.
        EXPECT_EQ(countOf(html, "<section class=\"child"), students + 1) << run;
        // Each student's table, and a row of the overview with its header row.
        EXPECT_EQ(countOf(html, "<tr>"),
                  students * (TrackedCategoryCount + 1) + (students > 0 ? students + 1 : 0))
            << run;
    }
}

TEST(ReportDateText, DayMonthInWordsYear) {
    EXPECT_EQ(reportDateText({2026, 12, 20}), "20 December 2026");
    EXPECT_EQ(reportDateText({2027, 1, 1}), "1 January 2027");
    // The ISO form pads month and day to two digits, while the worded form leaves the day
    // unpadded.
    EXPECT_EQ(reportDateIso({2027, 1, 1}), "2027-01-01");
    EXPECT_EQ(reportDateText({2027, 13, 1}), "2027-13-01");  // no month name to index past
}

TEST(ReportChart, TheAxisEndsOnARoundNumberAtOrAboveTheLargestCount) {
    struct Case {
        long largest, end, step;
    };
    // The end is the first multiple of the step at or above the largest count: 36 with step 10
    // gives 40, 260 with step 100 gives 300. A largest count of 0 still gives 4, so bars are never
    // divided by an axis of no length.
    const Case cases[] = {{0, 4, 1},    {4, 4, 1},    {5, 5, 1},       {6, 6, 2},
                          {36, 40, 10}, {72, 80, 20}, {260, 300, 100}, {65535, 80000, 20000}};
    for (const Case& c : cases) {
        // Passed by reference and filled in by the call; it starts at 0 for each case so that a
        // value from the case before cannot pass.
        long step = 0;
        EXPECT_EQ(axisMaximum(c.largest, step), c.end) << c.largest;
        EXPECT_EQ(step, c.step) << c.largest;
    }
}

TEST(ReportChart, BarsScaleToTheAxisAndTheRightPartStaysInsideItsBar) {
    // The record is filled directly, without an image, and the seven categories not set here have
    // nothing tried.
    StudentRecord record;
    record.categories[0] = {1, 3, 4};
    record.categories[1] = {1, 9, 2};  // damaged: more right than tried
    // The 5 goes into the id of the hatch pattern. Several charts share one page, and the narrow
    // layout adds an "n", so each bar can refer to its own chart's pattern.
    const std::string svg = chartSvg(record, 5);
    // Axis 0 to 4: 90 units per problem over the 360-unit bar area.
    EXPECT_NE(svg.find("width=\"360.0\" height=\"19\" fill=\"url(#tried-hatch-5)\""), std::string::npos);
    // 3 right is 3 x 90 = 270 units, drawn 2 shorter and also lower than the hatched bar, so the
    // hatching shows around it.
    EXPECT_NE(svg.find("width=\"268.0\" height=\"11\" fill=\"#0072B2\""), std::string::npos);
    EXPECT_NE(svg.find(">3 of 4 right</text>"), std::string::npos);
    // The damaged counts get no bar, and say so.
    EXPECT_EQ(countOf(svg, "height=\"19\" fill=\"url(#tried-hatch-5)\""), 1);
    EXPECT_EQ(countOf(svg, "fill=\"#0072B2\"/>"), 2);  // the legend's and Counting's
    EXPECT_NE(svg.find(">Add: not valid in the file</title>"), std::string::npos);
    // The two categories set above are left out: one has a bar, the other is marked as not valid.
    EXPECT_EQ(countOf(svg, ">none yet</text>"), TrackedCategoryCount - 2);
    EXPECT_EQ(countOf(svg, "<pattern id=\"tried-hatch-5\""), 1);
    // The phone's layout: the same bars on a narrower scale, the names above them.
    const std::string narrow = chartSvg(record, 5, ChartLayout::Narrow);
    EXPECT_NE(narrow.find("<svg class=\"chart narrow\""), std::string::npos);
    EXPECT_NE(narrow.find("viewBox=\"0 0 340 "), std::string::npos);
    // 4 tried fill the whole axis here too, 332 units, or 83 for each problem.
    EXPECT_NE(narrow.find("width=\"332.0\" height=\"19\" fill=\"url(#tried-hatch-5n)\""), std::string::npos);
    EXPECT_EQ(countOf(narrow, "<pattern id=\"tried-hatch-5n\""), 1);
}

}  // namespace

namespace {

// Two machines' files of the same name and a third file: Ann Lee is in two of them.
ReportInput classOfThreeFiles() {
    // Two of the paths end in the same file name, which makes the report keep the folders. Bo's
    // Add is damaged twice over, with level 10 above the top of 9 and 5 right of 4 tried. The last
    // file has no students, and the title needs escaping.
    return inputOf({{"room-a/TW12RECS.DAT", imageWith({{0, "Ann", "Lee", {{2, 3, 4}, {3, 7, 8}}},
                                                       {2, "Bo", "Park", {{1, 0, 0}, {10, 5, 4}}}})},
                    {"room-b/TW12RECS.DAT", imageWith({{1, "Ann", "Lee", {{6, 20, 24}, {9, 0, 8}}}})},
                    {"late.DAT", imageWith({})}},
                   Date, "Class 2B & <Friends>");
}

}  // namespace

TEST(ReportClass, TheCsvHasEveryStudentOfEveryFileWithItsFileAndTheSameNameTwice) {
    const auto rows = parseCsv(reportCsv(classOfThreeFiles()));
    // Students follow file order and then slot order: Ann in rows 1 to 9, Bo in 10 to 18 and the
    // second Ann in 19 to 27. The two Anns are not merged.
    ASSERT_EQ(rows.size(), 1u + 3 * TrackedCategoryCount);
    EXPECT_EQ(rows[0].back(), "file");
    // Files named alike are told apart by their paths.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Ann", "Lee", "Counting", "2", "5", "3", "4",
                                                 "room-a/TW12RECS.DAT"}));
    // The CSV passes on the stored figures as they are, even a level above the top and more right
    // than tried; it is the page that replaces them with words.
    EXPECT_EQ(rows[11],
              (std::vector<std::string>{"Bo", "Park", "Add", "10", "9", "5", "4", "room-a/TW12RECS.DAT"}));
    EXPECT_EQ(rows[19], (std::vector<std::string>{"Ann", "Lee", "Counting", "6", "5", "20", "24",
                                                  "room-b/TW12RECS.DAT"}));
    for (size_t row = 1; row < rows.size(); ++row) EXPECT_NE(rows[row].back(), "late.DAT");
}

TEST(ReportClass, TheOverviewHasARowPerStudentWithItsFileAndEachLevelAsANumberAndABar) {
    const ReportInput input = classOfThreeFiles();
    const std::string html = reportHtml(input);
    // The overview opens the page, under the class's name, escaped.
    const size_t overview = html.find("<section class=\"child overview\"");
    ASSERT_NE(overview, std::string::npos);
    // The first plain student section must come after the overview.
    EXPECT_LT(overview, html.find("<section class=\"child\""));
    EXPECT_NE(html.find("<h1 id=\"overview\">Class 2B &amp; &lt;Friends&gt;</h1>"), std::string::npos);
    EXPECT_NE(
        html.find("<title>Tallywhirl 1+2 progress report, Class 2B &amp; &lt;Friends&gt;, 7 March 2026"),
        std::string::npos);
    EXPECT_NE(html.find("3 students from 3 records files"), std::string::npos);
    EXPECT_EQ(countOf(html, "<tr><th scope=\"row\"><a href=\"#student-"), 3);
    EXPECT_NE(html.find("<a href=\"#student-1\">Ann Lee</a></th><td class=\"file\">room-a/TW12RECS.DAT</td>"),
              std::string::npos);
    // The number runs on across files, so two students with the same name have different link
    // targets.
    EXPECT_NE(html.find("<a href=\"#student-3\">Ann Lee</a></th><td class=\"file\">room-b/TW12RECS.DAT</td>"),
              std::string::npos);
    // Ann in room A: Counting 2 of top 5 (one level of five passed), Add 3 of 9.
    EXPECT_NE(
        html.find(
            "<td class=\"skill\" data-label=\"Counting\"><span class=\"lv\">2</span><span class=\"meter "
            "p1\" role=\"img\" aria-label=\"1 of 5 levels passed\" title=\"1 of 5 levels passed\"><span "
            "style=\"width:20%\"></span></span></td>"),
        std::string::npos);
    EXPECT_NE(html.find("aria-label=\"2 of 9 levels passed\""), std::string::npos);
    // Ann in room B: Counting 6 is every level passed; Add 9 is the last level, 8 of 9 passed.
    EXPECT_NE(html.find("<span class=\"lv\">6</span><span class=\"meter p4\" role=\"img\" aria-label=\"every "
                        "level passed\""),
              std::string::npos);
    EXPECT_NE(
        html.find("<span class=\"lv\">9</span><span class=\"meter p3\" role=\"img\" aria-label=\"8 of 9 "
                  "levels passed\""),
        std::string::npos);
    // Bo's Add 10 cannot come from playing (its top levels never pass).
    EXPECT_NE(html.find("<td class=\"skill\" data-label=\"Add\"><span class=\"invalid\">not valid in the "
                        "file</span></td>"),
              std::string::npos);
    // Each student's page says which file the student comes from; the file without students is listed.
    EXPECT_EQ(countOf(html, "From the records file room-a/TW12RECS.DAT"), 2);
    EXPECT_EQ(countOf(html, "From the records file room-b/TW12RECS.DAT"), 1);
    EXPECT_NE(html.find("<li>late.DAT: no students</li>"), std::string::npos);
    // The running line appears once for the overview and once for each of the three students.
    EXPECT_EQ(
        countOf(html, "Tallywhirl 1+2 &middot; Progress report &middot; Class 2B &amp; &lt;Friends&gt;"), 4);
}

TEST(ReportClass, AFileNameIsItsOwnWhereItTellsTheFilesApartAndOutsideTextIsCleaned) {
    // The three file names differ, so their folders are dropped. The third name holds a byte that
    // is not valid UTF-8 and a control character; the title holds one proper two-byte letter and
    // then a lone byte that begins a sequence without finishing it.
    ReportInput input = inputOf({{"x/group1.DAT", imageWith({{0, "Ann", "", {}}})},
                                 {"y/group2.dat", imageWith({{0, "Bo", "", {}}})},
                                 {"z/bad\xff\x01name.DAT", imageWith({{0, "Cy", "", {}}})}},
                                Date, "Year 2 \xc3\xa9t\xe9");
    EXPECT_EQ(input.files[0].name, "group1.DAT");
    EXPECT_EQ(input.files[1].name, "group2.dat");
    const std::string html = reportHtml(input);
    // Each bad byte becomes one replacement character, so two stand side by side, while the valid
    // letter in the title below is kept.
    EXPECT_NE(html.find(">bad\uFFFD\uFFFDname.DAT<"), std::string::npos);
    EXPECT_NE(html.find("<h1 id=\"overview\">Year 2 \u00E9t\uFFFD</h1>"), std::string::npos);
    // Row 1 + 2 x 9 is the third student's first row; the CSV has the same cleaned name as the
    // page.
    EXPECT_EQ(parseCsv(reportCsv(input))[19].back(), "bad\uFFFD\uFFFDname.DAT");
}

TEST(ReportClass, TheFormulaGuardInTheCsvWhileThePageShowsNamesAsTheyAre) {
    // Spreadsheets take a cell that begins with =, +, - or @ as a formula. Each of the four opens
    // one name here, and the last student has = in the middle only.
    const ReportInput input = oneFile(
        imageWith({{0, "=HYPERLINK(\"x\")", "+1", {}}, {1, "-2", "@SUM(A1)", {}}, {2, "Ann", "a=b", {}}}));
    const auto rows = parseCsv(reportCsv(input));
    ASSERT_EQ(rows.size(), 1u + 3 * TrackedCategoryCount);
    // The apostrophe is part of the field itself, so it is still there after parsing, and whoever
    // reads the CSV by program will see it.
    EXPECT_EQ(rows[1][0], "'=HYPERLINK(\"x\")");
    EXPECT_EQ(rows[1][1], "'+1");
    EXPECT_EQ(rows[10][0], "'-2");
    EXPECT_EQ(rows[10][1], "'@SUM(A1)");
    EXPECT_EQ(rows[19][0], "Ann");
    EXPECT_EQ(rows[19][1], "a=b");
    EXPECT_EQ(rows[7][2], "Word Problems +");  // only a first character counts
    const std::string html = reportHtml(input);
    EXPECT_NE(html.find(">=HYPERLINK(&quot;x&quot;) +1</h1>"), std::string::npos);
    EXPECT_NE(html.find(">-2 @SUM(A1)</h1>"), std::string::npos);
    // The apostrophe belongs to the CSV alone and must not reach the page.
    EXPECT_EQ(html.find("'="), std::string::npos);
}

TEST(ReportHtml, TheBrowsersReportLinksItsCsv) {
    // The second argument is the link's target, put into the page unchanged with its comma already
    // encoded as %2C. Without that argument the page has no download link.
    const std::string html = reportHtml(oneFile(imageWith({{0, "Ann", "Lee", {}}})), "data:text/csv,a%2Cb");
    EXPECT_NE(
        html.find("<p class=\"tools\"><a href=\"data:text/csv,a%2Cb\" download=\"tallywhirl-report.csv\">"
                  "Download CSV</a>"),
        std::string::npos);
}
