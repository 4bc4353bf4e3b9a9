/*
 * Plays one next-shape problem and draws the outlines for it. runShapePatternProblem picks four
 * different shapes, lays them out by a ShapePatternRow and keeps the slot after them for the
 * answer. chooseShape then changes the offered shape through a reference until Enter, so a second
 * try goes on from the wrong pick. drawPatternShape draws the shown shapes solid and the offer
 * dotted, and ends with foregroundColour in force, so a colour meant for later text has to be set
 * after it.
 */
#include "activities/shape_patterns.h"

#include "activities/praise_burst.h"
#include "activities/shape_pattern_rows.h"
#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

constexpr int BannerColour = 57;
constexpr int ShapeColourBase = 57;
constexpr const char* Prompt = "Press space-bar to change, Enter to select.";
constexpr const char* TryAgain = "Please try again.";

// Slot k of the row: its bottom-left corner.
int slotX(int k, int s) {
    // Slots are s wide with half a slot between them and a margin of s at the left. With maxX 639
    // and a divisor of 9, s is 71 and the pitch 71 + 35 = 106, so slot 4 starts at 71 + 424 = 495.
    return word(s + k * (s + s / 2));
}

void blinkAtSlot(int xa, int y, int s) {
    blinkQuestionMark(word(xa + s / 2), word(y - s / 10));
}

// Space shows the next shape in the answer slot, Enter picks the one shown; other keys do nothing.
// The cleared box reaches clearBelow pixels under the slot's baseline.
int chooseShape(int& offered, int xa, int y, int s, int clearBelow) {
    for (;;) {
        const int key = pc::getch();
        if (key == KeyEnter)
            return offered;
        if (key != KeySpace)
            continue;
        // Steps through 1 to 5 and wraps: 4 % 5 + 1 is 5, then 5 % 5 + 1 is 1, so the number stays
        // one that drawPatternShape knows.
        offered = offered % PatternShapeCount + 1;
        pc::setlinestyle(pc::DottedLine, 0, pc::ThickWidth);
        // The box has to be wider than the slot, as the parallelogram overhangs it by about s / 8
        // on both sides.
        clearBox(word(xa - s / 3), word(y - (s + s / 8)), word(xa + s / 3 * 4), word(y + clearBelow));
        drawPatternShape(offered, xa, y, s, true);
        setTextScale(4);
        blinkAtSlot(xa, y, s);
    }
}

void soundWrong() {
    beep(270, 40);
    pauseUnits(1);
    beep(170, 80);
}

// The right choice: the prompt goes, two rising tones, the shape drawn solid in its place.
void showRightChoice(int choice, int xa, int y, int s) {
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(3);
    // Scale, justification and position repeat those the prompt was drawn with, so that the
    // erasing covers the same pixels.
    eraseText(drawing.maxX / 2, drawing.maxY / 10 * 8, Prompt);
    beep(880, 40);
    pauseUnits(1);
    beep(1040, 40);
    drawPatternShape(choice, xa, y, s, false);
    setTextScale(5);
    // Set after drawPatternShape, which would put foregroundColour back; the praise that follows
    // gets one of the colours 57 to 62.
    setColourIfColourMode(ShapeColourBase + pc::rand() % 6);
}

}  // namespace

void drawPatternShape(int shape, int x, int y, int s, bool dotted) {
    setColourIfColourMode(ShapeColourBase + shape);
    pc::setlinestyle(dotted ? pc::DottedLine : pc::SolidLine, 0, pc::ThickWidth);
    switch (shape) {
        case SquareShape:
            pc::rectangle(x, word(y - s), word(x + s), y);
            break;
        case CircleShape: {
            const int cx = word(x + s / 2);
            const int cy = word(y - s / 8 * 3);
            // Both sizes divide before they multiply. For s = 71 the centre lies 8 * 3 = 24 above
            // the baseline and the radius is 11 * 3 = 33, so the circle reaches 9 pixels below the
            // baseline.
            const int radius = s / 6 * 3;
            if (!dotted) {
                pc::circle(cx, cy, radius);
                break;
            }
            // Arcs take no line style: the dots are dashes with gaps drawn in the background colour.
            for (int k = 0; k <= 23; ++k) {
                pc::setcolor(drawing.foregroundColour);
                // Each step covers 15 degrees: 5 of dash, 5 painted in colour 0 and 5 left
                // untouched. The last one, k = 23, draws 345 to 350 and clears 350 to 355.
                pc::arc(cx, cy, 15 * k, 15 * k + 5, radius);
                pc::setcolor(0);
                pc::arc(cx, cy, 15 * k + 5, 15 * k + 10, radius);
            }
            break;
        }
        case TriangleShape:
            pc::line(x, y, word(x + s), y);
            pc::line(word(x + s), y, word(x + s / 2), word(y - s));
            pc::line(word(x + s / 2), word(y - s), x, y);
            break;
        case ParallelogramShape: {
            // Shifting left by half the lean shares the overhang between both sides: for s = 80
            // the outline runs from x - 10 to x - 10 + 80 + 20 = x + 90.
            const int left = word(x - s / 8);
            const int top = word(y - s / 10 * 9);
            const int lean = s / 4;
            pc::line(left, y, word(left + s), y);
            pc::line(word(left + lean), top, word(left + s + lean), top);
            pc::line(left, y, word(left + lean), top);
            pc::line(word(left + s), y, word(left + s + lean), top);
            break;
        }
        case TallRectangleShape:
            pc::rectangle(word(x + s / 4), word(y - s), word(x + s / 4 * 3), y);
            break;
        default:
            break;
    }
    pc::setcolor(drawing.foregroundColour);
}

void runShapePatternProblem(int level) {
    // Seeds from whole seconds, so two problems started within the same second get the same
    // shapes.
    pc::srand(static_cast<unsigned>(pc::time()));
    // Four different shapes: each drawn again until it differs from those before it.
    int shapes[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool repeated = true;
        // Ends because only four of the five shapes are needed, so an unused one is left for each
        // draw.
        while (repeated) {
            shapes[i] = 1 + pc::rand() % PatternShapeCount;
            repeated = false;
            for (int j = 0; j < i; ++j) repeated = repeated || shapes[j] == shapes[i];
        }
    }

    pc::clearviewport();
    drawHeadingBanner(BannerColour);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(4);
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 5, "Which shape comes next?");
    say("Which shape comes next?");

    // Only level 1 and levels out of range use up a random draw here. Level 3 takes the second
    // higher row: six shapes shown, s = maxX / 13, and entry 6, PatternF, is the answer.
    const ShapePatternRow& row =
        level >= 2 && level <= 5 ? HigherLevelPatternRows[level - 2] : FirstLevelPatternRows[pc::rand() % 2];
    const int m = row.shown;
    const int s = drawing.maxX / row.sizeDivisor;
    const int y = drawing.maxY / 10 * 6;
    for (int k = 0; k < m; ++k) {
        pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
        drawPatternShape(shapes[row.entries[k]], slotX(k, s), y, s, false);
    }
    const int xa = slotX(m, s);
    const int answer = shapes[row.entries[m]];
    // In each table row the last shown entry differs from the answer, so pressing Enter at once
    // counts as a wrong try.
    int offered = shapes[row.entries[m - 1]];  // the dotted shape starts as the last one shown
    drawPatternShape(offered, xa, y, s, true);

    setTextScale(3);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 10 * 8, Prompt);
    say("Press the space bar to change, and Enter to choose.");
    setTextScale(4);
    pc::settextjustify(pc::CenterText, pc::BottomText);

    blinkAtSlot(xa, y, s);
    if (chooseShape(offered, xa, y, s, s / 6) == answer) {
        showRightChoice(answer, xa, y, s);
        praiseBurst(drawing.maxX / 3, drawing.maxY / 10 * 9, 5, 1);
        pc::setcolor(drawing.foregroundColour);
        pressSpaceBar(3);
        return;
    }

    soundWrong();
    setTextScale(4);
    pc::settextjustify(pc::CenterText, pc::BottomText);
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 20 * 19, TryAgain);
    say(TryAgain);
    blinkAtSlot(xa, y, s);
    eraseText(drawing.maxX / 2, drawing.maxY / 20 * 19, TryAgain);
    if (chooseShape(offered, xa, y, s, s / 10) == answer) {
        showRightChoice(answer, xa, y, s);
        pc::outtextxy(drawing.maxX / 2, drawing.maxY / 12 * 9, "Yes!");
        say("Yes!");
        pc::setcolor(drawing.foregroundColour);
        pauseUnits(30);
        pressSpaceBar(3);
        return;
    }

    // The right shape drawn solid over the dotted wrong one; the prompt stays until the next screen.
    soundWrong();
    drawPatternShape(answer, xa, y, s, false);
    // No key is awaited on this path: the caller gets control back after the pause, with the
    // solution still on the screen.
    pauseUnits(30);
}
