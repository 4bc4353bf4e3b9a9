// A small host for the runtime tests: a virtual clock that waitUntil moves, a queue of keys that
// waitForKey and pollKeys hand to the key buffer, and a terminate that throws instead of ending.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace runtime_test {

struct Terminated {
    int status = 0;
};

struct NoMoreKeys {};

struct FakeHostState {
    int64_t nowMs = 0;
    int64_t calendarStart = 1767225600;
    std::vector<int64_t> waitTargets;               // every waitUntil argument
    std::deque<std::pair<uint8_t, uint8_t>> typed;  // keys the person will press
    int waitForKeyCalls = 0;
    int pollCalls = 0;
    std::vector<std::pair<int64_t, int>> speakerCalls;
};

inline FakeHostState& fake() {
    static FakeHostState state;
    return state;
}

inline void deliverOne() {
    if (fake().typed.empty())
        return;
    const auto key = fake().typed.front();
    fake().typed.pop_front();
    pc::pushKey(key.first, key.second);
}

inline const pc::Host& fakeHost() {
    static const pc::Host host = [] {
        pc::Host h;
        h.nowMs = [] { return fake().nowMs; };
        h.calendarStartSeconds = [] { return fake().calendarStart; };
        h.waitUntil = [](int64_t ms) {
            fake().waitTargets.push_back(ms);
            if (ms > fake().nowMs)
                fake().nowMs = ms;
        };
        h.waitForKey = [] {
            ++fake().waitForKeyCalls;
            if (fake().typed.empty())
                throw NoMoreKeys{};
            deliverOne();
        };
        h.pollKeys = [] {
            ++fake().pollCalls;
            deliverOne();
        };
        h.speaker = [](int64_t ms, int hertz) { fake().speakerCalls.emplace_back(ms, hertz); };
        h.terminate = [](int status) -> void { throw Terminated{status}; };
        return h;
    }();
    return host;
}

// A fresh machine on the fake host, with the trace captured in memory.
inline void resetOnFakeHost() {
    fake() = FakeHostState{};
    pc::resetMachine(pc::Adapter{}, &fakeHost());
    pc::trace::close();
    pc::trace::captureInMemory(true);
}

}  // namespace runtime_test
