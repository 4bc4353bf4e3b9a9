// Tens and ones: counts 1 to limit - 1 with a rising tone, showing the tens and ones digits and a row of
// ones squares that slides off into a framed ten-rod at every ten; ends on "Press space-bar".
// The anchor (x0, y0) is the crossing of the two dashed guide lines.
#pragma once

// The whole display; returns after the closing key. Leaves the standard grid (unitX = maxX / 10,
// unitY = maxY / 12), the line style solid and thin, justification centred both ways, the colour
// foregroundColour, and the final picture on the screen for the caller to clear.
void showTensAndOnes(int limit, int x0, int y0);
// Slides the row of ten ones squares (left x0 + 8u, top y0 + 7r, with u = maxX / 70, r = maxY / 34)
// off to the left and settles it, framed, as the kind-th ten-rod (1 to 3) in the tens column. When the
// copy of the strip cannot be had, the framed rod is drawn in its place without the slide. Leaves the
// line style solid and thin and the colour foregroundColour.
void makeTenRod(int kind, int x0, int y0);
