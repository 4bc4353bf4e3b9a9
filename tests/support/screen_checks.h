// Checks that most screen tests share: where a text was placed and how, how often a text was drawn,
// the tones started, and a runner that sets up a screen as start-up leaves it and then runs a body.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/session.h"

namespace testing_support {

// One text of a screen: where its first stroke stands, its colour, text scale, justification and how
// many strokes it is drawn with (plain 1, bold 4, heavy 7). The scale is checked through the user size
// the trace records: scale s gives s x widthNumerator across and s x heightNumerator down (per 40).
struct PlacedText {
    std::string s;
    int x = 0;
    int y = 0;
    int colour = 0;
    int scale = 0;
    int strokes = 1;
    int hj = 1;  // 0 left, 1 centred, 2 right
    int vj = 1;  // 0 baseline at y, 1 centred, 2 top
};

// Checks that each expected text is drawn in the listed order among texts (trace "text" events), with
// its strokes consecutive. The numerators default to VGA's (9 across, 13 down).
void expectPlacedTexts(const std::vector<TraceEvent>& texts, const std::vector<PlacedText>& expected,
                       int widthNumerator = 9, int heightNumerator = 13);

// How many times text was drawn (a bold text counts 4, a heavy one 7).
int countText(const SessionResult& result, const std::string& text);

// The frequencies the speaker was started at, in order.
std::vector<int> tonesPlayed(const SessionResult& result);

// How a screen test's machine starts: the adapter, the calendar time, and a colour mode to force
// (-1 keeps the adapter's).
struct ScreenSetup {
    std::string adapter = "vga";
    long long startTime = 1767225600;
    int colourMode = -1;
    std::string shotsDir;
};

// Resets the program state, sets up graphics as start-up does (the standard grid, text centred both
// ways, colour foregroundColour), then runs body with the key script; the run's status is 0 unless
// the script runs out (3) or body calls exit. Body may capture anything by reference.
SessionResult runOnScreen(const std::string& keys, const std::function<void()>& body,
                          const ScreenSetup& setup = {});

}  // namespace testing_support
