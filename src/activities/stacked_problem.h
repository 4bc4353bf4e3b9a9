// Stacked arithmetic problems: three numbers in a right-aligned column with one hidden in a box, two
// tries, praise by praiseStep, and rows of counters after two wrong tries. Also the operand generator
// the number-sentence problems share.
#pragma once

#include "activities/operation.h"

// Which of a problem's three numbers is hidden in the box for the child to fill in.
enum class HiddenNumber { First, Second, Result };

// Addition is first + second = result, subtraction first - second = result, multiplication
// first x second = result; every number is 0 to 27.
struct Operands {
    int first = 0;
    int second = 0;
    int result = 0;
};

// Draws the numbers for one problem from the random generator in force (the caller seeds it). Addition
// and subtraction draw a total then a part; multiplication draws the order coin, the small factor, then
// the other factor. Levels run 1 to 4 for addition and subtraction and 1 to 2 for multiplication; a
// level outside that range draws as the nearest level in it.
// firstLevelNarrow (the number-sentence problems) makes addition and subtraction at level 1 use totals
// 3 to 7 and parts of at least 1, so no number is 0.
Operands generateOperands(Operation operation, int level, bool firstLevelNarrow);

// One problem from the cleared screen to the end of its feedback: reseeds the random generator from the
// clock (two problems started in the same second repeat), draws "Fill in the box...", the column and
// the box, blinks "?" in the box and runs checkStackedAnswer. Returns whether the answer was right on
// either try; adds 1 to praiseStep after each right answer.
// Leaves justification centred both ways, colour foregroundColour, solid lines of thickness 1, and the
// layout units of its last picture: unitX = maxX / 12 and unitY = maxY / 12 after praise (text scale
// 8, the heading banner's solid fill), unitX = maxX / 70 and unitY = maxY / 34 after the counter rows
// (text scale 3, fill style empty). The picture stays on the screen for the next one to clear.
bool runStackedProblem(HiddenNumber hidden, Operation operation, int level);

// The two tries at the box whose entry point (the answer's right edge, centred vertically) is (x, y):
// up to four keys, any key taken (Esc and letters too; text that does not start with digits is 0),
// then "Please try again." and a second entry; praise for a right answer, or the number written into
// the box and drawCounterRows after two wrong ones. Expects the text scale 8 and the layout units
// unitX = maxX / 12, unitY = maxY / 12. Returns whether either try was right.
bool checkStackedAnswer(int answer, int first, int second, int result, int x, int y);

// The counter picture: each number as a row of small solid bars growing leftwards from x = 39 / 70 of
// the width, ten to a row, at 7, 15 and 24 / 34 of the height; light cyan in colour, foregroundColour
// otherwise. Then "Press space-bar" and a key. Sets unitX = maxX / 70 and unitY = maxY / 34; leaves
// justification centred both ways, text scale 3, fill style empty and colour foregroundColour.
void drawCounterRows(int first, int second, int result);

// The text slides from (xStart, y) towards xEnd in steps of a seventh of the distance, left-justified,
// to rising tones, erased behind itself, and is drawn once more at (xEnd, y). Keeps the colour in force;
// leaves justification centred both ways.
void slideTextRight(int xStart, int y, int xEnd, const char* text);
