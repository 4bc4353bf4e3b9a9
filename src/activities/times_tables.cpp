/*
 * Lets the child choose a table from 1 to 5 and then walks its multiplier up to the top and back
 * down to 1, one key at a time. runTimesTables reads the choice and passes it to stepTimesTable,
 * which owns the current multiplier and its direction. For each step invertGroup toggles one group
 * of counters, so the groups on screen match the multiplier without a redraw. The counters take
 * their size from the shared grid units, which stepTimesTable sets before the first group and
 * runTimesTables puts back at the end.
 */
#include "activities/times_tables.h"

#include <cstdio>

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

// One counter's tone; the tables of 2 to 4 pause a speed unit between their counters.
void counterTone() {
    beep(880, 20);
}

// Group g of table n drawn or, inverted again, erased: its counters are unitX by unitY cells.
void invertGroup(int n, int g, int half) {
    // Groups fill two lines of half columns. With maxX = 639, maxY = 479 and half = 5, group 7 is
    // column 2 of the lower line: gx = 22 + 2 * 91 = 204 and gy = 9 * 39 = 351.
    const int columnWidth = drawing.maxX / (half + 2);
    const int h = drawing.maxY / 12;
    const int u = drawing.unitX;
    const int line = g <= half ? 1 : 3;
    const int column = g <= half ? g : g - half;
    const int gx = columnWidth / 4 + column * columnWidth;
    const int gy = (line + 6) * h;
    switch (n) {
        case 1:
            invertCell(gx, gy);
            counterTone();
            break;
        case 2:
            invertCell(gx, gy);
            counterTone();
            pauseUnits(1);
            invertCell(gx + 2 * u, gy);
            counterTone();
            break;
        case 3:
            for (int i = 0; i < 3; ++i) {
                if (i > 0)
                    pauseUnits(1);
                invertCell(gx + 2 * u * i, gy);
                counterTone();
            }
            break;
        case 4: {
            // The second pair sits about half a twelfth of the screen height below the first; the
            // five below uses a whole twelfth to make room for its middle counter.
            const int lower = (line + 7) * h - h / 2;
            const int corners[4][2] = {{gx, gy}, {gx + 2 * u, gy}, {gx, lower}, {gx + 2 * u, lower}};
            for (int i = 0; i < 4; ++i) {
                if (i > 0)
                    pauseUnits(1);
                invertCell(corners[i][0], corners[i][1]);
                counterTone();
            }
            break;
        }
        default: {
            // The five of a die.
            const int lower = (line + 7) * h;
            const int corners[5][2] = {
                {gx, gy}, {gx + 2 * u, gy}, {gx + u, gy + h / 2}, {gx, lower}, {gx + 2 * u, lower}};
            for (const auto& corner : corners) {
                invertCell(corner[0], corner[1]);
                counterTone();
            }
            break;
        }
    }
}

bool isQuit(int key) {
    return key == 'Q' || key == 'q';
}

}  // namespace

void runTimesTables() {
    pc::clearviewport();
    drawHeadingBanner(58);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(4);
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 3, "Press 1, 2, 3, 4, or 5");
    say("Press 1, 2, 3, 4, or 5.");
    int key = pc::getch();
    // Q does not leave at this point; it beeps like the other keys outside 1 to 5.
    while (key < '1' || key > '5') {
        beep(237, 40);
        key = pc::getch();
    }
    const int n = key - '0';
    pc::clearviewport();
    drawHeadingBanner(58);
    setTextScale(8);
    stepTimesTable(n, n == 1 ? 20 : 10);
    drawing.unitX = word(drawing.maxX / 10);
    drawing.unitY = word(drawing.maxY / 12);
}

void stepTimesTable(int n, int top) {
    const int maxX = drawing.maxX;
    const int maxY = drawing.maxY;
    const int half = top / 2;
    drawing.unitX = word(maxX / 70);
    drawing.unitY = word(maxY / 34);

    char header[16];
    char prompt[40];
    std::snprintf(header, sizeof header, "x %d =", n);
    std::snprintf(prompt, sizeof prompt, "Press %d again or Q to quit.", n);

    setTextScale(8);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    drawBoldText(maxX / 2 - maxX / 33, maxY / 3, 0, header);
    setTextScale(4);
    pc::outtextxy(maxX / 2, maxY / 6, prompt);
    sayFormat("Times %d. Press %d again, or Q to quit.", n, n);

    // The division comes first, so the remainder is lost before multiplying: maxX = 639 gives 6 *
    // 31 = 186 and 28 * 15 = 420.
    const int multiplierX = 6 * (maxX / 20);
    const int productX = 28 * (maxX / 40);
    int k = 0;
    bool rising = true;
    char shownMultiplier[8] = "";
    char shownProduct[8] = "";
    int key = pc::getch();
    // A Q as the very first key ends the stepper before any line is shown. Otherwise the key is
    // not compared with n, whatever the prompt asks for.
    while (!isQuit(key)) {
        // The old numbers are erased by redrawing them in colour 0, with the scale and
        // justification they were drawn in. At k = 0 nothing has been shown yet.
        if (k > 0) {
            pc::setcolor(0);
            setTextScale(8);
            pc::settextjustify(pc::RightText, pc::VCenterText);
            drawBoldText(multiplierX, maxY / 3, 0, shownMultiplier);
            pc::settextjustify(pc::LeftText, pc::VCenterText);
            drawBoldText(productX, maxY / 3, 0, shownProduct);
            pc::setcolor(drawing.foregroundColour);
        }

        if (rising) {
            ++k;
            invertGroup(n, k, half);
            if (k == top)
                rising = false;
        } else {
            // Going down, the group to remove is the one just left: from 10 to 9, group 10 is
            // inverted away.
            --k;
            invertGroup(n, k + 1, half);
            // Turning at 1 keeps the walk from returning to 0. This relies on top being at least
            // 2, since with top = 1 the first step down would pass this test at 0.
            if (k == 1)
                rising = true;
        }

        pc::setcolor(drawing.foregroundColour);
        pc::itoa(k, shownMultiplier, 10);
        pc::itoa(word(k * n), shownProduct, 10);
        setTextScale(8);
        // The multiplier is right-justified and the product left-justified, so a second digit
        // grows away from the header between them.
        pc::settextjustify(pc::RightText, pc::VCenterText);
        drawBoldText(multiplierX, maxY / 3, 0, shownMultiplier);
        pc::settextjustify(pc::LeftText, pc::VCenterText);
        pauseUnits(5);
        drawBoldText(productX, maxY / 3, 0, shownProduct);
        sayAfreshFormat("%s times %d equals %s.", shownMultiplier, n, shownProduct);
        beep(1280, 40);
        pc::settextjustify(pc::CenterText, pc::VCenterText);

        key = pc::getch();
    }
}
