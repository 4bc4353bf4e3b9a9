// The praise burst: one cheerful word, repeated 1 to 3 times, slides from (x, y) towards the right edge
// in seven steps to rising tones and is gone at the end. It reseeds the random generator from the clock.
// Leaves justification centred both ways and the colour foregroundColour; the text style is the scale
// given; nothing of the burst stays on the screen.
#pragma once

void praiseBurst(int x, int y, int scale, int repeats);
