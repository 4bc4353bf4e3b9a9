// Screen layout and text helpers shared by every screen: the text scale, the colour rule, frames,
// cleared boxes, inverted cells, bold and heavy text, the heading banner, dot wedges, the blinking
// question mark and the floating text. Coordinates are 16-bit and evaluated left to right, truncating.
#pragma once

// Triplex, horizontal, user size scale x textWidthNumerator / 40 by scale x textHeightNumerator / 40.
void setTextScale(int scale);
// setcolor(colour) only when colourMode > 0.
void setColourIfColourMode(int colour);
// Erases the rectangle to colour 0; leaves the fill style empty and the colour foregroundColour.
void clearBox(int left, int top, int right, int bottom);
// A picture-frame border in the fill pattern around an empty inner panel.
void drawFrame(int left, int top, int right, int bottom, int pattern);
// drawFrame solid in the colour on colour displays, in the pattern otherwise.
void drawColourFrame(int left, int top, int right, int bottom, int pattern, int colour);
// Inverts (x, y)-(x + unitX, y + unitY), both corners included.
void invertCell(int x, int y);
void drawBoldText(int x, int y, int size, const char* text);
void drawHeavyText(int x, int y, int size, const char* text);
void drawHeadingBanner(int colour);
void drawDotWedge(int kind, int x, int y, int colour);
void blinkQuestionMark(int x, int y);
void blinkQuestionMarkRight(int x, int y);
void floatTextAway(int x, int y, const char* text);
// Erases a text by drawing it again in colour 0 at (x, y) in the style and justification in force;
// leaves the colour foregroundColour.
void eraseText(int x, int y, const char* text);
