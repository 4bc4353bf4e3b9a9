// The report as a browser shows and prints it: Debian's chromium, headless, renders the HTML to a PNG
// and prints it to PDF on A4 and on Letter; poppler's pdfinfo and pdftoppm read the PDF back.
//
// TALLYWHIRL_REPORT_EXAMPLE=PATH.png also writes the first student's printed A4 page there, and the
// printed overview of a class as PATH-overview.png (the pictures in docs/).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/png.h"
#include "report/report_files.h"
#include "report/report_text.h"
#include "report_records.h"
#include "support/files.h"

namespace {

using report_testing::imageWith;
using report_testing::storedFile;

struct Ran {
    int status = -1;
    std::string out;
};

Ran shell(const std::string& command) {
    Ran ran;
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return ran;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) ran.out.append(chunk, got);
    const int raw = ::pclose(pipe);
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return ran;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Pixels within a small distance of a colour (0xRRGGBB).
int pixelsNear(const pc::RgbImage& image, uint32_t colour, int tolerance = 24) {
    int count = 0;
    for (uint32_t p : image.pixels) {
        const int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((colour >> 16) & 0xFF);
        const int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((colour >> 8) & 0xFF);
        const int db = static_cast<int>(p & 0xFF) - static_cast<int>(colour & 0xFF);
        if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance)
            ++count;
    }
    return count;
}

constexpr uint32_t RightBlue = 0x0072B2;
constexpr uint32_t TriedStripe = 0xD98C00;

class ReportRendering : public ::testing::Test {
protected:
    void SetUp() override {
        directory = testing_support::makeTempDirectory("tw-report");
        ASSERT_FALSE(directory.empty());
        ASSERT_EQ(shell("command -v chromium").status, 0)
            << "chromium is not installed (tools/deps.sh installs it)";
        ASSERT_EQ(shell("command -v pdfinfo").status, 0) << "poppler-utils is not installed (tools/deps.sh)";
        // Three students: one well on the way, one with a quote, a comma and a byte above 127 in the
        // name and a level above its maximum, and one whose names fill their fields.
        const auto image = imageWith({
            {0,
             "Ann",
             "Lee",
             {{5, 30, 36},
              {9, 40, 72},
              {4, 18, 24},
              {2, 5, 8},
              {3, 10, 16},
              {2, 4, 8},
              {2, 6, 8},
              {1, 2, 4},
              {1, 0, 0}}},
            {1, "Zo\x89", "O'Brien, \"Jr\"", {{7, 3, 4}, {3, 7, 12}, {1, 1, 4}}},
            {2, "Maximiliana-Marie", "Featherstonehaugh", {{2, 150, 260}, {5, 12, 20}}},
        });
        testing_support::writeBytes(directory + "/TW12RECS.DAT", storedFile(image));
        std::string message;
        ASSERT_TRUE(
            report_testing::makeReport({directory + "/TW12RECS.DAT"}, "", ReportDate{2026, 12, 20}, message))
            << message;
        html = directory + "/" + ReportHtmlName;
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    std::string chromium(const std::string& arguments, const std::string& page) {
        return "timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars "
               "--user-data-dir=" +
               quoted(directory + "/profile") + " " + arguments + " " + quoted("file://" + page);
    }

    // The report with the printer's paper size set, as a print dialog would.
    std::string onPaper(const char* size) {
        std::ifstream in(html);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string rule = "@page { margin: 12mm; }";
        const size_t at = text.find(rule);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            text.replace(at, rule.size(), std::string("@page { size: ") + size + "; margin: 12mm; }");
        const std::string path = directory + "/paper-" + size + ".html";
        std::ofstream(path) << text;
        return path;
    }

    // The report laid out at a width, measured from inside: a page that holds it in a frame of that
    // width (a window cannot be made that narrow) lists the viewport's width, the page's, the width the
    // chart is drawn at, and every element that overflows its box or reaches outside the viewport.
    std::string measuredAt(int width) {
        std::ifstream in(html);
        const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string page =
            "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" style=\"border:0;width:" +
            std::to_string(width) + "px;height:6000px\" srcdoc=\"" + escapeHtml(report) +
            "\"></iframe><script>\n"
            "addEventListener('load', () => {\n"
            "  const d = document.getElementById('f').contentDocument;\n"
            "  const width = d.documentElement.clientWidth;\n"
            "  const chart = [...d.querySelectorAll('svg.chart')].find((e) => "
            "e.getBoundingClientRect().width > 0);\n"
            "  const out = ['viewport ' + width, 'page ' + d.documentElement.scrollWidth,\n"
            "    'chart ' + Math.round(chart.getBoundingClientRect().width)];\n"
            "  for (const e of d.querySelectorAll('body *')) {\n"
            "    const r = e.getBoundingClientRect();\n"
            "    if (r.width === 0 && r.height === 0) continue;\n"
            "    const name = e.tagName + '.' + (typeof e.className === 'string' ? e.className : "
            "e.className.baseVal);\n"
            "    if (e instanceof d.defaultView.HTMLElement && e.clientWidth > 0 && e.scrollWidth > "
            "e.clientWidth + 1)\n"
            "      out.push('overflow ' + name + ' ' + e.scrollWidth + ' > ' + e.clientWidth);\n"
            "    if (r.right > width + 0.5 || r.left < -0.5) out.push('outside ' + name);\n"
            "  }\n"
            "  const p = document.createElement('pre');\n"
            "  p.id = 'measured';\n"
            "  p.textContent = out.join('\\n');\n"
            "  document.body.appendChild(p);\n"
            "});\n</script></body></html>";
        const std::string path = directory + "/measure.html";
        std::ofstream(path) << page;
        const Ran ran = shell(chromium("--dump-dom", path));
        const size_t start = ran.out.find("<pre id=\"measured\">");
        const size_t end = ran.out.find("</pre>", start);
        if (ran.status != 0 || start == std::string::npos || end == std::string::npos)
            return "";
        return ran.out.substr(start + 19, end - start - 19);
    }

    std::string directory;
    std::string html;
};

TEST_F(ReportRendering, OnPhonesNothingIsCutOffOrScrollsSideways) {
    for (int width : {320, 360, 375, 390}) {
        SCOPED_TRACE(width);
        const std::string measured = measuredAt(width);
        ASSERT_FALSE(measured.empty());
        const std::string w = std::to_string(width);
        EXPECT_EQ(measured.find("viewport " + w + "\npage " + w + "\n"), 0u) << measured;
        // The chart fills the width but for the page's margins (its phone layout, readable there).
        const int chart = std::atoi(measured.c_str() + measured.find("chart ") + 6);
        EXPECT_GE(chart, width - 40) << measured;
        EXPECT_LE(chart, width) << measured;
        EXPECT_EQ(measured.find("overflow"), std::string::npos) << measured;
        EXPECT_EQ(measured.find("outside"), std::string::npos) << measured;
    }
}

// A class of 27 students in nine files: the overview is one printed page, then a page per student.
TEST_F(ReportRendering, TheOverviewOfAClassPrintsOnOnePage) {
    std::vector<std::string> files;
    for (int file = 0; file < 9; ++file) {
        std::vector<report_testing::Student> students;
        for (int slot = 0; slot < StudentSlotCount; ++slot) {
            const int n = file * 3 + slot;
            std::vector<SkillCategory> levels;
            for (int i = 0; i < TrackedCategoryCount; ++i) {
                const auto level = static_cast<uint16_t>(1 + (n + i) % CategoryMaximumLevels[i]);
                levels.push_back({level, static_cast<uint16_t>(n % 5), 8});
            }
            students.push_back(
                {slot, "Child" + std::to_string(n + 1), "Surname-of-" + std::to_string(n + 1), levels});
        }
        files.push_back(directory + "/group" + std::to_string(file + 1) + ".DAT");
        testing_support::writeBytes(files.back(), storedFile(imageWith(students)));
    }
    std::string message;
    ASSERT_TRUE(
        report_testing::makeReport(files, directory + "/", ReportDate{2026, 12, 20}, message, "Class 2B"))
        << message;
    const std::string pdf = directory + "/class.pdf";
    ASSERT_EQ(shell(chromium("--no-pdf-header-footer --print-to-pdf=" + quoted(pdf), onPaper("A4"))).status,
              0);
    const Ran info = shell("pdfinfo " + quoted(pdf));
    const size_t pages = info.out.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info.out;
    EXPECT_EQ(std::atoi(info.out.c_str() + pages + 6), 1 + 27) << info.out;
    // The first page is the overview: its bars are drawn, and no student's chart is on it.
    ASSERT_EQ(
        shell("pdftoppm -r 40 -png -f 1 -l 2 " + quoted(pdf) + " " + quoted(directory + "/class")).status, 0);
    pc::RgbImage overview;
    ASSERT_TRUE(pc::readPng((directory + "/class-01.png").c_str(), overview));
    EXPECT_GT(pixelsNear(overview, 0x4A98C9, 30) + pixelsNear(overview, 0x1F5FA0, 30), 100);
    EXPECT_EQ(pixelsNear(overview, TriedStripe, 20), 0);
    pc::RgbImage first;
    ASSERT_TRUE(pc::readPng((directory + "/class-02.png").c_str(), first));
    EXPECT_GT(pixelsNear(first, TriedStripe, 40), 20);
    if (const char* example = std::getenv("TALLYWHIRL_REPORT_EXAMPLE")) {
        const std::string stem = std::filesystem::path(example).replace_extension().string() + "-overview";
        ASSERT_EQ(
            shell("pdftoppm -r 96 -png -singlefile -f 1 -l 1 " + quoted(pdf) + " " + quoted(stem)).status, 0);
    }
}

TEST_F(ReportRendering, TheScreenShowsTheChartsInBothColours) {
    for (int width : {800, 390, 320}) {
        SCOPED_TRACE(width);
        const std::string png = directory + "/screen.png";
        ASSERT_EQ(
            shell(chromium("--window-size=" + std::to_string(width) + ",3000 --screenshot=" + quoted(png),
                           html))
                .status,
            0);
        pc::RgbImage image;
        ASSERT_TRUE(pc::readPng(png.c_str(), image));
        EXPECT_EQ(image.width, width);
        EXPECT_GT(pixelsNear(image, RightBlue), 1000);
        EXPECT_GT(pixelsNear(image, TriedStripe), 300);
    }
}

TEST_F(ReportRendering, EachStudentPrintsOnOnePageOfA4AndOfLetter) {
    for (const char* paper : {"A4", "letter"}) {
        SCOPED_TRACE(paper);
        const std::string pdf = directory + "/report-" + paper + ".pdf";
        ASSERT_EQ(
            shell(chromium("--no-pdf-header-footer --print-to-pdf=" + quoted(pdf), onPaper(paper))).status,
            0);
        const Ran info = shell("pdfinfo " + quoted(pdf));
        ASSERT_EQ(info.status, 0);
        const size_t pages = info.out.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info.out;
        EXPECT_EQ(std::atoi(info.out.c_str() + pages + 6), 4) << info.out;  // the overview, then each student
        EXPECT_NE(info.out.find(std::string("(") + paper + ")"), std::string::npos) << info.out;
        // Every student's page carries the chart, in colour.
        ASSERT_EQ(shell("pdftoppm -r 40 -png " + quoted(pdf) + " " + quoted(directory + "/page")).status, 0);
        for (int page = 2; page <= 4; ++page) {
            pc::RgbImage image;
            ASSERT_TRUE(pc::readPng((directory + "/page-" + std::to_string(page) + ".png").c_str(), image))
                << page;
            EXPECT_GT(pixelsNear(image, RightBlue), 50) << page;
            EXPECT_GT(pixelsNear(image, TriedStripe, 40), 20) << page;
        }
        const char* example = std::getenv("TALLYWHIRL_REPORT_EXAMPLE");
        if (example != nullptr && std::string(paper) == "A4") {
            ASSERT_EQ(shell("pdftoppm -r 96 -png -singlefile -f 2 -l 2 " + quoted(pdf) + " " +
                            quoted(std::filesystem::path(example).replace_extension().string()))
                          .status,
                      0);
        }
    }
}

}  // namespace
