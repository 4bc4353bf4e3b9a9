// The headless host: no window, no audio device, virtual time, keys from a key script.
#pragma once

#include <string>

#include "platform/start_up.h"

namespace pc {

// Thrown only by the headless host to unwind a run that has ended (the key script was used up, or the
// program called exit); its run routine catches it.
struct RunEnded {
    int status = 0;
};

// The headless host's own settings (the adapter and the trace file are the start-up's).
struct HeadlessOptions {
    std::string keys;               // the key script text, when keysPath is empty
    std::string keysPath;           // --keys: a file, or "-" for standard input (read as the keys are needed)
    bool traceInMemory = false;     // keep the trace's lines in memory too (tests read them after the run)
    std::string shotsDir;           // --shots: where <shot NAME> writes NAME.png
    bool shotsFourByThree = false;  // --shots-aspect: shots stretched to 4:3 instead of the raw framebuffer
    std::string audioOutPath;       // --audio-out: a WAV file of the speaker
    long long startTime = 1767225600;  // --start-time: calendar seconds at start (2026-01-01 00:00 UTC)
};

// Runs program on virtual time (startUp) and returns its exit status: 3 when the key script ran out,
// UsageStatus when a setting is refused (before the program) or the script holds a bad token.
int runHeadless(const RunOptions& run, const HeadlessOptions& options, int (*program)());

}  // namespace pc
