// Keyboard answer entry: the typed text is echoed in large stroked characters at the anchor point.
// A routine with maximum length n stores up to n + 1 characters: the buffer holds n + 2 bytes.
#pragma once

#include <cstdint>

// Digits and other codes up to 64, echoed centred at (x, y); codes above 64 (letters among them) are
// refused with ErrorBuzz. Returns on Enter with the echo erased, or after the (maxLen + 1)-th
// character with it still drawn. Leaves justification centred both ways, Triplex at the given size
// (0: the user size of setTextScale) and the colour foregroundColour.
void readDigits(int x, int y, int size, int maxLen, char* buffer);
// As readDigits, every key but Enter and Backspace taken (letters too).
void readText(int x, int y, int size, int maxLen, char* buffer);
// As readText with the echo right-justified at x. Leaves justification right (centred vertically)
// after Enter, centred both ways when the entry ended by length.
void readTextRight(int x, int y, int size, int maxLen, char* buffer);
// While the buffer holds more than one character: buzz, "Enter one digit only!" (scale 3, centred at
// maxX / 2, maxY / 10 x 9; it stays), the entry erased at the given scale, the question mark and a new
// one-digit entry. Draws nothing when the buffer holds at most one character.
void requireOneDigit(char* buffer, int x, int y, int scale);
// "Press space-bar" in a framed box at the bottom centre, two tones, then waits for any key and
// consumes it. The box stays. Leaves justification centred both ways, the text at the given scale, a
// solid thin line, the fill style empty and the colour foregroundColour.
void pressSpaceBar(int scale);
// The value of a typed entry as the activities judge it: the leading number (atol), cut to 16 bits.
int16_t entryValue(const char* text);
// Reads keys until one answers yes or no (y/Y or n/N); every other key is ignored.
bool readYesNo();
