// What a headless run leaves behind besides its trace: screenshots and the speaker as a WAV file.
#pragma once

#include <string>
#include <vector>

#include "platform/machine.h"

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

// Renders the speaker events from time 0 to endMs as a 16-bit mono WAV file; false with a message when
// it cannot be written.
bool writeSpeakerWav(const std::string& path, const std::vector<SpeakerEvent>& events, int64_t endMs,
                     std::string& error);

}  // namespace pc
