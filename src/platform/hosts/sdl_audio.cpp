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
// TALLYWHIRL_AUDIO_IDLE=pause keeps the device open and pauses it instead (bench/measure_wait_overshoot.sh
// measures both ways).
#include "platform/hosts/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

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
};

Audio audio;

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

void sdlAudioIdle(int64_t nowMs) {
    if (!audio.wanted || audio.paused || nowMs - audio.lastEventMs < IdleCloseMs)
        return;
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard<std::mutex> held(audio.lock);
        if (audio.device == 0 || !audio.pending.empty() || audio.synth.on || audio.synth.envelope > 0.0)
            return;  // still opening, or still sounding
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
    ask(Request::Quit);
    if (audio.worker.joinable())
        audio.worker.join();
    {
        std::lock_guard<std::mutex> held(audio.lock);
        audio.pending.clear();
        audio.requests.clear();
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
    return info;
}

}  // namespace pc
