/*
 * Teaches counting by a fixed step. runCountingSet turns the learner's level into a step and
 * scores a set of askWhatComesNext problems, each with two tries before the step is explained.
 * runCountingAfterSet then demonstrates the step if the level was not raised, and in either case
 * opens an explorer where the learner picks the step. The routines place everything through the
 * shared units drawing.unitX and drawing.unitY and several leave them changed, so the order of
 * grid changes and drawing calls matters throughout.
 */
#include "activities/counting.h"

#include <cstdio>

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/level_praise.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

// Indexed by level - 1; countingStepForLevel does the clamping, so take a step from there and not
// from the table directly.
const int CountingSteps[CountingLevelCount] = {1, 2, 5, 10, 11};

namespace {

constexpr int BannerColour = 57;
constexpr int BoxColour = 2;  // green
constexpr int TermCount = 5;  // four shown, the fifth asked for
constexpr int AnswerMaxLen = 2;
constexpr int ExplorerMaxLen = 3;
constexpr int LowestStep = 1;
constexpr int HighestStep = 20;
constexpr int ChartCells = 100;

constexpr const char* Question = "What number comes next?";
constexpr const char* TryAgain = "Please try again.";

// A 16-bit number as decimal text.
struct NumberText {
    char s[8] = {};
};

NumberText numberText(int value) {
    NumberText text;
    pc::itoa(word(value), text.s, 10);
    return text;
}

void setGrid(int columns, int rows) {
    drawing.unitX = word(drawing.maxX / columns);
    drawing.unitY = word(drawing.maxY / rows);
}

// The green box the answer goes in, at the right end of the row of terms.
void drawAnswerBox() {
    const int ux = drawing.unitX;
    const int uy = drawing.unitY;
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    setColourIfColourMode(BoxColour);
    pc::rectangle(word(ux * 8 + ux / 3), word(uy * 5 + uy / 4), word(ux * 10 - ux / 3),
                  word(uy * 7 + uy / 3));
    pc::setcolor(drawing.foregroundColour);
}

// Reads an answer into the box (the text scale 8 in force) and shows it plainly for a second.
int readAnswer(char* answer, bool redrawBox) {
    const int x = drawing.unitX * 9;
    const int y = drawing.unitY * 6;
    blinkQuestionMark(x, y);
    readText(x, y, 0, AnswerMaxLen, answer);
    if (redrawBox)
        drawAnswerBox();
    const int value = entryValue(answer);
    pc::outtextxy(x, y, answer);
    pauseUnits(10);
    return value;
}

// The right answer on either try: a high tone, the answer in bold, the tick and "Yes!".
void praiseAnswer(const char* answer) {
    beep(1020, 40);
    drawBoldText(drawing.unitX * 9, drawing.unitY * 6, 0, answer);
    setTextScale(4);
    // The scale must be the 4 the question was written in, or the erasure would not cover it.
    eraseText(drawing.unitX * 5, drawing.unitY * 9, Question);
    // The sweep starts at the top right corner of the answer box, so these offsets follow
    // drawAnswerBox.
    drawYesSweep(word(drawing.unitX * 10 - drawing.unitX / 3), word(drawing.unitY * 5 + drawing.unitY / 4));
    pauseUnits(30);
}

// The hundred-chart cell of the multiple at column position column (in cell widths) and row row.
void lightCell(int column, int row, int cellWidth) {
    invertCell(word(column * cellWidth), word(row * drawing.unitY));
    beep(880, 40);
    pauseUnits(5);
}

// Lines of text down the strip left of the chart, one per unitY from the first row.
void writeLines(const char* const* lines, int count, int firstRow) {
    for (int i = 0; i < count; ++i)
        pc::outtextxy(drawing.unitX, word(drawing.unitY * (firstRow + i)), lines[i]);
}

// Leaves unitX at a ninth of the width, so callers that go on to draw on another grid must set it
// again.
void writeCountingBy(const char* stepText) {
    drawing.unitX = word(drawing.maxX / 9);
    setTextScale(3);
    pc::outtextxy(drawing.unitX, drawing.unitY, "Counting by");
    setTextScale(5);
    pc::outtextxy(drawing.unitX, drawing.unitY * 2, stepText);
    sayFormat("Counting by %ss.", stepText);
}

}  // namespace

// A level below 1 counts as the first and one above CountingLevelCount as the last, so the index
// stays inside the table; level 3 gives 5.
int countingStepForLevel(int level) {
    if (level < 1)
        level = 1;
    if (level > CountingLevelCount)
        level = CountingLevelCount;
    return CountingSteps[level - 1];
}

SetOutcome runCountingSet() {
    const int step = countingStepForLevel(currentRecord().categories[CountingSlot].level);
    SetOutcome set = newProblemSet();
    // i takes the odd numbers, one problem each, so neighbouring problems start two steps apart:
    // with step 5 the rows begin at 5, 15, 25 and ask for 25, 35, 45.
    for (int i = 1; i < 2 * state.problemsPerSet; i += 2)
        countAnswer(set, askWhatComesNext(word(step * i), step));
    return set;
}

void runCountingAfterSet(bool levelRaised) {
    // The step is demonstrated again only to a learner who stays on the level; the explorer
    // follows either way.
    if (!levelRaised) {
        clearBox(drawing.maxX / 5, drawing.maxY / 7, drawing.maxX, drawing.maxY / 2);
        showCountByDemonstration(countingStepForLevel(currentRecord().categories[CountingSlot].level));
    }
    runCountByExplorer();
}

// Builds five terms and shows four: start 15 with step 5 shows 15, 20, 25, 30 and expects 35.
// Returns true for a right answer on either try, and false only after the explanation and the wait
// for the space bar.
bool askWhatComesNext(int start, int step) {
    int terms[TermCount];
    terms[0] = word(start);
    for (int k = 1; k < TermCount; ++k) terms[k] = word(terms[k - 1] + step);
    NumberText texts[TermCount];
    for (int k = 0; k < TermCount; ++k) texts[k] = numberText(terms[k]);

    pc::clearviewport();
    drawHeadingBanner(BannerColour);
    setTextScale(8);
    setGrid(10, 10);

    for (int k = 0; k < TermCount - 1; ++k) {
        // The terms stand at 1, 3, 5 and 7 units, which makes the answer box at 9 the next place
        // in the row.
        drawBoldText(word(2 * k * drawing.unitX + drawing.unitX), drawing.unitY * 6, 0, texts[k].s);
        beep(740, 40);
        pauseUnits(4);
    }
    drawAnswerBox();
    setTextScale(4);
    pc::outtextxy(drawing.unitX * 5, drawing.unitY * 9, Question);
    sayFormat("%s, %s, %s, %s, what number comes next?", texts[0].s, texts[1].s, texts[2].s, texts[3].s);

    char answer[AnswerMaxLen + 2] = {};
    setTextScale(8);
    if (readAnswer(answer, true) == terms[TermCount - 1]) {
        praiseAnswer(answer);
        return true;
    }

    setTextScale(4);
    eraseText(drawing.unitX * 5, drawing.unitY * 9, Question);
    pc::outtextxy(drawing.unitX * 5, drawing.unitY * 8, TryAgain);
    say(TryAgain);
    beep(320, 40);
    setTextScale(8);
    // Wipes the first answer out of the box by drawing it in colour 0. This has to come before the
    // second readAnswer, which reuses the same buffer.
    pc::setcolor(0);
    drawBoldText(drawing.unitX * 9, drawing.unitY * 6, 0, answer);
    pc::setcolor(drawing.foregroundColour);
    if (readAnswer(answer, false) == terms[TermCount - 1]) {
        // "Please try again." stays beside the "Yes!".
        praiseAnswer(answer);
        return true;
    }

    // The second wrong answer stays in the box; the explanation shows how the row grows.
    pc::setcolor(0);
    // Clears the lines at rows 8 and 9 first, because the explanation writes the step sizes at
    // about 8 1/3 units, where the message would run into them.
    setTextScale(4);
    pc::outtextxy(drawing.unitX * 5, drawing.unitY * 8, TryAgain);
    pc::outtextxy(drawing.unitX * 5, drawing.unitY * 9, Question);
    pc::setcolor(drawing.foregroundColour);
    explainCountingSteps(step);
    pauseUnits(40);
    pressSpaceBar(3);
    return false;
}

// Swings a thick line about (x, y) by erasing ray i and drawing ray i + 1, so ray 6 is the one
// left standing. With unitX = 64 and unitY = 48 the free end moves from (-77, -16) for ray 1 to
// (-37, -96) for ray 6.
void drawYesSweep(int x, int y) {
    const int ux = drawing.unitX;
    const int uy = drawing.unitY;
    // Ray j ends at (j x (unitX / 8) - unitX / 3 - unitX, -(j x (unitY / 3))) from (x, y).
    auto ray = [&](int j) {
        pc::moveto(x, y);
        pc::linerel(word(j * (ux / 8) - ux / 3 - ux), word(-(j * (uy / 3))));
    };
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    for (int i = 1; i <= 5; ++i) {
        pc::setcolor(0);
        ray(i);
        pc::setcolor(drawing.foregroundColour);
        setColourIfColourMode(BoxColour);
        ray(i + 1);
    }
    setColourIfColourMode(58 + pc::rand() % 6);
    setTextScale(8);
    drawBoldText(word(ux * 8 - ux / 8), word(uy * 4 + uy / 8), 0, "Yes!");
    say("Yes!");
    // The tone climbs from 320 to 1760 in steps of 40, which makes 37 short beeps.
    for (int hertz = 320; hertz < 1800; hertz += 40) beep(hertz, 10);
    pc::setcolor(drawing.foregroundColour);
}

void explainCountingSteps(int step) {
    drawing.unitX = word(drawing.maxX / 10);
    const int ux = drawing.unitX;
    const int uy = drawing.unitY;
    setTextScale(5);
    // The marks are centred at 2, 4, 6 and 8 units, midway between neighbouring terms and before
    // the answer box. The step is written under the first three. The row height comes from the
    // caller's grid, as only unitX is set here.
    for (int k = 0; k < 4; ++k) {
        pc::moveto(word(2 * ux + k * 2 * ux), word(uy * 7 + uy / 2));
        drawHopMark(word(uy * 2 + uy / 8));
    }
    const NumberText stepText = numberText(step);
    const int underY = word(uy * 8 + uy / 3);
    pc::outtextxy(ux * 2, underY, stepText.s);
    pc::outtextxy(ux * 4, underY, stepText.s);
    pc::outtextxy(ux * 6, underY, stepText.s);

    setTextScale(4);
    char line[40];
    std::snprintf(line, sizeof line, "Counting by %s's", stepText.s);
    pc::outtextxy(ux * 5, uy * 2, line);
    std::snprintf(line, sizeof line, "%s between each.", stepText.s);
    pc::outtextxy(ux * 5, uy * 4, line);
    sayFormat("Counting by %ss. %s between each.", stepText.s, stepText.s);
    setTextScale(6);
}

// Draws from the current position, so the caller must moveto the low middle point first. The pen
// goes up to the left, back, and up to the right: size 102 gives a = 20, a shallow V 160 wide and
// 20 high.
void drawHopMark(int size) {
    const int a = size / 5;
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::linerel(word(-4 * a), word(-a));
    pc::linerel(word(4 * a), a);
    pc::linerel(word(4 * a), word(-a));
}

void showCountByDemonstration(int step) {
    drawHeadingBanner(BannerColour);
    setGrid(12, 10);
    setTextScale(4);
    const int ux = drawing.unitX;
    const int uy = drawing.unitY;
    // Eleven multiples fill columns 1 to 11 of the twelve-column grid; the spoken list and the
    // flashing loop below cover the same eleven.
    for (int i = 0; i <= 10; ++i) {
        pc::outtextxy(word((i + 1) * ux), uy * 3, numberText(word(step * i + step)).s);
    }
    const NumberText stepText = numberText(step);
    char title[40];
    std::snprintf(title, sizeof title, "Let's count by %s's.", stepText.s);
    pc::outtextxy(ux * 6, word(uy * 2 - uy / 2), title);
    sayFormat("Let's count by %ss: %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d.", stepText.s, step, step * 2,
              step * 3, step * 4, step * 5, step * 6, step * 7, step * 8, step * 9, step * 10, step * 11);
    for (int i = 0; i <= 10; ++i) {
        const int x = word((i + 1) * ux - ux / 2);
        const int y = word(uy * 3 - uy / 10 * 4);
        invertCell(x, y);
        beep(1080, 40);
        pauseUnits(10);
        // Inverting the same cell a second time restores it, so the highlight moves along the row
        // and leaves no trace.
        invertCell(x, y);
    }
    pauseUnits(30);
    pressSpaceBar(3);
    if (step == 1)
        return;  // counting by 1's needs no chart: the row was every number

    pc::clearviewport();
    writeCountingBy(stepText.s);
    setTextScale(3);
    drawHundredChart();
    flashMultiples(step);
    // The chart leaves right justification and flashMultiples a unitX of half the width, so both
    // are set again before writing in the strip.
    drawing.unitX = word(drawing.maxX / 9);
    setTextScale(3);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    static const char* const ContinueLines[] = {"(Press", "space-bar", "to", "continue)"};
    writeLines(ContinueLines, 4, 6);
    say("Press the space bar to continue.");
    drawing.unitX = word(drawing.maxX / 2);
    pc::getch();  // any key continues
}

// The grid has 14 columns: the first three stay free as a strip for text and the ten of the chart
// follow. Row r, column j holds 10 * (r - 1) + j, so r = 3, j = 7 is 27. Leaves right
// justification and unitX at half the width, which callers must put right.
void drawHundredChart() {
    setGrid(14, 10);
    const int ux = drawing.unitX;
    const int uy = drawing.unitY;
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    for (int i = 0; i <= 10; ++i) pc::line(ux * 3, word(i * uy), ux * 13, word(i * uy));
    for (int j = 0; j <= 10; ++j) pc::line(word((j + 3) * ux), 0, word((j + 3) * ux), uy * 10);
    drawing.unitX = word(drawing.maxX / 2);

    // Each number right-aligned against its cell's right edge, high in the cell.
    const int w = drawing.maxX / 14;
    setTextScale(4);
    pc::settextjustify(pc::RightText, pc::VCenterText);
    for (int r = 1; r <= 10; ++r) {
        for (int j = 1; j <= 10; ++j) {
            pc::outtextxy(word((j + 3) * w), word(r * uy - drawing.maxY / 14),
                          numberText(10 * (r - 1) + j).s);
        }
    }
}

// Number m sits in grid column 3 + (m - 1) % 10 and row (m - 1) / 10, and the walk keeps to that
// without computing m. A step outside 1 to 20 lights nothing, and the range tests also keep 0 from
// being a divisor.
void flashMultiples(int n) {
    setGrid(14, 10);
    const int w = drawing.maxX / 14;
    // The walk goes from cell to cell as a child counts on the chart: a step of up to 10 moves along
    // the row and wraps to the next; a step of 11 to 20 goes down a row and along by the rest.
    if (n >= LowestStep && n <= 10) {
        // Step 7 starts at column 9 in row 0; the next move gives 16, which wraps to column 6 in
        // row 1, the cell of 14. The loop runs 100 / 7 = 14 times and ends on 98.
        int column = n + 2;
        int row = 0;
        for (int k = 0; k < ChartCells / n; ++k) {
            lightCell(column, row, w);
            column += n;
            if (column > 12) {
                column -= 10;
                ++row;
            }
        }
    } else if (n > 10 && n <= HighestStep) {
        // Step 15 starts at column 7 in row 1. One move down and five along reaches column 12 in
        // row 2, the cell of 30; the next gives 17, wrapping to column 7 one row further down,
        // which is 45.
        int column = n - 8;
        int row = 1;
        for (int k = 0; k < ChartCells / n; ++k) {
            lightCell(column, row, w);
            ++row;
            column += n - 10;
            if (column > 12) {
                column -= 10;
                ++row;
            }
        }
    }
    drawing.unitX = word(drawing.maxX / 2);
}

void runCountByExplorer() {
    for (;;) {
        askCountByNumber();
        // Esc is looked at only after a number has been entered and flashed, so at least one round
        // is played; any other key starts another.
        if (pc::getch() == KeyEsc)
            break;
    }
    drawing.unitX = word(drawing.maxX / 2);
}

void askCountByNumber() {
    pc::cleardevice();
    drawHundredChart();
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(3);
    // Stops two pixels short of the chart's left line, so clearing the strip leaves the line
    // whole: with maxX = 639 the strip ends at 133 and the line is at 135.
    const int stripRight = drawing.maxX / 14 * 3 - 2;
    clearBox(0, 0, stripRight, drawing.maxY);
    drawing.unitX = word(drawing.maxX / 9);
    static const char* const AskLines[] = {"Enter", "a number", "( 1 - 20 )", "you want", "to count by:"};
    writeLines(AskLines, 5, 4);
    say("Enter a number from 1 to 20 that you want to count by.");

    setTextScale(5);
    char entry[ExplorerMaxLen + 2] = {};
    readText(drawing.unitX, drawing.unitY * 2, 0, ExplorerMaxLen, entry);
    int value = entryValue(entry);
    // Repeats until the value is 1 to 20, with a low beep for each refusal; 0 and 21 are both
    // turned away, so flashMultiples gets a step it can walk.
    while (value > HighestStep || value < LowestStep) {
        beep(380, 60);
        readText(drawing.unitX, drawing.unitY * 2, 0, ExplorerMaxLen, entry);
        value = entryValue(entry);
    }

    clearBox(0, 0, stripRight, drawing.maxY);
    writeCountingBy(entry);
    flashMultiples(value);
    setTextScale(3);
    // flashMultiples has just set unitX to half the width, and writeLines would centre the text
    // there, over the chart, without this.
    drawing.unitX = word(drawing.maxX / 9);
    static const char* const AgainLines[] = {"(Press Esc", "or use", "space-bar", "to count", "again.)"};
    writeLines(AgainLines, 5, 4);
    say("Press Escape, or the space bar to count again.");
}
