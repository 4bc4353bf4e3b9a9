// A band-limited square wave with a linear fade, driven by speaker events.
//
// The edges are corrected with a two-sample polynomial step (the difference between an ideal band-
// limited step and the hard one, approximated by a quadratic on each side of the edge), which removes
// most of the aliasing a naive square wave has at high tones.
#include "platform/synth.h"

#include <cmath>

namespace pc {

namespace {

// The correction around an edge at phase 0, for a phase step of dt cycles per sample.
double edgeCorrection(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double squareSample(double phase, double dt) {
    double half = phase + 0.5;
    if (half >= 1.0)
        half -= 1.0;
    const double naive = phase < 0.5 ? 1.0 : -1.0;
    return naive + edgeCorrection(phase, dt) - edgeCorrection(half, dt);
}

void apply(SynthState& state, const SpeakerEvent& event) {
    // Tones near or above half the sample rate cannot be represented; the speaker's would be inaudible
    // anyway, so they fade out like a stop.
    const double highest = state.sampleRate * 0.45;
    if (event.hertz > 0 && event.hertz < highest) {
        state.on = true;
        state.frequencyHz = event.hertz;
    } else {
        state.on = false;
    }
}

}  // namespace

int64_t synthSampleOf(const SynthState& state, int64_t timeMs) {
    return std::llround((static_cast<double>(timeMs) - state.originMs) * state.sampleRate / 1000.0);
}

size_t synthRender(SynthState& state, const SpeakerEvent* events, size_t count, float* out, size_t frames) {
    const double rampStep = 1000.0 / (SynthRampMs * state.sampleRate);
    size_t used = 0;
    int64_t nextEventSample = used < count ? synthSampleOf(state, events[used].timeMs) : INT64_MAX;
    for (size_t i = 0; i < frames; ++i) {
        const int64_t sample = state.position + static_cast<int64_t>(i);
        while (used < count && nextEventSample <= sample) {
            apply(state, events[used]);
            ++used;
            nextEventSample = used < count ? synthSampleOf(state, events[used].timeMs) : INT64_MAX;
        }
        if (state.on) {
            state.envelope = std::fmin(1.0, state.envelope + rampStep);
        } else {
            state.envelope = std::fmax(0.0, state.envelope - rampStep);
        }
        if (state.envelope <= 0.0) {
            // Silent: the oscillator rests where it stopped.
            out[i] = 0.0f;
            continue;
        }
        const double dt = state.frequencyHz / state.sampleRate;
        out[i] = static_cast<float>(SynthLevel * state.envelope * squareSample(state.phase, dt));
        state.phase += dt;
        if (state.phase >= 1.0)
            state.phase -= 1.0;
    }
    state.position += static_cast<int64_t>(frames);
    return used;
}

}  // namespace pc
