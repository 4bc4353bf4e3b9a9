// The 18.2 Hz tick clock, pauses, calendar time and the speaker, all on the host's one clock.
#include <climits>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace pc {

namespace {

// The PC's timer interrupt runs at 1193182 / 65536 = 18.2 Hz; 182 ticks every 10000 ms.
constexpr int64_t TicksPer10s = 182;

int64_t nowMs() {
    const Host* host = machine().host;
    return (host != nullptr && host->nowMs != nullptr) ? host->nowMs() : 0;
}

void waitUntilMs(int64_t ms) {
    const Host* host = machine().host;
    if (host == nullptr || host->waitUntil == nullptr)
        return;
    host->waitUntil(ms);
}

void setSpeaker(int hertz) {
    Machine& m = machine();
    const int64_t now = nowMs();
    m.speakerHertz = hertz;
    if (m.speakerLog.size() >= SpeakerLogCapacity)
        m.speakerLog.erase(m.speakerLog.begin(), m.speakerLog.begin() + SpeakerLogCapacity / 2);
    m.speakerLog.push_back(SpeakerEvent{now, hertz});
    if (hertz > 0) {
        trace::event("sound", {trace::num("hz", hertz)});
    } else {
        trace::event("nosound");
    }
    if (m.host != nullptr && m.host->speaker != nullptr)
        m.host->speaker(now, hertz);
}

}  // namespace

long clock() {
    return static_cast<long>(nowMs() * TicksPer10s / 10000);
}

void waitForTick(long tick) {
    if (clock() >= tick)
        return;
    // The first millisecond at which clock() reads the tick.
    waitUntilMs((static_cast<int64_t>(tick) * 10000 + TicksPer10s - 1) / TicksPer10s);
}

void delay(unsigned milliseconds) {
    if (milliseconds == 0)
        return;
    waitUntilMs(nowMs() + milliseconds);
}

long time() {
    const Host* host = machine().host;
    const int64_t start =
        (host != nullptr && host->calendarStartSeconds != nullptr) ? host->calendarStartSeconds() : 0;
    return static_cast<long>(start + nowMs() / 1000);
}

void sound(unsigned hertz) {
    // The timer divisor is 16 bits, so the lowest tone it can make is 1193182 / 65535 = 18.2 Hz.
    if (hertz <= 18)
        return;
    setSpeaker(hertz > INT_MAX ? INT_MAX : static_cast<int>(hertz));
}

void nosound() {
    setSpeaker(0);
}

}  // namespace pc
