// Scoring a finished problem set on the screen: the counts, then the praise of a raised level.
#pragma once

// Counts the set (model/scoring.h); when the level rises, praises the student by first name in a
// framed box with a tune, then pauses 40 speed units. The praise leaves unitX = maxX / 10, unitY =
// maxY / 12, text scale 4, justification centred both ways; the box stays for the caller to clear.
void scoreProblemSet(int category);
