// What the report says: the CSV parsed back, and the HTML's students, levels, escaping, chart and date.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "report/report_chart.h"
#include "report/report_csv.h"
#include "report/report_html.h"
#include "report_records.h"

namespace {

using report_testing::asImage;
using report_testing::countOf;
using report_testing::imageWith;
using report_testing::parseCsv;
using report_testing::Student;

const ReportDate Date{2026, 3, 7};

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
    const auto rows = parseCsv(reportCsv(asImage(threeStudents())));
    ASSERT_EQ(rows.size(), 1u + 3 * TrackedCategoryCount);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"first name", "last name", "category", "level",
                                                 "highest level", "right", "tried"}));
    for (const auto& row : rows) ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Ann", "Lee", "Counting", "5", "5", "30", "36"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Ann", "Lee", "Add", "9", "9", "40", "72"}));
    EXPECT_EQ(rows[10],
              (std::vector<std::string>{"Zo\u00EB", "O'Brien, \"Jr\"", "Counting", "2", "5", "3", "4"}));
    EXPECT_EQ(rows[11][2], "Add");
    EXPECT_EQ(rows[11][3], "1");  // a reset level
    EXPECT_EQ(rows[27], (std::vector<std::string>{"Bo", "Park", "Word Problems x", "2", "3", "4", "8"}));
    for (int i = 0; i < TrackedCategoryCount; ++i) {
        EXPECT_EQ(rows[1 + i][2], CategoryNames[i]);
        EXPECT_EQ(rows[1 + i][4], std::to_string(CategoryMaximumLevels[i]));
    }
}

TEST(ReportCsv, FreeSlotsAreLeftOutAndNoStudentsLeavesTheHeader) {
    const auto one = parseCsv(reportCsv(asImage(imageWith({{1, "Mia", "", {}}}))));
    ASSERT_EQ(one.size(), 1u + TrackedCategoryCount);
    EXPECT_EQ(one[1][0], "Mia");
    EXPECT_EQ(one[1][1], "");
    EXPECT_EQ(parseCsv(reportCsv(asImage(imageWith({})))).size(), 1u);
}

TEST(ReportHtml, RecordTextIsEscapedAndFreeSlotsAreLeftOut) {
    const std::string html =
        reportHtml(asImage(imageWith({{0, "<b>&\"", "</h1><script>", {}}, {2, "Bo", "'x'", {}}})), Date);
    EXPECT_NE(html.find("&lt;b&gt;&amp;&quot; &lt;/h1&gt;&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("Bo &#39;x&#39;"), std::string::npos);
    EXPECT_EQ(countOf(html, "<section class=\"child\""), 2);
    EXPECT_EQ(countOf(html, "<svg class=\"chart\""), 2);
    EXPECT_NE(html.find("id=\"student-1\""), std::string::npos);
    EXPECT_EQ(html.find("id=\"student-2\""), std::string::npos);  // slot 1 is free
    EXPECT_NE(html.find("id=\"student-3\""), std::string::npos);
}

TEST(ReportHtml, ALevelAboveTheMaximumIsShownAsStored) {
    const std::string html = reportHtml(
        asImage(imageWith(
            {{0, "Ann", "Lee", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {7, 5, 8}}}})),
        Date);
    EXPECT_NE(
        html.find("<th scope=\"row\">Tell Time</th><td class=\"above\">7*</td><td>4</td><td>5</td><td>8</td>"
                  "<td>62&nbsp;%</td>"),
        std::string::npos);
    EXPECT_NE(html.find("Above the skill&#39;s highest level"), std::string::npos);
    const std::string within = reportHtml(asImage(imageWith({{0, "Ann", "Lee", {{5, 0, 0}}}})), Date);
    EXPECT_NE(within.find(
                  "<th scope=\"row\">Counting</th><td>5</td><td>5</td><td>0</td><td>0</td><td>&ndash;</td>"),
              std::string::npos);
    EXPECT_EQ(within.find("class=\"above\""), std::string::npos);
}

TEST(ReportHtml, ItCarriesTheDateTheNoteAndTheWordProblemNamesAndNothingFetched) {
    const std::string html = reportHtml(asImage(threeStudents()), Date);
    EXPECT_NE(html.find("<time datetime=\"2026-03-07\">7 March 2026</time>"), std::string::npos);
    EXPECT_EQ(countOf(html, "<time datetime=\"2026-03-07\">"), 3);
    EXPECT_EQ(countOf(html, "at least three of the four right"), 3);
    EXPECT_EQ(countOf(html, "Column addition"), 3);
    EXPECT_EQ(countOf(html, "<li>Susan</li>"), 3);
    EXPECT_EQ(countOf(html, "<li>Peter</li>"), 3);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("@import"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("href="), std::string::npos);
    // The only URLs are the SVG namespace and references to the page's own patterns.
    EXPECT_EQ(countOf(html, "http"), countOf(html, "xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_EQ(countOf(html, "url("), countOf(html, "url(#tried-hatch-"));
    EXPECT_NE(html.find("@media print"), std::string::npos);
    EXPECT_NE(html.find("break-after: page"), std::string::npos);
}

TEST(ReportHtml, NoStudentsSaysSo) {
    const std::string html = reportHtml(asImage(imageWith({})), Date);
    EXPECT_NE(html.find("No students yet"), std::string::npos);
    EXPECT_EQ(countOf(html, "<section class=\"child\""), 1);
    EXPECT_EQ(html.find("<svg"), std::string::npos);
}

TEST(ReportCsv, AnyImageGivesOneParsableRowPerStudentAndCategory) {
    std::mt19937 rng(2026);
    for (int run = 0; run < 300; ++run) {
        std::vector<uint8_t> image(RecordsImageBytes);
        for (uint8_t& b : image) b = static_cast<uint8_t>(rng());
        // Free some slots now and then, and put short names in others.
        for (int slot = 0; slot < StudentSlotCount; ++slot) {
            if (rng() % 3 == 0)
                image[slot * StudentRecordBytes] = 0;
            if (rng() % 3 == 0)
                image[slot * StudentRecordBytes + 1 + rng() % 16] = 0;
        }
        int students = 0;
        for (int slot = 0; slot < StudentSlotCount; ++slot) students += image[slot * StudentRecordBytes] != 0;
        const auto rows = parseCsv(reportCsv(asImage(image)));
        ASSERT_EQ(rows.size(), 1u + students * TrackedCategoryCount) << run;
        for (const auto& row : rows) ASSERT_EQ(row.size(), 7u) << run;
        const std::string html = reportHtml(asImage(image), Date);
        EXPECT_EQ(countOf(html, "<section class=\"child\""), std::max(students, 1)) << run;
        EXPECT_EQ(countOf(html, "<tr>"), students * (TrackedCategoryCount + 1)) << run;
    }
}

TEST(ReportDateText, DayMonthInWordsYear) {
    EXPECT_EQ(reportDateText({2026, 12, 20}), "20 December 2026");
    EXPECT_EQ(reportDateText({2027, 1, 1}), "1 January 2027");
    EXPECT_EQ(reportDateIso({2027, 1, 1}), "2027-01-01");
    EXPECT_EQ(reportDateText({2027, 13, 1}), "2027-13-01");  // no month name to index past
}

TEST(ReportChart, TheAxisEndsOnARoundNumberAtOrAboveTheLargestCount) {
    struct Case {
        long largest, end, step;
    };
    const Case cases[] = {{0, 4, 1},    {4, 4, 1},    {5, 5, 1},       {6, 6, 2},
                          {36, 40, 10}, {72, 80, 20}, {260, 300, 100}, {65535, 80000, 20000}};
    for (const Case& c : cases) {
        long step = 0;
        EXPECT_EQ(axisMaximum(c.largest, step), c.end) << c.largest;
        EXPECT_EQ(step, c.step) << c.largest;
    }
}

TEST(ReportChart, BarsScaleToTheAxisAndTheRightPartStaysInsideItsBar) {
    StudentRecord record;
    record.categories[0] = {1, 3, 4};
    record.categories[1] = {1, 9, 2};  // damaged: more right than tried
    const std::string svg = chartSvg(record, 5);
    // Axis 0 to 4: 90 units per problem over the 360-unit bar area.
    EXPECT_NE(svg.find("width=\"360.0\" height=\"19\" fill=\"url(#tried-hatch-5)\""), std::string::npos);
    EXPECT_NE(svg.find("width=\"268.0\" height=\"11\" fill=\"#0072B2\""), std::string::npos);
    EXPECT_NE(svg.find("width=\"180.0\" height=\"19\""), std::string::npos);
    EXPECT_NE(svg.find("width=\"178.0\" height=\"11\""), std::string::npos);  // clamped to the 2 tried
    EXPECT_NE(svg.find(">3 of 4 right</text>"), std::string::npos);
    EXPECT_NE(svg.find(">9 of 2 right</text>"), std::string::npos);  // the counts as stored
    EXPECT_EQ(countOf(svg, ">none yet</text>"), TrackedCategoryCount - 2);
    EXPECT_EQ(countOf(svg, "<pattern id=\"tried-hatch-5\""), 1);
}

}  // namespace
