// Column addition with carrying: three (or four) one-digit numbers in a column, the sum typed digit by
// digit (ones, then tens with the carried figure), and the sum counted out square by square after a
// digit missed twice. Counts no answer and adds nothing to praiseStep: a set of these is scored with
// no correct answers.
#pragma once

// One problem, from a cleared screen: reseeds the random generator from the clock and draws the four
// addends (a0 shown only when addendCount is 4). Leaves the standard grid (unitX = maxX / 10,
// unitY = maxY / 12), justification centred both ways, thin solid lines, the colour
// foregroundColour, and the column with its last messages on the screen for the caller to clear.
void runColumnAddition(int addendCount);
// The count-out of a0 + a1 + a2 + a3 (a0 is 0 when three numbers are shown) beside the column: one
// inverted square per unit in each addend's row, a running count at the ones and tens boxes, and every
// completed ten carried off as a ten-rod. Erases the boxes and the instruction first; ends on "Press
// space-bar" and leaves the standard grid, the text at scale 3, justification centred both ways and the
// colour foregroundColour.
void countUpSum(int a0, int a1, int a2, int a3);
