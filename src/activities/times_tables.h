// The times-table stepper: the child picks a table 1 to 5 and steps its lines up and down, one group of
// counters per multiplier, until Q. Not scored; changes no counters.
#pragma once

// "Press 1, 2, 3, 4, or 5" (every other key beeps at 237 Hz, Esc too), then the stepper for that table,
// up to 20 for the table of 1 and 10 for the others. Returns when Q or q is pressed, leaving the last
// line and its groups on the screen for the caller to clear, the standard grid (unitX = maxX / 10,
// unitY = maxY / 12), justification centred both ways, text at scale 8 and the colour foregroundColour.
void runTimesTables();
// The stepper for table n up to multiplier top (2 or more): "x n =" and its prompt, then every key but
// Q or q shows the next line k x n = product, k going 1 .. top .. 1 .. and so on, with k groups of n
// counters (cells of maxX / 70 by maxY / 34, the units it leaves set) in two lines of top / 2 groups.
// Leaves justification centred both ways, text at scale 8 and the colour foregroundColour.
void stepTimesTable(int n, int top);
