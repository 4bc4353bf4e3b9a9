// Pies with shaded slices and fraction labels.
#include "activities/pie_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/program_state.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "program/startup.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"

using testing_support::countPixels;
using testing_support::runOnScreen;
using testing_support::SessionResult;

namespace {

constexpr int Cx = 320;
constexpr int Cy = 240;
constexpr int Radius = 120;

SessionResult drawPieOf(int shaded, int slices) {
    return runOnScreen("", [&] {
        setColourIfColourMode(60);
        pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
        drawPie(Cx, Cy, Radius, shaded, slices);
    });
}

// Foreground pixels (the shading) in a small window at a distance along an angle.
int shadingAt(const SessionResult& result, double degrees) {
    double radians = degrees * 3.14159265358979 / 180.0;
    int x = Cx + static_cast<int>(std::lround(70 * std::cos(radians)));
    int y = Cy - static_cast<int>(std::lround(70 * std::sin(radians)));
    return countPixels(result.frame, x - 4, y - 4, x + 4, y + 4, 15);
}

bool outlineAt(const SessionResult& result, double degrees) {
    double radians = degrees * 3.14159265358979 / 180.0;
    int x = Cx + static_cast<int>(std::lround(90 * std::cos(radians)));
    int y = Cy - static_cast<int>(std::lround(90 * std::sin(radians)));
    return countPixels(result.frame, x - 1, y - 1, x + 1, y + 1, 12) > 0;
}

}  // namespace

TEST(PiePictures, SlicesTileTheCircle) {
    struct Case {
        int slices;
        std::vector<int> boundaries;  // degrees where one slice meets the next
    };
    const std::vector<Case> cases = {
        {4, {0, 90, 180, 270}},
        {3, {0, 120, 240}},
        {7, {0, 51, 102, 153, 204, 256, 308}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slices);
        SessionResult result = drawPieOf(1, c.slices);
        for (int boundary : c.boundaries) {
            EXPECT_TRUE(outlineAt(result, boundary)) << boundary;
        }
        // Half-way between two boundaries there is no outline.
        EXPECT_FALSE(outlineAt(result, (c.boundaries[1] + c.boundaries[2]) / 2.0));
    }
}

TEST(PiePictures, TheFirstSlicesAreShaded) {
    SessionResult one = drawPieOf(1, 4);
    EXPECT_GT(shadingAt(one, 45), 0);
    EXPECT_EQ(shadingAt(one, 135), 0);
    EXPECT_EQ(shadingAt(one, 225), 0);
    EXPECT_EQ(shadingAt(one, 315), 0);

    SessionResult all = drawPieOf(4, 4);
    for (double angle : {45.0, 135.0, 225.0, 315.0}) EXPECT_GT(shadingAt(all, angle), 0) << angle;

    SessionResult threeOfSeven = drawPieOf(3, 7);
    EXPECT_GT(shadingAt(threeOfSeven, 127), 0);  // third slice, 102 to 153
    EXPECT_EQ(shadingAt(threeOfSeven, 178), 0);  // fourth slice
}

TEST(PiePictures, MoreShadedSlicesThanSlicesShadeTheWholePie) {
    SessionResult result = drawPieOf(9, 4);
    ASSERT_EQ(result.status, 0);
    for (double angle : {45.0, 135.0, 225.0, 315.0}) EXPECT_GT(shadingAt(result, angle), 0) << angle;
}

TEST(PiePictures, FractionBarIsTwiceTheDenominatorsWidth) {
    int scale = 0;
    int expectedWidth = 0;
    int widths[2] = {0, 0};
    int scales[2] = {4, 7};
    for (int i = 0; i < 2; ++i) {
        scale = scales[i];
        SessionResult result = runOnScreen("", [&] {
            drawing.unitX = 10;
            drawing.unitY = 10;
            setTextScale(scale);
            expectedWidth = 2 * pc::textwidth("4");
            drawFractionLabel(20, 24, "1", "4");
        });
        // The bar is three lines thick around row 240, from x = 200 on; row 239 holds only the bar.
        int lit = countPixels(result.frame, 0, 239, 639, 239, 15);
        EXPECT_EQ(lit, expectedWidth + 1);
        widths[i] = lit;
    }
    EXPECT_GT(widths[1], widths[0]);
}

TEST(PiePictures, TheOutlinePassEmptiesEverySlice) {
    // Over a white screen the pie's slices are emptied to black, the first one then shaded in the
    // foreground colour; the fill style is left at the shading.
    SessionResult result = runOnScreen("", [&] {
        pc::setfillstyle(pc::SolidFill, 15);
        pc::bar(0, 0, 639, 479);
        setColourIfColourMode(60);
        pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
        drawPie(Cx, Cy, Radius, 1, 4);
    });
    for (double angle : {135.0, 225.0, 315.0}) {
        SCOPED_TRACE(angle);
        EXPECT_EQ(shadingAt(result, angle), 0);
    }
    int shaded = shadingAt(result, 45);
    EXPECT_GT(shaded, 0);
    EXPECT_LT(shaded, 81);  // a pattern, not solid
    EXPECT_EQ(countPixels(result.frame, Cx + Radius + 5, Cy, Cx + Radius + 5, Cy, 15),
              1);  // outside: untouched
    const pc::GraphicsState& g = pc::machine().graphics;
    EXPECT_EQ(g.fillPattern, pc::InterleaveFill);
    EXPECT_EQ(g.fillColour, 63);
}

TEST(PiePictures, FractionLabelCentresBothNumbersOverTheBar) {
    // At (200, 240): the numerator three quarters of the denominator's height above the bar, the
    // denominator half its height below, both centred on x = 200 + its width; thin lines afterwards.
    int width = 0;
    int height = 0;
    SessionResult result = runOnScreen("", [&] {
        drawing.unitX = 10;
        drawing.unitY = 10;
        setTextScale(4);
        pc::settextjustify(pc::LeftText, pc::TopText);
        width = pc::textwidth("12");
        height = pc::textheight("12");
        drawFractionLabel(20, 24, "5", "12");
    });
    // A height where three quarters taken after the division differ from three quarters taken before.
    ASSERT_NE(height / 4 * 3, height * 3 / 4);
    std::vector<testing_support::TraceEvent> texts = testing_support::eventsOf(result, "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text.at("s"), "5");
    EXPECT_EQ(texts[0].number.at("x"), 200 + width);
    EXPECT_EQ(texts[0].number.at("y"), 240 - height / 4 * 3);
    EXPECT_EQ(texts[1].text.at("s"), "12");
    EXPECT_EQ(texts[1].number.at("x"), 200 + width);
    EXPECT_EQ(texts[1].number.at("y"), 240 + height / 2);
    for (const auto& text : texts) {
        EXPECT_EQ(text.number.at("hj"), 1);
        EXPECT_EQ(text.number.at("vj"), 1);
        EXPECT_EQ(text.number.at("mx"), 36);  // the caller's text style
    }
    EXPECT_EQ(pc::machine().graphics.lineThickness, pc::NormWidth);
}
