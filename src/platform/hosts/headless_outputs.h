// What a headless run leaves behind besides its trace: screenshots and the speaker as a WAV file.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/synth.h"

namespace pc {

// Writes dir/name.png of what the machine shows now and traces a "shot" event. With dir empty the shot
// is only traced (with an empty file). A name that could leave dir is refused: nothing is written,
// the message says why, and false is returned. False also when the file cannot be written.
// With fourByThree the picture is stretched, row by row, to the 4:3 shape the screen is shown in
// (640 x 200, 640 x 350 and the 640 x 400 text screen become 640 x 480, 720 x 348 becomes 720 x 540);
// otherwise it is the raw framebuffer (or text screen), pixel for pixel.
bool takeShot(const std::string& dir, const std::string& name, std::string& error, bool fourByThree = false);

// The sample rate of the WAV files.
constexpr int WavSampleRate = 44100;

// The speaker as a WAV file written while the run goes: wavOpen creates the file (false with a message
// when it cannot), wavSpeaker takes each change of the speaker in time order, and wavClose renders up
// to endMs, puts the sizes into the header and closes it (false with a message when the file could not
// be written, or the run was longer than a WAV file can hold: then it holds the first 6.7 hours).
struct WavStream {
    std::FILE* file = nullptr;
    std::string path;
    SynthState synth;
    std::vector<SpeakerEvent> pending;  // changes whose sample is not reached yet (at most one sample's)
    std::deque<float> speech;           // speech still to be mixed in, from sample synth.position on
    bool ok = true;
    bool tooLong = false;
};
bool wavOpen(WavStream& wav, const std::string& path, std::string& error);
void wavSpeaker(WavStream& wav, const SpeakerEvent& event);
bool wavClose(WavStream& wav, int64_t endMs, std::string& error);
// Speech (samples at WavSampleRate) said at ms: mixed in from there, or after the speech still playing.
void wavSpeech(WavStream& wav, int64_t ms, const float* samples, size_t count);
// What is still to be said at ms is dropped.
void wavStopSpeech(WavStream& wav, int64_t ms);

}  // namespace pc
