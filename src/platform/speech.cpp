// Read-aloud: the program's words go to the host's voice and into the trace. Off, nothing here does
// anything at all, so a run without read-aloud is the run it always was.
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace pc {

namespace {

int64_t nowMs() {
    const Host* host = machine().host;
    return (host != nullptr && host->nowMs != nullptr) ? host->nowMs() : 0;
}

// Says text whether read-aloud is on or not (the announcement of switching it off needs that).
void sayNow(const char* text) {
    Machine& m = machine();
    if (m.speechMuted || text == nullptr || text[0] == '\0')
        return;
    m.speechPending = true;
    trace::event("speak", {trace::str("s", text)});
    if (m.host != nullptr && m.host->speak != nullptr)
        m.host->speak(nowMs(), text);
}

}  // namespace

void speak(const char* text) {
    if (machine().readAloud)
        sayNow(text);
}

void stopSpeaking() {
    Machine& m = machine();
    if (!m.speechPending)
        return;
    m.speechPending = false;
    trace::event("speak_stop");
    if (m.host != nullptr && m.host->stopSpeech != nullptr)
        m.host->stopSpeech(nowMs());
}

void muteSpeech(bool muted) {
    if (muted)
        stopSpeaking();
    machine().speechMuted = muted;
}

bool readAloudOn() {
    return machine().readAloud;
}

void setReadAloud(bool on, bool announce) {
    Machine& m = machine();
    if (m.readAloud == on)
        return;
    trace::event("read_aloud", {trace::num("on", on ? 1 : 0)});
    if (on) {
        m.readAloud = true;
        if (m.host != nullptr && m.host->readAloudSwitched != nullptr)
            m.host->readAloudSwitched(true);
        if (announce)
            sayNow("Read aloud on");
        return;
    }
    stopSpeaking();
    if (announce)
        sayNow("Read aloud off");
    m.readAloud = false;
    if (m.host != nullptr && m.host->readAloudSwitched != nullptr)
        m.host->readAloudSwitched(false);
}

}  // namespace pc
