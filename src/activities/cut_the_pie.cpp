#include "activities/cut_the_pie.h"

#include <cstdio>

#include "activities/pie_pictures.h"
#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

constexpr int PieRadius = 100;
// Half the side of the box cleared around the pie: the radius and the thick outline's overhang.
constexpr int PieSquareHalf = PieRadius + 2;
constexpr int LabelColumn = 4;
constexpr int LabelRow = 7;

struct Pie {
    int x = 0;
    int y = 0;
};

// The box cleared around the pie before each cut: 102 pixels either side of the centre across, and
// down as far as the kernel draws a circle of that radius on pixels of this shape. On square pixels
// that is the square of 204; on the 200-line screens a square would reach the title and the key line
// above and below the flattened pie and erase them.
void clearPieSquare(Pie pie) {
    int xAspect = 1;
    int yAspect = 1;
    pc::getaspectratio(&xAspect, &yAspect);
    int halfHeight = PieSquareHalf;
    if (yAspect > 0 && xAspect < yAspect)
        halfHeight = (PieSquareHalf * xAspect + yAspect / 2) / yAspect;
    clearBox(pie.x - PieSquareHalf, pie.y - halfHeight, pie.x + PieSquareHalf, pie.y + halfHeight);
}

void cutPie(Pie pie, int slices, int previousSlices) {
    clearPieSquare(pie);
    setColourIfColourMode(60);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    drawPie(pie.x, pie.y, PieRadius, 1, slices);

    pc::setcolor(drawing.foregroundColour);
    setTextScale(6);
    char denominator[4];
    if (previousSlices != 0) {
        std::snprintf(denominator, sizeof denominator, "%d", previousSlices);
        pc::setcolor(0);
        drawFractionLabel(LabelColumn, LabelRow, "1", denominator);
    }
    pc::setcolor(drawing.foregroundColour);
    std::snprintf(denominator, sizeof denominator, "%d", slices);
    drawFractionLabel(LabelColumn, LabelRow, "1", denominator);
    setTextScale(4);
    pc::outtextxy(drawing.maxX / 4, drawing.maxY / 12 * 9, "of the pie.");
    char words[32];
    fractionWords(1, slices, words, sizeof words);
    sayAfreshFormat("%s of the pie.", words);

    beep(880, 40);
    pauseUnits(1);
    beep(1040, 40);
}

}  // namespace

void runCutThePie() {
    const Pie pie{drawing.maxX / 3 * 2, drawing.maxY / 2};
    pc::clearviewport();
    drawHeadingBanner(3);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(7);
    drawBoldText(drawing.maxX / 3 * 2, drawing.maxY / 12, 0, "Cut the Pie");
    setTextScale(4);
    pc::outtextxy(drawing.maxX / 4, drawing.maxY / 12 * 3, "How many pieces?");
    setTextScale(3);
    pc::outtextxy(drawing.maxX / 4, drawing.maxY / 3 + drawing.maxY / 50, "( 2 - 9 )");
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 12 * 11, "Press 2-9 for more, or Esc to exit.");
    say("Cut the pie. How many pieces? Press 2 to 9, or Escape to exit.");

    clearPieSquare(pie);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    setColourIfColourMode(60);
    pc::circle(pie.x, pie.y, PieRadius);
    pc::setcolor(drawing.foregroundColour);
    setTextScale(5);
    blinkQuestionMark(pie.x, pie.y);

    // The label sits on a grid of twentieths across.
    drawing.unitX = word(drawing.maxX / 20);
    drawing.unitY = word(drawing.maxY / 12);
    int previousSlices = 0;
    for (;;) {
        const int key = pc::getch();
        if (key == KeyEsc)
            break;
        if (key < '2' || key > '9') {
            beep(187, 40);
            continue;
        }
        const int slices = key - '0';
        cutPie(pie, slices, previousSlices);
        previousSlices = slices;
    }
    drawing.unitX = word(drawing.maxX / 10);
    drawing.unitY = word(drawing.maxY / 12);
}
