#include "activities/fraction_pictures.h"

#include "activities/cut_the_pie.h"
#include "activities/pie_pictures.h"
#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

const PieFractionScreen PieFractionScreens[4] = {
    {1, 4, "One Quarter", "1", "4"},
    {1, 3, "One Third", "1", "3"},
    {1, 2, "One Half", "1", "2"},
    {3, 4, "Three Quarters", "3", "4"},
};

namespace {

constexpr int BannerColour = 3;
constexpr int CaptionScale = 4;

// The cutting screens are laid out in thirtieths across and twenty-fourths down.
void useFractionGrid() {
    drawing.unitX = word(drawing.maxX / 30);
    drawing.unitY = word(drawing.maxY / 24);
}

void useStandardGrid() {
    drawing.unitX = word(drawing.maxX / 10);
    drawing.unitY = word(drawing.maxY / 12);
}

// A dashed cutting line grows one step at a time: each step's pieces are drawn in the colour in
// force, then after a short pause the colour flips, so every second step draws in the background
// colour; the flip back to the foreground ticks.
struct Dashes {
    int tickMs = 0;
    bool showing = true;
};

Dashes startDashes(int tickMs) {
    pc::setcolor(drawing.foregroundColour);
    return Dashes{tickMs, true};
}

void endDashStep(Dashes& dashes) {
    pauseUnits(2);
    dashes.showing = !dashes.showing;
    if (dashes.showing) {
        pc::setcolor(drawing.foregroundColour);
        beep(880, dashes.tickMs);
    } else {
        pc::setcolor(0);
    }
}

void drawPiece(int x, int y, int dx, int dy) {
    pc::line(x, y, word(x + dx), word(y + dy));
}

void captionAndLabels(const char* caption, int captionRow, int leftColumn, int rightColumn, int labelRow,
                      const char* denominator, double pauseAfterUnits) {
    pc::setcolor(drawing.foregroundColour);
    pc::outtextxy(drawing.maxX / 2, word(drawing.unitY * captionRow), caption);
    say(caption);
    pauseUnits(30);
    drawFractionLabel(leftColumn, labelRow, "1", denominator);
    drawFractionLabel(rightColumn, labelRow, "1", denominator);
    pauseUnits(pauseAfterUnits);
}

}  // namespace

void showWholeToEighths() {
    useFractionGrid();
    const int ux = drawing.unitX;
    const int uy = drawing.unitY;
    const int circleX = word(ux * 24);
    const int radius = word(2 * ux);

    // One whole. The circle's top and bottom as the kernel draws it (taller or flatter with the
    // pixels' shape) come from an invisible half arc.
    pc::setcolor(0);
    pc::arc(circleX, drawing.maxY / 4, 90, 270, radius);
    pc::ArcCoords ends;
    pc::getarccoords(&ends);
    const int top = ends.ystart;
    const int bottom = ends.yend;
    pc::setcolor(drawing.foregroundColour);
    setTextScale(3);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    setColourIfColourMode(58);
    pc::circle(circleX, drawing.maxY / 4, radius);
    pc::rectangle(ux * 5, uy * 4, ux * 9, uy * 8);
    setTextScale(CaptionScale);
    captionAndLabels("one whole", 6, 2, 28, 6, "1", 30);

    // Halving lines: up through the circle's centre, down through the bar's middle.
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    {
        const int d = word(top - bottom) / 12;  // negative: the pieces go up
        const int e = word(uy * 4) / 12;
        const int barPiece = word(uy * 8 - uy * 4) / 12;
        Dashes dashes = startDashes(80);
        for (int i = 1; i <= 12; ++i) {
            drawPiece(circleX, word(bottom + i * d), 0, d);
            drawPiece(ux * 7, word(uy * 4 + i * e), 0, barPiece);
            endDashStep(dashes);
        }
    }
    pauseUnits(20);

    // One half: the bar's right half and the circle's left half.
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    setColourIfColourMode(58);
    pc::rectangle(ux * 7, uy * 9 + uy / 3, ux * 9, uy * 13 + uy / 3);
    pc::setfillstyle(pc::EmptyFill, 0);
    pc::pieslice(circleX, uy * 12 - uy / 4, 89, 270, radius);
    captionAndLabels("one half", 11, 3, 27, 11, "2", 30);

    // Quartering lines across the half circle's radius and the half bar's middle.
    pc::setlinestyle(pc::DashedLine, 0, pc::NormWidth);
    {
        const int circleStep = word(ux * 2) / 10;
        const int circlePiece = word(ux * 4) / 8;
        const int barStep = word(ux * 2) / 8;
        const int barPiece = word(ux * 9 - ux * 7) / 8;
        Dashes dashes = startDashes(40);
        for (int i = 1; i <= 8; ++i) {
            drawPiece(word(ux * 22 + i * circleStep), uy * 12 - uy / 7, circlePiece, 0);
            drawPiece(word(ux * 7 + i * barStep), uy * 11 + uy / 3, barPiece, 0);
            endDashStep(dashes);
        }
    }
    pauseUnits(20);

    // One quarter: the lower left quarter of the circle and a quarter bar.
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::setfillstyle(pc::EmptyFill, 0);
    setColourIfColourMode(58);
    pc::rectangle(ux * 7, uy * 16 - uy / 2, ux * 9, uy * 18 - uy / 2);
    pc::pieslice(circleX, uy * 15, 180, 270, radius);
    captionAndLabels("one quarter", 16, 4, 26, 16, "4", 30);

    // Eighth lines: halving the quarter of the circle and the quarter bar.
    pc::setlinestyle(pc::DashedLine, 0, pc::NormWidth);
    {
        const int f = word(ux * 3) / 10;
        const int g = word(ux * 3) / 15;
        const int barStep = word(uy * 4) / 10;
        const int barPiece = word(ux * 4) / 10;
        Dashes dashes = startDashes(40);
        for (int i = 0; i <= 5; ++i) {
            drawPiece(word(ux * 24 - i * f), word(uy * 15 - uy / 5 + i * f), -g, g);
            drawPiece(ux * 8, word(uy * 16 - uy / 2 + i * barStep), 0, barPiece);
            endDashStep(dashes);
        }
    }
    pauseUnits(20);

    // One eighth.
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    setColourIfColourMode(58);
    pc::rectangle(ux * 8, uy * 20 - uy / 2, ux * 9, uy * 22 - uy / 2);
    pc::pieslice(circleX, uy * 19, 225, 270, radius);
    captionAndLabels("one eighth", 20, 5, 25, 20, "8", 40);

    useStandardGrid();
    pressSpaceBar(3);
}

void showHalvesAndQuarters() {
    useFractionGrid();
    const int ux = drawing.unitX;
    const int uy = drawing.unitY;
    const int circleX = word(ux * 8);
    const int circleY = word(uy * 14);
    const int liftedY = word(uy * 14 - uy / 2);
    const int radius = word(4 * ux);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);

    // One whole circle and one whole square, with their names inside.
    setColourIfColourMode(61);
    pc::circle(circleX, circleY, radius);
    pc::rectangle(ux * 20, uy * 10, ux * 28, uy * 18);
    pc::setcolor(drawing.foregroundColour);
    setTextScale(CaptionScale);
    const int wordXs[2] = {circleX, word(ux * 24)};
    auto drawWholeWords = [&]() {
        for (int x : wordXs) {
            pc::outtextxy(x, uy * 13 - uy / 2, "one");
            pc::outtextxy(x, uy * 15 - uy / 2, "whole");
        }
    };
    drawWholeWords();
    say("One whole.");
    pauseUnits(30);
    pc::setcolor(0);
    drawWholeWords();
    pc::setcolor(drawing.foregroundColour);

    // Halved through the middle, and the top halves lifted.
    setColourIfColourMode(61);
    pc::line(ux * 4, circleY, ux * 12, circleY);
    pc::line(ux * 20, circleY, ux * 28, circleY);
    pc::setcolor(0);
    pc::arc(circleX, circleY, 0, 180, radius);
    pc::rectangle(ux * 20, uy * 10, ux * 28, uy * 14 - uy / 5);
    pc::setfillstyle(pc::EmptyFill, 0);
    setColourIfColourMode(61);
    pc::pieslice(circleX, liftedY, 0, 180, radius);
    pc::rectangle(ux * 20, uy * 10, ux * 28, liftedY);
    pc::setcolor(drawing.foregroundColour);

    const int halfLabels[4][2] = {
        {circleX, uy * 6}, {circleX, uy * 21}, {ux * 24, uy * 7}, {ux * 24, uy * 20}};
    for (const auto& at : halfLabels) pc::outtextxy(at[0], at[1], "1/2");
    say("One half.");
    pauseUnits(30);
    pc::setcolor(0);
    for (const auto& at : halfLabels) pc::outtextxy(at[0], at[1], "1/2");

    // Still in the background colour, the pieces that will move are taken away: the circle's two right
    // quarters (the lower one three times over, a little to each side, so no outline stays) and the
    // square's two left quarters.
    pc::pieslice(circleX, liftedY, 0, 90, radius);
    pc::setfillstyle(pc::EmptyFill, 0);
    const int lowerRightXs[3] = {circleX, word(circleX - drawing.maxX / 200), word(circleX + 2)};
    for (int x : lowerRightXs) pc::pieslice(x, circleY, 270, 360, radius);
    pc::rectangle(ux * 20, uy * 10, ux * 24, liftedY);
    pc::rectangle(ux * 20, circleY, ux * 24, uy * 18);

    pc::setcolor(drawing.foregroundColour);
    const int quarterLabels[8][2] = {
        {ux * 3, uy * 9},
        {ux * 3, uy * 18},
        {ux * 14 - ux / 2, uy * 9},
        {ux * 14 - ux / 2, uy * 18},
        {ux * 21, uy * 8 - uy / 3},
        {ux * 27, uy * 8 - uy / 3},
        {ux * 21, uy * 20 - uy / 2},
        {ux * 27, uy * 20 - uy / 2},
    };
    for (const auto& at : quarterLabels) pc::outtextxy(at[0], at[1], "1/4");
    say("One quarter.");

    // The quarters moved apart: the circle's right quarters and the square's left ones move sideways.
    const int apart = uy / 2;
    setColourIfColourMode(61);
    pc::pieslice(circleX + apart, liftedY, 0, 90, radius);
    pc::pieslice(circleX, liftedY, 90, 180, radius);
    pc::pieslice(circleX, circleY, 180, 270, radius);
    pc::pieslice(circleX + apart, circleY, 270, 360, radius);
    pc::rectangle(ux * 20 - apart, uy * 10, ux * 24 - apart, liftedY);
    pc::rectangle(ux * 20 - apart, circleY, ux * 24 - apart, uy * 18);
    pc::rectangle(ux * 24, uy * 10, ux * 28, liftedY);
    pc::rectangle(ux * 24, circleY, ux * 28, uy * 18);

    pc::setcolor(drawing.foregroundColour);
    pauseUnits(30);
    useStandardGrid();
    pressSpaceBar(3);
}

void showPieFraction(int shaded, int slices, const char* title, const char* numerator,
                     const char* denominator) {
    pc::clearviewport();
    drawHeadingBanner(BannerColour);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    setColourIfColourMode(60);
    drawPie(drawing.maxX / 3, drawing.maxY / 2, 100, shaded, slices);
    pc::setcolor(drawing.foregroundColour);

    useStandardGrid();
    setTextScale(CaptionScale);
    pc::outtextxy(drawing.maxX / 10 * 6, drawing.maxY / 5, title);
    say(title);
    setTextScale(7);
    drawFractionLabel(6, 6, numerator, denominator);
    pressSpaceBar(3);
}

void runFractionsSequence() {
    pc::clearviewport();
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    drawHeadingBanner(BannerColour);
    showWholeToEighths();

    pc::clearviewport();
    drawHeadingBanner(BannerColour);
    showHalvesAndQuarters();

    for (const PieFractionScreen& screen : PieFractionScreens) {
        showPieFraction(screen.shaded, screen.slices, screen.title, screen.numerator, screen.denominator);
    }
    runCutThePie();
}
