// Runs code on the headless host with a key script and the virtual clock, and hands the test what the
// machine ended with: exit status, framebuffer, text screen, speaker log and the trace.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace testing_support {

// One trace line, parsed: "ev", "t", and every other field as text or number.
struct TraceEvent {
    std::string ev;
    long long t = 0;
    std::map<std::string, std::string> text;  // string fields, JSON escapes decoded to bytes
    std::map<std::string, long long> number;  // number fields
    std::string raw;                          // the line as written
};

struct SessionResult {
    int status = -1;
    std::vector<TraceEvent> trace;
    pc::Framebuffer frame;  // as the run left it
    pc::TextScreen text;
    std::vector<pc::SpeakerEvent> speaker;
    int64_t endMs = 0;  // virtual time at the end
    bool textMode = false;
};

struct SessionOptions {
    std::string adapter = "vga";
    long long startTime = 1767225600;
    std::string shotsDir;      // where <shot NAME> writes; empty: shots are only traced
    bool readAloud = false;    // --read-aloud
    std::string audioOutPath;  // --audio-out: the speaker (and speech) as a WAV file
};

// Runs body on a freshly reset machine with the key script; body's return value is the exit status
// unless the run ends earlier (exit(), or the script running out: 3).
SessionResult runSession(const std::string& keys, const std::function<int()>& body,
                         const SessionOptions& options = {});

// Parses trace lines.
std::vector<TraceEvent> parseTrace(const std::vector<std::string>& lines);
// The "s" of every "text" event, in order.
std::vector<std::string> textsDrawn(const SessionResult& result);
// Events of one kind.
std::vector<TraceEvent> eventsOf(const SessionResult& result, const std::string& ev);
// The text screen's row as a string (trailing blanks kept).
std::string textRow(const pc::TextScreen& text, int row);
// A tone of the speaker log: when it started and stopped, and its pitch.
struct Tone {
    int64_t startMs = 0;
    int64_t endMs = 0;
    int hertz = 0;
};
// The speaker log as tones (a tone still sounding at the end has endMs == startMs).
std::vector<Tone> toneSpans(const SessionResult& result);
// Counts framebuffer pixels of a colour in a rectangle (both corners included, clipped).
int countPixels(const pc::Framebuffer& frame, int left, int top, int right, int bottom, int colour);

}  // namespace testing_support
