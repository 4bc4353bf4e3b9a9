// The native speech engine: Debian's libespeak-ng, loaded on first use (dlopen), as the window host
// loads SDL only for a window, so that a run without read-aloud never maps it. English, at a pace
// slower than the engine's own, for children.
#pragma once

#include <cstddef>

namespace pc {

// Loads and starts the engine; false when it cannot be had (then says once, on standard error, how to
// install it). Later calls answer at once.
bool speechEngineReady();

// Receives the samples of an utterance as they are made (mono, -1 to 1, at the rate asked for);
// returning false stops the synthesis.
using SpeechSink = bool (*)(const float* samples, size_t count, void* context);

// Synthesises text (code page 437) for outRate, handing the samples to sink piece by piece; returns when
// the utterance is done or sink stopped it; false when there is no engine. One caller at a time is
// served (callers on other threads wait).
bool speechSynthesise(const char* text, int outRate, SpeechSink sink, void* context);

// What an utterance is mixed in at: well above the speaker's square wave, which is loud for its level.
constexpr float SpeechLevel = 0.5f;

}  // namespace pc
