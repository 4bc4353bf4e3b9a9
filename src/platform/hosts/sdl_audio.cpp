// The speaker on an SDL audio device.
//
// Sample n of the stream stands for host time originMs + n / rate. A block rendered at host time T
// covers the samples of T - latency onwards, so every event up to T has been queued before its sample is
// rendered, as long as the latency is longer than one block. If the device clock drifts from the host
// clock (or the callback stalls), the origin is moved so the stream lines up with the host again.
//
// An open device keeps its thread waking for every block even when it plays silence (a paused one
// too), so after IdleCloseMs without sound the device is closed, and the next tone opens it again.
// Opening and closing a device take milliseconds (closing waits for the device's thread; with a sound
// server, tens of them), so neither happens on the program's thread: an audio worker thread does both
// while the program goes on, and a tone that starts meanwhile waits in the queue and sounds as soon as
// the device runs (its event is already due). Only the device opened at start-up (right after the
// first frame, or at a tone before it) is opened on the program's thread.
//
// Speech: a worker thread of its own makes each utterance (the engine is far quicker than speech, but
// an utterance still takes tens of milliseconds) and queues its samples at the device's rate; the
// callback adds them to the speaker's wave. The device stays open while speech is made or plays, and
// is let go SpeechIdleCloseMs after it ends when no tone asks for longer.
//
// TALLYWHIRL_AUDIO_IDLE=pause keeps the device open and pauses it instead (bench/measure_wait_overshoot.sh
// measures both ways).
#include "platform/hosts/sdl_audio.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/hosts/speech_engine.h"
#include "platform/machine.h"
#include "platform/synth.h"

namespace pc {

namespace {

constexpr int WantedRate = 48000;
constexpr int WantedFrames = 256;  // 5.3 ms at 48 kHz
// How far the stream may wander from the host clock before it is lined up again.
constexpr double ResyncMs = 30.0;
constexpr int64_t IdleCloseMs = 3000;
constexpr size_t MaxPending = 4096;
constexpr int64_t SpeechIdleCloseMs = 500;
constexpr int SpeechWorkerNice = 10;
// A stopped utterance fades out over this long rather than clicking.
constexpr int SpeechFadeMs = 5;

enum class Request { Open, Close, Quit };

struct Audio {
    // The program's thread only.
    bool available = false;
    bool wanted = false;  // a device is open or being opened
    bool pauseWhenIdle = false;
    bool paused = false;
    int64_t lastEventMs = 0;
    std::thread worker;

    // Shared with the callback and the worker, under lock.
    std::mutex lock;
    int64_t (*nowMs)() = nullptr;
    SDL_AudioDeviceID device = 0;
    bool openFailed = false;  // the worker could not open one: the next tone asks again
    int latencyMs = 0;
    int bufferFrames = 0;
    bool started = false;
    SynthState synth;
    std::vector<SpeakerEvent> pending;
    std::deque<Request> requests;
    std::condition_variable wake;  // requests arrived
    std::deque<float> speech;      // samples to mix in, at synth.sampleRate
    int64_t speechEndedMs = 0;     // when the callback played the last of them
    int64_t speechSamplesPlayed = 0;
};

// Never destroyed: exit() can come while the worker waits (from a library, or from a signal's path),
// and destroying its condition variable under it would hang the exit for ever. The process's end
// takes the worker with it; an orderly end joins it first (sdlAudioClose).
Audio& audio = *new Audio;

// The speech worker's queue, under its own lock (an utterance is made without the audio lock held).
struct Speech {
    std::thread worker;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::string> texts;
    bool busy = false;  // an utterance is being made
    bool quit = false;
    std::atomic<uint64_t> generation{0};  // raised by every stop: older utterances are dropped
};

Speech voice;

void fill(void*, Uint8* stream, int length) {
    float* out = reinterpret_cast<float*>(stream);
    const size_t frames = static_cast<size_t>(length) / sizeof(float);
    std::lock_guard<std::mutex> held(audio.lock);
    SynthState& synth = audio.synth;
    const double blockStartMs = static_cast<double>(audio.nowMs()) - audio.latencyMs;
    const double streamMs = synth.originMs + static_cast<double>(synth.position) * 1000.0 / synth.sampleRate;
    if (!audio.started || std::fabs(streamMs - blockStartMs) > ResyncMs) {
        synth.originMs = blockStartMs - static_cast<double>(synth.position) * 1000.0 / synth.sampleRate;
        audio.started = true;
    }
    const size_t used = synthRender(synth, audio.pending.data(), audio.pending.size(), out, frames);
    audio.pending.erase(audio.pending.begin(), audio.pending.begin() + static_cast<std::ptrdiff_t>(used));
    if (audio.speech.empty())
        return;
    const size_t mixed = std::min(frames, audio.speech.size());
    for (size_t i = 0; i < mixed; ++i) out[i] = std::clamp(out[i] + audio.speech[i], -1.0f, 1.0f);
    audio.speech.erase(audio.speech.begin(), audio.speech.begin() + static_cast<std::ptrdiff_t>(mixed));
    audio.speechSamplesPlayed += static_cast<int64_t>(mixed);
    if (audio.speech.empty())
        audio.speechEndedMs = audio.nowMs();
}

// Opens and starts a device; false when none can be had (the queued events are then dropped).
bool openDevice() {
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = WantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = WantedFrames;
    wanted.callback = fill;
    SDL_AudioSpec obtained;
    SDL_zero(obtained);
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    std::unique_lock<std::mutex> held(audio.lock);
    if (device == 0) {
        audio.pending.clear();
        audio.speech.clear();
        audio.openFailed = true;
        return false;
    }
    audio.device = device;
    audio.bufferFrames = obtained.samples;
    // One block plus a margin for the callback's scheduling jitter.
    const int blockMs = (obtained.samples * 1000 + obtained.freq - 1) / obtained.freq;
    audio.latencyMs = std::max(12, blockMs + 6);
    audio.started = false;
    // The tone that asked for the device may already be in the queue; the wave starts afresh.
    audio.synth = SynthState{};
    audio.synth.sampleRate = obtained.freq;
    // Not under the lock: the device's thread holds its own lock while the callback takes ours.
    held.unlock();
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void closeDevice() {
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard<std::mutex> held(audio.lock);
        device = audio.device;
        audio.device = 0;
    }
    // Not under the lock: closing waits for the device's thread, whose callback takes it.
    if (device != 0)
        SDL_CloseAudioDevice(device);
}

void runWorker() {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> held(audio.lock);
            audio.wake.wait(held, [] { return !audio.requests.empty(); });
            request = audio.requests.front();
            audio.requests.pop_front();
        }
        switch (request) {
            case Request::Open:
                // When no device can be had, the tones are dropped until one can.
                openDevice();
                break;
            case Request::Close:
                closeDevice();
                break;
            case Request::Quit:
                closeDevice();
                return;
        }
    }
}

// The device is wanted for speech as for a tone (program's thread or speech worker, audio lock held).
void wantDeviceLocked() {
    if (audio.openFailed) {
        audio.openFailed = false;
        audio.wanted = false;
    }
    if (!audio.wanted) {
        audio.wanted = true;
        audio.requests.push_back(Request::Open);
        audio.wake.notify_one();
    }
}

struct UtteranceTarget {
    uint64_t generation = 0;
};

bool queueSpeechSamples(const float* samples, size_t count, void* context) {
    const auto* target = static_cast<const UtteranceTarget*>(context);
    if (voice.quit || voice.generation.load() != target->generation)
        return false;
    std::lock_guard<std::mutex> held(audio.lock);
    audio.speech.insert(audio.speech.end(), samples, samples + count);
    return true;
}

void runSpeechWorker() {
    // Making speech is far quicker than saying it: it can wait for the program's thread and the audio
    // callback whenever the machine is busy.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), SpeechWorkerNice);
    speechEngineReady();  // loads the engine here, off the program's thread
    for (;;) {
        std::string text;
        UtteranceTarget target;
        {
            std::unique_lock<std::mutex> held(voice.lock);
            voice.busy = false;
            voice.wake.wait(held, [] { return voice.quit || !voice.texts.empty(); });
            if (voice.quit)
                return;
            text = std::move(voice.texts.front());
            voice.texts.pop_front();
            voice.busy = true;
            target.generation = voice.generation.load();
        }
        int rate = WantedRate;
        {
            std::lock_guard<std::mutex> held(audio.lock);
            if (audio.synth.sampleRate > 0)
                rate = audio.synth.sampleRate;
        }
        speechSynthesise(text.c_str(), rate, queueSpeechSamples, &target);
    }
}

void stopSpeechWorker() {
    {
        std::lock_guard<std::mutex> held(voice.lock);
        voice.quit = true;
        voice.texts.clear();
    }
    voice.wake.notify_one();
    if (voice.worker.joinable())
        voice.worker.join();
    std::lock_guard<std::mutex> held(voice.lock);
    voice.quit = false;
    voice.busy = false;
}

void ask(Request request) {
    {
        std::lock_guard<std::mutex> held(audio.lock);
        audio.requests.push_back(request);
    }
    audio.wake.notify_one();
}

}  // namespace

bool sdlAudioOpen(int64_t (*nowMs)()) {
    sdlAudioClose();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    audio.nowMs = nowMs;
    const char* idle = std::getenv("TALLYWHIRL_AUDIO_IDLE");
    audio.pauseWhenIdle = idle != nullptr && std::strcmp(idle, "pause") == 0;
    audio.paused = false;
    if (!openDevice()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audio.available = true;
    audio.wanted = true;
    audio.lastEventMs = nowMs();
    audio.worker = std::thread(runWorker);
    return true;
}

void sdlAudioSpeaker(int64_t ms, int hertz) {
    if (!audio.available)
        return;
    audio.lastEventMs = ms;
    bool requested = false;
    SDL_AudioDeviceID resume = 0;
    {
        std::lock_guard<std::mutex> held(audio.lock);
        if (audio.openFailed) {
            audio.openFailed = false;
            audio.wanted = false;
        }
        if (!audio.wanted) {
            if (hertz <= 0)
                return;  // already silent
            audio.wanted = true;
            audio.requests.push_back(Request::Open);
            requested = true;
        }
        // Only while a device is being opened does the queue wait; it never holds more than this.
        if (audio.pending.size() >= MaxPending)
            audio.pending.erase(audio.pending.begin(), audio.pending.begin() + MaxPending / 2);
        audio.pending.push_back(SpeakerEvent{ms, hertz});
        if (audio.paused && hertz > 0) {
            resume = audio.device;
            audio.started = false;  // the stream lines up with the host again
        }
    }
    if (requested)
        audio.wake.notify_one();
    if (resume != 0) {
        SDL_PauseAudioDevice(resume, 0);  // not under the lock, as above
        audio.paused = false;
    }
}

void sdlAudioPrepareSpeech() {
    if (!audio.available || voice.worker.joinable())
        return;
    voice.worker = std::thread(runSpeechWorker);
}

void sdlAudioSpeak(const char* text) {
    if (!audio.available || text == nullptr)
        return;
    sdlAudioPrepareSpeech();
    {
        std::lock_guard<std::mutex> held(voice.lock);
        voice.texts.emplace_back(text);
    }
    voice.wake.notify_one();
    SDL_AudioDeviceID resume = 0;
    {
        std::lock_guard<std::mutex> held(audio.lock);
        wantDeviceLocked();
        if (audio.paused) {
            resume = audio.device;
            audio.started = false;
        }
    }
    if (resume != 0) {
        SDL_PauseAudioDevice(resume, 0);  // not under the lock, as above
        audio.paused = false;
    }
}

void sdlAudioStopSpeech() {
    if (!audio.available)
        return;
    {
        std::lock_guard<std::mutex> held(voice.lock);
        voice.texts.clear();
        ++voice.generation;
    }
    std::lock_guard<std::mutex> held(audio.lock);
    const size_t fade = static_cast<size_t>(audio.synth.sampleRate * SpeechFadeMs / 1000);
    if (audio.speech.size() > fade)
        audio.speech.resize(fade);
    for (size_t i = 0; i < audio.speech.size(); ++i)
        audio.speech[i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(audio.speech.size() + 1);
}

void sdlAudioIdle(int64_t nowMs) {
    if (!audio.wanted || audio.paused || nowMs - audio.lastEventMs < IdleCloseMs)
        return;
    {
        std::lock_guard<std::mutex> held(voice.lock);
        if (voice.busy || !voice.texts.empty())
            return;  // an utterance is on its way
    }
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard<std::mutex> held(audio.lock);
        if (audio.device == 0 || !audio.pending.empty() || audio.synth.on || audio.synth.envelope > 0.0)
            return;  // still opening, or still sounding
        if (!audio.speech.empty() || nowMs - audio.speechEndedMs < SpeechIdleCloseMs)
            return;  // still speaking, or only just done
        device = audio.device;
        if (!audio.pauseWhenIdle) {
            audio.wanted = false;
            audio.requests.push_back(Request::Close);
        }
    }
    if (audio.pauseWhenIdle) {
        SDL_PauseAudioDevice(device, 1);  // not under the lock, as above
        audio.paused = true;
        return;
    }
    audio.wake.notify_one();
}

void sdlAudioClose() {
    if (!audio.available)
        return;
    stopSpeechWorker();
    ask(Request::Quit);
    if (audio.worker.joinable())
        audio.worker.join();
    {
        std::lock_guard<std::mutex> held(audio.lock);
        audio.pending.clear();
        audio.requests.clear();
        audio.speech.clear();
    }
    audio.available = false;
    audio.wanted = false;
    audio.paused = false;
    audio.openFailed = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioInfo sdlAudioInfo() {
    std::lock_guard<std::mutex> held(audio.lock);
    SdlAudioInfo info;
    info.open = audio.device != 0;
    info.available = audio.available;
    info.sampleRate = audio.synth.sampleRate;
    info.bufferFrames = audio.bufferFrames;
    info.latencyMs = audio.latencyMs;
    info.speechSamplesPlayed = audio.speechSamplesPlayed;
    info.speaking = !audio.speech.empty();
    {
        std::lock_guard<std::mutex> speechHeld(voice.lock);
        info.speaking = info.speaking || voice.busy || !voice.texts.empty();
    }
    return info;
}

}  // namespace pc
