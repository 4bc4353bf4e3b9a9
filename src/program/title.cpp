// The title screen: the logo among random digits, signs, slices and blocks, each with a tone, then the
// title panel and the title tune. It waits for no key; the sign-in draws over its lower part.
#include "program/title.h"

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"
#include "toolkit/sounds.h"

namespace {

const char* const DigitGlyphs[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const SignGlyphs[10] = {"+", "-", "X", "?", "=", "A", "B", "C", "0", "1"};

// The logo's lettering: the product name over two large letters and their smaller groups, with a
// tagline under a rule and a few small marks.
const char* const LogoLargeLetters[2] = {"T", "W"};
const char* const LogoSmallLetters[2] = {"ally", "hirl"};
const char* const LogoTagline = "maths 1 + 2";
const char* const LogoShortText = "fun";
const char* const LogoMark = "*";

// A pause of one speed unit.
void pauseOneUnit() {
    pauseUnits(1);
}

int16_t maxX() {
    return drawing.maxX;
}
int16_t maxY() {
    return drawing.maxY;
}

// The black logo on a solid block in foregroundColour (units as drawLogo leaves them).
void drawLogoBlock() {
    const int unitX = drawing.unitX;
    const int unitY = drawing.unitY;
    pc::setfillstyle(pc::SolidFill, drawing.foregroundColour);
    pc::setcolor(drawing.foregroundColour);
    pc::bar(unitX - unitX / 5, unitY / 3, unitX * 3 + unitX / 3 + unitX / 10, unitY * 3 - unitY / 6);
    drawLogo(0);
}

// The rule, the tagline, the short texts, the mark and the circle, all black on the logo block.
void drawLogoFinish() {
    const int unitX = drawing.unitX;
    const int unitY = drawing.unitY;
    pc::setcolor(0);
    setTextScale(3);
    pc::line(unitX - unitX / 9, unitY * 3 - unitY / 4, unitX * 3 + unitX / 3, unitY * 3 - unitY / 4);
    pc::outtextxy(unitX * 2 - unitX / 20, unitY * 3 - unitY / 3, LogoTagline);
    setTextScale(2);
    pc::outtextxy(unitX * 2 + unitX / 6, unitY - unitY / 4 - unitY / 20, LogoShortText);
    pc::outtextxy(unitX * 2 + unitX / 6, unitY - unitY / 4 - unitY / 10, LogoShortText);
    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 1);
    pc::outtextxy(unitX * 3 + unitX / 11, unitY / 5 + unitY, LogoMark);
    pc::circle(unitX / 4 + unitX + unitX / 12, unitY - unitY / 3 - unitY / 10, unitY / 4);
}

// Five passes of a tone, a random digit and a random sign; the logo block comes back in the last.
void drawRandomGlyphs() {
    const int w1 = maxX() - maxX() / 5;
    const int v1 = maxY() - maxY() / 4;
    for (int i = 0; i < 5; ++i) {
        setColourIfColourMode(57 + pc::rand() % 6);
        beep(880 + 60 * i, 100);

        int size = 8 + pc::rand() % 3;
        int x = pc::rand() % w1 + maxX() / 10;
        int y = pc::rand() % v1 + maxY() / 5;
        setColourIfColourMode(57 + pc::rand() % 6);
        drawHeavyText(x, y, size, DigitGlyphs[pc::rand() % 10]);
        pauseOneUnit();

        size = 7 + pc::rand() % 4;
        x = pc::rand() % w1 + maxX() / 10;
        y = pc::rand() % v1 + maxY() / 10;
        setColourIfColourMode(57 + pc::rand() % 6);
        drawHeavyText(x, y, size, SignGlyphs[pc::rand() % 10]);
        pauseOneUnit();

        pc::setfillstyle(pc::SolidFill, drawing.foregroundColour);
        if (i == 4)
            drawLogoBlock();
    }
}

// Four passes of a tone, a random slice, a random disc and a random block, each ending with the logo.
void drawRandomShapes() {
    const int w2 = maxX() - maxX() / 3;
    const int v2 = maxY() - maxY() / 3;
    for (int i = 0; i < 4; ++i) {
        beep(440 + 120 * i, 60 + 10 * i);
        const int unitX = drawing.unitX;
        const int unitY = drawing.unitY;

        int x = pc::rand() % w2 + maxX() / 4;
        int y = pc::rand() % v2 + maxY() / 10;
        pc::setfillstyle(pc::SolidFill, drawing.foregroundColour);
        setColourIfColourMode(57 + pc::rand() % 6);
        const int radius = pc::rand() % unitX;
        const int endAngle = pc::rand() % 360;
        const int startAngle = pc::rand() % 30;
        pc::pieslice(x, y, startAngle, endAngle, radius);
        pauseOneUnit();

        x = pc::rand() % w2 + maxX() / 10;
        y = pc::rand() % v2 + maxY() / 10;
        setColourIfColourMode(57 + pc::rand() % 6);
        pc::pieslice(x, y, 0, 360, pc::rand() % unitX);
        pauseOneUnit();

        x = pc::rand() % (unitX * 3) + unitX * 3;
        y = pc::rand() % (unitY * 3) + unitY * 2;
        if (drawing.colourMode == 1) {
            pc::setfillstyle(pc::SolidFill, 57 + pc::rand() % 6);
        } else {
            pc::setfillstyle(pc::SolidFill, drawing.foregroundColour);
        }
        const int bottom = y + pc::rand() % (unitX * 3);
        const int right = x + pc::rand() % (unitX * 3);
        pc::bar(x, y, right, bottom);
        pauseOneUnit();

        drawLogoBlock();
    }
}

// The panel with the product name, opened from the middle, framed, with dot wedges either side.
void drawTitlePanel() {
    drawing.unitX = word(maxX() / 14);
    drawing.unitY = word(maxY() / 10);
    const int unitX = drawing.unitX;
    const int unitY = drawing.unitY;

    pc::setfillstyle(pc::SolidFill, drawing.colourMode == 1 ? 59 : drawing.foregroundColour);
    pc::bar(unitX, unitY * 3, unitX * 13, unitY * 7);

    pc::setcolor(drawing.foregroundColour);
    pc::setfillstyle(pc::EmptyFill, 0);
    pc::bar(unitX * 6, unitY * 4, unitX * 8, unitY * 6);
    for (int i = 0; i < 12; ++i) {
        pc::bar(unitX * 5 - (unitX / 3) * i, unitY * 4 - (unitY / 12) * i, unitX * 9 + (unitX / 3) * i,
                unitY * 6 + (unitY / 12) * i);
    }

    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    setColourIfColourMode(62);
    pc::rectangle(unitX, unitY * 3, unitX * 13, unitY * 7);
    pc::setcolor(drawing.foregroundColour);

    setTextScale(7);
    const int wedgeColour = drawing.colourMode > 0 ? 58 : drawing.foregroundColour;
    drawDotWedge(1, unitX * 2, unitY * 5 - unitY / 2, wedgeColour);
    drawDotWedge(0, unitX * 12 - unitX / 5, unitY * 5 - unitY / 2, wedgeColour);

    setColourIfColourMode(58);
    drawHeavyText(unitX * 7, unitY * 5, 0, "Tallywhirl 1+2");

    pc::settextstyle(pc::DefaultFont, pc::HorizDir, 1);
    pc::outtextxy(unitX * 12 - unitX / 4, unitY * 4 - unitY / 7, "TM");
    pc::outtextxy(unitX * 7, unitY * 6 + unitY / 6, "Version 1.2");

    pc::setcolor(drawing.foregroundColour);
    playTune(TitleTune);
}

}  // namespace

void drawLogo(int colour) {
    drawing.unitX = word(maxX() / 5);
    drawing.unitY = word(maxY() / 10);
    int unitX = drawing.unitX;
    const int unitY = drawing.unitY;
    pc::settextjustify(pc::CenterText, pc::BottomText);
    pc::setcolor(colour);
    setTextScale(7);
    drawHeavyText(unitX - unitX / 5, unitY * 2, 0, LogoLargeLetters[0]);
    drawHeavyText(unitX / 5 + unitX, unitY * 2, 0, LogoLargeLetters[1]);

    drawing.unitX = word(maxX() / 10);
    unitX = drawing.unitX;
    setTextScale(3);
    pc::outtextxy(unitX * 2 - unitX / 16, unitY * 2 - unitY / 2, LogoSmallLetters[0]);
    pc::outtextxy(unitX * 3 - unitX / 3 + unitX / 20, unitY * 2 - unitY / 5, LogoSmallLetters[1]);

    if (colour == 0)
        pc::setcolor(drawing.foregroundColour);
}

void drawFinishedLogo() {
    drawLogo(0);  // sets the units the block and its finish are measured in
    drawLogoBlock();
    drawLogoFinish();
}

void showTitleScreen() {
    pc::clearviewport();
    // This draw comes before the generator is seeded, so the logo's first colour is the same every run.
    if (drawing.colourMode > 0) {
        drawLogo(56 + pc::rand() % 7);
    } else {
        drawLogo(drawing.foregroundColour);
    }
    pc::srand(static_cast<unsigned>(pc::time()));

    drawRandomGlyphs();
    drawRandomShapes();
    drawLogoFinish();
    drawTitlePanel();
}
