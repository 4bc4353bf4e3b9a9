// The headless host: virtual time and keys from a key script.
//
// Keys are handed over one at a time, only when the program asks for one (getch) or asks whether one
// is waiting (kbhit), so a script never overflows the 15-key buffer. A key after a <wait MS> becomes
// available MS virtual milliseconds after the previous key was delivered; such a key also arrives
// during a pause, as one typed meanwhile would. A <shot NAME> is taken when the program next asks for a
// key, after any wait before it has elapsed.
#include "platform/hosts/headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "platform/hosts/headless_outputs.h"
#include "platform/hosts/key_script.h"
#include "platform/hosts/speech_engine.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace pc {

namespace {

// A program that polls kbhit without ever pausing would never see virtual time pass; after this
// many polls at one instant the pending wait is let elapse.
constexpr int PollsBeforeTimePasses = 10000;

struct HeadlessState {
    int64_t nowMs = 0;
    long long startTime = 0;
    keyscript::Reader script;
    int64_t lastDeliveryMs = 0;  // when the previous key went into the buffer
    int64_t pendingWaitMs = 0;   // <wait>s since then
    bool waitPending = false;
    int fruitlessPolls = 0;
    std::string shotsDir;
    bool shotsFourByThree = false;
    WavStream wav;  // --audio-out
};

HeadlessState& state() {
    static HeadlessState theState;
    return theState;
}

enum class Asker {
    GetKey,  // getch: time passes until the next key is due
    Poll,    // kbhit: time stands still
    Pause,   // a pause up to limitMs: only keys after a <wait> arrive, and no shots are taken
};

[[noreturn]] void endRun(const char* reason, int status, const std::string& message = "") {
    if (message.empty()) {
        trace::event("end", {trace::str("reason", reason)});
    } else {
        trace::event("end", {trace::str("reason", reason), trace::str("message", message.c_str())});
    }
    trace::event("exit", {trace::num("status", status)});
    throw RunEnded{status};
}

// Moves the script on for the asker: at most one key for GetKey and Poll (GetKey always delivers
// one or ends the run), every key due by limitMs for Pause.
void advanceScript(Asker asker, int64_t limitMs) {
    HeadlessState& s = state();
    for (;;) {
        const keyscript::Fetch fetched = keyscript::fetch(s.script, asker != Asker::Pause);
        if (fetched == keyscript::Fetch::Interrupted)
            handleQuitRequest();
        if (fetched == keyscript::Fetch::NotYet)
            return;
        if (fetched == keyscript::Fetch::End) {
            if (asker == Asker::Pause)
                return;
            endRun("keys", 3);
        }
        const keyscript::Token token = s.script.tokens.front();
        switch (token.kind) {
            case keyscript::TokenKind::Error:
                if (asker == Asker::Pause)
                    return;
                std::fprintf(stderr, "tallywhirl: %s\n", token.message.c_str());
                endRun("script", UsageStatus, token.message);
            case keyscript::TokenKind::Wait:
                s.pendingWaitMs += token.waitMs;
                s.waitPending = true;
                s.script.tokens.pop_front();
                continue;
            case keyscript::TokenKind::Ignored:
                s.script.tokens.pop_front();
                continue;
            case keyscript::TokenKind::Shot:
            case keyscript::TokenKind::Key:
            case keyscript::TokenKind::ReadAloud:
                break;
        }
        const int64_t dueMs = s.lastDeliveryMs + s.pendingWaitMs;
        if (dueMs > s.nowMs) {
            if (asker == Asker::Poll && ++s.fruitlessPolls < PollsBeforeTimePasses)
                return;
            if (asker == Asker::Pause && dueMs > limitMs)
                return;
            s.nowMs = dueMs;
        }
        if (token.kind == keyscript::TokenKind::Shot) {
            if (asker == Asker::Pause)
                return;
            std::string error;
            if (!takeShot(s.shotsDir, token.name, error, s.shotsFourByThree)) {
                std::fprintf(stderr, "%s\n", error.c_str());
            }
            s.script.tokens.pop_front();
            continue;
        }
        // Keys typed ahead wait for the program to ask; only a key after a <wait> arrives on its own.
        if (asker == Asker::Pause && !s.waitPending)
            return;
        const bool hostKey = token.kind == keyscript::TokenKind::ReadAloud;
        if (hostKey) {
            // F12 is the host's: it switches read-aloud as the window's F12 does, and the program sees
            // no key.
            setReadAloud(!machine().readAloud, true);
        } else if (!pushKey(token.ascii, token.scan)) {
            return;  // full: it stays in the script for later
        }
        s.script.tokens.pop_front();
        s.lastDeliveryMs = s.nowMs;
        s.pendingWaitMs = 0;
        s.waitPending = false;
        s.fruitlessPolls = 0;
        if (asker != Asker::Pause && !hostKey)
            return;
    }
}

int64_t hostNowMs() {
    return state().nowMs;
}

int64_t hostCalendarStart() {
    return state().startTime;
}

void hostWaitUntil(int64_t ms) {
    if (quitSignalled())
        handleQuitRequest();
    HeadlessState& s = state();
    advanceScript(Asker::Pause, ms);
    if (ms > s.nowMs)
        s.nowMs = ms;
}

void hostWaitForKey() {
    if (quitSignalled())
        handleQuitRequest();
    if (machine().keys.count > 0)
        return;
    advanceScript(Asker::GetKey, 0);
}

void hostPollKeys() {
    if (quitSignalled())
        handleQuitRequest();
    if (machine().keys.count > 0)
        return;
    advanceScript(Asker::Poll, 0);
}

void hostSpeaker(int64_t ms, int hertz) {
    wavSpeaker(state().wav, SpeakerEvent{ms, hertz});
}

// Speech goes into the WAV file, made at once on virtual time: a test hears it where the trace says it
// was said. Without a WAV file nothing needs the engine.
bool collectSpeech(const float* samples, size_t count, void* context) {
    auto* out = static_cast<std::vector<float>*>(context);
    out->insert(out->end(), samples, samples + count);
    return true;
}

void hostSpeak(int64_t ms, const char* text) {
    WavStream& wav = state().wav;
    if (wav.file == nullptr)
        return;
    std::vector<float> samples;
    if (speechSynthesise(text, WavSampleRate, collectSpeech, &samples))
        wavSpeech(wav, ms, samples.data(), samples.size());
}

void hostStopSpeech(int64_t ms) {
    wavStopSpeech(state().wav, ms);
}

void hostReadAloudSwitched(bool on) {
    if (on && state().wav.file != nullptr)
        speechEngineReady();  // loads it now, or says once how to install it
}

// exit() has run the at-exit routines and traced the status already.
[[noreturn]] void hostTerminate(int status) {
    throw RunEnded{status};
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The settings of the run being started (runHeadless).
HeadlessOptions& settings() {
    static HeadlessOptions theSettings;
    return theSettings;
}

// Says why the run cannot start and lets go of the key script.
int refuse(const std::string& message) {
    std::fprintf(stderr, "tallywhirl: %s\n", message.c_str());
    keyscript::closeReader(state().script);
    return UsageStatus;
}

// The key script, the shots directory and the audio file are checked before anything of the run
// starts, so that a refused run leaves no trace file behind.
int hostBegin() {
    const HeadlessOptions& options = settings();
    HeadlessState& s = state();
    keyscript::closeReader(s.script);
    s = HeadlessState{};
    s.startTime = options.startTime;
    s.shotsDir = options.shotsDir;
    s.shotsFourByThree = options.shotsFourByThree;

    std::string error;
    if (!options.keysPath.empty()) {
        if (!keyscript::openPath(s.script, options.keysPath, error))
            return refuse(error);
    } else {
        keyscript::openText(s.script, options.keys);
    }
    error = keyscript::firstError(s.script);
    if (!error.empty())
        return refuse(error);
    if (!options.shotsDir.empty() && !isDirectory(options.shotsDir))
        return refuse("the shots directory " + options.shotsDir + " does not exist");

    // The WAV file is written as the run goes. A path that cannot be written is refused before the run
    // and before the trace is started, rather than losing the run's sound; an existing file is cut
    // only once the run is sure to start.
    if (!options.audioOutPath.empty()) {
        const int fd = ::open(options.audioOutPath.c_str(),
                              O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
        if (fd < 0)
            return refuse("cannot write the audio file " + options.audioOutPath + ": " +
                          std::strerror(errno));
        ::close(fd);
    }
    return 0;
}

int hostOpen(const Adapter&) {
    if (settings().traceInMemory)
        trace::captureInMemory(true);
    std::string error;
    if (!settings().audioOutPath.empty() && !wavOpen(state().wav, settings().audioOutPath, error)) {
        std::fprintf(stderr, "tallywhirl: cannot write the audio file %s\n", error.c_str());
        return UsageStatus;
    }
    installQuitSignals();
    return 0;
}

int hostRun(int (*program)()) {
    try {
        return runToEnd(program);
    } catch (const RunEnded& ended) {
        return ended.status;
    }
}

void hostEnd() {
    HeadlessState& s = state();
    std::string error;
    if (!wavClose(s.wav, s.nowMs, error))
        std::fprintf(stderr, "tallywhirl: %s\n", error.c_str());
    keyscript::closeReader(s.script);
}

const Host HeadlessHost = [] {
    Host h;
    h.nowMs = hostNowMs;
    h.calendarStartSeconds = hostCalendarStart;
    h.waitUntil = hostWaitUntil;
    h.waitForKey = hostWaitForKey;
    h.pollKeys = hostPollKeys;
    h.speaker = hostSpeaker;
    h.speak = hostSpeak;
    h.stopSpeech = hostStopSpeech;
    h.readAloudSwitched = hostReadAloudSwitched;
    h.terminate = hostTerminate;
    h.begin = hostBegin;
    h.open = hostOpen;
    h.run = hostRun;
    h.end = hostEnd;
    return h;
}();

}  // namespace

int runHeadless(const RunOptions& run, const HeadlessOptions& options, int (*program)()) {
    settings() = options;
    return startUp(HeadlessHost, run, program);
}

}  // namespace pc
