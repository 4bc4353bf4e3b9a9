// The clock dial and hands: geometry through the drawn pixels and the numerals' anchor points.
#include "activities/clock_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "program/startup.h"
#include "support/screen_checks.h"
#include "support/session.h"

using testing_support::countPixels;
using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;

namespace {

constexpr int Cx = 200;
constexpr int Cy = 240;

SessionResult draw(const std::function<void()>& body, const char* adapter = "vga", int colourMode = -1) {
    testing_support::ScreenSetup setup;
    setup.adapter = adapter;
    setup.colourMode = colourMode;
    return testing_support::runOnScreen("", body, setup);
}

// The pixel at a distance along an angle (degrees, counter-clockwise from 3 o'clock) on a VGA screen.
bool litNear(const SessionResult& result, double radius, double degrees, int colour) {
    double radians = degrees * 3.14159265358979 / 180.0;
    int x = Cx + static_cast<int>(std::lround(radius * std::cos(radians)));
    int y = Cy - static_cast<int>(std::lround(radius * std::sin(radians)));
    return countPixels(result.frame, x - 1, y - 1, x + 1, y + 1, colour) > 0;
}

}  // namespace

TEST(ClockFace, HandLengthsOnARadiusOf150) {
    SessionResult result = draw([]() {
        drawHourHand(1, Cx, Cy, 150, 3, 0);
        drawMinuteHand(1, Cx, Cy, 150, 12);
    });
    const int handColour = 60 & 15;
    EXPECT_TRUE(litNear(result, 74, 0, handColour));  // hour tip at 75 pixels, pointing at the 3
    EXPECT_FALSE(litNear(result, 80, 0, handColour));
    EXPECT_TRUE(litNear(result, 112, 90, handColour));  // minute tip at 113 pixels, straight up
    EXPECT_FALSE(litNear(result, 118, 90, handColour));
}

TEST(ClockFace, HourHandMovesHalfADegreePerMinute) {
    // At 3:45 the hour hand points at 450 - 90 - 22 = 338 degrees.
    SessionResult result = draw([]() { drawHourHand(1, Cx, Cy, 150, 3, 45); });
    EXPECT_TRUE(litNear(result, 72, 338, 12));
    EXPECT_FALSE(litNear(result, 72, 0, 12));
    // Twelve o'clock points straight up.
    SessionResult noon = draw([]() { drawHourHand(1, Cx, Cy, 150, 12, 0); });
    EXPECT_TRUE(litNear(noon, 72, 90, 12));
}

TEST(ClockFace, MinutePositionsZeroAndTwelveAreTheSameHand) {
    SessionResult zero = draw([]() { drawMinuteHand(1, Cx, Cy, 150, 0); });
    SessionResult twelve = draw([]() { drawMinuteHand(1, Cx, Cy, 150, 12); });
    EXPECT_EQ(zero.frame.pixels, twelve.frame.pixels);
}

TEST(ClockFace, ErasingAHandLeavesNothing) {
    SessionResult result = draw([]() {
        drawHourHand(1, Cx, Cy, 150, 4, 30);
        drawHourHand(0, Cx, Cy, 150, 4, 30);
    });
    EXPECT_EQ(countPixels(result.frame, 0, 0, 639, 479, 0), 640 * 480);
}

TEST(ClockFace, NumeralsOnTheRimAndMarksInside) {
    SessionResult result = draw([]() { drawClockFace(Cx, Cy, 150, 4); });
    std::vector<testing_support::TraceEvent> twelves;
    std::vector<testing_support::TraceEvent> threes;
    for (const auto& event : eventsOf(result, "text")) {
        if (event.text.at("s") == "12")
            twelves.push_back(event);
        if (event.text.at("s") == "3")
            threes.push_back(event);
    }
    ASSERT_EQ(twelves.size(), 4u);  // bold at scale 4
    EXPECT_EQ(twelves[0].number.at("x"), Cx);
    EXPECT_EQ(twelves[0].number.at("y"), Cy - 150);
    ASSERT_FALSE(threes.empty());
    EXPECT_EQ(threes[0].number.at("x"), Cx + 150);
    EXPECT_EQ(threes[0].number.at("y"), Cy);
    EXPECT_EQ(twelves[0].number.at("colour"), 59);
    // The mark of the 12 o'clock position lies on radius 120 (a ring of radius 3 around it).
    EXPECT_GT(countPixels(result.frame, Cx - 3, Cy - 123, Cx + 3, Cy - 117, 59 & 15), 0);
    EXPECT_EQ(countPixels(result.frame, Cx, Cy - 120, Cx, Cy - 120, 59 & 15), 0);
}

TEST(ClockFace, SmallDialsHavePlainNumerals) {
    struct Case {
        int scale;
        size_t strokesPerNumeral;
    };
    for (Case c : {Case{2, 1}, Case{3, 4}}) {
        static int scale = 0;
        scale = c.scale;
        SessionResult result = draw([]() { drawClockFace(Cx, Cy, 80, scale); });
        size_t sevens = 0;
        for (const auto& event : eventsOf(result, "text")) {
            if (event.text.at("s") == "7")
                ++sevens;
        }
        EXPECT_EQ(sevens, c.strokesPerNumeral) << "scale " << c.scale;
    }
}

TEST(ClockFace, ColoursFollowTheDisplay) {
    // Monochrome: hands and numerals in the foreground colour; two-colour CGA: hands in the
    // foreground colour, numerals still given colour 59.
    struct Case {
        const char* adapter;
        int colourMode;
        long long numeralColour;
    };
    for (Case c : {Case{"vga", 0, 63}, Case{"cga", 2, 59}}) {
        SCOPED_TRACE(c.adapter);
        SessionResult result = draw(
            []() {
                drawClockFace(100, 100, 60, 2);
                drawHourHand(1, 100, 100, 60, 3, 0);
            },
            c.adapter, c.colourMode);
        for (const auto& event : eventsOf(result, "text")) {
            EXPECT_EQ(event.number.at("colour"), c.numeralColour);
        }
        // The hand is drawn in the foreground colour: on VGA 63 shows as 15, on CGA as 1.
        int shown = std::string(c.adapter) == "cga" ? 1 : 15;
        EXPECT_GT(countPixels(result.frame, 120, 99, 128, 101, shown), 0);
    }
}

TEST(ClockFace, SmileIsDrawnInsideTheDial) {
    SessionResult result = draw([]() { drawClockSmile(Cx, Cy, 150); });
    int lit = 0;
    for (int colour = 1; colour < 16; ++colour) lit += countPixels(result.frame, 0, 0, 639, 479, colour);
    EXPECT_GT(lit, 0);
    EXPECT_EQ(lit, countPixels(result.frame, Cx - 150, Cy - 150, Cx + 150, Cy + 150, 62 & 15));
}

TEST(ClockFace, SidePointsFollowTheWayTheHandPoints) {
    // Hands pointing mostly up or down get side lines from 3 (hour) or 2 (minute) pixels left and right
    // of the centre; the others from above and below. Ten pixels out from the centre those thick side
    // lines stand clear of the centre line and the centre circle.
    struct Case {
        const char* name;
        bool hour;
        int value;
        int x1, y1, x2, y2;  // two pixels only the side lines light
    };
    const std::vector<Case> cases = {
        {"hour 12", true, 12, Cx - 4, Cy - 10, Cx + 4, Cy - 10},
        {"hour 6", true, 6, Cx - 4, Cy + 10, Cx + 4, Cy + 10},
        {"hour 3", true, 3, Cx + 10, Cy - 4, Cx + 10, Cy + 4},
        {"hour 9", true, 9, Cx - 10, Cy - 4, Cx - 10, Cy + 4},
        {"minute 0", false, 0, Cx - 3, Cy - 10, Cx + 3, Cy - 10},
        {"minute 3", false, 3, Cx + 10, Cy - 3, Cx + 10, Cy + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static Case current;
        current = c;
        SessionResult result = draw([]() {
            if (current.hour) {
                drawHourHand(1, Cx, Cy, 150, current.value, 0);
            } else {
                drawMinuteHand(1, Cx, Cy, 150, current.value);
            }
        });
        EXPECT_EQ(countPixels(result.frame, c.x1, c.y1, c.x1, c.y1, 60 & 15), 1);
        EXPECT_EQ(countPixels(result.frame, c.x2, c.y2, c.x2, c.y2, 60 & 15), 1);
    }
}

TEST(ClockFace, SmileGeometryOnARadiusOf150) {
    // Eyes 50 pixels either side with their rings (radii 12 and 6) 33 above the centre; brows of radius
    // 37 above (cx +- 50, cy - 18) and (cx +- 50, cy - 30), lids below (cx +- 50, cy - 50); the mouth of
    // radius 75 about the centre from 210 to 336 degrees and of radius 100 about (cx, cy - 30).
    SessionResult result = draw([]() { drawClockSmile(Cx, Cy, 150); });
    const int yellow = 62 & 15;
    auto lit = [&](int x, int y) { return countPixels(result.frame, x, y, x, y, yellow) == 1; };
    for (int eye : {Cx - 50, Cx + 50}) {
        SCOPED_TRACE(eye);
        EXPECT_TRUE(lit(eye + 12, Cy - 33));
        EXPECT_TRUE(lit(eye - 12, Cy - 33));
        EXPECT_TRUE(lit(eye + 6, Cy - 33));
        EXPECT_FALSE(lit(eye, Cy - 33));
        EXPECT_TRUE(lit(eye, Cy - 18 - 37));
        EXPECT_TRUE(lit(eye, Cy - 30 - 37));
        EXPECT_TRUE(lit(eye, Cy - 50 + 37));
    }
    EXPECT_TRUE(lit(Cx, Cy + 75));
    EXPECT_TRUE(lit(Cx, Cy - 30 + 100));
    EXPECT_FALSE(lit(Cx - 70, Cy + 26));  // 200 degrees on the inner mouth: before its start at 210
}

TEST(ClockFace, EveryRoutineLeavesThinLinesInTheForegroundColour) {
    void (*const routines[])() = {
        []() { drawClockFace(Cx, Cy, 150, 4); },       []() { drawHourHand(1, Cx, Cy, 150, 4, 15); },
        []() { drawHourHand(0, Cx, Cy, 150, 4, 15); }, []() { drawMinuteHand(1, Cx, Cy, 150, 7); },
        []() { drawMinuteHand(0, Cx, Cy, 150, 7); },   []() { drawClockSmile(Cx, Cy, 150); },
    };
    for (size_t i = 0; i < std::size(routines); ++i) {
        SCOPED_TRACE(i);
        draw(routines[i]);
        const pc::GraphicsState& g = pc::machine().graphics;
        EXPECT_EQ(g.colour, 63);
        EXPECT_EQ(g.lineThickness, pc::NormWidth);
    }
    // The dial leaves its numerals' text scale and centred justification.
    draw([]() { drawClockFace(Cx, Cy, 150, 4); });
    const pc::GraphicsState& g = pc::machine().graphics;
    EXPECT_EQ(g.justifyH, pc::CenterText);
    EXPECT_EQ(g.justifyV, pc::VCenterText);
    EXPECT_EQ(g.userMultX, 36);
    EXPECT_EQ(g.userMultY, 52);
}
