// The SDL host: a resizable window showing the screen at 4:3, keys from the keyboard, the speaker as a
// square wave on the audio device.
#pragma once

#include "platform/start_up.h"

namespace pc {

// The window host's own settings (the adapter and the trace file are the start-up's).
struct WindowOptions {
    int scale = 0;            // --scale: the window's starting scale; 0 fits the display
    bool fullscreen = false;  // --fullscreen
    bool mute = false;        // --mute: no audio device (the speaker's events are timed the same)
};

// Opens the window and audio and runs program (startUp); returns its exit status, 1 when there is no
// display or the window cannot be opened.
int runSdl(const RunOptions& run, const WindowOptions& options, int (*program)());

}  // namespace pc
