// Bars and fill patterns: alignment to the screen, the background for clear bits, and the look of
// each named pattern.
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

TEST(GraphicsFill, EachPatternLooksLikeItsName) {
    auto count = [](int pattern) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) n += patternBit(pattern, x, y);
        return n;
    };
    // Follows a stripe: every set bit continues in the direction (dx, dy) one row down.
    auto stripes = [](int pattern, int dx) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (patternBit(pattern, x, y) != patternBit(pattern, x + 8 + dx, y + 1)) return false;
        return true;
    };
    // Slashes rise to the right: one row down is one pixel to the left.
    EXPECT_TRUE(stripes(pc::LtSlashFill, -1));
    EXPECT_TRUE(stripes(pc::SlashFill, -1));
    EXPECT_TRUE(stripes(pc::BkSlashFill, 1));
    EXPECT_TRUE(stripes(pc::LtBkSlashFill, 1));
    EXPECT_FALSE(stripes(pc::SlashFill, 1));
    EXPECT_LT(count(pc::LtSlashFill), count(pc::SlashFill));
    EXPECT_LT(count(pc::BkSlashFill), count(pc::LtBkSlashFill)) << "6 is the thick one";
    // Horizontal lines: whole rows, some empty.
    for (int y = 0; y < 8; ++y) {
        const uint8_t row = pc::kernel::fillPatternRows(pc::LineFill)[y];
        EXPECT_TRUE(row == 0 || row == 0xFF);
    }
    // Hatch is a square grid; cross-hatch has both diagonals and no full row.
    EXPECT_EQ(pc::kernel::fillPatternRows(pc::HatchFill)[0], 0xFF);
    for (int y = 0; y < 8; ++y) EXPECT_TRUE(patternBit(pc::HatchFill, 0, y));
    for (int y = 0; y < 8; ++y) {
        EXPECT_TRUE(patternBit(pc::XHatchFill, 7 - y, y));
        EXPECT_TRUE(patternBit(pc::XHatchFill, y, y));
    }
    EXPECT_LT(count(pc::WideDotFill), count(pc::CloseDotFill));
    EXPECT_EQ(count(pc::EmptyFill), 0);
    EXPECT_EQ(count(pc::SolidFill), 64);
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
