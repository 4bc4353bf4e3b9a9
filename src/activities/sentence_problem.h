// Number-sentence problems: "first sign second = result" on one line with one number in a box, two
// tries, praise by praiseStep, and groups of counters after two wrong tries.
#pragma once

#include "activities/stacked_problem.h"

// One problem from the cleared screen to the end of its feedback: reseeds the random generator from the
// clock (two problems started in the same second repeat), draws the operands of generateOperands with
// the narrow first level, blinks "?" in the box and runs checkSentenceAnswer. Returns whether the answer
// was right on either try; adds 1 to praiseStep after each right answer.
// Leaves justification centred both ways, colour foregroundColour, and the layout units of its last
// picture: unitX = maxX / 12 and unitY = maxY / 10 after praise (text scale 8; the fill style solid
// from the heading banner, or empty after a cleared box), unitX = maxX / 70 and unitY = maxY / 34 after
// the counter groups (text scale 3, fill style empty). The picture stays on the screen for the next
// one to clear.
bool runSentenceProblem(HiddenNumber hidden, Operation operation, int level);

// The two tries at the entry point (x, y), the centre of the box: up to four keys, letters and every
// other code above 64 refused with ErrorBuzz (Esc and punctuation are taken; text that does not start
// with digits is 0), then the box cleared, "Please try again." and a second entry; praise for a right
// answer (from a set's fourth one on with the first name floating away), or the number written into
// the box and drawCounterGroups after two wrong ones. Expects the text scale 8 and the layout units
// unitX = maxX / 12, unitY = maxY / 10. Returns whether either try was right.
bool checkSentenceAnswer(int answer, int first, int second, int result, int x, int y);

// The counter picture: the three numbers as groups of small solid bars, five to a row, side by side
// from 8, 32 and 54 / 70 of the width at 22 / 34 of the height; light blue, light cyan and light cyan in
// colour, foregroundColour otherwise. Then "Press space-bar" and a key. Sets unitX = maxX / 70 and
// unitY = maxY / 34; leaves justification centred both ways, text scale 3, fill style empty and colour
// foregroundColour.
void drawCounterGroups(int first, int second, int result);
