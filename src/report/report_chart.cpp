#include "report/report_chart.h"

#include <algorithm>
#include <cstdio>

#include "report/report_text.h"

namespace {

// Layout in the SVG's own units; the element scales to the width it is given.
constexpr int ChartWidth = 660;
constexpr int LabelRight = 138;  // category names end here
constexpr int BarLeft = 146;
constexpr int BarAreaWidth = 360;
constexpr int LegendHeight = 30;
constexpr int RowHeight = 27;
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

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string patternId(int chartIndex) {
    return "tried-hatch-" + std::to_string(chartIndex);
}

std::string triedFill(int chartIndex) {
    return "url(#" + patternId(chartIndex) + ")";
}

std::string legend(int chartIndex) {
    const std::string y = std::to_string(LegendHeight / 2 - 7);
    return "<g class=\"legend\" font-size=\"13\">"
           "<rect x=\"" +
           std::to_string(BarLeft) + "\" y=\"" + y + "\" width=\"22\" height=\"14\" fill=\"" + RightColour +
           "\"/>"
           "<text x=\"" +
           std::to_string(BarLeft + 28) + "\" y=\"" + std::to_string(LegendHeight / 2 + 4) +
           "\">right</text>"
           "<rect x=\"" +
           std::to_string(BarLeft + 90) + "\" y=\"" + y + "\" width=\"22\" height=\"14\" fill=\"" +
           triedFill(chartIndex) + "\" stroke=\"" + TriedEdgeColour +
           "\"/>"
           "<text x=\"" +
           std::to_string(BarLeft + 118) + "\" y=\"" + std::to_string(LegendHeight / 2 + 4) +
           "\">tried (the whole bar)</text></g>";
}

std::string countsLabel(unsigned right, unsigned tried) {
    if (tried == 0)
        return "none yet";
    return std::to_string(right) + " of " + std::to_string(tried) + " right";
}

}  // namespace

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

std::string chartSvg(const StudentRecord& record, int chartIndex) {
    long largest = 0;
    for (int i = 0; i < TrackedCategoryCount; ++i)
        largest = std::max<long>(largest, record.categories[i].attempted);
    long step = 1;
    const long axisEnd = axisMaximum(largest, step);
    const double scale = static_cast<double>(BarAreaWidth) / static_cast<double>(axisEnd);
    const int rowsTop = LegendHeight;
    const int rowsBottom = rowsTop + TrackedCategoryCount * RowHeight;
    const int height = rowsBottom + AxisHeight;
    const std::string titleId = "chart-title-" + std::to_string(chartIndex);

    std::string svg = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(ChartWidth) + " " + std::to_string(height) +
                      "\" role=\"img\" aria-labelledby=\"" + titleId + "\" font-family=\"inherit\" fill=\"" +
                      TextColour + "\">";
    svg += "<title id=\"" + titleId + "\">Problems tried and right in each skill</title>";
    svg += "<defs><pattern id=\"" + patternId(chartIndex) +
           "\" patternUnits=\"userSpaceOnUse\" width=\"6\" height=\"6\" patternTransform=\"rotate(45)\">"
           "<rect width=\"6\" height=\"6\" fill=\"" +
           TriedColour +
           "\"/>"
           "<rect width=\"2.5\" height=\"6\" fill=\"" +
           TriedStripeColour + "\"/></pattern></defs>";
    svg += legend(chartIndex);

    // The grid and the axis numbers.
    svg += "<g class=\"axis\" font-size=\"11\" text-anchor=\"middle\">";
    for (long tick = 0; tick <= axisEnd; tick += step) {
        const std::string x = number(BarLeft + tick * scale);
        svg += "<line x1=\"" + x + "\" y1=\"" + std::to_string(rowsTop) + "\" x2=\"" + x + "\" y2=\"" +
               std::to_string(rowsBottom) + "\" stroke=\"" + GridColour + "\" stroke-width=\"1\"/>";
        svg += "<text x=\"" + x + "\" y=\"" + std::to_string(rowsBottom + 14) + "\">" + std::to_string(tick) +
               "</text>";
    }
    svg += "<text x=\"" + number(BarLeft + BarAreaWidth / 2.0) + "\" y=\"" + std::to_string(rowsBottom + 30) +
           "\">problems</text></g>";

    for (int i = 0; i < TrackedCategoryCount; ++i) {
        const SkillCategory& category = record.categories[i];
        const unsigned tried = category.attempted;
        // Counts from a damaged file may claim more right than tried; the right part never leaves its bar.
        const unsigned right = std::min<unsigned>(category.correct, tried);
        const int top = rowsTop + i * RowHeight + (RowHeight - BarHeight) / 2;
        const double triedWidth = tried * scale;
        const double rightWidth = right * scale;
        const std::string name = escapeHtml(CategoryNames[i]);
        const std::string label = countsLabel(category.correct, tried);
        svg += "<g class=\"row\"><title>" + name + ": " + label + "</title>";
        svg += "<text x=\"" + std::to_string(LabelRight) + "\" y=\"" + std::to_string(top + BarHeight - 5) +
               "\" font-size=\"13\" text-anchor=\"end\">" + name + "</text>";
        if (tried > 0) {
            svg += "<rect x=\"" + std::to_string(BarLeft) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
                   number(triedWidth) + "\" height=\"" + std::to_string(BarHeight) + "\" fill=\"" +
                   triedFill(chartIndex) + "\" stroke=\"" + TriedEdgeColour + "\" stroke-width=\"1\"/>";
        }
        if (right > 0) {
            // A sliver of a bar would vanish inside the tried bar's edge; keep it visible.
            const double width = std::max(rightWidth - 2.0, 2.0);
            svg += "<rect x=\"" + std::to_string(BarLeft + 1) + "\" y=\"" + std::to_string(top + RightInset) +
                   "\" width=\"" + number(width) + "\" height=\"" +
                   std::to_string(BarHeight - 2 * RightInset) + "\" fill=\"" + RightColour + "\"/>";
        }
        svg += "<text x=\"" + number(BarLeft + triedWidth + 6) + "\" y=\"" +
               std::to_string(top + BarHeight - 5) + "\" font-size=\"12\">" + label + "</text></g>";
    }
    svg += "</svg>";
    return svg;
}
