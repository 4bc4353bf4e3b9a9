// One golden image per family of drawing primitives (see support/golden.h to regenerate).
#include <vector>

#include "graphics_fixture.h"
#include "support/golden.h"

using namespace graphics_test;

// Draws four fixed scenes on a new vga screen, and each test ends by handing its scene's name to
// expectMatchesGolden. The coordinates, colours and order of the calls are all part of the
// picture: later shapes overwrite earlier ones, and line style, colour and fill stay set until the
// next call that changes them. Moving or reordering a call can therefore mean a different image.
TEST_F(GraphicsVga, GoldenLinesAndStyles) {
    const int styles[] = {pc::SolidLine, pc::DottedLine, pc::CenterLine, pc::DashedLine};
    for (int t = 0; t < 2; ++t) {
        for (int s = 0; s < 4; ++s) {
            pc::setlinestyle(styles[s], 0, t == 0 ? pc::NormWidth : pc::ThickWidth);
            pc::setcolor(9 + s + 4 * t);
            // s + 4 * t numbers the style and width pairs from 0 to 7, giving rows 20 to 160 here
            // and start columns 20 to 230 for the steep lines below.
            pc::line(20, 20 + 20 * (s + 4 * t), 300, 20 + 20 * (s + 4 * t));
            pc::line(20 + 30 * (s + 4 * t), 200, 40 + 30 * (s + 4 * t), 460);
        }
    }
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::setcolor(15);
    // Two fans from (460, 240) cover many slopes: the ends run from x 630 to 290 along row 60,
    // then from y 60 to 420 down column 630.
    for (int i = 0; i <= 16; ++i) pc::line(460, 240, 460 + 170 * (8 - i) / 8, 60);
    for (int i = 0; i <= 16; ++i) pc::line(460, 240, 630, 60 + 360 * i / 16);
    pc::setcolor(14);
    pc::moveto(330, 30);
    // linerel goes on from the last end point, so the moveto fixes the whole zigzag, which
    // finishes at (426, 30).
    for (int i = 0; i < 8; ++i) pc::linerel(12, i % 2 == 0 ? 30 : -30);
    pc::setcolor(12);
    pc::rectangle(330, 100, 420, 160);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::rectangle(340, 110, 410, 150);
    pc::setlinestyle(pc::UserBitLine, 0xAAAA, pc::NormWidth);
    pc::line(300, 470, 639, 300);
    testing_support::expectMatchesGolden("graphics_lines");
}

TEST_F(GraphicsVga, GoldenBarsAndFills) {
    for (int p = 0; p <= pc::UserFill; ++p) {
        // Seven panels to a row, 90 pixels apart. Pattern 8, for example, has 8 % 7 = 1 and 8 / 7
        // = 1, so it starts at (100, 120).
        const int left = 10 + (p % 7) * 90, top = 10 + (p / 7) * 110;
        if (p == pc::UserFill) {
            // 0xFF does not fit a signed char, and braces reject such a narrowing, so it needs the
            // cast.
            const char heart[8] = {0x66, char(0xFF), char(0xFF), 0x7E, 0x3C, 0x18, 0x00, 0x00};
            pc::setfillpattern(heart, 12);
        } else {
            pc::setfillstyle(p, 9 + p % 7);
        }
        pc::setcolor(15);
        pc::bar3d(left, top, left + 70, top + 90, 0, 0);
    }
    pc::setfillstyle(pc::SolidFill, 2);
    pc::bar(20, 250, 120, 300);
    pc::setfillstyle(pc::SlashFill, 14);
    pc::bar(121, 250, 220, 300);  // joins its neighbour without a seam
    pc::bar(121, 301, 220, 340);
    pc::setcolor(11);
    pc::setfillstyle(pc::CloseDotFill, 4);
    pc::bar3d(300, 280, 400, 380, 25, 1);
    pc::setfillstyle(pc::InterleaveFill, 5);
    pc::bar3d(440, 300, 520, 380, 15, 0);
    pc::setfillstyle(pc::HatchFill, 6);
    pc::bar(600, 400, 700, 500);  // across the corner
    testing_support::expectMatchesGolden("graphics_fills");
}

TEST_F(GraphicsVga, GoldenCirclesArcsAndPies) {
    pc::setcolor(15);
    for (int r = 10; r <= 70; r += 15) pc::circle(90, 90, r);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::setcolor(14);
    pc::circle(250, 90, 60);
    pc::setcolor(10);
    pc::arc(250, 90, 30, 150, 45);
    pc::arc(250, 90, 300, 60, 30);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    const int fills[] = {pc::SolidFill, pc::SlashFill, pc::BkSlashFill, pc::XHatchFill};
    for (int i = 0; i < 4; ++i) {
        pc::setcolor(15);
        pc::setfillstyle(fills[i], 9 + i);
        pc::pieslice(450, 100, i * 90, i * 90 + 90, 70 - i * 5);
    }
    pc::setfillstyle(pc::SolidFill, 12);
    pc::pieslice(100, 300, 270, 89, 60);  // the left half
    pc::setfillstyle(pc::LtBkSlashFill, 13);
    pc::pieslice(260, 300, 0, 360, 60);
    pc::setfillstyle(pc::SolidFill, 11);
    pc::pieslice(420, 300, 45, 405, 60);  // 405 is 45: just the radius
    pc::setcolor(14);
    pc::setfillstyle(pc::HatchFill, 2);
    pc::pieslice(560, 300, 100, 330, 60);
    pc::setcolor(15);
    pc::circle(630, 470, 40);  // across the corner
    pc::pieslice(-10, 440, 0, 90, 50);
    testing_support::expectMatchesGolden("graphics_arcs");
}

TEST_F(GraphicsVga, GoldenImages) {
    pc::setfillstyle(pc::CloseDotFill, 10);
    pc::bar(0, 0, 639, 479);
    pc::setcolor(14);
    pc::setfillstyle(pc::SolidFill, 4);
    pc::pieslice(40, 40, 30, 330, 30);
    pc::setcolor(15);
    pc::rectangle(5, 5, 75, 75);
    std::vector<unsigned char> image(pc::imagesize(5, 5, 75, 75));
    pc::getimage(5, 5, 75, 75, image.data());
    const int ops[] = {pc::CopyPut, pc::OrPut, pc::XorPut, pc::AndPut, pc::NotPut};
    for (int i = 0; i < 5; ++i) pc::putimage(100 + i * 100, 100, image.data(), ops[i]);
    // The saved square is 71 x 71: 41 columns stay visible here, a 40 x 40 corner in the next call
    // and 31 rows in the last.
    pc::putimage(-30, 300, image.data(), pc::CopyPut);
    pc::putimage(600, 440, image.data(), pc::XorPut);
    pc::putimage(300, -40, image.data(), pc::NotPut);
    testing_support::expectMatchesGolden("graphics_images");
}
