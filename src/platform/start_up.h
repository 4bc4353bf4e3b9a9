// The start-up every host shares: the adapter by name, the machine reset for it, the trace file, the
// program and its end. A host brings its table of routines (platform/host.h); its own run routine
// (runHeadless, runSdl, runWeb) takes the host's settings and calls startUp.
#pragma once

#include <string>

namespace pc {

struct Host;

// The exit status of a bad command line, key script or host setting (the BSD convention for usage
// errors).
constexpr int UsageStatus = 64;

// What every host takes from its caller.
struct RunOptions {
    std::string adapter = "vga";  // an --adapter name
    std::string tracePath;        // where the trace goes (docs/trace.md); empty for none
    bool readAloud = false;       // --read-aloud: say each screen's words from the start
};

// Looks the adapter up, lets the host begin, resets the machine for the adapter and the host, opens
// the trace, lets the host open, runs program and lets the host end; returns the program's exit
// status. An unknown adapter or a trace file that cannot be opened ends it with UsageStatus before the
// program, as the host's own refusals do with theirs; each is said on standard error.
int startUp(const Host& host, const RunOptions& options, int (*program)());

// Runs program, then its end as exit() does (the at-exit routines, the traced exit status); returns
// the status. A host's run routine calls it.
int runToEnd(int (*program)());

}  // namespace pc
