// The start-up every host shares.
#include "platform/start_up.h"

#include <cstdio>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace pc {

// The status reaches finishProgram before the caller sees it, and is returned unchanged. startUp
// uses this when the host has no run of its own.
int runToEnd(int (*program)()) {
    const int status = program();
    finishProgram(status);
    return status;
}

int startUp(const Host& host, const RunOptions& options, int (*program)()) {
    const Adapter* adapter = findAdapter(options.adapter.c_str());
    if (adapter == nullptr) {
        std::fprintf(stderr, "tallywhirl: unknown adapter '%s'\n", options.adapter.c_str());
        return UsageStatus;
    }
    // A refusal here, like an unknown adapter, returns before the machine is reset and without
    // calling host.end.
    if (host.begin != nullptr) {
        const int refused = host.begin();
        if (refused != 0)
            return refused;
    }
    resetMachine(*adapter, &host);
    trace::close();
    // From here on a failure only sets status: the later steps are skipped, but control still
    // reaches the clean-up.
    int status = 0;
    if (!options.tracePath.empty() && !trace::openFile(options.tracePath.c_str())) {
        std::fprintf(stderr, "tallywhirl: cannot open the trace file %s\n", options.tracePath.c_str());
        status = UsageStatus;
    }
    if (status == 0 && host.open != nullptr)
        status = host.open(*adapter);
    if (status == 0 && options.readAloud)
        setReadAloud(true, false);
    if (status == 0)
        status = host.run != nullptr ? host.run(program) : runToEnd(program);
    // This also runs when the trace file or host.open failed, so end must cope with a begin that
    // had no successful open.
    if (host.end != nullptr)
        host.end();
    // Lines captured in memory stay readable until the next capture starts.
    trace::close();
    return status;
}

}  // namespace pc
