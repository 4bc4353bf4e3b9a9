// --audio-out: the speaker of a headless run as a 16-bit mono PCM WAV file.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/hosts/headless_outputs.h"
#include "platform/synth.h"

namespace pc {

namespace {

void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

int16_t toPcm(float sample) {
    const float clamped = sample > 1.0f ? 1.0f : (sample < -1.0f ? -1.0f : sample);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

}  // namespace

bool writeSpeakerWav(const std::string& path, const std::vector<SpeakerEvent>& events, int64_t endMs,
                     std::string& error) {
    SynthState synth;
    synth.sampleRate = WavSampleRate;
    const int64_t frames = endMs > 0 ? synthSampleOf(synth, endMs) : 0;
    // The RIFF sizes are 32-bit: about 6.7 hours of audio at this rate.
    constexpr int64_t MaxFrames = (0xFFFFFFFFll - 44) / 2;
    if (frames > MaxFrames) {
        error = "the run is too long for a WAV file";
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(frames * 2);

    std::vector<uint8_t> header;
    putTag(header, "RIFF");
    putLe(header, 36 + dataBytes, 4);
    putTag(header, "WAVE");
    putTag(header, "fmt ");
    putLe(header, 16, 4);                  // size of the format chunk
    putLe(header, 1, 2);                   // PCM
    putLe(header, 1, 2);                   // mono
    putLe(header, WavSampleRate, 4);
    putLe(header, WavSampleRate * 2, 4);   // bytes per second
    putLe(header, 2, 2);                   // bytes per frame
    putLe(header, 16, 2);                  // bits per sample
    putTag(header, "data");
    putLe(header, dataBytes, 4);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();

    // Rendered in blocks so that a long run needs little memory.
    constexpr size_t BlockFrames = 4096;
    std::vector<float> block(BlockFrames);
    std::vector<uint8_t> bytes;
    bytes.reserve(BlockFrames * 2);
    size_t nextEvent = 0;
    int64_t remaining = frames;
    while (ok && remaining > 0) {
        const size_t n = remaining < static_cast<int64_t>(BlockFrames) ? static_cast<size_t>(remaining) : BlockFrames;
        nextEvent += synthRender(synth, events.data() + nextEvent, events.size() - nextEvent, block.data(), n);
        bytes.clear();
        for (size_t i = 0; i < n; ++i) putLe(bytes, static_cast<uint16_t>(toPcm(block[i])), 2);
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        remaining -= static_cast<int64_t>(n);
    }
    if (std::fclose(file) != 0) ok = false;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace pc
