// How colour numbers reach the framebuffer on the 16-colour and the two-colour adapters.
#include "graphics_fixture.h"

using namespace graphics_test;

// Writes colour numbers beyond the palette through pixels, lines, bars and pies and reads back
// what was stored. Sixteen-colour adapters mask the number, so 57 becomes 57 - 48 = 9, while
// two-colour adapters test the whole number for zero, so 16 is background on the first kind and
// foreground on the second.
TEST(GraphicsColour, SixteenColourAdaptersKeepTheLowFourBits) {
    for (const char* name : {"vga", "ega", "ibm8514"}) {
        SCOPED_TRACE(name);
        startGraphics(name);
        for (int colour = 57; colour <= 63; ++colour) {
            pc::putpixel(colour, 1, colour);
            EXPECT_EQ(pc::getpixel(colour, 1), colour - 48);
        }
        pc::setcolor(62);
        pc::line(0, 10, 20, 10);
        EXPECT_EQ(pc::getpixel(10, 10), 14);
        EXPECT_EQ(pc::getcolor(), 62) << "the number set is the number read back";
        pc::setfillstyle(pc::SolidFill, 16 + 4);
        pc::bar(0, 20, 9, 29);
        EXPECT_EQ(countColour(0, 20, 9, 29, 4), 100);
        pc::putpixel(0, 40, 16);
        EXPECT_EQ(pc::getpixel(0, 40), 0) << "16 has no low bits: background";
    }
}

TEST(GraphicsColour, TwoColourAdaptersShowAnyNonZeroAsForeground) {
    for (const char* name : {"cga", "hercules", "ega-mono"}) {
        SCOPED_TRACE(name);
        startGraphics(name);
        const int colours[] = {1, 2, 9, 15, 16, 63, 255, -1};
        for (int i = 0; i < int(std::size(colours)); ++i) {
            pc::putpixel(i, 0, colours[i]);
            EXPECT_EQ(pc::getpixel(i, 0), 1) << colours[i];
        }
        pc::putpixel(0, 0, 0);
        EXPECT_EQ(pc::getpixel(0, 0), 0);
        pc::setfillstyle(pc::SolidFill, 12);
        pc::pieslice(100, 100, 0, 360, 20);
        EXPECT_EQ(pc::getpixel(100, 100), 1);
        // The frame is read directly here, so a stored value above 1 is caught anywhere on the
        // screen, the filled pie included.
        for (uint8_t p : pc::machine().frame.pixels) ASSERT_LE(p, 1);
    }
}
