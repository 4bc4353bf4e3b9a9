// Lines: styles, thickness, the current position and exact erasing.
#include <vector>

#include "graphics_fixture.h"

using namespace graphics_test;

TEST_F(GraphicsVga, EveryLineStyleIsThePlatformsDocumentedPatternPixelForPixel) {
    // The documented patterns, the first pixel of a line in the most significant bit.
    const struct {
        int style;
        unsigned pattern;
    } cases[] = {{pc::SolidLine, 0xFFFF},  {pc::DottedLine, 0xCCCC},  {pc::CenterLine, 0xFC78},
                 {pc::DashedLine, 0xF8F8}, {pc::UserBitLine, 0x8421}, {pc::UserBitLine, 0x0001}};
    auto on = [](unsigned pattern, int step) { return ((pattern >> (15 - step % 16)) & 1) != 0; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The pattern argument counts only for the user style.
        pc::setlinestyle(c.style, c.style == pc::UserBitLine ? c.pattern : 0x1234, pc::NormWidth);
        pc::cleardevice();
        pc::line(7, 3, 46, 3);      // 40 pixels across
        pc::line(60, 50, 60, 10);   // upwards: the pattern starts at the top all the same
        pc::line(70, 10, 109, 29);  // x-major slope: steps count along x
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(pc::getpixel(7 + i, 3), on(c.pattern, i) ? 15 : 0) << "across, pixel " << i;
            ASSERT_EQ(pc::getpixel(60, 10 + i), on(c.pattern, i) ? 15 : 0) << "down, pixel " << i;
            const int y = 10 + (2 * i * 19 + 39) / 78;  // the slope's row, rounded to the nearest
            ASSERT_EQ(pc::getpixel(70 + i, y), on(c.pattern, i) ? 15 : 0) << "slope, pixel " << i;
        }
        EXPECT_EQ(countNonZero(0, 0, 639, 2), 0);
        // Rectangles draw their four sides in the style, each side from its top or left end; a corner
        // is lit when either of its sides lights it.
        pc::cleardevice();
        pc::rectangle(200, 100, 239, 139);
        for (int i = 1; i < 39; ++i) {
            ASSERT_EQ(pc::getpixel(200 + i, 100), on(c.pattern, i) ? 15 : 0) << "top, pixel " << i;
            ASSERT_EQ(pc::getpixel(200 + i, 139), on(c.pattern, i) ? 15 : 0) << "bottom, pixel " << i;
            ASSERT_EQ(pc::getpixel(200, 100 + i), on(c.pattern, i) ? 15 : 0) << "left, pixel " << i;
            ASSERT_EQ(pc::getpixel(239, 100 + i), on(c.pattern, i) ? 15 : 0) << "right, pixel " << i;
        }
        EXPECT_EQ(pc::getpixel(200, 100), on(c.pattern, 0) ? 15 : 0);
        EXPECT_EQ(pc::getpixel(239, 100), on(c.pattern, 39) || on(c.pattern, 0) ? 15 : 0);
        EXPECT_EQ(pc::getpixel(200, 139), on(c.pattern, 0) || on(c.pattern, 39) ? 15 : 0);
        EXPECT_EQ(pc::getpixel(239, 139), on(c.pattern, 39) ? 15 : 0);
    }
    pc::setlinestyle(pc::SolidLine, 0, 2);
    EXPECT_EQ(pc::graphresult(), pc::GrError);
    EXPECT_EQ(pc::machine().graphics.linePattern, 0x0001u) << "a bad thickness changes nothing";
}

TEST_F(GraphicsVga, StyledLinesDrawnTheOtherWayRoundAreTheSameAndEraseExactly) {
    for (int style : {pc::DottedLine, pc::CenterLine, pc::DashedLine}) {
        SCOPED_TRACE(style);
        pc::setlinestyle(style, 0, pc::NormWidth);
        pc::cleardevice();
        pc::setcolor(15);
        pc::line(20, 40, 157, 95);
        const std::vector<uint8_t> forwards = pc::machine().frame.pixels;
        pc::cleardevice();
        pc::line(157, 95, 20, 40);
        EXPECT_EQ(pc::machine().frame.pixels, forwards);
        pc::setcolor(0);
        pc::line(20, 40, 157, 95);
        EXPECT_EQ(countNonZero(0, 0, 639, 479), 0);
    }
}

TEST_F(GraphicsVga, ThickLinesAreThreePixelsAcross) {
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::line(10, 50, 100, 60);  // mostly horizontal: thickened vertically
    EXPECT_EQ(columnExtent(55).second - columnExtent(55).first, 2);
    pc::line(200, 10, 205, 100);  // mostly vertical: thickened horizontally
    EXPECT_EQ(countNonZero(195, 55, 210, 55), 3);
    pc::cleardevice();
    pc::rectangle(300, 300, 340, 330);
    EXPECT_EQ(pc::getpixel(299, 299), 15) << "thick corners are closed";
    EXPECT_EQ(pc::getpixel(341, 331), 15);
    EXPECT_EQ(pc::getpixel(320, 315), 0);
    pc::setlinestyle(pc::DashedLine, 0, pc::ThickWidth);
    pc::cleardevice();
    pc::line(0, 100, 15, 100);
    EXPECT_EQ(countNonZero(0, 99, 15, 101), 3 * countNonZero(0, 100, 15, 100));
}

TEST_F(GraphicsVga, LinesDrawnAgainInBlackEraseExactly) {
    const int lines[][4] = {
        {10, 10, 300, 47}, {300, 47, 10, 10}, {5, 400, 17, 3}, {600, 3, 20, 477}, {100, 100, 100, 100}};
    for (const auto& l : lines) {
        pc::setcolor(15);
        pc::line(l[0], l[1], l[2], l[3]);
        EXPECT_EQ(pc::getpixel(l[0], l[1]), 15);
        EXPECT_EQ(pc::getpixel(l[2], l[3]), 15);
        pc::setcolor(0);
        pc::line(l[2], l[3], l[0], l[1]);  // the other way round
        EXPECT_EQ(countNonZero(0, 0, 639, 479), 0);
    }
}

TEST_F(GraphicsVga, LinetoAndLinerelMoveTheCurrentPosition) {
    pc::moveto(10, 10);
    pc::lineto(20, 10);
    EXPECT_EQ(pc::getx(), 20);
    pc::linerel(0, 5);
    EXPECT_EQ(pc::gety(), 15);
    EXPECT_EQ(pc::getpixel(20, 13), 15);
    pc::line(100, 100, 110, 110);
    EXPECT_EQ(pc::getx(), 20) << "line leaves the current position alone";
    const uint64_t before = pc::machine().frame.generation;
    pc::rectangle(0, 0, 5, 5);
    EXPECT_EQ(pc::machine().frame.generation, before + 1) << "one change per operation";
}
