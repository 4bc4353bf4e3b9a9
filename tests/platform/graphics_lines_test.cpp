// Lines: styles, thickness, the current position and exact erasing.
#include <vector>

#include "graphics_fixture.h"

using namespace graphics_test;

TEST_F(GraphicsVga, LineStylesRepeatEverySixteenPixels) {
    const struct {
        int style;
        int minOn;
        int maxOn;
    } cases[] = {{pc::SolidLine, 16, 16}, {pc::DottedLine, 2, 6}, {pc::CenterLine, 8, 13}, {pc::DashedLine, 6, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        pc::cleardevice();
        pc::setlinestyle(c.style, 0, pc::NormWidth);
        pc::line(0, 10, 159, 10);
        const int on = countNonZero(0, 10, 15, 10);
        EXPECT_GE(on, c.minOn);
        EXPECT_LE(on, c.maxOn);
        for (int x = 0; x < 144; ++x) ASSERT_EQ(pc::getpixel(x, 10), pc::getpixel(x + 16, 10)) << x;
        // Vertical lines and rectangles use the same style.
        pc::line(300, 0, 300, 159);
        EXPECT_EQ(countNonZero(300, 0, 300, 159), 10 * on);
    }
    pc::setlinestyle(pc::UserBitLine, 0xF0F0, pc::NormWidth);
    pc::cleardevice();
    pc::line(0, 0, 15, 0);
    EXPECT_EQ(countNonZero(0, 0, 15, 0), 8);
    EXPECT_EQ(pc::getpixel(0, 0), 15);
    EXPECT_EQ(pc::getpixel(4, 0), 0);
    pc::setlinestyle(pc::SolidLine, 0, 2);
    EXPECT_EQ(pc::graphresult(), pc::GrError);
    EXPECT_EQ(pc::machine().graphics.lineStyle, pc::UserBitLine);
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
    const int lines[][4] = {{10, 10, 300, 47}, {300, 47, 10, 10}, {5, 400, 17, 3}, {600, 3, 20, 477}, {100, 100, 100, 100}};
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
