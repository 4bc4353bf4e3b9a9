// The clock dial, its hands and the smiling face. Positions on the dial come from the end point of an
// invisible arc (getarccoords), which also corrects for pixels that are not square.
#pragma once

// The dial: the twelve numerals at text scale `scale` and the minute dots around (cx, cy). Leaves
// justification centred both ways, the text style at that scale, a solid thin line and the colour
// foregroundColour.
void drawClockFace(int cx, int cy, int radius, int scale);
// The hour hand for hour:minutes, drawn (draw 1) or erased in colour 0 (draw 0). Leaves a solid thin
// line and the colour foregroundColour.
void drawHourHand(int draw, int cx, int cy, int radius, int hour, int minutes);
// The minute hand at position 1 to 12 (the hour marks), drawn or erased as above; leaves the same.
void drawMinuteHand(int draw, int cx, int cy, int radius, int position);
// The smiling face inside the dial. Leaves a solid thin line and the colour foregroundColour.
void drawClockSmile(int cx, int cy, int radius);
