// Stacked arithmetic problems: three numbers in a right-aligned column with one hidden in a box, two
// tries, praise by praiseStep, and rows of counters after two wrong tries. Also the operand generator
// the number-sentence problems share.
#pragma once

// Operation 1 addition, 2 subtraction, 3 multiplication; position 1 first, 2 second, 3 result hidden.
struct Operands {
    int first = 0;
    int second = 0;
    int result = 0;
};

// Draws the numbers for one problem from the random generator in force. firstLevelNarrow (the
// number-sentence problems) makes addition and subtraction at level 1 use totals 3 to 7 and parts of
// at least 1.
Operands generateOperands(int operation, int level, bool firstLevelNarrow);
// One problem from the cleared screen to the end of its feedback; adds to setCorrect and praiseStep.
void runStackedProblem(int position, int operation, int level);
