// The headless host: no window, no audio device, virtual time, keys from a key script.
#pragma once

#include <string>

#include "platform/hosts/options.h"

namespace pc {

// Thrown only by the headless host to unwind a run that has ended (the key script was used up, or the
// program called exit); runHeadless catches it.
struct RunEnded {
    int status = 0;
};

struct HeadlessConfig {
    std::string keys;      // the key script text, when keysPath is empty
    std::string keysPath;  // a file, or "-" for standard input (read as the keys are needed)
    std::string tracePath;
    bool traceInMemory = false;
    std::string shotsDir;
    bool shotsFourByThree = false;  // shots stretched to 4:3 instead of the raw framebuffer
    std::string audioOutPath;
    long long startTime = 1767225600;
    std::string adapter = "vga";
    bool readAloud = false;  // --read-aloud: speak events in the trace, speech in the WAV file
};

// Resets the machine for the adapter, runs program on virtual time and returns its exit status
// (3 when the key script ran out).
int runHeadless(const HeadlessConfig& config, int (*program)());

}  // namespace pc
