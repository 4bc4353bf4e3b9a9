// The start-up the hosts share: which of a host's steps run, in what order, and what a refusal at each
// step leaves behind.
#include "platform/start_up.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/runtime_fake_host.h"
#include "support/files.h"

namespace {

// What the host and the program did, in order.
std::vector<std::string>& steps() {
    // Built on first use and shared by the host's callbacks and the program. It outlives each
    // case, so the test has to clear it before every run.
    static std::vector<std::string> names;
    return names;
}

// The callbacks capture nothing, so the results they should return reach them through these two
// variables, set before each startUp.
int beginStatus = 0;
int openStatus = 0;

pc::Host recordingHost(bool withRun) {
    // A copy, so replacing callbacks here leaves the shared fake host as it was.
    pc::Host h = runtime_test::fakeHost();
    h.begin = [] {
        steps().push_back("begin");
        return beginStatus;
    };
    h.open = [](const pc::Adapter& adapter) {
        steps().push_back(std::string("open ") + adapter.name);
        return openStatus;
    };
    if (withRun) {
        h.run = [](int (*program)()) {
            steps().push_back("run");
            // Hands back the program's own status, so a host with its own run still ends with 6.
            return pc::runToEnd(program);
        };
    }
    h.end = [] { steps().push_back("end"); };
    return h;
}

// The handler is registered while the program runs, so its step must fall after "program" and
// before "end". Status 6 differs from the refusal statuses 5 and 1, so the test can use it to
// recognise a whole run.
int programWithAtExit() {
    steps().push_back("program");
    pc::atexit([] { steps().push_back("at exit"); });
    return 6;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The table fixes the order: adapter name, begin, trace file, open, program. A refused begin gets
// no end, whereas a failure after a successful begin does.
TEST(StartUp, EachRefusalEndsTheRunAtItsStepAndLetsGoOfWhatWasTaken) {
    const std::string dir = testing_support::makeTempDirectory("tw-start-up");
    struct Case {
        const char* what;
        const char* adapter;
        bool traceUnwritable;
        int begin, open;
        bool withRun;
        int status;
        std::vector<std::string> steps;
        bool traceMade;  // the trace file was opened (and so made)
    };
    const Case cases[] = {
        {"a whole run",
         "ega",
         false,
         0,
         0,
         false,
         6,
         {"begin", "open ega", "program", "at exit", "end"},
         true},
        {"the host's own run",
         "cga",
         false,
         0,
         0,
         true,
         6,
         {"begin", "open cga", "run", "program", "at exit", "end"},
         true},
        {"an unknown adapter", "svga", false, 0, 0, false, pc::UsageStatus, {}, false},
        {"the host refuses to begin", "vga", false, 5, 0, false, 5, {"begin"}, false},
        {"the trace cannot be opened", "vga", true, 0, 0, false, pc::UsageStatus, {"begin", "end"}, false},
        {"the host cannot open", "hercules", false, 0, 1, false, 1, {"begin", "open hercules", "end"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        steps().clear();
        runtime_test::fake() = runtime_test::FakeHostState{};  // its clock at 0
        beginStatus = c.begin;
        openStatus = c.open;
        const pc::Host host = recordingHost(c.withRun);
        pc::RunOptions options;
        options.adapter = c.adapter;
        // The "missing" directory is never created, so opening a trace inside it fails.
        options.tracePath = c.traceUnwritable ? dir + "/missing/trace.jsonl" : dir + "/trace.jsonl";
        // Removes the previous case's trace; otherwise its leftover would pass for one made by
        // this case.
        std::remove((dir + "/trace.jsonl").c_str());
        EXPECT_EQ(pc::startUp(host, options, programWithAtExit), c.status);
        EXPECT_EQ(steps(), c.steps);
        std::ifstream made(dir + "/trace.jsonl");
        EXPECT_EQ(made.good(), c.traceMade);
        if (c.status == 6) {
            // The machine ran on this host and adapter; the trace ends with the exit status, written
            // and closed.
            EXPECT_EQ(pc::machine().host, &host);
            EXPECT_STREQ(pc::machine().adapter.name, c.adapter);
            const std::string trace = readWhole(dir + "/trace.jsonl");
            // The time is 0 because the fake's clock was reset above and nothing here advances it.
            EXPECT_NE(trace.find("{\"ev\":\"exit\",\"t\":0,\"status\":6}\n"), std::string::npos) << trace;
        }
    }
    // After a whole run the machine points at a host local to the loop body. Resetting it to the
    // shared fake keeps later tests from following a dangling pointer.
    pc::resetMachine(pc::Adapter{}, &runtime_test::fakeHost());
    std::remove((dir + "/trace.jsonl").c_str());
    ::rmdir(dir.c_str());
}

}  // namespace
