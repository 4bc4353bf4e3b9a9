// A pie cut into equal slices with the first ones shaded, and a fraction written over a bar.
#pragma once

void drawPie(int cx, int cy, int radius, int shaded, int slices);
void drawFractionLabel(int column, int row, const char* numerator, const char* denominator);
