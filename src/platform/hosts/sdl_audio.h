// The SDL host's audio: the speaker events go through a mutex-protected queue to the audio callback,
// which renders them with the synthesiser a fixed latency after the time they happened.
#pragma once

#include <cstdint>

namespace pc {

// Opens the default audio device; false (and the host runs silently) when none can be opened.
// nowMs is the host's clock; the callback reads it on the audio thread, so it must be thread-safe.
bool sdlAudioOpen(int64_t (*nowMs)());
// Queues a speaker change for the callback (nothing when no device could be opened). A tone reopens
// the device if it was let go while idle.
void sdlAudioSpeaker(int64_t ms, int hertz);
// Read-aloud on the same device: the speech engine is loaded and the utterances made on a worker
// thread of their own, and their samples are mixed with the speaker's as they come, the tones keeping
// their timing. Nothing happens when no device could be opened (or the host is muted).
// Starts the worker, which loads the engine (once: read-aloud was switched on).
void sdlAudioPrepareSpeech();
// Says text (code page 437) after what is still being said.
void sdlAudioSpeak(const char* text);
// Drops what is being said and what waits to be said (a short fade, so it does not click).
void sdlAudioStopSpeech();
// Called at the host's waits: once the speaker has been silent for a while, the device is let go, so
// that an idle program costs no audio thread waking every few milliseconds.
void sdlAudioIdle(int64_t nowMs);
// Stops and closes the device; safe to call when none is open.
void sdlAudioClose();

struct SdlAudioInfo {
    bool open = false;       // a device is open now
    bool available = false;  // one could be opened (it may be let go while idle)
    int sampleRate = 0;
    int bufferFrames = 0;
    int latencyMs = 0;      // from an event to the moment its first sample is handed to the device
    bool speaking = false;  // an utterance is being made or played, or waits
    int64_t speechSamplesPlayed = 0;
};
SdlAudioInfo sdlAudioInfo();

}  // namespace pc
