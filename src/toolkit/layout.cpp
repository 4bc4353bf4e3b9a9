/*
 * Draws the shared screen pieces through the pc graphics calls, sized from the drawing state. That
 * layer keeps a current colour, text style, justification and fill, so the order of calls matters:
 * what one routine leaves in force is what the next one draws with. Routines that draw text in
 * colour 0 put foregroundColour back before they return.
 */
#include "toolkit/layout.h"

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/image_memory.h"
#include "toolkit/sounds.h"

namespace {

constexpr const char* BannerTitle = "Tallywhirl 1+2";

// The text scale's numerators are per 40: scale 4 on a 640 x 480 screen is 36/40 by 52/40.
constexpr int TextScaleDivisor = 40;

// Large wedge dots are 2 x 2 pixel blocks.
void plotLargeDot(int x, int y, int colour) {
    pc::putpixel(x, y, colour);
    pc::putpixel(x + 1, y, colour);
    pc::putpixel(x, y + 1, colour);
    pc::putpixel(x + 1, y + 1, colour);
}

// Only tests for a key and leaves it unread, so the caller's next getch receives it. With a key
// already waiting nothing is drawn; otherwise the loop ends with the mark erased.
void blinkUntilKey(int x, int y) {
    while (!pc::kbhit()) {
        pc::outtextxy(x, y, "?");
        pauseUnits(5);
        pc::setcolor(0);
        pc::outtextxy(x, y, "?");
        pauseUnits(5);
        pc::setcolor(drawing.foregroundColour);
    }
}

}  // namespace

void setTextScale(int scale) {
    // Size 0 selects the user size, which the next call sets as two fractions. With numerators 9
    // and 6, scale 3 gives 27/40 by 18/40.
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 0);
    pc::setusercharsize(word(scale * drawing.textWidthNumerator), TextScaleDivisor,
                        word(scale * drawing.textHeightNumerator), TextScaleDivisor);
}

void setColourIfColourMode(int colour) {
    // Two-colour CGA (mode 2) passes this test too, unlike the one in drawColourFrame.
    if (drawing.colourMode > 0)
        pc::setcolor(colour);
}

void clearBox(int left, int top, int right, int bottom) {
    pc::setfillstyle(pc::EmptyFill, 0);
    pc::bar(left, top, right, bottom);
    pc::setcolor(drawing.foregroundColour);
}

void drawFrame(int left, int top, int right, int bottom, int pattern) {
    // Fills the whole rectangle with the pattern first, then empties the inner panel over it, so
    // the order cannot be swapped. bar3d outlines in the current colour, which is not set here.
    pc::setfillstyle(pattern, drawing.foregroundColour);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::bar3d(left, top, right, bottom, 0, 1);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::setfillstyle(pc::EmptyFill, 0);
    // The border is 8 pixels wide on the left, 6 on top, 10 on the right and 8 at the bottom.
    pc::bar3d(word(left + 8), word(top + 6), word(right - 10), word(bottom - 8), 0, 1);
}

void drawColourFrame(int left, int top, int right, int bottom, int pattern, int colour) {
    // Only mode 1 uses the colour and ignores the pattern; modes 0 and 2 do the reverse.
    if (drawing.colourMode == 1) {
        // drawFrame takes its fill colour from the shared state, so the colour is swapped in for
        // the call and must be put back for the other screens.
        const int16_t saved = drawing.foregroundColour;
        drawing.foregroundColour = word(colour);
        drawFrame(left, top, right, bottom, pc::SolidFill);
        drawing.foregroundColour = saved;
    } else {
        drawFrame(left, top, right, bottom, pattern);
    }
}

void invertCell(int x, int y) {
    const int right = word(x + drawing.unitX);
    const int bottom = word(y + drawing.unitY);
    void* image = allocateImage(pc::imagesize(x, y, right, bottom));
    if (image == nullptr)
        return;  // no memory for the copy: the flash is skipped
    pc::getimage(x, y, right, bottom, image);
    // Writes the copy back inverted in the same place, so a second call on the cell restores it.
    pc::putimage(x, y, image, pc::NotPut);
    releaseImage(image);
}

void drawBoldText(int x, int y, int size, const char* text) {
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, size);
    // Four passes thicken the strokes by one pixel to the left and one down.
    static constexpr int Passes[4][2] = {{0, 0}, {-1, 0}, {0, 1}, {-1, 1}};
    pc::outtextxyOffsets(x, y, text, Passes, 4);
}

void drawHeavyText(int x, int y, int size, const char* text) {
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, size);
    // Covers a 3 x 3 block of offsets except (-1, 1) and (-1, 2).
    static constexpr int Passes[7][2] = {{0, 0}, {-1, 0}, {-2, 0}, {0, 1}, {0, 2}, {-2, 1}, {-2, 2}};
    pc::outtextxyOffsets(x, y, text, Passes, 7);
    // A fixed size, not the user size: callers wanting scaled text set the scale again.
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 4);
}

void drawHeadingBanner(int colour) {
    setTextScale(3);
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    // Measured after setTextScale, because the width depends on the style in force. The text
    // starts at column 18, right of the first wedge, which fills columns 4 to 13.
    const int w = pc::textwidth(BannerTitle);
    pc::setfillstyle(pc::SolidFill, drawing.colourMode == 1 ? colour : drawing.foregroundColour);
    pc::bar(0, 0, word(w + 29), drawing.maxY / 18);
    pc::setcolor(0);
    pc::outtextxy(18, drawing.maxY / 48, BannerTitle);
    drawDotWedge(3, 4, drawing.maxY / 34, 0);
    drawDotWedge(2, word(w + 25), drawing.maxY / 38, 0);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::setcolor(drawing.foregroundColour);
}

// The tip is at (x, y). Kinds 0 and 2 widen to the left, 1 and 3 to the right. Each column has one
// dot more than the last and starts half a dot spacing higher, which keeps the wedge centred: the
// small second column has dots at y - 1 and y + 1.
void drawDotWedge(int kind, int x, int y, int colour) {
    if (kind == 0 || kind == 1) {
        const int step = kind == 0 ? -3 : 3;
        plotLargeDot(x, y, colour);
        x += step;
        y -= 3;
        for (int i = 2; i <= 8; ++i) {
            const int top = y;
            for (int d = 0; d < i; ++d) {
                plotLargeDot(x, y, colour);
                y += 6;
            }
            y = top - 3;
            x += step;
        }
    } else {
        const int step = kind == 2 ? -1 : 1;
        if (kind == 3)
            y -= 2;
        for (int i = 1; i <= 10; ++i) {
            const int top = y;
            for (int d = 0; d < i; ++d) {
                pc::putpixel(x, y, colour);
                y += 2;
            }
            y = top - 1;
            x += step;
        }
    }
}

void blinkQuestionMark(int x, int y) {
    blinkUntilKey(x, y);
}

// Leaves the justification centred, whatever it was before.
void blinkQuestionMarkRight(int x, int y) {
    pc::settextjustify(pc::RightText, pc::VCenterText);
    blinkUntilKey(x, y);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
}

// The text must already stand at (x, y) in the current style, since it is erased there first. Each
// of the 14 steps truncates: units of 64 and 48 move it 12 right and 6 up, 168 and 84 in all.
// Nothing stays on screen.
void floatTextAway(int x, int y, const char* text) {
    pc::setcolor(0);
    pc::outtextxy(x, y, text);
    pc::setcolor(drawing.foregroundColour);
    for (int i = 0; i <= 13; ++i) {
        x = word(x + drawing.unitX / 5);
        y = word(y - drawing.unitY / 7);
        pc::outtextxy(x, y, text);
        pauseUnits(1);
        pc::setcolor(0);
        pc::outtextxy(x, y, text);
        pc::setcolor(drawing.foregroundColour);
        beep(500 + 20 * i, 30);
    }
}

void eraseText(int x, int y, const char* text) {
    // Only the strokes are painted over, so anything they cross goes to colour 0 there as well.
    pc::setcolor(0);
    pc::outtextxy(x, y, text);
    pc::setcolor(drawing.foregroundColour);
}
