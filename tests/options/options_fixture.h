// Runs an options screen as the main menu would reach it: the adapter set up as start-up leaves it, a
// signed-in student (Ann Lee in slot 0, every record reset), then the body with the key script.
#pragma once

#include <cstring>
#include <functional>
#include <string>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/pc.h"
#include "program/startup.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"

namespace options_test {

inline void signInAnnLee() {
    for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
    std::strcpy(state.records[0].firstName, "Ann");
    std::strcpy(state.records[0].lastName, "Lee");
    std::strcpy(state.studentFirst, "Ann");
    std::strcpy(state.studentLast, "Lee");
    state.currentStudent = 0;
}

// setup runs after the graphics and the student, before the body (it may change records or state).
inline testing_support::SessionResult runOptions(const std::string& keys, const std::function<void()>& body,
                                                 const char* adapter = "vga",
                                                 const std::function<void()>& setup = {}) {
    testing_support::SessionOptions options;
    options.adapter = adapter;
    return testing_support::runSession(
        keys,
        [&]() {
            resetProgramState();
            resetDrawingState();
            setupGraphics();
            drawing.detectedColourMode = drawing.colourMode;
            drawing.unitX = static_cast<int16_t>(drawing.maxX / 2);
            drawing.unitY = static_cast<int16_t>(drawing.maxY / 10);
            pc::settextjustify(pc::CenterText, pc::VCenterText);
            pc::setcolor(drawing.foregroundColour);
            signInAnnLee();
            if (setup)
                setup();
            body();
            return 0;
        },
        options);
}

}  // namespace options_test
