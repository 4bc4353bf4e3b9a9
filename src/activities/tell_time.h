// Tell the Time: a scored set of four clocks, each read as an hour and minutes typed into two boxes,
// with two tries for each part, praise for a right time and the answer shown after a wrong one.
#pragma once

#include <optional>

#include "model/scoring.h"

// The hours asked, walked in order from a random start: levels 1 and 3 start in entries 0 to 5,
// levels 2 and 4 in entries 7 to 12.
extern const int TellTimeHours[13];

// The Tell Time level's set: the clock demonstration (at once at level 1, offered with "See Clock
// Demo?" at the others), then four problems, returned for the caller to score into the Tell Time
// category. Levels 1 and 2 ask whole hours, 3 and 4 a quarter past, half past or a quarter to. A level
// outside 1 to 4 gets the question only: nothing is asked, and no set is returned. A set leaves the
// last problem's picture on the screen, the standard grid (unitX = maxX / 10, unitY = maxY / 12),
// justification centred both ways and the colour foregroundColour; the question alone leaves its panel.
std::optional<SetOutcome> runTellTimeSet(int level);

// One clock showing hour (1 to 12) and quarter (0 to 3), on a cleared screen laid out on a grid of
// twelfths both ways. Returns whether the time was told right within two tries for the hour
// and two for the minutes: in minutes typed after a first-try hour only a two-character entry counts
// ("00" for o'clock), after a second-try hour one or two characters. Reseeds the random generator from
// the clock. Leaves the final picture (after a miss held by "Press space-bar"), the standard grid,
// justification centred both ways, the colour foregroundColour and the text scale of the last text.
bool runTellTimeProblem(int hour, int quarter);
