/*
 * Turns one student's counts into a single SVG string, appended strictly in painting order:
 * pattern and legend, then grid, then one group per category. SVG paints later elements over
 * earlier ones, so the bars cover the grid lines and the right part covers the tried bar. One
 * scale, taken from the largest believable count through axisMaximum, places both ticks and bars,
 * which is why they line up. The two layouts share all of this code and differ only in their
 * Geometry values and in where the name and counts stand.
 */
#include "report/report_chart.h"

#include <algorithm>
#include <cstdio>

#include "report/report_figures.h"
#include "report/report_text.h"

namespace {

// Layout in the SVG's own units; the element scales to the width it is given.
struct Geometry {
    // The bar area plus barLeft must stay within width. Wide ends its bars by 146 + 360 = 506 of
    // 660, which leaves room for the counts after them; Narrow uses 4 + 332 = 336 of 340, as its
    // counts stand above.
    const char* name;
    int width;
    int barLeft;
    int barAreaWidth;
    int rowHeight;
    int nameAbove;  // 0: the name stands left of the bar, ending at barLeft - 8
};
constexpr Geometry WideGeometry{"wide", 660, 146, 360, 27, 0};
constexpr Geometry NarrowGeometry{"narrow", 340, 4, 332, 42, 17};

constexpr int LegendHeight = 30;
constexpr int BarHeight = 19;
constexpr int RightInset = 4;  // the right part sits inside the tried bar, this far from its edges
constexpr int AxisHeight = 34;
constexpr int MaximumSteps = 5;

constexpr const char* RightColour = "#0072B2";
constexpr const char* TriedColour = "#FFE0A0";
constexpr const char* TriedStripeColour = "#D98C00";
constexpr const char* TriedEdgeColour = "#8A5A00";
constexpr const char* GridColour = "#D0D0D0";
constexpr const char* TextColour = "#1A1A1A";

// Formats a coordinate or length with one decimal, since scaled values are rarely whole: 7
// problems at 14.4 units each give "100.8".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The "n" keeps the ids of a student's two layouts apart when both are in one page: chart 2 gives
// "2" when wide and "2n" when narrow.
std::string idSuffix(int chartIndex, const Geometry& g) {
    return std::to_string(chartIndex) + (g.nameAbove != 0 ? "n" : "");
}

std::string patternId(int chartIndex, const Geometry& g) {
    return "tried-hatch-" + idSuffix(chartIndex, g);
}

std::string triedFill(int chartIndex, const Geometry& g) {
    return "url(#" + patternId(chartIndex, g) + ")";
}

// The swatches are 14 high and start at 30 / 2 - 7 = 8, so they sit in the middle of the legend's
// band. The second one uses this chart's own pattern, so it matches the tried bars.
std::string legend(int chartIndex, const Geometry& g) {
    const std::string y = std::to_string(LegendHeight / 2 - 7);
    const std::string textY = std::to_string(LegendHeight / 2 + 4);
    return "<g class=\"legend\" font-size=\"13\"><rect x=\"" + std::to_string(g.barLeft) + "\" y=\"" + y +
           "\" width=\"22\" height=\"14\" fill=\"" + RightColour + "\"/><text x=\"" +
           std::to_string(g.barLeft + 28) + "\" y=\"" + textY + "\">right</text><rect x=\"" +
           std::to_string(g.barLeft + 90) + "\" y=\"" + y + "\" width=\"22\" height=\"14\" fill=\"" +
           triedFill(chartIndex, g) + "\" stroke=\"" + TriedEdgeColour + "\"/><text x=\"" +
           std::to_string(g.barLeft + 118) + "\" y=\"" + textY + "\">tried (the whole bar)</text></g>";
}

std::string countsLabel(const SkillCategory& category) {
    // This test comes before the one for 0, so that 3 right of 0 tried is reported as not valid
    // and not as "none yet".
    if (!countsValid(category))
        return NotValidText;
    if (category.attempted == 0)
        return "none yet";
    return std::to_string(category.correct) + " of " + std::to_string(category.attempted) + " right";
}

}  // namespace

// Tries steps of 1, 2, 5, 10, 20, 50 and so on, and takes the first that covers the count in at
// most MaximumSteps, rounding the number of steps up. For 23, step 1 needs 23 and step 2 needs 12,
// but step 5 needs 5, so the axis ends at 25. The value of step on entry is ignored.
long axisMaximum(long largestCount, long& step) {
    const long largest = std::max(largestCount, 4L);
    for (long power = 1;; power *= 10) {
        for (long factor : {1L, 2L, 5L}) {
            step = factor * power;
            const long steps = (largest + step - 1) / step;
            if (steps <= MaximumSteps)
                return steps * step;
        }
    }
}

std::string chartSvg(const StudentRecord& record, int chartIndex, ChartLayout layout) {
    const Geometry& g = layout == ChartLayout::Narrow ? NarrowGeometry : WideGeometry;
    long largest = 0;
    for (int i = 0; i < TrackedCategoryCount; ++i) {
        // Damaged counts are left out, or one of them could stretch the axis and shrink every good
        // bar.
        if (countsValid(record.categories[i]))
            largest = std::max<long>(largest, record.categories[i].attempted);
    }
    long step = 1;
    const long axisEnd = axisMaximum(largest, step);
    // axisEnd is at least 4, so the division holds for a student with no problems tried. An axis
    // to 25 gives 360 / 25 = 14.4 units per problem when wide.
    const double scale = static_cast<double>(g.barAreaWidth) / static_cast<double>(axisEnd);
    const int rowsTop = LegendHeight;
    const int rowsBottom = rowsTop + TrackedCategoryCount * g.rowHeight;
    const int height = rowsBottom + AxisHeight;
    const std::string titleId = "chart-title-" + idSuffix(chartIndex, g);

    // The root's fill colours all the text, as no text element sets its own.
    std::string svg = std::string("<svg class=\"chart ") + g.name +
                      "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(g.width) +
                      " " + std::to_string(height) + "\" role=\"img\" aria-labelledby=\"" + titleId +
                      "\" font-family=\"inherit\" fill=\"" + TextColour + "\">";
    svg += "<title id=\"" + titleId + "\">Problems tried and right in each skill</title>";
    // The tile is measured in the drawing's units and not by the bar's size, so the stripes keep
    // the same width on short and long bars.
    svg += "<defs><pattern id=\"" + patternId(chartIndex, g) +
           "\" patternUnits=\"userSpaceOnUse\" width=\"6\" height=\"6\" patternTransform=\"rotate(45)\">"
           "<rect width=\"6\" height=\"6\" fill=\"" +
           TriedColour + "\"/><rect width=\"2.5\" height=\"6\" fill=\"" + TriedStripeColour +
           "\"/></pattern></defs>";
    svg += legend(chartIndex, g);

    // The grid and the axis numbers.
    svg += "<g class=\"axis\" font-size=\"11\" text-anchor=\"middle\">";
    // axisEnd is a whole multiple of step, so the last line falls exactly on the end of the axis.
    for (long tick = 0; tick <= axisEnd; tick += step) {
        const std::string x = number(g.barLeft + tick * scale);
        svg += "<line x1=\"" + x + "\" y1=\"" + std::to_string(rowsTop) + "\" x2=\"" + x + "\" y2=\"" +
               std::to_string(rowsBottom) + "\" stroke=\"" + GridColour + "\" stroke-width=\"1\"/>";
        svg += "<text x=\"" + x + "\" y=\"" + std::to_string(rowsBottom + 14) + "\">" + std::to_string(tick) +
               "</text>";
    }
    svg += "<text x=\"" + number(g.barLeft + g.barAreaWidth / 2.0) + "\" y=\"" +
           std::to_string(rowsBottom + 30) + "\">problems</text></g>";

    for (int i = 0; i < TrackedCategoryCount; ++i) {
        const SkillCategory& category = record.categories[i];
        const bool valid = countsValid(category);
        const unsigned tried = valid ? category.attempted : 0;
        const unsigned right = valid ? category.correct : 0;
        const int rowTop = rowsTop + i * g.rowHeight;
        // Centres the bar in what the name leaves of the row: (27 - 19) / 2 = 4 down when wide, 17
        // + (42 - 17 - 19) / 2 = 20 down when narrow.
        const int top = rowTop + g.nameAbove + (g.rowHeight - g.nameAbove - BarHeight) / 2;
        const double triedWidth = tried * scale;
        const double rightWidth = right * scale;
        const std::string name = escapeHtml(CategoryNames[i]);
        const std::string label = countsLabel(category);
        // The group opened here is closed together with the counts text, in both branches at the
        // end of the loop.
        svg += "<g class=\"row\"><title>" + name + ": " + label + "</title>";
        if (g.nameAbove != 0) {
            svg += "<text x=\"" + std::to_string(g.barLeft) + "\" y=\"" +
                   std::to_string(rowTop + g.nameAbove) + "\" font-size=\"13\" font-weight=\"600\">" + name +
                   "</text>";
        } else {
            svg += "<text x=\"" + std::to_string(g.barLeft - 8) + "\" y=\"" +
                   std::to_string(top + BarHeight - 5) + "\" font-size=\"13\" text-anchor=\"end\">" + name +
                   "</text>";
        }
        if (tried > 0) {
            svg += "<rect x=\"" + std::to_string(g.barLeft) + "\" y=\"" + std::to_string(top) +
                   "\" width=\"" + number(triedWidth) + "\" height=\"" + std::to_string(BarHeight) +
                   "\" fill=\"" + triedFill(chartIndex, g) + "\" stroke=\"" + TriedEdgeColour +
                   "\" stroke-width=\"1\"/>";
        }
        // The right part starts 1 unit in and is 2 units shorter than its count, so with all
        // answers right the tried bar's edge still shows at both ends.
        if (right > 0) {
            // A sliver of a bar would vanish inside the tried bar's edge; keep it visible.
            const double width = std::max(rightWidth - 2.0, 2.0);
            svg += "<rect x=\"" + std::to_string(g.barLeft + 1) + "\" y=\"" +
                   std::to_string(top + RightInset) + "\" width=\"" + number(width) + "\" height=\"" +
                   std::to_string(BarHeight - 2 * RightInset) + "\" fill=\"" + RightColour + "\"/>";
        }
        // On a phone the counts stand at the right end of the name's line, clear of any bar.
        if (g.nameAbove != 0) {
            svg += "<text x=\"" + std::to_string(g.width - 4) + "\" y=\"" +
                   std::to_string(rowTop + g.nameAbove) + "\" font-size=\"12\" text-anchor=\"end\">" + label +
                   "</text></g>";
        } else {
            svg += "<text x=\"" + number(g.barLeft + triedWidth + 6) + "\" y=\"" +
                   std::to_string(top + BarHeight - 5) + "\" font-size=\"12\">" + label + "</text></g>";
        }
    }
    svg += "</svg>";
    return svg;
}
