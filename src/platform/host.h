// The seam between the emulated PC and the host it runs on: one explicit table of routines per host
// (headless, window, browser), chosen once at start-up. The machine calls the first group while the
// program runs; startUp (platform/start_up.h) calls the second around the program. Any routine of the
// second group may be left null when the host has nothing to do there.
#pragma once

#include <cstdint>

namespace pc {

struct Adapter;

struct Host {
    // ---- While the program runs ----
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

    // ---- Around the program (startUp) ----
    // Before the machine is reset and the trace file opened: the host's own checks and what it takes
    // first (its clock, a key script). 0 to go on, or the status to end with, having let go of
    // whatever it took; nothing of the run has started then.
    int (*begin)() = nullptr;
    // Once the machine is reset and the trace is open: what the run needs before the program (a
    // window, the audio, the page's key events). 0 to go on, or the status to end with (having said
    // why); end still follows.
    int (*open)(const Adapter& adapter) = nullptr;
    // Runs the program and its end (runToEnd) and returns the status; null runs them as they are.
    // The host's own way of ending a run (an exception, the page's event loop) belongs here.
    int (*run)(int (*program)()) = nullptr;
    // Lets go of what begin and open took: after the run, and when the trace or open failed. Must
    // cope with an open that stopped half-way.
    void (*end)() = nullptr;
};

}  // namespace pc
