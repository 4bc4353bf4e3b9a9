// The seam between the emulated PC and the host it runs on: a small table of routines, chosen once at
// start-up. The SDL host (a window and an audio device) and the headless host (virtual time, keys from
// a script) each fill one in.
#pragma once

#include <cstdint>

namespace pc {

struct Host {
    // Milliseconds since the program started on the host's one monotonic clock (virtual when headless).
    int64_t (*nowMs)() = nullptr;
    // Calendar seconds at the program's start (time() adds the elapsed seconds).
    int64_t (*calendarStartSeconds)() = nullptr;
    // Sleeps until nowMs() >= ms, presenting the frame when it changed and queuing keys meanwhile.
    void (*waitUntil)(int64_t ms) = nullptr;
    // Sleeps until the key buffer holds a key (the headless host ends a spent run here).
    void (*waitForKey)() = nullptr;
    // Moves host input into the key buffer without waiting (kbhit calls it; the headless host ends a
    // spent run here too).
    void (*pollKeys)() = nullptr;
    // The speaker changed at the given time (hertz 0: off).
    void (*speaker)(int64_t ms, int hertz) = nullptr;
    // Says text (code page 437) after what is being said, without waiting; nullptr: the host has no
    // voice (the trace still has the words).
    void (*speak)(int64_t ms, const char* text) = nullptr;
    // Stops what is being said and what waits to be said.
    void (*stopSpeech)(int64_t ms) = nullptr;
    // Read-aloud was switched on or off (a host loads its speech engine when it is first switched on).
    void (*readAloudSwitched)(bool on) = nullptr;
    // Ends the run with the status after the at-exit routines have run; must never return (the
    // attribute cannot be put on a pointer, so exit() ends the process itself should it return).
    void (*terminate)(int status) = nullptr;
};

}  // namespace pc
