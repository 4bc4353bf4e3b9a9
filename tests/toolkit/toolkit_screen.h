// Shared set-up for the toolkit tests: a VGA screen laid out on the standard menu grid, and small
// views of what a run left behind.
#pragma once

#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "program/startup.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

namespace toolkit_test {

// Fresh program state, graphics as start-up leaves them, the standard grid and centred text.
inline void setUpScreen(int colourMode = 1) {
    resetProgramState();
    resetDrawingState();
    setupGraphics();
    drawing.colourMode = static_cast<int16_t>(colourMode);
    drawing.unitX = static_cast<int16_t>(drawing.maxX / 10);
    drawing.unitY = static_cast<int16_t>(drawing.maxY / 12);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::setcolor(drawing.foregroundColour);
}

// Milliseconds on the machine's clock.
inline long long nowMs() {
    return pc::machine().host->nowMs();
}

using testing_support::tonesPlayed;

// The text events whose string is s.
inline std::vector<testing_support::TraceEvent> textEventsOf(const testing_support::SessionResult& result,
                                                             const std::string& s) {
    std::vector<testing_support::TraceEvent> found;
    for (const testing_support::TraceEvent& e : testing_support::eventsOf(result, "text"))
        if (e.text.count("s") != 0 && e.text.at("s") == s)
            found.push_back(e);
    return found;
}

inline int pixelAt(const pc::Framebuffer& frame, int x, int y) {
    return frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)];
}

inline int litPixels(const pc::Framebuffer& frame) {
    int lit = 0;
    for (uint8_t p : frame.pixels) lit += p != 0 ? 1 : 0;
    return lit;
}

}  // namespace toolkit_test
