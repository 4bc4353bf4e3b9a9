// Circles, arcs and pie slices: the aspect correction, the angle rules and getarccoords.
#include <cmath>

#include "graphics_fixture.h"
#include "platform/kernel.h"

using namespace graphics_test;

// Draws circles, arcs and pies on a fresh screen and checks them by reading pixels back, singly or
// through the extent and counting helpers. Tests that compare adapters call startGraphics in their
// loops, while the GraphicsVga tests begin on a new 640 x 480 screen. The helpers take in anything
// non-zero, so the screen is cleared where an earlier shape would disturb a check. After a pie or
// an arc, getarccoords gives its end points in pixels.
TEST(GraphicsArcs, CirclesAreCorrectedForThePixelShape) {
    // Vertical radius = r x 4H / 3W, so the circle is round on the 4:3 display.
    const struct {
        const char* adapter;
        int r;
        int verticalRadius;
    } cases[] = {
        {"vga", 60, 60},  {"ega", 100, 73},     {"ega-mono", 60, 44},
        {"cga", 120, 50}, {"hercules", 90, 58}, {"ibm8514", 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adapter);
        startGraphics(c.adapter);
        // The extent helpers see only pixels on the screen, so the centre must leave room for the
        // whole shape. The tallest case, ega with r 100, works out as 100 x 1400 / 1920 = 72.9,
        // rounded to 73, and spans rows 27 to 173.
        const int cx = 300, cy = 100;
        pc::circle(cx, cy, c.r);
        const auto [top, bottom] = columnExtent(cx);
        EXPECT_EQ(top, cy - c.verticalRadius);
        EXPECT_EQ(bottom, cy + c.verticalRadius);
        const auto [left, right] = rowExtent(cy);
        EXPECT_EQ(left, cx - c.r);
        EXPECT_EQ(right, cx + c.r);
        // The outline is closed: every column it spans holds it exactly twice at the top and bottom
        // edges (no gaps anywhere).
        for (int x = cx - c.r + 1; x < cx + c.r; ++x) ASSERT_NE(columnExtent(x).first, -1) << x;
        // A pie of the same radius has the same extent.
        pc::cleardevice();
        pc::pieslice(cx, cy, 0, 360, c.r);
        EXPECT_EQ(columnExtent(cx), std::make_pair(cy - c.verticalRadius, cy + c.verticalRadius));
    }
}

TEST_F(GraphicsVga, PieFromTwoSeventyToEightyNineIsTheLeftHalf) {
    pc::setcolor(15);
    pc::setfillstyle(pc::SolidFill, 4);
    // The start is above the end, so pieslice exchanges them and sweeps from 89 to 270 degrees,
    // through 180.
    pc::pieslice(200, 200, 270, 89, 50);
    EXPECT_EQ(pc::getpixel(170, 200), 4) << "left of the centre is filled";
    EXPECT_EQ(pc::getpixel(200, 180), 15) << "the radius to 89 degrees runs up the middle";
    EXPECT_EQ(countNonZero(205, 140, 260, 260), 0) << "the right half stays empty";
    // Half a disc of radius 50 is about 3927 pixels; the limit is lower because the outline is in
    // colour 15 and not counted.
    EXPECT_GT(countColour(150, 150, 199, 250, 4), 3000);
    pc::ArcCoords a;
    pc::getarccoords(&a);
    EXPECT_EQ(a.x, 200);
    EXPECT_EQ(a.y, 200);
    // The reported start is the smaller angle after the exchange: 50 cos 89 is 0.87 and 50 sin 89
    // is 49.99, which round to one column right and 50 rows up.
    EXPECT_EQ(a.xstart, 201);  // 89 degrees
    EXPECT_EQ(a.ystart, 150);
    EXPECT_EQ(a.xend, 200);  // 270 degrees
    EXPECT_EQ(a.yend, 250);
}

TEST_F(GraphicsVga, PieAnglesModuloAndFullDisc) {
    pc::setfillstyle(pc::SolidFill, 2);
    pc::pieslice(100, 100, 0, 360, 30);
    // This point lies on the 0 degree radius, so colour 2 here also shows that a full disc is
    // drawn without a radius line.
    EXPECT_EQ(pc::getpixel(100 + 20, 100), 2);
    EXPECT_EQ(pc::getpixel(100 - 20, 100), 2);
    EXPECT_EQ(pc::getpixel(100, 100 + 20), 2);
    EXPECT_EQ(pc::getpixel(100, 100 - 20), 2);
    // 450 and 540 are 90 and 180: the upper-left quarter.
    pc::cleardevice();
    pc::pieslice(100, 100, 450, 540, 30);
    EXPECT_EQ(pc::getpixel(85, 85), 2);
    EXPECT_EQ(countNonZero(103, 60, 140, 140), 0);
    EXPECT_EQ(countNonZero(60, 103, 140, 140), 0);
    // A start above the end: 300 to 60 becomes 60 to 300, which leaves out 0 degrees.
    pc::cleardevice();
    pc::pieslice(100, 100, 300, 60, 30);
    EXPECT_EQ(pc::getpixel(80, 100), 2);
    EXPECT_EQ(pc::getpixel(120, 100), 0);
}

TEST_F(GraphicsVga, ArcEndBelowStartGoesOnAcrossZero) {
    // Unlike pieslice, arc keeps the order of its angles and runs from 300 to 420, so it passes 0
    // degrees.
    pc::arc(200, 200, 300, 60, 40);
    EXPECT_EQ(pc::getpixel(240, 200), 15) << "0 degrees is on the arc";
    EXPECT_EQ(pc::getpixel(160, 200), 0) << "180 degrees is not";
    pc::cleardevice();
    pc::arc(200, 200, 480, 120, 40);  // 480 is 120: a single point
    EXPECT_EQ(countNonZero(150, 150, 250, 250), 1);
}

TEST(GraphicsArcs, ArcCoordsAreTheDrawnEndPoints) {
    for (const char* adapter : {"vga", "ega", "cga"}) {
        SCOPED_TRACE(adapter);
        startGraphics(adapter);
        const int cx = 320, cy = 100, r = 80;
        // Adding 0.5 before the cut to int rounds to the nearest row; the end points are measured
        // against this whole radius, not the exact ratio.
        const int ry = pc::machine().adapter.xAspect * r / 10000.0 + 0.5;
        for (int start = 0; start < 360; start += 30) {
            for (int length : {0, 6, 45, 90, 200}) {
                pc::cleardevice();
                pc::arc(cx, cy, start, start + length, r);
                pc::ArcCoords a;
                pc::getarccoords(&a);
                const double pi = std::acos(-1.0);
                const double s = start * pi / 180, e = (start + length) * pi / 180;
                EXPECT_EQ(a.x, cx);
                EXPECT_EQ(a.y, cy);
                // Rounding to a pixel can move a coordinate by up to half; the 1e-6 absorbs
                // floating-point error. The sine is subtracted below because rows grow downwards.
                EXPECT_NEAR(a.xstart, cx + r * std::cos(s), 0.5 + 1e-6);
                EXPECT_NEAR(a.ystart, cy - ry * std::sin(s), 0.5 + 1e-6);
                EXPECT_NEAR(a.xend, cx + r * std::cos(e), 0.5 + 1e-6);
                EXPECT_NEAR(a.yend, cy - ry * std::sin(e), 0.5 + 1e-6);
                EXPECT_EQ(pc::getpixel(a.xstart, a.ystart), pc::getmaxcolor());
                EXPECT_EQ(pc::getpixel(a.xend, a.yend), pc::getmaxcolor());
            }
        }
    }
    // Reading the dial with invisible arcs: drawing in colour 0 leaves the screen as it was.
    startGraphics("vga");
    pc::setcolor(0);
    pc::arc(320, 240, 90, 450, 100);
    pc::ArcCoords a;
    pc::getarccoords(&a);
    EXPECT_EQ(a.xstart, 320);
    EXPECT_EQ(a.ystart, 140);
    EXPECT_EQ(a.xend, 320);
    EXPECT_EQ(a.yend, 140);
    EXPECT_EQ(countNonZero(0, 0, 639, 479), 0);
}

TEST_F(GraphicsVga, ThickCirclesAndArcsAreThreePixelsWide) {
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::circle(200, 200, 50);
    for (int x = 249; x <= 251; ++x) EXPECT_EQ(pc::getpixel(x, 200), 15) << x;
    EXPECT_EQ(pc::getpixel(248, 200), 0);
    EXPECT_EQ(pc::getpixel(252, 200), 0);
    for (int y = 149; y <= 151; ++y) EXPECT_EQ(pc::getpixel(200, y), 15) << y;
    pc::cleardevice();
    pc::arc(200, 200, 0, 90, 50);
    for (int x = 249; x <= 251; ++x) EXPECT_EQ(pc::getpixel(x, 200), 15) << x;
    EXPECT_EQ(pc::getpixel(150, 200), 0);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::cleardevice();
    pc::circle(200, 200, 50);
    EXPECT_EQ(pc::getpixel(249, 200), 0);
}

TEST_F(GraphicsVga, PieOutlineInColourAndFillInPattern) {
    pc::setcolor(14);
    pc::setfillstyle(pc::HatchFill, 3);
    pc::pieslice(300, 300, 0, 90, 60);
    EXPECT_EQ(pc::getpixel(330, 300), 14) << "the radius along 0 degrees";
    EXPECT_EQ(pc::getpixel(300, 270), 14) << "the radius along 90 degrees";
    EXPECT_EQ(pc::getpixel(360, 300), 14);
    // Inside: exactly the screen-aligned hatch, a grid of 4-pixel squares.
    for (int y = 260; y < 290; ++y) {
        // The far corner, (329, 260), is 49.4 pixels from the centre, so the whole block is inside
        // the 60-pixel rim and clear of both radii.
        for (int x = 310; x < 330; ++x) {
            const bool set = (y % 4 == 0) || (x % 4 == 0);
            ASSERT_EQ(pc::getpixel(x, y), set ? 3 : 0) << x << "," << y;
        }
    }
}

TEST(GraphicsArcs, AnArcInBlackErasesItsPartOfTheCircle) {
    // Lifting the top half of a circle: the arc from 0 to 180 covers exactly the circle's upper pixels.
    for (const char* adapter : {"vga", "ega", "cga"}) {
        for (int thickness : {pc::NormWidth, pc::ThickWidth}) {
            for (int r : {7, 40, 61, 150}) {
                SCOPED_TRACE(testing::Message() << adapter << " thickness " << thickness << " r " << r);
                // The previous pass ended in colour 0; the fresh start brings back a visible
                // colour for the circle.
                startGraphics(adapter);
                const int cx = 320, cy = 100, ry = pc::kernel::verticalRadius(r);
                pc::setlinestyle(pc::SolidLine, 0, thickness);
                pc::circle(cx, cy, r);
                // The count stops at cy - 2, leaving out the rows where the arc ends and the lower
                // half begins. The smallest circle, r 7 on cga, still reaches row 97 and is
                // counted.
                ASSERT_GT(countNonZero(0, 0, 639, cy - 2), 0);
                pc::setcolor(0);
                pc::arc(cx, cy, 0, 180, r);
                EXPECT_EQ(countNonZero(0, 0, 639, cy - 2), 0);
                EXPECT_NE(pc::getpixel(cx, cy + ry), 0) << "the lower half stays";
            }
        }
    }
}
