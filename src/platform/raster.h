// Clipped pixel primitives of the graphics kernel, shared by the shape routines and the text renderer.
// Every routine clips to the framebuffer first and never writes outside it.
#pragma once

#include <cstdint>

namespace pc::raster {

// The colour the adapter actually stores for a colour number: the low four bits on the 16-colour
// adapters; 1 for any non-zero colour on the two-colour ones.
uint8_t physicalColour(int colour);

// One pixel in a physical colour; off-screen pixels are dropped.
void plot(int x, int y, uint8_t physical);
// A horizontal run from x1 to x2 (either order, both included).
void hline(int x1, int x2, int y, uint8_t physical);
// A solid one-pixel line between the two points (both included).
void thinLine(int x1, int y1, int x2, int y2, uint8_t physical);

}  // namespace pc::raster
