// Text against the screens that use it: the widest lines fit on every adapter, codes without a glyph
// still show, text off any edge is clipped, and every draw is traced.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/fonts/accents.h"
#include "platform/fonts/fonts.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/trace.h"
#include "text_fixture.h"

namespace {

using text_test::Box;
using text_test::clearScreen;
using text_test::drawnBox;
using text_test::setScale;

// Each adapter with the layout's maxX and the text-scale numerators graphics set-up gives it.
struct AdapterLayout {
    const char* name;
    int maxX;
    // setScale multiplies the scale by these: setScale(3, 9, 13) in the trace test below gives
    // 27/40 across and 39/40 down.
    int widthNumerator;
    int heightNumerator;
};
const AdapterLayout Layouts[] = {
    {"vga", 639, 9, 13}, {"ega", 639, 9, 10},       {"ega-mono", 639, 9, 10},
    {"cga", 639, 9, 6},  {"hercules", 719, 10, 10}, {"ibm8514", 639, 9, 13},
};

const char* const MenuBottomLine = "  Press 1, 2, 3, or 4   ( Esc = Exit    ALT-F9 = Options, Help )";
const char* const Banner = "Tallywhirl 1+2";

TEST(TextFit, MainMenuBottomLineFitsAcrossEveryScreen) {
    for (const AdapterLayout& a : Layouts) {
        SCOPED_TRACE(a.name);
        text_test::startGraphics(a.name);
        // Read after startGraphics, since the height depends on the adapter just started.
        const int maxY = pc::getmaxy();
        setScale(3, a.widthNumerator, a.heightNumerator);
        pc::settextjustify(pc::CenterText, pc::BottomText);
        const int w = pc::textwidth(MenuBottomLine);
        // Bounds the full advance, blanks included. With maxX 639 the centre is 319: w = 639
        // starts at 0 and passes, w = 640 starts at -1 and fails.
        EXPECT_GE(a.maxX / 2 - w / 2, 0);
        EXPECT_LE(a.maxX / 2 - w / 2 + w, a.maxX + 1);
        pc::outtextxy(a.maxX / 2, maxY - maxY / 36, MenuBottomLine);
        const Box b = drawnBox();
        ASSERT_FALSE(b.empty());
        // The box is measured from pixels that reached the screen, so clipped text would show as a
        // box touching an edge. The strict comparisons rule that out.
        EXPECT_GT(b.left, 0);
        EXPECT_LT(b.right, a.maxX);
        EXPECT_LT(b.bottom, maxY);
    }
}

TEST(TextFit, HeadingBannerFitsInsideItsStripOnEveryScreen) {
    for (const AdapterLayout& a : Layouts) {
        SCOPED_TRACE(a.name);
        text_test::startGraphics(a.name);
        const int maxY = pc::getmaxy();
        setScale(3, a.widthNumerator, a.heightNumerator);
        pc::settextjustify(pc::LeftText, pc::VCenterText);
        const int w = pc::textwidth(Banner);
        // Drawn lower down by a known offset, so that nothing the strip would lose is clipped away.
        const int offset = maxY / 2;
        // With a maxY of 479 the strip is rows 0 to 26 and the text is centred on row 9. The
        // offset of 239 moves that centre to row 248, and the checks below subtract it again.
        pc::outtextxy(18, maxY / 48 + offset, Banner);
        const Box b = drawnBox();
        ASSERT_FALSE(b.empty());
        EXPECT_GE(b.top - offset, 0);
        EXPECT_LE(b.bottom - offset, maxY / 18);
        EXPECT_GT(b.left, 4 + 10) << "clear of the dots at the left end";
        // The text starts at x 18, so its advance ends at 18 + w; this leaves 11 columns beyond
        // that.
        EXPECT_LT(b.right, w + 29);
    }
}

TEST(TextGlyphs, CodesWithoutAGlyphDrawAPlaceholderTheirAdvanceWide) {
    text_test::startGraphics("vga");
    pc::settextjustify(pc::LeftText, pc::BottomText);

    // The stroked font holds printable ASCII and composes the accented letters; every other code
    // draws the same box.
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 4);
    clearScreen();
    pc::outtextxy(100, 100, "\xe0");
    // A copy, because the loop below clears and redraws the frame that it is compared with.
    const std::vector<uint8_t> placeholder = pc::machine().frame.pixels;
    const Box box = drawnBox();
    ASSERT_FALSE(box.empty());
    const int advance = pc::textwidth("\xe0");
    EXPECT_GT(advance, 0);
    // The box keeps a gap on both sides within its advance, so neighbouring characters stay apart.
    EXPECT_GT(box.left, 100);
    EXPECT_LT(box.right, 100 + advance);
    // Starts at 1 because a zero byte would end the string before anything was drawn.
    for (int code = 1; code < 256; ++code) {
        if (code >= 32 && code <= 126)
            continue;
        const pc::fonts::StrokePoint* points = nullptr;
        // A composed letter has its own shape and is skipped; null means that the code must fall
        // back to the box.
        if (pc::fonts::composedTriplexGlyph(static_cast<unsigned char>(code), points) != nullptr)
            continue;
        SCOPED_TRACE(code);
        const char text[2] = {char(code), 0};
        clearScreen();
        pc::outtextxy(100, 100, text);
        EXPECT_EQ(pc::machine().frame.pixels, placeholder);
        EXPECT_EQ(pc::textwidth(text), advance);
    }
    // Text around such a code keeps its spacing.
    EXPECT_EQ(pc::textwidth("A\xe9"
                            "B"),
              pc::textwidth("AB") + advance);

    // The bitmap font: every code but the blanks shows something, held or not.
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 1);
    int missing = 0;
    for (int code = 1; code < 256; ++code) {
        // Space and 255 are the blanks: they leave no pixels, so the check for a non-empty box
        // would fail on them.
        if (code == ' ' || code == 255)
            continue;
        SCOPED_TRACE(code);
        const char text[2] = {char(code), 0};
        clearScreen();
        pc::outtextxy(100, 100, text);
        const Box b = drawnBox();
        EXPECT_FALSE(b.empty());
        // At size 1 a character cell is 8 pixels wide, so one drawn at x 100 may use columns 100
        // to 107 only.
        EXPECT_GE(b.left, 100);
        EXPECT_LE(b.right, 107);
        // Counts the codes that took the fallback, so the test can't pass merely because the font
        // holds every code.
        if (!pc::fonts::Bitmap8x8HasGlyph[code])
            ++missing;
    }
    EXPECT_GT(missing, 0) << "the 8 x 8 font lacks a few codes; they must still show";
}

TEST(TextClip, TextRunningOffEveryEdgeIsClippedNotWrittenOutside) {
    text_test::startGraphics("vga");
    // Mixes letters that hang below the baseline with two codes outside ASCII, so clipping meets
    // more than plain capitals.
    const char* text = "Word Problems (gjy) \x80\xdb";
    for (int font : {pc::DefaultFont, pc::TriplexFont}) {
        pc::settextstyle(font, pc::HorizDir, font == pc::TriplexFont ? 10 : 6);
        const int w = pc::textwidth(text);
        for (int hj : {pc::LeftText, pc::CenterText, pc::RightText}) {
            // x where the string's box straddles the left edge; rows 30 and 450 are inside the
            // height of the text whatever the vertical justification.
            const int straddle = hj == pc::LeftText ? -w / 2 : hj == pc::CenterText ? 0 : w / 2;
            struct Place {
                int x, y;
                bool partlyOnScreen;
            };
            // If w were 400, left-justified text would have straddle -200 and span about -200 to
            // 200; adding 640 puts the same box across the right edge. The INT_MAX and INT_MIN
            // places check that adding text offsets to an extreme coordinate doesn't bring the
            // text back onto the screen.
            const Place places[] = {
                {straddle, 240, true},
                {640 + straddle, 240, true},
                {320, 30, true},
                {320, 450, true},
                {straddle - 5000, 240, false},
                {9000, 240, false},
                {320, -3000, false},
                {320, 5000, false},
                {INT_MAX, 240, false},
                {INT_MIN, 240, false},
                {320, INT_MAX, false},
                {320, INT_MIN, false},
                {INT_MIN, INT_MIN, false},
                {INT_MAX, INT_MAX, false},
            };
            for (int vj : {pc::BottomText, pc::VCenterText, pc::TopText}) {
                pc::settextjustify(hj, vj);
                for (const Place& p : places) {
                    SCOPED_TRACE("font " + std::to_string(font) + " hj " + std::to_string(hj) + " vj " +
                                 std::to_string(vj) + " at " + std::to_string(p.x) + "," +
                                 std::to_string(p.y));
                    // Needed before each draw: pixels left from the previous place would make an
                    // off-screen text look drawn.
                    clearScreen();
                    pc::outtextxy(p.x, p.y, text);
                    const Box b = drawnBox();
                    if (p.partlyOnScreen) {
                        EXPECT_FALSE(b.empty());
                    } else {
                        EXPECT_TRUE(b.empty());
                    }
                }
            }
        }
    }
    // Absurd user ratios are bounded: the text covers the screen but nothing breaks.
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 0);
    // Size 0 makes the stroked font take its scale from these ratios, so the style is set to 0
    // first.
    pc::setusercharsize(INT_MAX, 1, INT_MAX, 1);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    clearScreen();
    pc::outtextxy(320, 240, "|");
    EXPECT_FALSE(drawnBox().empty());
    // The bar is a narrow character, yet its advance must still exceed the screen width: the bound
    // on the ratio may not shrink the text to an ordinary size.
    EXPECT_GT(pc::textwidth("|"), 639);
}

TEST(TextTrace, EveryDrawIsTracedWithTheStateAsTheProgramSetIt) {
    text_test::startGraphics("vga");
    // Capture starts before the first draw, and the lines are copied out before the trace is
    // closed.
    pc::trace::captureInMemory(true);
    setScale(3, 9, 13);
    pc::settextjustify(pc::CenterText, pc::TopText);
    pc::setcolor(63);  // shows as 15, traced as set
    pc::outtextxy(10, 20, "Say \"7\" \x9b\\");
    long lit = 0;
    for (uint8_t p : pc::machine().frame.pixels) {
        if (p == 0)
            continue;
        EXPECT_EQ(p, 15);
        ++lit;
    }
    // Without this the colour check above would pass on an empty screen.
    EXPECT_GT(lit, 0);
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 2);
    pc::settextjustify(pc::LeftText, pc::BottomText);
    // outtext takes its position from moveto. Starting left of the screen shows that the trace
    // keeps the requested x of -5, not a clipped one.
    pc::moveto(-5, 470);
    pc::outtext("off");
    const std::vector<std::string> lines = pc::trace::capturedLines();
    pc::trace::close();

    std::vector<std::string> texts;
    for (const std::string& line : lines) {
        // Keeps only the text events, so other traced calls don't upset the count of two.
        if (line.find("\"ev\":\"text\"") != std::string::npos)
            texts.push_back(line);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "{\"ev\":\"text\",\"t\":0,\"x\":10,\"y\":20,\"s\":\"Say \\\"7\\\" \\u009b\\\\\",\"colour\":63,"
              "\"font\":1,\"size\":0,\"mx\":27,\"dx\":40,\"my\":39,\"dy\":40,\"hj\":1,\"vj\":2}");
    // The ratios and colour 63 carry over from the first draw, although the bitmap font is now
    // chosen with size 2: the trace reports the whole text state, not just what changed.
    EXPECT_EQ(texts[1],
              "{\"ev\":\"text\",\"t\":0,\"x\":-5,\"y\":470,\"s\":\"off\",\"colour\":63,"
              "\"font\":0,\"size\":2,\"mx\":27,\"dx\":40,\"my\":39,\"dy\":40,\"hj\":0,\"vj\":0}");
}

}  // namespace
