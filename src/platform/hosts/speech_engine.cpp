// The speech engine, found with dlopen. Synchronous mode: the engine makes the samples on the caller's
// thread and starts no thread of its own, so an idle tutor costs nothing for it; the window host calls
// it from a worker thread of its own, the headless host on the program's thread (on virtual time).
#include "platform/hosts/speech_engine.h"

#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace pc {

namespace {

constexpr const char* LibraryName = "libespeak-ng.so.1";
// Words a minute: the engine's own is 175, quick for a six-year-old.
constexpr int ChildRate = 140;
// Milliseconds of samples the engine hands over at a time.
constexpr int ChunkMs = 100;

using InitializeRoutine = int (*)(espeak_AUDIO_OUTPUT, int, const char*, int);
using SetCallbackRoutine = void (*)(t_espeak_callback*);
using SetVoiceRoutine = espeak_ERROR (*)(const char*);
using SetParameterRoutine = espeak_ERROR (*)(espeak_PARAMETER, int, int);
using SynthRoutine = espeak_ERROR (*)(const void*, size_t, unsigned int, espeak_POSITION_TYPE, unsigned int,
                                      unsigned int, unsigned int*, void*);

struct Engine {
    std::mutex lock;  // one utterance at a time
    bool tried = false;
    bool ready = false;
    int rate = 0;  // the engine's own sample rate
    SynthRoutine synth = nullptr;
};

Engine& engine() {
    static Engine theEngine;
    return theEngine;
}

// What the engine's callback writes to: the utterance being made (under the engine's lock).
struct Utterance {
    int inRate = 0;
    int outRate = 0;
    double position = 0;  // where the next output sample falls, in input samples from previous
    float previous = 0;   // the input sample before this piece
    bool started = false;
    bool stopped = false;
    SpeechSink sink = nullptr;
    void* context = nullptr;
    std::vector<float> out;
};
Utterance* current = nullptr;

// Linear interpolation from the engine's rate to the caller's, carried across the pieces.
int onSamples(short* wav, int count, espeak_EVENT*) {
    Utterance* u = current;
    if (u == nullptr || u->stopped)
        return 1;
    if (wav == nullptr || count <= 0)
        return 0;
    const double step = static_cast<double>(u->inRate) / u->outRate;
    u->out.clear();
    if (!u->started) {
        u->previous = static_cast<float>(wav[0]) / 32768.0f;
        u->position = 1;
        u->started = true;
    }
    // position: 0 is `previous`, 1 is wav[0], k + 1 is wav[k].
    while (u->position < count) {
        const int index = static_cast<int>(std::floor(u->position));
        const double fraction = u->position - index;
        const float a = index == 0 ? u->previous : static_cast<float>(wav[index - 1]) / 32768.0f;
        const float b = static_cast<float>(wav[index]) / 32768.0f;
        u->out.push_back((a + static_cast<float>(fraction) * (b - a)) * SpeechLevel);
        u->position += step;
    }
    u->previous = static_cast<float>(wav[count - 1]) / 32768.0f;
    u->position -= count;
    if (!u->out.empty() && !u->sink(u->out.data(), u->out.size(), u->context)) {
        u->stopped = true;
        return 1;
    }
    return 0;
}

bool load(Engine& e) {
    // TALLYWHIRL_SPEECH_LIBRARY names another file (tests use it for a machine without the engine).
    const char* name = std::getenv("TALLYWHIRL_SPEECH_LIBRARY");
    void* library = dlopen(name != nullptr && *name != '\0' ? name : LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    const auto initialize = reinterpret_cast<InitializeRoutine>(dlsym(library, "espeak_Initialize"));
    const auto setCallback = reinterpret_cast<SetCallbackRoutine>(dlsym(library, "espeak_SetSynthCallback"));
    const auto setVoice = reinterpret_cast<SetVoiceRoutine>(dlsym(library, "espeak_SetVoiceByName"));
    const auto setParameter = reinterpret_cast<SetParameterRoutine>(dlsym(library, "espeak_SetParameter"));
    e.synth = reinterpret_cast<SynthRoutine>(dlsym(library, "espeak_Synth"));
    if (initialize == nullptr || setCallback == nullptr || setVoice == nullptr || setParameter == nullptr ||
        e.synth == nullptr)
        return false;
    // Without its data the engine would end the process unless told not to.
    e.rate = initialize(AUDIO_OUTPUT_SYNCHRONOUS, ChunkMs, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (e.rate <= 0)
        return false;
    setCallback(onSamples);
    if (setVoice("en") != EE_OK)
        return false;
    setParameter(espeakRATE, ChildRate, 0);
    return true;
}

}  // namespace

bool speechEngineReady() {
    Engine& e = engine();
    std::lock_guard<std::mutex> held(e.lock);
    if (!e.tried) {
        e.tried = true;
        e.ready = load(e);
        if (!e.ready) {
            std::fputs(
                "tallywhirl: read-aloud cannot be heard without the speech engine; install it with "
                "\"apt-get install libespeak-ng1 espeak-ng-data\" (or tools/deps.sh run)\n",
                stderr);
        }
    }
    return e.ready;
}

bool speechSynthesise(const char* text, int outRate, SpeechSink sink, void* context) {
    if (text == nullptr || sink == nullptr || outRate <= 0 || !speechEngineReady())
        return false;
    const std::string utf8 = utf8FromCp437(text);
    Engine& e = engine();
    std::lock_guard<std::mutex> held(e.lock);
    Utterance utterance;
    utterance.inRate = e.rate;
    utterance.outRate = outRate;
    utterance.sink = sink;
    utterance.context = context;
    current = &utterance;
    e.synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    current = nullptr;
    return true;
}

}  // namespace pc
