// --audio-out: the speaker of a headless run as a 16-bit mono PCM WAV file, written as the run goes.
//
// Each speaker change renders the samples up to its own moment and keeps itself pending until then,
// so the stream holds at most the changes of one sample (and only the last of those matters: they
// take effect one after another at that sample). The header's sizes are put right at the end.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/hosts/headless_outputs.h"

namespace pc {

namespace {

// The RIFF sizes are 32-bit: about 6.7 hours of audio at this rate.
constexpr int64_t MaxFrames = (0xFFFFFFFFll - 44) / 2;
constexpr size_t BlockFrames = 4096;

void putLe(uint8_t* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

void putTag(uint8_t* out, const char* tag) {
    std::memcpy(out, tag, 4);
}

int16_t toPcm(float sample) {
    const float clamped = sample > 1.0f ? 1.0f : (sample < -1.0f ? -1.0f : sample);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

bool writeHeader(std::FILE* file, uint32_t dataBytes) {
    uint8_t header[44];
    putTag(header, "RIFF");
    putLe(header + 4, 36 + dataBytes, 4);
    putTag(header + 8, "WAVE");
    putTag(header + 12, "fmt ");
    putLe(header + 16, 16, 4);  // size of the format chunk
    putLe(header + 20, 1, 2);   // PCM
    putLe(header + 22, 1, 2);   // mono
    putLe(header + 24, WavSampleRate, 4);
    putLe(header + 28, WavSampleRate * 2, 4);  // bytes per second
    putLe(header + 32, 2, 2);                  // bytes per frame
    putLe(header + 34, 16, 2);                 // bits per sample
    putTag(header + 36, "data");
    putLe(header + 40, dataBytes, 4);
    return std::fwrite(header, 1, sizeof header, file) == sizeof header;
}

// Renders the stream up to (not including) sample `end`, letting the pending changes take effect.
void renderUntil(WavStream& wav, int64_t end) {
    if (end > MaxFrames) {
        wav.tooLong = true;
        end = MaxFrames;
    }
    float block[BlockFrames];
    uint8_t bytes[BlockFrames * 2];
    while (wav.ok && wav.synth.position < end) {
        // Silence up to the next change is written as it is: the synthesiser would make zeros of it.
        if (!wav.synth.on && wav.synth.envelope <= 0.0 && wav.speech.empty()) {
            const int64_t quietEnd =
                wav.pending.empty() ? end
                                    : std::min(end, synthSampleOf(wav.synth, wav.pending.front().timeMs));
            if (quietEnd > wav.synth.position) {
                static const uint8_t Zeros[BlockFrames * 2] = {};
                const int64_t left = quietEnd - wav.synth.position;
                const size_t n =
                    left < static_cast<int64_t>(BlockFrames) ? static_cast<size_t>(left) : BlockFrames;
                wav.ok = std::fwrite(Zeros, 1, n * 2, wav.file) == n * 2;
                wav.synth.position += static_cast<int64_t>(n);
                continue;
            }
        }
        const int64_t left = end - wav.synth.position;
        const size_t n = left < static_cast<int64_t>(BlockFrames) ? static_cast<size_t>(left) : BlockFrames;
        const size_t used = synthRender(wav.synth, wav.pending.data(), wav.pending.size(), block, n);
        wav.pending.erase(wav.pending.begin(), wav.pending.begin() + static_cast<std::ptrdiff_t>(used));
        for (size_t i = 0; i < n && !wav.speech.empty(); ++i) {
            block[i] += wav.speech.front();
            wav.speech.pop_front();
        }
        for (size_t i = 0; i < n; ++i) putLe(bytes + 2 * i, static_cast<uint16_t>(toPcm(block[i])), 2);
        wav.ok = std::fwrite(bytes, 1, n * 2, wav.file) == n * 2;
    }
}

}  // namespace

bool wavOpen(WavStream& wav, const std::string& path, std::string& error) {
    wav = WavStream{};
    wav.synth.sampleRate = WavSampleRate;
    wav.path = path;
    wav.file = std::fopen(path.c_str(), "wb");
    if (wav.file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    wav.ok = writeHeader(wav.file, 0);
    return true;
}

void wavSpeaker(WavStream& wav, const SpeakerEvent& event) {
    if (wav.file == nullptr)
        return;
    const int64_t sample = synthSampleOf(wav.synth, event.timeMs);
    renderUntil(wav, sample);
    if (!wav.pending.empty() && synthSampleOf(wav.synth, wav.pending.back().timeMs) == sample) {
        wav.pending.back() = event;
    } else {
        wav.pending.push_back(event);
    }
}

void wavSpeech(WavStream& wav, int64_t ms, const float* samples, size_t count) {
    if (wav.file == nullptr)
        return;
    renderUntil(wav, synthSampleOf(wav.synth, ms));
    wav.speech.insert(wav.speech.end(), samples, samples + count);
}

void wavStopSpeech(WavStream& wav, int64_t ms) {
    if (wav.file == nullptr)
        return;
    renderUntil(wav, synthSampleOf(wav.synth, ms));
    wav.speech.clear();
}

bool wavClose(WavStream& wav, int64_t endMs, std::string& error) {
    if (wav.file == nullptr)
        return true;
    renderUntil(wav, endMs > 0 ? synthSampleOf(wav.synth, endMs) : 0);
    const uint32_t dataBytes = static_cast<uint32_t>(wav.synth.position * 2);
    if (wav.ok)
        wav.ok = std::fseek(wav.file, 0, SEEK_SET) == 0 && writeHeader(wav.file, dataBytes);
    if (std::fclose(wav.file) != 0)
        wav.ok = false;
    wav.file = nullptr;
    if (!wav.ok) {
        error = "cannot write " + wav.path;
        return false;
    }
    if (wav.tooLong) {
        error = "the run is too long for a WAV file: " + wav.path + " holds its first 6.7 hours";
        return false;
    }
    return true;
}

}  // namespace pc
