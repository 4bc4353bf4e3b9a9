// The operating system's services: the critical-error hook, the at-exit list, exit, and quit requests.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace pc {

namespace {

std::atomic<int> quitFlag{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

void onQuitSignal(int) {
    quitFlag.store(1, std::memory_order_relaxed);
}

}  // namespace

void harderr(HardErrorHandler handler) {
    machine().hardErrorHandler = handler;
}

int raiseHardError(unsigned deviceWord) {
    const HardErrorHandler handler = machine().hardErrorHandler;
    return handler != nullptr ? handler(deviceWord) : HardReturn;
}

void atexit(void (*routine)()) {
    if (routine != nullptr)
        machine().atExit.push_back(routine);
}

void finishProgram(int status) {
    Machine& m = machine();
    // Each routine leaves the list before it runs, so one that calls exit again neither runs twice
    // nor stops the others from running.
    while (!m.atExit.empty()) {
        void (*routine)() = m.atExit.back();
        m.atExit.pop_back();
        routine();
    }
    trace::event("exit", {trace::num("status", status)});
    std::fflush(stdout);
}

void exit(int status) {
    finishProgram(status);
    Machine& m = machine();
    if (m.host != nullptr && m.host->terminate != nullptr)
        m.host->terminate(status);
    std::_Exit(status);
}

void onQuitRequest(void (*routine)()) {
    machine().quitRoutine = routine;
}

void installQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // The terminal that started the run closing (or a remote session ending) saves too, unless the run
    // was started to outlive it (nohup leaves SIGHUP ignored).
    struct sigaction hangUp = {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
}

bool quitSignalled() {
    return quitFlag.load(std::memory_order_relaxed) != 0;
}

void handleQuitRequest() {
    quitFlag.store(0, std::memory_order_relaxed);
    Machine& m = machine();
    void (*routine)() = m.quitRoutine;
    // A second request while the quit routine runs ends the program at once.
    m.quitRoutine = nullptr;
    if (routine != nullptr)
        routine();
    exit(0);
}

}  // namespace pc
