// Bars and fill patterns: alignment to the screen, the background for clear bits, and every
// pattern against the platform's documented table.
#include <string>

#include "graphics_fixture.h"
#include "platform/kernel.h"

using namespace graphics_test;

namespace {

bool patternBit(int pattern, int x, int y) {
    return (pc::kernel::fillPatternRows(pattern)[y & 7] >> (7 - (x & 7))) & 1;
}

}  // namespace

TEST_F(GraphicsVga, PatternsAreAlignedToTheScreenNotTheShape) {
    for (int pattern = pc::LineFill; pattern < pc::UserFill; ++pattern) {
        SCOPED_TRACE(pattern);
        pc::setfillstyle(pc::SolidFill, 6);
        pc::bar(0, 0, 100, 100);  // clear bits must overwrite this with the background
        pc::setfillstyle(pattern, 11);
        pc::bar(3, 5, 40, 30);
        pc::bar(41, 31, 77, 61);  // a neighbour at an odd offset continues the same pattern
        for (int y = 5; y <= 61; ++y) {
            for (int x = (y <= 30 ? 3 : 41); x <= (y <= 30 ? 40 : 77); ++x) {
                ASSERT_EQ(pc::getpixel(x, y), patternBit(pattern, x, y) ? 11 : 0) << x << "," << y;
            }
        }
        EXPECT_EQ(pc::getpixel(2, 5), 6) << "no outline, nothing outside";
        EXPECT_EQ(pc::getpixel(41, 30), 6);
    }
}

TEST_F(GraphicsVga, EmptyAndSolidAndUserFills) {
    pc::setfillstyle(pc::SolidFill, 9);
    pc::bar(0, 0, 49, 49);
    EXPECT_EQ(countColour(0, 0, 49, 49, 9), 2500);
    pc::setfillstyle(pc::EmptyFill, 9);
    pc::bar(10, 10, 19, 19);
    EXPECT_EQ(countColour(10, 10, 19, 19, 0), 100) << "empty fills with the background";
    const char user[8] = {char(0xF0), char(0xF0), char(0xF0), char(0xF0), 0x0F, 0x0F, 0x0F, 0x0F};
    pc::setfillpattern(user, 12);
    pc::bar(20, 20, 35, 35);
    EXPECT_EQ(pc::getpixel(20, 20), 12) << "(20, 20) is column 4 of row 4 of the pattern";
    EXPECT_EQ(pc::getpixel(24, 20), 0);
    EXPECT_EQ(pc::getpixel(24, 24), 12);
    EXPECT_EQ(pc::getpixel(28, 24), 0);
    EXPECT_EQ(countColour(20, 20, 35, 35, 12), 128);
    pc::setfillstyle(99, 3);
    EXPECT_EQ(pc::graphresult(), pc::GrError);
    EXPECT_EQ(pc::machine().graphics.fillPattern, pc::UserFill) << "a bad style changes nothing";
}

TEST(GraphicsFill, EveryPatternIsThePlatformsDocumentedOnePixelForPixel) {
    // The documented rows, written out here rather than taken from the kernel.
    const uint8_t documented[12][8] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
        {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70}, {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
        {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B}, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
        {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
    };
    // A colour screen, and the two-colour one the monochrome frames are hatched on (720 wide, so its
    // columns are not those of a 640-pixel screen).
    for (const char* adapter : {"vga", "hercules"}) {
        startGraphics(adapter);
        const int ink = pc::getmaxcolor();
        for (int pattern = pc::EmptyFill; pattern < pc::UserFill; ++pattern) {
            SCOPED_TRACE(std::string(adapter) + " pattern " + std::to_string(pattern));
            // A 19 x 13 canvas at an odd place: every row and column of the pattern, cut mid-cell.
            const int left = 301, top = 203, right = left + 18, bottom = top + 12;
            pc::setfillstyle(pc::SolidFill, ink);
            pc::bar(left - 1, top - 1, right + 1, bottom + 1);
            pc::setfillstyle(pattern, ink);
            pc::bar(left, top, right, bottom);
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    const bool set = (documented[pattern][y % 8] >> (7 - x % 8)) & 1;
                    ASSERT_EQ(pc::getpixel(x, y), set ? ink : 0) << x << "," << y;
                }
            }
            EXPECT_EQ(pc::getpixel(left - 1, top), ink) << "nothing outside the bar";
            EXPECT_EQ(pc::getpixel(right + 1, bottom), ink);
        }
    }
}

TEST_F(GraphicsVga, Bar3dIsFilledAndOutlinedWithItsSideAndTop) {
    pc::setcolor(14);
    pc::setfillstyle(pc::SolidFill, 2);
    pc::bar3d(100, 100, 200, 150, 0, 1);
    EXPECT_EQ(pc::getpixel(150, 125), 2);
    EXPECT_EQ(pc::getpixel(100, 125), 14);
    EXPECT_EQ(pc::getpixel(150, 150), 14);
    EXPECT_EQ(countNonZero(201, 80, 240, 160), 0) << "depth 0: a flat panel";
    pc::bar3d(300, 100, 400, 150, 20, 0);
    EXPECT_EQ(pc::getpixel(420, 130), 14) << "the far edge of the side";
    EXPECT_EQ(countNonZero(300, 80, 399, 99), 0) << "no top without the flag";
    pc::bar3d(300, 300, 400, 350, 20, 1);
    EXPECT_EQ(pc::getpixel(350, 285), 14) << "the top's far edge";
    EXPECT_EQ(pc::getpixel(420, 330), 14);
}
