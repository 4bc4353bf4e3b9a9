// getch and kbhit over the 15-entry key buffer; the host fills the buffer while the program waits.
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace pc {

namespace {

int handOver(int code) {
    trace::event("key", {trace::num("code", code)});
    return code;
}

}  // namespace

int getch() {
    Machine& m = machine();
    KeyBuffer& keys = m.keys;
    if (keys.pendingScan >= 0) {
        const int scan = keys.pendingScan;
        keys.pendingScan = -1;
        return handOver(scan);
    }
    // The trace is complete up to each key wait: a person (or a test) watching it sees the screen's lines.
    if (keys.count == 0)
        trace::flush();
    while (keys.count == 0) {
        // Without a host nothing can ever arrive; a zero byte is the least surprising answer.
        if (m.host == nullptr || m.host->waitForKey == nullptr)
            return handOver(0);
        m.host->waitForKey();
    }
    const KeyBuffer::Entry entry = keys.entries[keys.head];
    keys.head = (keys.head + 1) % KeyBuffer::Capacity;
    --keys.count;
    if (entry.ascii == 0) {
        // An extended key: 0 now, its scan code on the next call.
        keys.pendingScan = entry.scan;
        return handOver(0);
    }
    return handOver(entry.ascii);
}

int kbhit() {
    Machine& m = machine();
    if (m.keys.pendingScan >= 0)
        return 1;
    // A prompt that blinks polls instead of waiting: the trace is complete there too (only new lines
    // are written, so a poll with nothing new costs nothing).
    if (m.keys.count == 0)
        trace::flush();
    if (m.keys.count == 0 && m.host != nullptr && m.host->pollKeys != nullptr)
        m.host->pollKeys();
    return m.keys.count > 0 ? 1 : 0;
}

}  // namespace pc
