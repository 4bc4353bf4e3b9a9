// Drawing kernel throughput at 640 x 480, against a plain memset of the same bytes: full-screen fills
// are memory-bound and should come close to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

constexpr int64_t ScreenBytes = 640 * 480;

void startVga() {
    pc::resetMachine(*pc::findAdapter("vga"), nullptr);
    int driver = pc::Detect, mode = 0;
    pc::initgraph(&driver, &mode, "");
}

void touchScreen() {
    benchmark::DoNotOptimize(pc::machine().frame.pixels.data());
    benchmark::ClobberMemory();
}

void BM_MemsetBaseline(benchmark::State& state) {
    std::vector<uint8_t> pixels(ScreenBytes);
    int colour = 0;
    for (auto _ : state) {
        std::memset(pixels.data(), ++colour & 15, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * ScreenBytes);
}
BENCHMARK(BM_MemsetBaseline);

void BM_BarSolidFullScreen(benchmark::State& state) {
    startVga();
    int colour = 0;
    for (auto _ : state) {
        pc::setfillstyle(pc::SolidFill, ++colour & 15);
        pc::bar(0, 0, 639, 479);
        touchScreen();
    }
    state.SetBytesProcessed(state.iterations() * ScreenBytes);
}
BENCHMARK(BM_BarSolidFullScreen);

void BM_BarPatternFullScreen(benchmark::State& state) {
    startVga();
    int colour = 0;
    for (auto _ : state) {
        pc::setfillstyle(pc::SlashFill, 1 + (++colour % 15));
        pc::bar(0, 0, 639, 479);
        touchScreen();
    }
    state.SetBytesProcessed(state.iterations() * ScreenBytes);
}
BENCHMARK(BM_BarPatternFullScreen);

// The patterned bar against memset in alternation, both into the framebuffer itself (the same bytes,
// the same state of the caches): on a shared machine the two measured one after the other can see
// different loads. The counter is the bar's speed as a share of memset's.
void BM_BarPatternAgainstMemset(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    startVga();
    uint8_t* const pixels = pc::machine().frame.pixels.data();
    Clock::duration memsetTime{};
    Clock::duration barTime{};
    int colour = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::memset(pixels, ++colour & 15, ScreenBytes);
        touchScreen();
        const Clock::time_point between = Clock::now();
        pc::setfillstyle(pc::SlashFill, 1 + (colour % 15));
        pc::bar(0, 0, 639, 479);
        touchScreen();
        barTime += Clock::now() - between;
        memsetTime += between - start;
    }
    state.counters["share_of_memset"] =
        std::chrono::duration<double>(memsetTime).count() / std::chrono::duration<double>(barTime).count();
    state.SetBytesProcessed(state.iterations() * ScreenBytes * 2);
}
BENCHMARK(BM_BarPatternAgainstMemset);

void BM_ClearViewport(benchmark::State& state) {
    startVga();
    for (auto _ : state) {
        // A pixel drawn first: a screen already clear is not cleared again.
        pc::putpixel(320, 240, 15);
        pc::clearviewport();
        touchScreen();
    }
    state.SetBytesProcessed(state.iterations() * ScreenBytes);
}
BENCHMARK(BM_ClearViewport);

void BM_PieslicePattern100(benchmark::State& state) {
    startVga();
    pc::setfillstyle(pc::HatchFill, 12);
    for (auto _ : state) {
        pc::pieslice(320, 240, 30, 300, 100);
        touchScreen();
    }
}
BENCHMARK(BM_PieslicePattern100);

void BM_ImageGetPutXor64(benchmark::State& state) {
    startVga();
    pc::setfillstyle(pc::CloseDotFill, 10);
    pc::bar(0, 0, 639, 479);
    std::vector<unsigned char> image(pc::imagesize(0, 0, 63, 63));
    for (auto _ : state) {
        pc::getimage(100, 100, 163, 163, image.data());
        pc::putimage(300, 200, image.data(), pc::XorPut);
        touchScreen();
    }
    state.SetBytesProcessed(state.iterations() * 64 * 64 * 2);
}
BENCHMARK(BM_ImageGetPutXor64);

}  // namespace
