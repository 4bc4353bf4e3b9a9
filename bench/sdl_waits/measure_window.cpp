// The SDL host's window, measured from outside the host: how long after exec the first frame is in the
// window, how long presenting a changed frame takes (the whole path a wait takes: events, conversion,
// texture upload, copy and present), the threads and the peak memory of the process. Built and run by
// bench/measure_window.sh, which gives the moment of exec in TALLYWHIRL_EXEC_US (CLOCK_REALTIME, µs).
//
//   measure_window ADAPTER SCALE|full [PICTURE.png]
//
// SCALE is the window's scale (1, 2, ...); "full" opens it fullscreen on the desktop. With PICTURE the
// window's contents after the last frame are read back and saved, to look at the scaling.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/hosts/options.h"
#include "platform/hosts/sdl.h"
#include "platform/hosts/sdl_window.h"
#include "platform/pc.h"
#include "platform/png.h"

namespace {

using Clock = std::chrono::steady_clock;

double realtimeUs() {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double firstFrameMs = -1;
const char* picturePath = nullptr;

struct Timings {
    double median = 0;
    double p95 = 0;
    double worst = 0;
};

Timings summarise(std::vector<double> ms) {
    Timings t;
    if (ms.empty())
        return t;
    std::sort(ms.begin(), ms.end());
    t.median = ms[ms.size() / 2];
    t.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    t.worst = ms.back();
    return t;
}

// Lets a millisecond pass without a wait, so the next kbhit is not treated as a tight poll (which
// sleeps a millisecond) and times only what the host does to show the frame.
void spinOneMs() {
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(1100);
    while (Clock::now() < until) {
    }
}

// Each frame changes `rows` rows (a band moving down the screen), then one kbhit presents it.
Timings presentFrames(int rows, int frames) {
    const int maxX = pc::getmaxx();
    const int maxY = pc::getmaxy();
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const int top = (i * 37) % std::max(1, maxY + 1 - rows);
        pc::setfillstyle(pc::SolidFill, 1 + i % 15);
        pc::bar(0, top, maxX, top + rows - 1);
        spinOneMs();
        const Clock::time_point start = Clock::now();
        pc::kbhit();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return summarise(ms);
}

int threadCount() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr)
        return -1;
    char line[256];
    int threads = -1;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "Threads:", 8) == 0)
            threads = std::atoi(line + 8);
    }
    std::fclose(f);
    return threads;
}

// The window's pixels as the host left them: read back from the renderer, or the window's surface.
void savePicture() {
    SDL_Window* window = pc::sdlHostStats().window;
    if (window == nullptr)
        return;
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    pc::RgbImage image;
    if (renderer != nullptr) {
        SDL_GetRendererOutputSize(renderer, &image.width, &image.height);
        image.pixels.resize(static_cast<size_t>(image.width) * image.height);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(),
                                 image.width * 4) != 0)
            return;
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr)
            return;
        image.width = surface->w;
        image.height = surface->h;
        image.pixels.resize(static_cast<size_t>(image.width) * image.height);
        if (SDL_ConvertPixels(image.width, image.height, surface->format->format, surface->pixels,
                              surface->pitch, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(),
                              image.width * 4) != 0)
            return;
    }
    pc::writePng(picturePath, image);
}

int measure() {
    int driver = pc::Detect;
    int mode = 0;
    pc::initgraph(&driver, &mode, "");
    pc::kbhit();  // the first wait: the first frame (initgraph's empty screen) is shown
    firstFrameMs = (realtimeUs() - std::atof(std::getenv("TALLYWHIRL_EXEC_US"))) / 1000.0;
    const int height = pc::getmaxy() + 1;
    const Timings band = presentFrames(16, 200);
    const Timings whole = presentFrames(height, 200);
    // The picture: a test pattern of one-pixel lines, to see that scaling keeps them crisp.
    pc::setfillstyle(pc::SolidFill, 0);
    pc::bar(0, 0, pc::getmaxx(), pc::getmaxy());
    pc::setcolor(15);
    for (int x = 0; x <= pc::getmaxx(); x += 8) pc::line(x, 0, x, pc::getmaxy());
    for (int y = 0; y <= pc::getmaxy(); y += 8) pc::line(0, y, pc::getmaxx(), y);
    pc::setcolor(14);
    pc::circle(pc::getmaxx() / 2, pc::getmaxy() / 2, pc::getmaxy() / 3);
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, 4);
    pc::outtextxy(20, 20, "Tallywhirl 1+2");
    spinOneMs();
    pc::kbhit();
    if (picturePath != nullptr)
        savePicture();

    SDL_Window* window = pc::sdlHostStats().window;
    SDL_Renderer* renderer = window != nullptr ? SDL_GetRenderer(window) : nullptr;
    SDL_RendererInfo info = {};
    info.name = "surface";  // no renderer: the host draws into the window's surface
    int outW = 0;
    int outH = 0;
    if (renderer != nullptr) {
        SDL_GetRendererInfo(renderer, &info);
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
    } else if (SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr) {
        outW = surface->w;
        outH = surface->h;
    }
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "renderer %-9s window %4d x %-4d first frame %6.1f ms  present (median / p95 / worst): "
        "16 rows %5.2f / %5.2f / %5.2f ms, whole %5.2f / %5.2f / %5.2f ms  threads %2d  peak %6ld KiB\n",
        info.name != nullptr ? info.name : "?", outW, outH, firstFrameMs, band.median, band.p95, band.worst,
        whole.median, whole.p95, whole.worst, threadCount(), usage.ru_maxrss);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::getenv("TALLYWHIRL_EXEC_US") == nullptr) {
        std::fprintf(stderr,
                     "usage: TALLYWHIRL_EXEC_US=... measure_window ADAPTER SCALE|full [PICTURE.png]\n");
        return 64;
    }
    pc::RunOptions run;
    pc::WindowOptions options;
    run.adapter = argv[1];
    if (std::strcmp(argv[2], "full") == 0) {
        options.fullscreen = true;
        options.scale = 1;
    } else {
        options.scale = std::atoi(argv[2]);
    }
    options.mute = true;
    if (argc > 3)
        picturePath = argv[3];
    return pc::runSdl(run, options, measure);
}
