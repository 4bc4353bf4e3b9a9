// The clock demonstration: whole hours and then quarter hours on the big dial, each time written as
// digits and as words, one time per key. And the words every clock screen writes a time in.
#pragma once

// The hour words, "One" to "Twelve": entry hour - 1 for the hours 1 to 12 (7 bytes each).
extern const char HourWords[12][7];
// What follows the hour word for the quarters 0 to 3: " O'clock", "-fifteen", "-thirty", "-forty-five".
extern const char QuarterSuffixes[4][12];

// Bytes for a time in words with its terminator: "Twelve-forty-five" is the longest.
constexpr int TimeWordsBytes = 18;
// The time in words for an hour of 1 to 12 and a quarter of 0 to 3 ("Three-fifteen"); a value outside
// those ranges gives an empty text.
void formatTimeWords(int hour, int quarter, char (&words)[TimeWordsBytes]);

// Clears the screen and shows the dial with 1:00, then, one key per time, the hours 1:00 to 11:00 with
// the minute hand at 12 and the 48 quarter hours 1:00 to 12:45, with a tone that rises with the hour.
// Esc returns at once and leaves that time's picture and texts on the screen; after 12:45 the last
// time is already erased and only the dial and "Press space-bar or Esc" remain. Leaves justification
// centred both ways, the text scale 4, thin solid lines and the colour foregroundColour.
void runClockDemo();

// Clears the screen and asks "See Clock Demo?" in a framed panel; y or Y runs the demonstration, any
// other key returns. The panel (or the demonstration's last picture) stays for the caller to clear.
// The texts are in the colour in force. Without the demonstration it leaves justification centred both
// ways, the text scale 4, thin solid lines and the fill style empty.
void askClockDemo();
