// A pie cut into equal slices with the first ones shaded, and a fraction written over a bar.
#pragma once

// A pie of `slices` equal slices outlined in the colour in force, their insides emptied, the first
// `shaded` of them filled with the interleave pattern in foregroundColour. Leaves that fill style;
// the line style is the caller's (the screens draw pies with thick lines).
void drawPie(int cx, int cy, int radius, int shaded, int slices);
// numerator over a thick bar over denominator, centred at (column x unitX, row x unitY) in the text
// style in force. Leaves justification centred both ways and a solid thin line.
void drawFractionLabel(int column, int row, const char* numerator, const char* denominator);
