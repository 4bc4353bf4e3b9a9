// Where text lands: the drawn pixels against textwidth / textheight for every justification, the
// fixed sizes and the user size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"
#include "text_fixture.h"

namespace {

using text_test::Box;
using text_test::clearScreen;
using text_test::drawnBox;

// Draws strings on a VGA graphics screen and compares the bounding box of the lit pixels with what
// textwidth and textheight report, so that measuring and drawing cannot drift apart. The fixture
// starts graphics before each test; a test then selects font, size and justification, clears the
// frame, draws and reads drawnBox. The clear must come before each measured draw, because the box
// takes in everything left on the frame. Font and justification stay in force until changed, so
// later steps of a test lean on earlier selections. Bitmap cells are checked to the pixel, while
// stroked text is often given bounds or a tolerance.
struct StrokeStyle {
    const char* name;
    int size;
    int multX, divX, multY, divY;
};

// The natural size, scale 4 on a VGA (user size 36/40 by 52/40), and the largest fixed size.
const StrokeStyle StrokeStyles[] = {
    {"size 4", 4, 1, 1, 1, 1},
    {"scale 4", 0, 36, 40, 52, 40},
    {"size 10", 10, 1, 1, 1, 1},
};

// The ratios are passed on only for size 0, where they take effect; in the rows with a fixed size
// they are mere fillers of 1.
void selectStroke(const StrokeStyle& s) {
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, s.size);
    if (s.size == 0)
        pc::setusercharsize(s.multX, s.divX, s.multY, s.divY);
}

// X and Y mark the middle of the 640 x 480 VGA screen, which leaves equal room on both sides for
// text that grows left, right, up or down from it.
constexpr int X = 320;
constexpr int Y = 240;

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override { text_test::startGraphics("vga"); }
};

TEST_F(TextLayout, StrokedTextLiesInsideItsWidthForEachHorizontalJustification) {
    // Brackets reach the font's top and bottom lines, so the string fills its whole height.
    const char* text = "(|Hgy|)";
    for (const StrokeStyle& style : StrokeStyles) {
        for (int hj : {pc::LeftText, pc::CenterText, pc::RightText}) {
            SCOPED_TRACE(std::string(style.name) + " hj " + std::to_string(hj));
            selectStroke(style);
            pc::settextjustify(hj, pc::TopText);
            clearScreen();
            pc::outtextxy(X, Y, text);
            const Box b = drawnBox();
            const int w = pc::textwidth(text);
            const int h = pc::textheight(text);
            // For a width of 101 the left edge is 320, 270 or 220 minus 1: left-justified text
            // starts at X, centred text at 320 - 50 = 270 with the half rounded down, and
            // right-justified text at 320 - 101 = 219.
            const int left = hj == pc::LeftText ? X : hj == pc::CenterText ? X - w / 2 : X - w;
            ASSERT_FALSE(b.empty());
            EXPECT_GE(b.left, left);
            // Box edges are inclusive, so the last column that belongs to the text is left + w -
            // 1.
            EXPECT_LT(b.right, left + w);
            EXPECT_GE(b.width(), w * 8 / 10) << "the glyphs fill their advances, bar the side bearings";
            EXPECT_EQ(b.top, Y);
            EXPECT_EQ(b.height(), h);
        }
    }
}

TEST_F(TextLayout, StrokedVerticalJustificationPutsBaselineCentreAndTopAtY) {
    for (const StrokeStyle& style : StrokeStyles) {
        SCOPED_TRACE(style.name);
        selectStroke(style);
        const int h = pc::textheight("H");

        // Bottom: the capitals stand on y.
        pc::settextjustify(pc::CenterText, pc::BottomText);
        clearScreen();
        pc::outtextxy(X, Y, "H");
        Box b = drawnBox();
        EXPECT_EQ(b.bottom, Y);
        const int capHeight = b.height();
        // The font's height also covers room above and below the capitals, so an H must be taller
        // than half of it yet shorter than the whole.
        EXPECT_GT(capHeight, h / 2);
        EXPECT_LT(capHeight, h);

        // Centre: a digit sits in the middle of y, both ways.
        pc::settextjustify(pc::CenterText, pc::VCenterText);
        clearScreen();
        pc::outtextxy(X, Y, "8");
        b = drawnBox();
        // top + bottom is twice the centre, so comparing it with 2 * Y avoids a rounded division.
        // A box from 230 to 251 sums to 481 against 480; a difference of 2 allows the centre to be
        // one pixel off.
        EXPECT_LE(std::abs(b.top + b.bottom - 2 * Y), 2) << b.top << ".." << b.bottom;
        EXPECT_LE(std::abs(b.left + b.right - 2 * X), 2) << b.left << ".." << b.right;

        // Top: the top of the tallest glyphs at y, the whole height below it.
        pc::settextjustify(pc::LeftText, pc::TopText);
        clearScreen();
        pc::outtextxy(X, Y, "(H)");
        b = drawnBox();
        EXPECT_EQ(b.top, Y);
        EXPECT_LT(b.bottom, Y + h);
    }
}

TEST_F(TextLayout, BitmapCellsFollowEveryJustificationExactly) {
    const char* blocks = "\xdb\xdb\xdb";  // full cells
    for (int size : {1, 2, 5}) {
        pc::settextstyle(pc::DefaultFont, pc::HorizDir, size);
        const int w = pc::textwidth(blocks);
        const int h = pc::textheight(blocks);
        ASSERT_EQ(w, 3 * 8 * size);
        ASSERT_EQ(h, 8 * size);
        for (int hj : {pc::LeftText, pc::CenterText, pc::RightText}) {
            for (int vj : {pc::BottomText, pc::VCenterText, pc::TopText}) {
                SCOPED_TRACE("size " + std::to_string(size) + " hj " + std::to_string(hj) + " vj " +
                             std::to_string(vj));
                pc::settextjustify(hj, vj);
                clearScreen();
                pc::outtextxy(X, Y, blocks);
                const Box b = drawnBox();
                const int left = hj == pc::LeftText ? X : hj == pc::CenterText ? X - w / 2 : X - w;
                // Bottom justification puts the last row on Y itself, hence the + 1: at size 2 the
                // height is 16, so the rows run from 225 to 240. Centred, they run from 232 to
                // 247.
                const int top = vj == pc::TopText ? Y : vj == pc::VCenterText ? Y - h / 2 : Y - h + 1;
                EXPECT_EQ(b.left, left);
                EXPECT_EQ(b.right, left + w - 1);
                EXPECT_EQ(b.top, top);
                EXPECT_EQ(b.bottom, top + h - 1);
                // The edges alone would also fit an outline; a pixel count equal to the area shows
                // that the cells are filled and join without gaps.
                EXPECT_EQ(b.pixels, long(w) * h);
            }
        }
    }
}

TEST_F(TextLayout, FixedSizesAreTheTabledMultiplesOfTheNaturalSize) {
    const std::string text = "Tallywhirl counts 1, 2, 3 and more";
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 4);
    // Kept as doubles so that the multiples below are not cut to whole pixels before the
    // comparison.
    const double naturalWidth = pc::textwidth(text.c_str());
    const double naturalHeight = pc::textheight(text.c_str());
    struct Row {
        int size;
        double multiple;
    };
    const Row rows[] = {{1, 3.0 / 5}, {2, 2.0 / 3}, {3, 3.0 / 4}, {4, 1.0}, {5, 4.0 / 3},
                        {6, 5.0 / 3}, {7, 2.0},     {8, 5.0 / 2}, {9, 3.0}, {10, 4.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE("size " + std::to_string(row.size));
        pc::settextstyle(pc::TriplexFont, pc::HorizDir, row.size);
        // The natural width is itself a whole number of pixels, and its rounding error grows with
        // the multiple, so the tolerance does too: 2 pixels at size 4 but 5 at size 10.
        EXPECT_NEAR(pc::textwidth(text.c_str()), naturalWidth * row.multiple, 1.0 + row.multiple);
        EXPECT_NEAR(pc::textheight(text.c_str()), naturalHeight * row.multiple, 1.0 + row.multiple);
    }
    // Sizes past the table stay at the largest.
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 10);
    const int largest = pc::textwidth(text.c_str());
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 25);
    EXPECT_EQ(pc::textwidth(text.c_str()), largest);

    // The bitmap font: n times its 8 x 8 cell; size 0 draws as size 1.
    for (int size : {0, 1, 3, 10}) {
        pc::settextstyle(pc::DefaultFont, pc::HorizDir, size);
        const int n = size == 0 ? 1 : size;
        EXPECT_EQ(pc::textwidth("abc"), 24 * n);
        EXPECT_EQ(pc::textheight("abc"), 8 * n);
    }
}

TEST_F(TextLayout, UserSizeScalesEachWayAndAppliesOnlyAtSizeZero) {
    const char* text = "Very good, Alexandra";
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 4);
    const int naturalWidth = pc::textwidth(text);
    const int naturalHeight = pc::textheight(text);
    pc::settextjustify(pc::LeftText, pc::BottomText);
    clearScreen();
    // With bottom justification the H stands on row 200, so a change of height moves only its top
    // edge.
    pc::outtextxy(100, 200, "H");
    const Box natural = drawnBox();

    // Scale 4 on a VGA: 36/40 across, 52/40 down.
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 0);
    pc::setusercharsize(36, 40, 52, 40);
    // A natural width of 200 would become 180 here, while a height of 30 would become 39; the two
    // directions scale independently.
    EXPECT_NEAR(pc::textwidth(text), naturalWidth * 36.0 / 40, 1.0);
    EXPECT_NEAR(pc::textheight(text), naturalHeight * 52.0 / 40, 1.0);
    clearScreen();
    pc::outtextxy(100, 200, "H");
    const Box scaled = drawnBox();
    EXPECT_NEAR(scaled.width(), natural.width() * 36.0 / 40, 1.5);
    EXPECT_NEAR(scaled.height(), natural.height() * 52.0 / 40, 1.5);
    EXPECT_EQ(scaled.bottom, 200);

    // A fixed size ignores the user ratios; a ratio that would make text vanish is refused.
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 4);
    EXPECT_EQ(pc::textwidth(text), naturalWidth);
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 0);
    // Both pairs hold a zero, one as multiplier and one as divisor. The width must stay at 36/40
    // of the natural one, as the earlier call set it, instead of falling to nothing.
    pc::setusercharsize(0, 40, 52, 0);
    EXPECT_NEAR(pc::textwidth(text), naturalWidth * 36.0 / 40, 1.0);
}

// No style or justification is set here, so the results show the state that starting graphics
// leaves behind.
TEST_F(TextLayout, InitgraphLeavesTheBitmapFontAtSizeOneLeftAndTop) {
    EXPECT_EQ(pc::textheight("A"), 8);
    EXPECT_EQ(pc::textwidth("AB"), 16);
    clearScreen();
    pc::outtextxy(0, 0, "\xdb");
    const Box b = drawnBox();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 7);
    EXPECT_EQ(b.bottom, 7);
}

TEST_F(TextLayout, OuttextDrawsAtTheCurrentPositionAndMovesOnOnlyWhenLeftJustified) {
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 2);
    pc::settextjustify(pc::LeftText, pc::TopText);
    clearScreen();
    pc::outtextxy(40, 60, "ABCD");
    // Copies the pixels, so the picture survives the clear that follows and can be compared with
    // the one drawn in two parts.
    const std::vector<uint8_t> whole = pc::machine().frame.pixels;

    clearScreen();
    pc::moveto(40, 60);
    pc::outtext("AB");
    // Two characters at size 2 advance 2 * 8 * 2 = 32 pixels, from 40 to 72, which is where "CD"
    // has to begin.
    EXPECT_EQ(pc::getx(), 40 + pc::textwidth("AB"));
    EXPECT_EQ(pc::gety(), 60);
    pc::outtext("CD");
    // Comparing the whole frame catches a gap or overlap at the seam between the two calls.
    EXPECT_EQ(pc::machine().frame.pixels, whole);

    // Left and top justification still hold from above, so this stroked text moves the position as
    // the bitmap text did.
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 4);
    pc::moveto(300, 100);
    pc::outtext("Tens");
    EXPECT_EQ(pc::getx(), 300 + pc::textwidth("Tens"));
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::outtext("Ones");
    // The same sum as before "Ones": centred text is drawn, but the position stays where "Tens"
    // left it.
    EXPECT_EQ(pc::getx(), 300 + pc::textwidth("Tens"));
}

}  // namespace
