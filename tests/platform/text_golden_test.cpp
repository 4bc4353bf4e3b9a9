// The look of both fonts: sizes, user sizes and every justification around marked anchor points.
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "support/golden.h"
#include "text_fixture.h"

namespace {

// A small grey cross at an anchor, so the image shows where each string was placed.
void markAnchor(int x, int y) {
    for (int d = -3; d <= 3; ++d) {
        pc::putpixel(x + d, y, 8);
        pc::putpixel(x, y + d, 8);
    }
}

TEST(TextGolden, BothFontsAtSeveralSizesAndJustifications) {
    text_test::startGraphics("vga");

    pc::settextjustify(pc::LeftText, pc::TopText);
    pc::setcolor(15);
    for (int size = 1; size <= 4; ++size) {
        pc::settextstyle(pc::TriplexFont, pc::HorizDir, size);
        pc::outtextxy(8, 4 + (size - 1) * (size + 20), "Triplex gjy 0123 (+-=) \x80 \xe0");
    }
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 7);
    pc::setcolor(14);
    pc::outtextxy(330, 4, "Aa 7");

    // Each justification pair around its own anchor, at scale 4 of a VGA.
    text_test::setScale(4, 9, 13);
    const char* names[3] = {"L", "C", "R"};
    const char* verticals[3] = {"b", "c", "t"};
    const int colours[9] = {9, 10, 11, 12, 13, 14, 15, 7, 3};
    for (int hj = 0; hj < 3; ++hj) {
        for (int vj = 0; vj < 3; ++vj) {
            const int x = 110 + hj * 210;
            const int y = 150 + vj * 45;
            pc::settextjustify(hj, vj);
            pc::setcolor(colours[hj + 3 * vj]);
            const std::string text = std::string(names[hj]) + verticals[vj] + " Hxg";
            pc::outtextxy(x, y, text.c_str());
            markAnchor(x, y);
        }
    }

    // The bitmap font at sizes 1 to 3, with picture characters and a code the 8 x 8 font lacks.
    pc::setcolor(15);
    pc::settextjustify(pc::LeftText, pc::TopText);
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 1);
    pc::outtextxy(8, 300, "Bitmap 8x8: \x01\x02\x03\x04\x05\x06 \xb0\xb1\xb2\xdb \xc9\xcd\xbb \x9e");
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 2);
    pc::outtextxy(8, 316, "Size 2 gjpqy");
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 3);
    pc::settextjustify(pc::RightText, pc::BottomText);
    pc::outtextxy(631, 370, "Right 3");
    markAnchor(631, 370);

    // The heading strip and the menu's bottom line, as the screens place them.
    text_test::setScale(3, 9, 13);
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    const int w = pc::textwidth("Tallywhirl 1+2");
    pc::setfillstyle(pc::SolidFill, 3);
    pc::bar(0, 390, w + 29, 390 + 479 / 18);
    pc::setcolor(0);
    pc::outtextxy(18, 390 + 479 / 48, "Tallywhirl 1+2");
    pc::setcolor(15);
    pc::settextjustify(pc::CenterText, pc::BottomText);
    pc::outtextxy(319, 479 - 479 / 36, "  Press 1, 2, 3, or 4   ( Esc = Exit    ALT-F9 = Options, Help )");

    testing_support::expectMatchesGolden("text");
}

// Names with accents in both fonts: the stroked font composes each letter from its base and its
// accent, the bitmap font has the code page's own glyphs.
TEST(TextGolden, NamesWithAccentsInBothFonts) {
    text_test::startGraphics("vga");
    const char* name = "Jos\x82 Zo\x89 M\x81ller";  // code page 437
    pc::settextjustify(pc::LeftText, pc::TopText);
    pc::setcolor(15);
    int y = 6;
    for (int size : {2, 4, 7}) {
        pc::settextstyle(pc::TriplexFont, pc::HorizDir, size);
        pc::outtextxy(10, y, name);
        y += pc::textheight(name) + 8;
    }
    // Every accented letter, small and capital, with its base letter before it.
    pc::setcolor(14);
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 4);
    pc::outtextxy(
        10, y,
        "e\x82\x88\x8a\x89 a\xa0\x85\x83\x84\x86 i\xa1\x8d\x8c\x8b o\xa2\x95\x93\x94 u\xa3\x97\x96\x81");
    y += pc::textheight("A") + 6;
    pc::outtextxy(10, y, "c\x87 C\x80 n\xa4 N\xa5 y\x98 E\x90 A\x8e\x8f O\x99 U\x9a \x91\x92\xe1");
    y += pc::textheight("A") + 12;

    pc::setcolor(15);
    for (int size : {1, 2, 3}) {
        pc::settextstyle(pc::DefaultFont, pc::HorizDir, size);
        pc::outtextxy(10, y, name);
        y += 8 * size + 6;
    }
    pc::setcolor(14);
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 2);
    pc::outtextxy(10, y,
                  "\x82\x88\x8a\x89\xa0\x85\x83\x84\x86\xa1\x8d\x8c\x8b\xa2\x95\x93\x94\xa3\x97\x96\x81\x87"
                  "\x80\xa4\xa5\x98\x90\x8e\x8f\x99\x9a\x91\x92\xe1");
    testing_support::expectMatchesGolden("text_accents");
}

}  // namespace
