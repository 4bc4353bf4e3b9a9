// The speaker on an SDL audio device.
//
// Sample n of the stream stands for host time originMs + n / rate. A block rendered at host time T
// covers the samples of T - latency onwards, so every event up to T has been queued before its sample is
// rendered, as long as the latency is longer than one block. If the device clock drifts from the host
// clock (or the callback stalls), the origin is moved so the stream lines up with the host again.
//
// An open device keeps its thread waking for every block even when it plays silence, so after
// IdleCloseMs without sound the device is closed, and the next tone opens it again. That tone then
// starts as soon as the device runs (its event is already due), which costs it the few milliseconds the
// opening takes.
#include "platform/hosts/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

struct Audio {
    SDL_AudioDeviceID device = 0;
    bool available = false;
    int64_t lastEventMs = 0;
    int64_t (*nowMs)() = nullptr;
    int latencyMs = 0;
    int bufferFrames = 0;
    bool started = false;
    SynthState synth;
    std::vector<SpeakerEvent> pending;  // guarded by the device lock
};

Audio audio;

void fill(void*, Uint8* stream, int length) {
    float* out = reinterpret_cast<float*>(stream);
    const size_t frames = static_cast<size_t>(length) / sizeof(float);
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
    if (device == 0)
        return false;
    audio.device = device;
    audio.bufferFrames = obtained.samples;
    // One block plus a margin for the callback's scheduling jitter.
    const int blockMs = (obtained.samples * 1000 + obtained.freq - 1) / obtained.freq;
    audio.latencyMs = std::max(12, blockMs + 6);
    audio.started = false;
    audio.synth = SynthState{};
    audio.synth.sampleRate = obtained.freq;
    audio.pending.clear();
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void closeDevice() {
    if (audio.device == 0)
        return;
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
    audio.pending.clear();
}

}  // namespace

bool sdlAudioOpen(int64_t (*nowMs)()) {
    sdlAudioClose();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    audio.nowMs = nowMs;
    if (!openDevice()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audio.available = true;
    audio.lastEventMs = nowMs();
    return true;
}

void sdlAudioSpeaker(int64_t ms, int hertz) {
    if (!audio.available)
        return;
    audio.lastEventMs = ms;
    if (audio.device == 0) {
        if (hertz <= 0)
            return;  // already silent
        if (!openDevice())
            return;
    }
    SDL_LockAudioDevice(audio.device);
    audio.pending.push_back(SpeakerEvent{ms, hertz});
    SDL_UnlockAudioDevice(audio.device);
}

void sdlAudioIdle(int64_t nowMs) {
    if (audio.device == 0 || nowMs - audio.lastEventMs < IdleCloseMs)
        return;
    SDL_LockAudioDevice(audio.device);
    const bool silent = audio.pending.empty() && !audio.synth.on && audio.synth.envelope <= 0.0;
    SDL_UnlockAudioDevice(audio.device);
    if (silent)
        closeDevice();
}

void sdlAudioClose() {
    if (!audio.available)
        return;
    closeDevice();
    audio.available = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioInfo sdlAudioInfo() {
    SdlAudioInfo info;
    info.open = audio.device != 0;
    info.available = audio.available;
    info.sampleRate = audio.synth.sampleRate;
    info.bufferFrames = audio.bufferFrames;
    info.latencyMs = audio.latencyMs;
    return info;
}

}  // namespace pc
