// The clock dial, its hands and the smiling face. Positions on the dial come from the end point of an
// invisible arc (getarccoords), which also corrects for pixels that are not square.
#pragma once

void drawClockFace(int cx, int cy, int radius, int scale);
void drawHourHand(int draw, int cx, int cy, int radius, int hour, int minutes);
void drawMinuteHand(int draw, int cx, int cy, int radius, int position);
void drawClockSmile(int cx, int cy, int radius);
