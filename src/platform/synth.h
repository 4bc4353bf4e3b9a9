// The PC speaker as audio: a square wave rendered from the timestamped speaker events.
//
// The wave is band-limited (each edge is smoothed over about two samples, so high tones do not alias),
// keeps its phase when the frequency changes, and fades in and out over SynthRampMs so that starting
// and stopping do not click. It plays at SynthLevel, well below full scale.
//
// Time: sample n of the stream sounds at originMs + n * 1000 / sampleRate on the caller's clock, so an
// event at timeMs takes effect at sample round((timeMs - originMs) * sampleRate / 1000). A streaming
// caller (an audio callback) keeps one SynthState and calls synthRender block after block; an offline
// caller (a WAV writer) can render the whole log in one call. Typical use:
//
//     pc::SynthState synth;            // sampleRate 48000, originMs 0
//     synth.sampleRate = 44100;
//     size_t used = pc::synthRender(synth, log.data(), log.size(), out.data(), out.size());
//     // events [0, used) took effect in this block; pass the rest (log.data() + used) next time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/machine.h"

namespace pc {

// Peak amplitude of the wave (full scale is 1).
constexpr float SynthLevel = 0.2f;
// Length of the fade in on a start and the fade out on a stop.
constexpr double SynthRampMs = 4.0;

struct SynthState {
    int sampleRate = 48000;
    double originMs = 0;   // the caller's time of sample 0
    int64_t position = 0;  // index of the next sample synthRender writes
    // The oscillator: phase in cycles, 0 to 1 (the first half is the high half of the wave).
    double phase = 0;
    double frequencyHz = 0;  // the tone sounding or fading out; 0 when none ever sounded
    bool on = false;         // the speaker is on: the level rises towards 1, otherwise towards 0
    double envelope = 0;     // 0 to 1
};

// The sample at which an event at timeMs takes effect.
int64_t synthSampleOf(const SynthState& state, int64_t timeMs);

// Writes frames mono samples (-1 to 1) from state.position on and advances it by frames. events are
// in time order; each one whose sample falls inside the block takes effect at that sample, one that
// is already due (its sample lies before the block) at the first sample of the block. Returns how
// many of the events, from the front, took effect; the others belong to later blocks.
size_t synthRender(SynthState& state, const SpeakerEvent* events, size_t count, float* out, size_t frames);

}  // namespace pc
