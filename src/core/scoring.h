// Scoring a finished problem set: counts, percentage, level rise and praise.
#pragma once

// Adds setCorrect and problemsPerSet to the category's counts and records lastSetPercent; at 74
// percent or more raises the level and praises the student by first name in a framed box with a tune,
// then pauses 40 speed units. The praise leaves unitX = maxX / 10, unitY = maxY / 12, text scale 4,
// justification centred both ways; the box stays for the caller to clear. A category outside the
// record's slots changes nothing.
void scoreProblemSet(int category);
