// Scoring a finished problem set on the screen: the counts, then the praise of a raised level.
#pragma once

#include "model/scoring.h"

// Counts the set into the category (model/scoring.h); when the level rises, praises the student by
// first name in a framed box with a tune, then pauses 40 speed units, and returns true. The praise
// leaves unitX = maxX / 10, unitY = maxY / 12, text scale 4, justification centred both ways; the box
// stays for the caller to clear.
bool scoreProblemSet(int category, const SetOutcome& set);
