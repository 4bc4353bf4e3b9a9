// Which is more: two numbers joined by "or"; the child types the larger one. Two tries, praise by
// praiseStep (StreakTune for the fourth right answer of a set), and after two wrong answers the right
// one in the box and both numbers as groups of bars, five to a row.
#pragma once

// The two numbers of a problem, a shown first; neither is ever equal to the other.
struct WhichIsMorePair {
    int a = 0;
    int b = 0;
};

// Draws the pair for More or Less level 1 to 5 from the random generator in force, in the order t, a,
// b, then the swap. A level below 1 draws as level 1, one above 5 as level 5.
WhichIsMorePair drawWhichIsMorePair(int level);

// One problem from the cleared screen to the end of its feedback; reseeds the random generator from
// the clock. Returns whether the answer was right on either try; adds 1 to praiseStep for a right one. Leaves
// text scale 8 (3 after the bars), justification centred both ways, the colour foregroundColour and the line
// thick.
bool runWhichIsMoreProblem(int level);

// The two tries at the entry point under the question and their feedback; answer is the larger of a
// and b. Returns whether either try was right.
bool checkWhichIsMore(int answer, int a, int b);

// a bars on the left and b on the right, five to a row, then "Press space-bar". Leaves the standard
// grid (unitX = maxX / 10, unitY = maxY / 12) and the fill style solid.
void showMoreBars(int a, int b);
