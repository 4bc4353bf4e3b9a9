// The times-table stepper: the child picks a table 1 to 5 and steps its lines up and down, one group of
// counters per multiplier, until Q. Not scored.
#pragma once

// The choice prompt and the stepper; returns when Q or q is pressed.
void runTimesTables();
