/*
 * Checks the drawing and layout routines by running them in a session and looking at what they
 * leave behind. Inside a session setUpScreen comes first, because it gives the grid, colours and
 * text settings that the routines start from. A test then calls one or two routines and copies the
 * graphics state out through captured variables while the session still runs. After the session it
 * reads the final frame pixel by pixel and the logged text and tone events. The expected positions
 * and sizes are worked out by hand for a 640 by 480 screen.
 */
#include "toolkit/layout.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "toolkit/drawing_state.h"
#include "toolkit_screen.h"

using testing_support::countPixels;
using testing_support::runSession;
using testing_support::SessionResult;
using toolkit_test::litPixels;
using toolkit_test::pixelAt;
using toolkit_test::setUpScreen;
using toolkit_test::textEventsOf;
using toolkit_test::tonesPlayed;

namespace {

// Colours as a 16-colour display shows them.
constexpr int White = 15;
constexpr int Yellow = 14;

TEST(ToolkitLayout, StandardGridOnVga) {
    int unitX = 0;
    int unitY = 0;
    runSession("", [&] {
        setUpScreen();
        unitX = drawing.unitX;
        unitY = drawing.unitY;
        return 0;
    });
    EXPECT_EQ(unitX, 63);
    EXPECT_EQ(unitY, 39);
}

TEST(ToolkitLayout, TextScaleUsesTheAdapterNumeratorsPerForty) {
    pc::GraphicsState after;
    runSession("", [&] {
        setUpScreen();
        setTextScale(4);
        after = pc::machine().graphics;
        return 0;
    });
    EXPECT_EQ(after.font, pc::TriplexFont);
    EXPECT_EQ(after.direction, pc::HorizDir);
    EXPECT_EQ(after.charSize, 0);
    // Cross-multiplied so that no division is cut and the fraction need not be stored in one
    // particular form. Scale 4 gives 36/40 across and 52/40 down, that is 9 and 13 fortieths for
    // each step of scale.
    EXPECT_EQ(after.userMultX * 40, 36 * after.userDivX);
    EXPECT_EQ(after.userMultY * 40, 52 * after.userDivY);
}

TEST(ToolkitLayout, ColourRuleSetsTheColourOnlyOnColourDisplays) {
    struct Case {
        int colourMode;
        int expected;
    };
    // Mode 0 must keep the 63 that was in force after the set-up, while modes 1 and 2 must both
    // take the 60. The colour starts at -1, which matches none of the cases, so a session that
    // never reaches getcolor fails.
    for (const Case c : {Case{0, 63}, Case{1, 60}, Case{2, 60}}) {
        int colour = -1;
        runSession("", [&] {
            setUpScreen(c.colourMode);
            setColourIfColourMode(60);
            colour = pc::getcolor();
            return 0;
        });
        EXPECT_EQ(colour, c.expected) << "colour mode " << c.colourMode;
    }
}

TEST(ToolkitLayout, ClearBoxErasesAndLeavesAnEmptyFillAndTheForeground) {
    pc::GraphicsState after;
    const SessionResult result = runSession("", [&] {
        setUpScreen();
        pc::setfillstyle(pc::SolidFill, 4);
        pc::bar(100, 100, 200, 200);
        // A colour other than 63 is set first; otherwise the check on the colour afterwards would
        // pass even if clearBox left it alone.
        pc::setcolor(2);
        clearBox(120, 120, 180, 180);
        after = pc::machine().graphics;
        return 0;
    });
    // Both corners belong to the box: 120 to 180 is 61 columns, and likewise 61 rows. The next two
    // checks show that the columns just outside keep the bar's colour 4.
    EXPECT_EQ(countPixels(result.frame, 120, 120, 180, 180, 0), 61 * 61);
    EXPECT_EQ(pixelAt(result.frame, 119, 150), 4);
    EXPECT_EQ(pixelAt(result.frame, 181, 150), 4);
    EXPECT_EQ(after.fillPattern, pc::EmptyFill);
    EXPECT_EQ(after.colour, 63);
}

// Walks a row and a column through a frame at (100, 100)-(300, 200) and checks the border widths:
// 8 on the left, 6 on top, 10 on the right, 8 at the bottom, and an empty panel inside.
void expectFrameBorders(const pc::Framebuffer& frame, int borderColour) {
    // A width is the distance between the outer and the inner outline, and both outlines are lit.
    // The left border therefore lights 9 columns, 100 to 108, and the right one 11, 290 to 300.
    for (int x = 100; x <= 300; ++x) {
        const bool border = x <= 108 || x >= 290;
        EXPECT_EQ(pixelAt(frame, x, 150) != 0, border) << "x " << x;
    }
    for (int y = 100; y <= 200; ++y) {
        const bool border = y <= 106 || y >= 192;
        EXPECT_EQ(pixelAt(frame, 200, y) != 0, border) << "y " << y;
    }
    // Columns 104 and 295 lie between the two outlines, so they show the colour of the fill and
    // not that of the lines.
    EXPECT_EQ(pixelAt(frame, 104, 150), borderColour);
    EXPECT_EQ(pixelAt(frame, 295, 150), borderColour);
    EXPECT_EQ(pixelAt(frame, 99, 150), 0);
    EXPECT_EQ(pixelAt(frame, 301, 150), 0);
}

TEST(ToolkitLayout, FrameIsABorderAroundAnEmptyPanel) {
    pc::GraphicsState after;
    const SessionResult result = runSession("", [&] {
        setUpScreen();
        // A dashed thick line is put in force first so that the frame has to choose its own style.
        // Left in force, it would break the outline into gaps and the counts of 201 and 183 pixels
        // would fail.
        pc::setlinestyle(pc::DashedLine, 0, pc::ThickWidth);
        drawFrame(100, 100, 300, 200, pc::SolidFill);
        after = pc::machine().graphics;
        return 0;
    });
    expectFrameBorders(result.frame, White);
    // The outline is a solid thin line all round, and the empty fill of the panel stays in force.
    EXPECT_EQ(countPixels(result.frame, 100, 100, 300, 100, White), 201);
    // The top edge of the inner panel runs from 108 to 290 inclusive, which is 290 - 108 + 1 = 183
    // pixels.
    EXPECT_EQ(countPixels(result.frame, 108, 106, 290, 106, White), 183);
    EXPECT_EQ(after.lineStyle, pc::SolidLine);
    EXPECT_EQ(after.lineThickness, pc::NormWidth);
    EXPECT_EQ(after.fillPattern, pc::EmptyFill);
    EXPECT_EQ(after.fillColour, 0);
}

TEST(ToolkitLayout, ColourFrameIsSolidInColourAndHatchedInMonochrome) {
    int foregroundAfter = -1;
    const SessionResult colour = runSession("", [&] {
        setUpScreen(1);
        // The call asks for a hatch, but on a colour display the border must still come out solid.
        // Colour 62 shows as 62 & 15 = 14, the yellow expected below.
        drawColourFrame(100, 100, 300, 200, pc::HatchFill, 62);
        foregroundAfter = drawing.foregroundColour;
        return 0;
    });
    expectFrameBorders(colour.frame, Yellow);
    EXPECT_EQ(foregroundAfter, 63);
    // The outlines are in the colour in force, the fill in yellow.
    EXPECT_EQ(pixelAt(colour.frame, 100, 150), White);
    // The area strictly between the outlines of the left border: 7 columns, 101 to 107, by 91
    // rows, 101 to 191. A full count rules out any pattern.
    EXPECT_EQ(countPixels(colour.frame, 101, 101, 107, 191, Yellow), 7 * 91);

    const SessionResult mono = runSession("", [] {
        setUpScreen(0);
        drawColourFrame(100, 100, 300, 200, pc::HatchFill, 62);
        return 0;
    });
    // The same call in mode 0 must ignore colour 62 altogether, so the whole screen is searched
    // for yellow.
    EXPECT_EQ(countPixels(mono.frame, 0, 0, 639, 479, Yellow), 0);
    const int border = 7 * 91;
    const int lit = countPixels(mono.frame, 101, 101, 107, 191, White);
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, border);  // a hatch, not a solid fill
}

TEST(ToolkitLayout, InvertCellTwiceRestoresTheScreen) {
    std::vector<uint8_t> before;
    std::vector<uint8_t> once;
    const SessionResult result = runSession("", [&] {
        setUpScreen();
        pc::setfillstyle(pc::SolidFill, 4);
        // The bar covers only the upper left part of the cell and the line crosses it, so the
        // inversion is tried on several colours, with drawing that continues outside the cell.
        pc::bar(90, 90, 130, 120);
        pc::setcolor(2);
        pc::line(100, 100, 400, 200);
        before = pc::machine().frame.pixels;
        invertCell(100, 100);
        once = pc::machine().frame.pixels;
        invertCell(100, 100);
        return 0;
    });
    // An empty snapshot would let the loop below run zero times and check nothing, so the test
    // stops here instead.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(result.frame.pixels, before);
    // Once: every pixel of (100, 100)-(163, 139) inverted, corners included, nothing outside.
    const int width = result.frame.width;
    // Pixels outside the cell are only counted, so a stray change gives one failure and not one
    // for each pixel.
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        // Pixels are stored row by row. With a width of 640, index 64100 is x 100, y 100.
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        // The cell runs from its corner to unitX and unitY further on, both ends included: 64
        // columns by 40 rows for units of 63 and 39.
        const bool inside = x >= 100 && x <= 163 && y >= 100 && y <= 139;
        if (inside) {
            // Exclusive or with 15 flips all four colour bits, so 4 becomes 11 and black becomes
            // 15; doing it again gives the old value back.
            EXPECT_EQ(once[i], before[i] ^ 15) << x << "," << y;
        } else if (once[i] != before[i]) {
            ++changed;
        }
    }
    EXPECT_EQ(changed, 0);
}

TEST(ToolkitLayout, BoldAndHeavyTextDrawOffsetCopies) {
    pc::GraphicsState afterHeavy;
    const SessionResult result = runSession("", [&] {
        setUpScreen();
        setTextScale(8);
        drawBoldText(300, 200, 0, "B");
        drawHeavyText(300, 300, 0, "H");
        // Taken before the last text is drawn. That text then shows that the size left behind also
        // applies to what a caller draws next.
        afterHeavy = pc::machine().graphics;
        pc::outtextxy(100, 100, "after");
        return 0;
    });
    using Point = std::pair<long long, long long>;
    auto points = [&](const char* s) {
        // A multiset ignores the order of the copies but still notices one that is drawn twice at
        // the same point.
        std::multiset<Point> found;
        for (const auto& e : textEventsOf(result, s)) found.insert({e.number.at("x"), e.number.at("y")});
        return found;
    };
    // Bold is a two by two block of copies, reaching one pixel to the left and one down.
    EXPECT_EQ(points("B"), (std::multiset<Point>{{300, 200}, {299, 200}, {300, 201}, {299, 201}}));
    // Heavy is seven copies: three side by side on row 300, then two more below each outer one.
    // The middle column, 299, has no copies on rows 301 and 302.
    EXPECT_EQ(points("H"),
              (std::multiset<Point>{
                  {300, 300}, {299, 300}, {298, 300}, {300, 301}, {300, 302}, {298, 301}, {298, 302}}));
    // Heavy text leaves the fixed size 4 in force, not the user size.
    EXPECT_EQ(afterHeavy.font, pc::TriplexFont);
    EXPECT_EQ(afterHeavy.charSize, 4);
    const auto after = textEventsOf(result, "after");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].number.at("size"), 4);
}

// The dots a wedge should cover, column by column: column c holds c + 1 dots centred on the column's
// middle, each column one step further out.
std::set<std::pair<int, int>> expectedWedge(int kind, int x, int y) {
    std::set<std::pair<int, int>> pixels;
    // Kinds 0 and 1 are made of dots two pixels square, in 8 columns 3 pixels apart. Kinds 2 and 3
    // use single pixels in 10 columns that touch.
    const bool large = kind <= 1;
    const int columns = large ? 8 : 10;
    // Even kinds grow to the left from x and odd kinds to the right.
    const int dx = large ? (kind == 0 ? -3 : 3) : (kind == 2 ? -1 : 1);
    const int spacing = large ? 6 : 2;
    // Kind 3 is centred two rows above the y it is given; the other kinds are centred on y itself.
    const int middle = kind == 3 ? y - 2 : y;
    for (int c = 0; c < columns; ++c) {
        // Half the column's height above the middle. For kind 0 at y 200, column 1 starts at 200 -
        // 3 = 197 and has dots at 197 and 203, while column 7 runs from 179 to 221. Both spacings
        // are even, so the division loses nothing.
        const int first = middle - c * spacing / 2;
        for (int d = 0; d <= c; ++d) {
            const int px = x + c * dx;
            const int py = first + d * spacing;
            pixels.insert({px, py});
            if (large) {
                pixels.insert({px + 1, py});
                pixels.insert({px, py + 1});
                pixels.insert({px + 1, py + 1});
            }
        }
    }
    return pixels;
}

TEST(ToolkitLayout, DotWedgesAreTrianglesOfDots) {
    for (int kind = 0; kind <= 3; ++kind) {
        const SessionResult result = runSession("", [&] {
            setUpScreen();
            drawDotWedge(kind, 300, 200, 58);
            return 0;
        });
        // The whole screen is collected, so a dot outside the triangle fails the comparison just
        // as a missing one does.
        std::set<std::pair<int, int>> drawn;
        for (int y = 0; y < result.frame.height; ++y)
            for (int x = 0; x < result.frame.width; ++x)
                if (pixelAt(result.frame, x, y) != 0) {
                    drawn.insert({x, y});
                    EXPECT_EQ(pixelAt(result.frame, x, y), 58 & 15);
                }
        EXPECT_EQ(drawn, expectedWedge(kind, 300, 200)) << "kind " << kind;
    }
}

TEST(ToolkitLayout, HeadingBannerIsABlackTitleOnAStripWithWedgesAtItsEnds) {
    struct Case {
        int colourMode;
        int stripColour;
    };
    for (const Case c : {Case{1, 58 & 15}, Case{0, White}}) {
        int w = 0;
        pc::GraphicsState after;
        const SessionResult result = runSession("", [&] {
            setUpScreen(c.colourMode);
            drawHeadingBanner(58);
            after = pc::machine().graphics;
            // The state is copied before this line, because setting the scale for the measurement
            // would change it. The width has to be measured at the title's own scale, 3, as the
            // right end of the strip depends on it.
            setTextScale(3);
            w = pc::textwidth("Tallywhirl 1+2");
            return 0;
        });
        const int right = w + 29;
        const int bottom = 479 / 18;  // 26
        // The strip's last pixel is at (w + 29, 26), and its neighbours to the right and below
        // must be black.
        EXPECT_EQ(pixelAt(result.frame, right, bottom), c.stripColour);
        EXPECT_EQ(pixelAt(result.frame, right + 1, bottom), 0);
        EXPECT_EQ(pixelAt(result.frame, right, bottom + 1), 0);
        // Wedges in black: kind 3 from (4, 479 / 34 - 2), kind 2 from (w + 25, 479 / 38).
        EXPECT_EQ(pixelAt(result.frame, 4, 12), 0);
        // Column 9 of the kind 3 wedge is at x = 4 + 9 = 13 and holds ten dots two rows apart,
        // from 12 - 9 = 3 to 21. The kind 2 wedge mirrors it, ending at x = w + 25 - 9 = w + 16.
        EXPECT_EQ(pixelAt(result.frame, 13, 3), 0);
        EXPECT_EQ(pixelAt(result.frame, 13, 21), 0);
        EXPECT_EQ(pixelAt(result.frame, w + 25, 12), 0);
        EXPECT_EQ(pixelAt(result.frame, w + 16, 3), 0);
        EXPECT_EQ(pixelAt(result.frame, w + 26, 12), c.stripColour);
        const auto title = textEventsOf(result, "Tallywhirl 1+2");
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(title[0].number.at("x"), 18);
        EXPECT_EQ(title[0].number.at("y"), 479 / 48);
        EXPECT_EQ(title[0].number.at("colour"), 0);
        EXPECT_EQ(title[0].number.at("hj"), pc::LeftText);
        EXPECT_EQ(title[0].number.at("vj"), pc::VCenterText);
        EXPECT_EQ(title[0].number.at("size"), 0);
        EXPECT_EQ(title[0].number.at("mx"), 27);  // scale 3
        EXPECT_EQ(title[0].number.at("my"), 39);
        // The title is drawn left-justified, but callers must get centred text back.
        EXPECT_EQ(after.justifyH, pc::CenterText);
        EXPECT_EQ(after.justifyV, pc::VCenterText);
        EXPECT_EQ(after.colour, 63);
    }
}

TEST(ToolkitLayout, RightBlinkRestoresCentredText) {
    pc::GraphicsState after;
    const SessionResult result = runSession("<wait 100> 1", [&] {
        setUpScreen();
        setTextScale(6);
        blinkQuestionMarkRight(300, 240);
        after = pc::machine().graphics;
        return 0;
    });
    EXPECT_EQ(after.justifyH, pc::CenterText);
    EXPECT_EQ(after.justifyV, pc::VCenterText);
    const auto marks = textEventsOf(result, "?");
    // One blink logs the mark twice, both times right-justified, and no lit pixel may remain at
    // the end.
    EXPECT_EQ(marks.size(), 2u);
    for (const auto& m : marks) EXPECT_EQ(m.number.at("hj"), pc::RightText);
    EXPECT_EQ(litPixels(result.frame), 0);
}

TEST(ToolkitLayout, FloatingTextLeavesNothingBehindButTheOtherDrawing) {
    std::vector<uint8_t> withoutText;
    const SessionResult result = runSession("", [&] {
        setUpScreen();
        pc::rectangle(20, 300, 200, 460);
        // Taken before the text is drawn, so that the final frame must match a screen that never
        // showed it.
        withoutText = pc::machine().frame.pixels;
        setTextScale(5);
        pc::outtextxy(300, 300, "Sam");
        floatTextAway(300, 300, "Sam");
        return 0;
    });
    EXPECT_EQ(result.frame.pixels, withoutText);
    // 14 steps of (unitX / 5, -unitY / 7) = (12, -5), each with a rising tone.
    std::vector<int> rising;
    for (int i = 0; i <= 13; ++i) rising.push_back(500 + 20 * i);
    EXPECT_EQ(tonesPlayed(result), rising);
    // The caller's own text, its erase in place, then a draw and an erase at each step.
    const auto drawn = textEventsOf(result, "Sam");
    // The caller's text and its erase, then two events for each of 14 steps: 30 in all. The
    // indices below reach 29, so a shorter list must stop the test here.
    ASSERT_EQ(drawn.size(), 2u + 2u * 14u);
    EXPECT_EQ(drawn[1].number.at("x"), 300);
    EXPECT_EQ(drawn[1].number.at("y"), 300);
    EXPECT_EQ(drawn[1].number.at("colour"), 0);
    for (int i = 0; i <= 13; ++i) {
        for (int k = 0; k < 2; ++k) {
            const auto& e = drawn[static_cast<size_t>(2 + 2 * i + k)];
            // The first step has already moved: i = 0 is at (312, 295) and i = 13 at (468, 230).
            EXPECT_EQ(e.number.at("x"), 300 + (i + 1) * 12) << "step " << i;
            EXPECT_EQ(e.number.at("y"), 300 - (i + 1) * 5) << "step " << i;
            EXPECT_EQ(e.number.at("colour"), k == 0 ? 63 : 0) << "step " << i;
        }
    }
}

}  // namespace
