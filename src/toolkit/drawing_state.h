// How the screen is laid out and drawn on: the one drawing state every screen shares. The program
// state (model/program_state.h) holds what a child has done; this holds the screen the tutor draws on.
// Fields are 16-bit signed integers because the layout arithmetic is 16-bit.
#pragma once

#include <cstdint>

struct DrawingState {
    int16_t maxX = 0;  // the screen's last column and row, as the graphics mode gives them
    int16_t maxY = 0;
    int16_t unitX = 0;  // the layout units of the screen being drawn (a fraction of maxX and maxY)
    int16_t unitY = 0;
    int16_t textWidthNumerator = 0;  // the adapter's text proportions (toolkit/layout.h setTextScale)
    int16_t textHeightNumerator = 0;
    int16_t foregroundColour = 0;
    int16_t colourMode = 0;  // 0 monochrome, 1 colour, 2 two-colour CGA
    int16_t detectedColourMode = 0;
    int16_t graphDriver = 0;
};

// The one drawing state.
extern DrawingState drawing;

// Puts every field back to its initial value (tests and tools that run the tutor more than once).
void resetDrawingState();
