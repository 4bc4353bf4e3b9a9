// Drawing partly and wholly off the screen: what is visible is drawn, nothing is written outside the
// framebuffer (the sanitizer build checks the latter).
#include <vector>

#include "graphics_fixture.h"

using namespace graphics_test;

namespace {

// Draws at coordinates that cross or miss the edges of the 640 x 480 screen and counts the pixels
// that land. The boxes, with both corners included, serve two tests: bars are checked against
// clippedArea, and the outline test runs the same boxes through the other shapes before it counts
// a single rectangle. Lines and images use their own positions, with the visible count worked out
// by hand.
struct Box {
    int left, top, right, bottom;
};

// Shapes across each edge and each corner, wholly outside, and far away.
const Box ClipBoxes[] = {
    {-20, 100, 30, 140},  {610, 100, 660, 140},      {300, -25, 340, 15},
    {300, 460, 340, 500}, {-20, -20, 20, 20},        {620, 460, 660, 500},
    {-20, 460, 20, 500},  {620, -20, 660, 20},       {-100, -100, -50, -50},
    {700, 500, 800, 600}, {-40000, 200, 40000, 210}, {-2000000000, -2000000000, 2000000000, 2000000000},
};

int clippedArea(const Box& b) {
    // Each side is cut to the screen on its own, so a box that misses it ends with left above
    // right or top above bottom and counts 0. The box from (-20, 100) to (30, 140) becomes columns
    // 0 to 30 and rows 100 to 140, 31 x 41 = 1271.
    const int l = std::max(b.left, 0), r = std::min(b.right, 639);
    const int t = std::max(b.top, 0), bt = std::min(b.bottom, 479);
    return (l > r || t > bt) ? 0 : (r - l + 1) * (bt - t + 1);
}

}  // namespace

TEST_F(GraphicsVga, BarsFillExactlyTheirVisiblePart) {
    for (const Box& b : ClipBoxes) {
        SCOPED_TRACE(testing::Message() << b.left << "," << b.top << " " << b.right << "," << b.bottom);
        pc::cleardevice();
        pc::setfillstyle(pc::SolidFill, 5);
        pc::bar(b.left, b.top, b.right, b.bottom);
        EXPECT_EQ(countColour(0, 0, 639, 479, 5), clippedArea(b));
    }
}

TEST_F(GraphicsVga, OutlinesAndCurvesOffEveryEdgeStayInside) {
    for (int thickness : {pc::NormWidth, pc::ThickWidth}) {
        pc::setlinestyle(pc::SolidLine, 0, thickness);
        for (const Box& b : ClipBoxes) {
            pc::rectangle(b.left, b.top, b.right, b.bottom);
            pc::bar3d(b.left, b.top, b.right, b.bottom, 15, 1);
            pc::line(b.left, b.top, b.right, b.bottom);
            pc::line(b.right, b.top, b.left, b.bottom);
            pc::moveto(b.left, b.top);
            pc::lineto(b.right, b.bottom);
            // The corners are widened to 64 bits before the subtraction, since the last box is
            // 4000000000 wide and would overflow an int. The radius is then capped at 30000.
            const int r = int(std::min<int64_t>(std::llabs(int64_t(b.right) - b.left), 30000));
            pc::circle(b.left, b.top, r);
            pc::arc(b.right, b.bottom, 10, 350, r);
            pc::pieslice(b.left, b.bottom, 300, 60, r);
            pc::putpixel(b.left, b.top, 15);
        }
    }
    // A rectangle across the left edge keeps its visible right side and its clipped top and bottom.
    pc::cleardevice();
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::rectangle(-20, 100, 30, 140);
    // Columns 0 to 30 of the top and the bottom, then rows 101 to 139 of the right side, whose
    // corners are already counted.
    EXPECT_EQ(countNonZero(0, 0, 639, 479), 31 + 31 + 39);
    EXPECT_EQ(pc::getpixel(30, 120), 15);
}

TEST_F(GraphicsVga, LinesFarOffScreenDrawOnlyTheirVisiblePixels) {
    // A horizontal-ish line from far left to far right crosses every column once.
    pc::line(-1000000, 240, 1000000, 241);
    EXPECT_EQ(countNonZero(0, 0, 639, 479), 640);
    pc::cleardevice();
    pc::line(320, -1000000, 321, 1000000);
    EXPECT_EQ(countNonZero(0, 0, 639, 479), 480);
    pc::cleardevice();
    pc::line(-50, -50, -10, 600);  // wholly left
    pc::line(700, -50, 900, 600);  // wholly right
    EXPECT_EQ(countNonZero(0, 0, 639, 479), 0);
}

TEST_F(GraphicsVga, ImagesPutAcrossEveryEdgeAreClipped) {
    // The whole image is non-zero, so countNonZero gives the visible area; the two marked corners
    // show later which part landed.
    pc::setfillstyle(pc::SolidFill, 7);
    pc::bar(0, 0, 19, 9);
    pc::putpixel(0, 0, 1);
    pc::putpixel(19, 9, 2);
    std::vector<unsigned char> image(pc::imagesize(0, 0, 19, 9));
    pc::getimage(0, 0, 19, 9, image.data());
    const struct {
        int x, y, visible;
    } cases[] = {
        {-5, 100, 15 * 10},
        {630, 100, 10 * 10},
        {100, -4, 20 * 6},
        {100, 475, 20 * 5},
        {-10, -5, 10 * 5},
        {625, 472, 15 * 8},
        {-20, 100, 0},
        {640, 100, 0},
        {100, 480, 0},
        {100, -10, 0},
        {-2000000000, 2000000000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        for (int op : {pc::CopyPut, pc::XorPut, pc::OrPut, pc::AndPut, pc::NotPut}) {
            pc::cleardevice();
            pc::putimage(c.x, c.y, image.data(), op);
        }
        pc::cleardevice();
        pc::putimage(c.x, c.y, image.data(), pc::CopyPut);
        EXPECT_EQ(countNonZero(0, 0, 639, 479), c.visible);
    }
    // The part that lands is the right part: the corner pixels keep their places.
    pc::cleardevice();
    pc::putimage(-5, -5, image.data(), pc::CopyPut);
    EXPECT_EQ(pc::getpixel(14, 4), 2);
    pc::cleardevice();
    pc::putimage(630, 475, image.data(), pc::CopyPut);
    EXPECT_EQ(pc::getpixel(630, 475), 1);
}

TEST_F(GraphicsVga, GetimageOffScreenReadsBackground) {
    pc::setfillstyle(pc::SolidFill, 9);
    pc::bar(0, 0, 639, 479);
    std::vector<unsigned char> image(pc::imagesize(-4, -4, 3, 3));
    pc::getimage(-4, -4, 3, 3, image.data());
    int set = 0;
    // The first four bytes are the header. Of the 8 x 8 area only the 4 x 4 corner from (0, 0) to
    // (3, 3) is on the screen, hence 16.
    for (size_t i = 4; i < image.size(); ++i) set += image[i] == 9;
    EXPECT_EQ(set, 16);
    EXPECT_EQ(image[4], 0);
    // Row 4, column 4 of the image, which is screen pixel (0, 0).
    EXPECT_EQ(image[4 + 4 * 8 + 4], 9);
}
