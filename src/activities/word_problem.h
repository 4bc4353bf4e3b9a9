// Word problems: a three-line story about two children and their things, two tries, "Yes!" and a praise
// burst for a right answer, the worked number sentence after two wrong ones.
#pragma once

#include "activities/operation.h"

// The object words ("crayons" to "posters") are kept in fields of this many bytes.
constexpr int WordProblemObjectBytes = 10;

// One problem, from a cleared screen; reseeds the random generator from the clock and draws the two
// counts for the level (levels past an operation's last row use that row, a level below 1 the first).
// The names are word-problem name fields (ProblemNameBytes wide) and the object an object-word field
// (WordProblemObjectBytes wide), each read up to its NUL or its end, so a damaged field without its NUL is
// shown whole and nothing more. Returns whether the answer was right on either try; sets praiseStep to 0.
// Leaves unitY at maxY / 10, lines solid and 3 pixels thick, justification centred both ways, the colour
// foregroundColour, and the story with its answer on the screen until the next problem clears it.
bool runWordProblem(int level, Operation operation, const char* firstName, const char* secondName,
                    const char* object);
