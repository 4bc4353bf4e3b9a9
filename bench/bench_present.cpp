// Presenting a frame (index to 0xFFRRGGBB) and rendering the speaker: both run at every frame or audio
// block of the SDL host, so a frame must convert in well under a millisecond and 10 ms of audio in a
// small fraction of 10 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/machine.h"
#include "platform/present.h"
#include "platform/synth.h"

namespace {

pc::Framebuffer patternedFrame(int width, int height) {
    pc::Framebuffer frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = static_cast<uint8_t>((i * 7 + i / 640) & 15);
    return frame;
}

void BM_PresentConvert(benchmark::State& state, const char* adapterName) {
    const pc::Adapter& adapter = *pc::findAdapter(adapterName);
    const pc::Framebuffer frame = patternedFrame(adapter.width, adapter.height);
    std::vector<uint32_t> out(frame.pixels.size());
    for (auto _ : state) {
        pc::convertFramebuffer(frame, adapter, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.pixels.size()));
}
BENCHMARK_CAPTURE(BM_PresentConvert, vga_640x480, "vga")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PresentConvert, ibm8514_1024x768, "ibm8514")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PresentConvert, hercules_720x348, "hercules")->Unit(benchmark::kMicrosecond);

void BM_PresentTextScreen(benchmark::State& state) {
    pc::TextScreen text;
    for (int row = 0; row < pc::TextScreen::Rows; ++row) {
        for (int column = 0; column < pc::TextScreen::Columns; ++column) {
            text.chars[row][column] = static_cast<uint8_t>('A' + (row + column) % 26);
            text.attrs[row][column] = static_cast<uint8_t>(0x1E + row);
        }
    }
    std::vector<uint32_t> out(static_cast<size_t>(pc::TextScreenWidth) * pc::TextScreenHeight);
    for (auto _ : state) {
        pc::renderTextScreen(text, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentTextScreen)->Unit(benchmark::kMicrosecond);

// 10 ms at 48 kHz with a frequency change in the middle of every block, in blocks of 480 samples.
void BM_SynthTenMilliseconds(benchmark::State& state) {
    pc::SynthState synth;
    synth.sampleRate = 48000;
    std::vector<float> out(480);
    int64_t ms = 0;
    for (auto _ : state) {
        const pc::SpeakerEvent events[] = {{ms + 5, (ms / 10) % 2 == 0 ? 440 : 660}};
        benchmark::DoNotOptimize(pc::synthRender(synth, events, 1, out.data(), out.size()));
        benchmark::ClobberMemory();
        ms += 10;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_SynthTenMilliseconds)->Unit(benchmark::kMicrosecond);

}  // namespace
