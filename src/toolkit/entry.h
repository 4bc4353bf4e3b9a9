// Keyboard answer entry: the typed text is echoed in large stroked characters at the anchor point.
// A routine with maximum length n stores up to n + 1 characters: the buffer holds n + 2 bytes.
#pragma once

void readDigits(int x, int y, int size, int maxLen, char* buffer);
void readText(int x, int y, int size, int maxLen, char* buffer);
void readTextRight(int x, int y, int size, int maxLen, char* buffer);
// While the buffer holds more than one character: buzz, "Enter one digit only!", and a new entry.
void requireOneDigit(char* buffer, int x, int y, int scale);
// "Press space-bar" at the bottom centre; waits for any key.
void pressSpaceBar(int scale);
