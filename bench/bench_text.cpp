// Stroked text cost: a line of the large (scale 8) numbers of the activities on a VGA drawn again (its
// spans are kept) and drawn for the first time (a new line each time: drawn stroke by stroke), the
// heavy variant the menus draw (seven passes), and the width query of a long line, which never draws.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

void startVgaAtScale(int scale) {
    pc::resetMachine(*pc::findAdapter("vga"), nullptr);
    int driver = pc::Detect, mode = 0;
    pc::initgraph(&driver, &mode, "");
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 0);
    pc::setusercharsize(scale * 9, 40, scale * 13, 40);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
}

void touchScreen() {
    benchmark::DoNotOptimize(pc::machine().frame.pixels.data());
    benchmark::ClobberMemory();
}

void BM_TextScale8Line(benchmark::State& state) {
    startVgaAtScale(8);
    const char* line = "12 + 34 = 46";
    int colour = 0;
    for (auto _ : state) {
        pc::setcolor(++colour & 15);
        pc::outtextxy(320, 240, line);
        touchScreen();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextScale8Line);

void BM_TextScale8NewLine(benchmark::State& state) {
    startVgaAtScale(8);
    char line[32];
    int n = 0;
    for (auto _ : state) {
        // A sum never drawn before: the kept spans do not help.
        std::snprintf(line, sizeof line, "%d + %d = %d", n % 1000, n / 1000, n % 1000 + n / 1000);
        ++n;
        pc::outtextxy(320, 240, line);
        touchScreen();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextScale8NewLine);

void BM_TextScale8Heavy(benchmark::State& state) {
    startVgaAtScale(8);
    const int dx[7] = {0, -1, -2, 0, 0, -2, -2};
    const int dy[7] = {0, 0, 0, 1, 2, 1, 2};
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) pc::outtextxy(160 + dx[i], 133 + dy[i], "1");
        touchScreen();
    }
}
BENCHMARK(BM_TextScale8Heavy);

void BM_TextWidthLongLine(benchmark::State& state) {
    startVgaAtScale(3);
    const char* line = "  Press 1, 2, 3, or 4   ( Esc = Exit    ALT-F9 = Options, Help )";
    for (auto _ : state) {
        benchmark::DoNotOptimize(line);
        benchmark::DoNotOptimize(pc::textwidth(line));
    }
}
BENCHMARK(BM_TextWidthLongLine);

}  // namespace
