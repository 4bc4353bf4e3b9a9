// Number-sentence problems: "first sign second = result" on one line with one number in a box, two
// tries, praise by praiseStep, and groups of counters after two wrong tries.
#pragma once

// Operation 1 addition, 2 subtraction, 3 multiplication; position 1 first, 2 second, 3 result hidden.
// One problem from the cleared screen to the end of its feedback; adds to setCorrect and praiseStep.
void runSentenceProblem(int position, int operation, int level);
