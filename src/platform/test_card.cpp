/*
 * Draws one screen of colour bars, fill patterns, lines, curves, image copies and texts for
 * judging graphics output by eye, then plays four notes and waits for Esc. runTestCard opens
 * graphics mode, calls drawTestCard and closes the mode again; drawTestCard by itself needs
 * graphics already open. It measures the screen once into a Grid, from which the sections take
 * their positions. The sections also share the library's current colour, fill, line and text
 * settings, so what one leaves set can show in the next.
 */
#include "platform/test_card.h"

#include <cstdio>

#include "platform/pc.h"

namespace pc {

namespace {

// Layout is in fractions of the screen so the card fits every adapter.
struct Grid {
    int width = 0;
    int height = 0;
    // The argument counts hundredths of the width and the division truncates, so parts may miss
    // the whole by a pixel: at width 640, x(34) + x(14) is 217 + 89 = 306, while x(48) is 307.
    int x(int tenths) const { return width * tenths / 100; }
    int y(int tenths) const { return height * tenths / 100; }
};

void drawColourBars(const Grid& g) {
    const int top = g.y(12), bottom = g.y(20);
    const int colours = getmaxcolor() + 1;
    const int columns = 16;
    for (int i = 0; i < columns; ++i) {
        // With fewer than 16 colours the sequence repeats: with 4, column 5 shows colour 1 again.
        setfillstyle(SolidFill, i % colours);
        // Multiplying before dividing spreads the remainder over the columns. At width 640 column
        // 0 runs from 25 to 59 and column 1 starts at 61, so the - 2 leaves a one-pixel gap.
        bar(g.x(4) + (g.x(92) * i) / columns, top, g.x(4) + (g.x(92) * (i + 1)) / columns - 2, bottom);
    }
    setcolor(getmaxcolor());
    rectangle(g.x(4) - 2, top - 2, g.x(96), bottom + 2);
}

void drawFillSwatches(const Grid& g) {
    // 0xCC is 11001100 and 0x33 is 00110011, each held for two rows: a checker of 2 x 2 pixel
    // squares.
    static const char Checker[8] = {char(0xCC), char(0xCC), 0x33, 0x33, char(0xCC), char(0xCC), 0x33, 0x33};
    const int top = g.y(23), bottom = g.y(36);
    settextstyle(DefaultFont, HorizDir, 1);
    settextjustify(CenterText, TopText);
    for (int p = 0; p <= UserFill; ++p) {
        const int left = g.x(4) + g.x(92) * p / 13;
        const int right = g.x(4) + g.x(92) * (p + 1) / 13 - 4;
        const int colour = 9 + p % 7;
        if (p == UserFill) {
            setfillpattern(Checker, colour);
        } else {
            setfillstyle(p, colour);
        }
        setcolor(getmaxcolor());
        bar3d(left, top, right, bottom, 0, 0);
        char label[4];
        std::snprintf(label, sizeof label, "%d", p);
        outtextxy((left + right) / 2, bottom + 3, label);
    }
}

void drawLineStyles(const Grid& g) {
    const int styles[] = {SolidLine, DottedLine, CenterLine, DashedLine};
    for (int t = 0; t < 2; ++t) {
        for (int s = 0; s < 4; ++s) {
            setlinestyle(styles[s], 0, t == 0 ? NormWidth : ThickWidth);
            setcolor(10 + s);
            // Thin styles take rows 0 to 3 and thick ones rows 4 to 7. At height 480 they start at
            // 211 and lie 14 apart, the last at 309.
            const int y = g.y(44) + (s + 4 * t) * g.y(3);
            line(g.x(4), y, g.x(30), y);
        }
    }
    // Back to thin solid lines, or the fan and the zigzag would be drawn thick and dashed.
    setlinestyle(SolidLine, 0, NormWidth);
    setcolor(getmaxcolor());
    // A fan of lines from one corner: every slope, and their stair-steps.
    for (int i = 0; i <= 8; ++i) line(g.x(34), g.y(44), g.x(34) + g.x(14) * i / 8, g.y(68));
    for (int i = 0; i <= 8; ++i) line(g.x(34), g.y(44), g.x(48), g.y(44) + g.y(24) * i / 8);
    moveto(g.x(4), g.y(72));
    for (int i = 0; i < 6; ++i) linerel(g.x(4), (i % 2 == 0) ? -g.y(3) : g.y(3));
}

void drawCurves(const Grid& g) {
    const int r = g.x(6);
    setcolor(getmaxcolor());
    circle(g.x(58), g.y(56), r);
    setlinestyle(SolidLine, 0, ThickWidth);
    setcolor(14);
    arc(g.x(58), g.y(56), 30, 150, r - 6);
    // The slices' outlines follow the line style too, so the arc's thick one must not stay set.
    setlinestyle(SolidLine, 0, NormWidth);
    setcolor(getmaxcolor());
    setfillstyle(SolidFill, 12);
    pieslice(g.x(74), g.y(56), 0, 90, r);
    setfillstyle(SlashFill, 10);
    pieslice(g.x(74), g.y(56), 90, 225, r);
    setfillstyle(XHatchFill, 11);
    // The three slices share a centre and meet at 90, 225 and 360 degrees, closing a full disc; a
    // gap or overlap at a seam shows an angle error.
    pieslice(g.x(74), g.y(56), 225, 360, r);
    setfillstyle(SolidFill, 9);
    pieslice(g.x(90), g.y(56), 270, 89, r);  // the left half
}

void drawImages(const Grid& g) {
    const int left = g.x(58), top = g.y(74), right = g.x(66), bottom = g.y(84);
    setfillstyle(HatchFill, 13);
    bar(left, top, right, bottom);
    setcolor(getmaxcolor());
    rectangle(left, top, right, bottom);
    static unsigned char buffer[4 + 1024 * 128];
    const unsigned size = imagesize(left, top, right, bottom);
    // An area whose image would overrun the buffer is not captured; the card then lacks only the
    // three copies.
    if (size == 0 || size > sizeof buffer)
        return;
    getimage(left, top, right, bottom, buffer);
    putimage(g.x(70), top, buffer, CopyPut);
    putimage(g.x(82), top, buffer, NotPut);
    // This copy starts halfway across the inverted one and a little lower, so XOR is seen over
    // drawn pixels as well as over background.
    putimage(g.x(86), top + g.y(3), buffer, XorPut);
}

void drawTexts(const Grid& g) {
    // Text sizes are whole multiples: the short screens get the smaller ones.
    const int scale = g.height >= 300 ? 2 : 1;
    setcolor(getmaxcolor());
    // The swatch labels left the text centred; the positions below are left edges.
    settextjustify(LeftText, TopText);
    settextstyle(TriplexFont, HorizDir, 2 * scale);
    outtextxy(g.x(4), g.y(1), "Test card");
    settextstyle(TriplexFont, HorizDir, scale);
    outtextxy(g.x(4), g.y(86), "Triplex 0123456789 +-=?");
    settextstyle(TriplexFont, HorizDir, 1);
    outtextxy(g.x(4), g.y(78), "Triplex size 1: The quick brown fox");
    settextstyle(DefaultFont, HorizDir, 1);
    char info[64];
    std::snprintf(info, sizeof info, "%d x %d, %d colours", getmaxx() + 1, getmaxy() + 1, getmaxcolor() + 1);
    outtextxy(g.x(60), g.y(4), info);
    outtextxy(g.x(60), g.y(7), "Press Esc to leave");
    settextstyle(DefaultFont, HorizDir, scale);
    outtextxy(g.x(4), g.y(95), scale == 2 ? "Default font size 2" : "Default font size 1");
}

}  // namespace

void drawTestCard() {
    const Grid g{getmaxx() + 1, getmaxy() + 1};
    cleardevice();
    drawColourBars(g);
    drawFillSwatches(g);
    drawLineStyles(g);
    drawCurves(g);
    drawImages(g);
    drawTexts(g);
    // Corner marks: the very edges of the screen must be visible.
    setcolor(getmaxcolor());
    // Drawn after the sections so that none of them can cover the border.
    rectangle(0, 0, getmaxx(), getmaxy());
    for (int i = 0; i < 4; ++i) {
        putpixel(2 + i, 2, 14);
        putpixel(getmaxx() - 2 - i, getmaxy() - 2, 14);
    }
}

int runTestCard() {
    int driver = Detect;
    int mode = 0;
    initgraph(&driver, &mode, "");
    const int result = graphresult();
    if (result != GrOk) {
        pc::printf("Graphics error: %s\n", grapherrormsg(result));
        return 1;
    }
    drawTestCard();
    // A rising arpeggio, so the speaker is checked too.
    static const unsigned Notes[] = {523, 659, 784, 1047};
    for (unsigned hertz : Notes) {
        sound(hertz);
        delay(150);
    }
    // The last note would otherwise sound on through the wait for a key.
    nosound();
    while (getch() != 27) {
    }
    closegraph();
    return 0;
}

}  // namespace pc
