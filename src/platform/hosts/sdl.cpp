// The SDL host: a resizable window that shows the screen whole at 4:3 with crisp pixels, the keyboard
// as PC key codes, and the speaker on the audio device.
//
// The host never spins. Every wait sleeps on the event queue with a timeout: up to the wanted moment in
// waitUntil, and in slices of QuitCheckMs while waiting for a key, so that a quit signal (which does not
// wake the event queue) is seen soon. The frame is presented at a wait only when it has changed.
#include "platform/hosts/sdl.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/host.h"
#include "platform/hosts/sdl_audio.h"
#include "platform/hosts/sdl_display.h"
#include "platform/hosts/sdl_keys.h"
#include "platform/hosts/sdl_picture.h"
#include "platform/hosts/sdl_window.h"
#include "platform/machine.h"
#include "platform/present.h"
#include "platform/trace.h"

namespace pc {

namespace {

constexpr const char* WindowTitle = "Tallywhirl 1+2";
constexpr int QuitCheckMs = 100;
// The status of a run whose display went away (after the quit path has saved the records).
constexpr int DisplayLostStatus = 1;

struct Shown {
    bool valid = false;
    bool textMode = false;
    uint64_t frameGeneration = 0;
    uint64_t textGeneration = 0;
    int width = 0;
    int height = 0;
};

struct SdlHost {
    std::chrono::steady_clock::time_point start;
    int64_t calendarStart = 0;
    SDL_Window* window = nullptr;
    SdlPicture picture;  // the picture in the window's surface, when usePicture
    bool usePicture = false;
    SDL_Renderer* renderer = nullptr;  // otherwise
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    Shown shown;
    bool redraw = false;  // the window needs the frame again (exposed, resized)
    bool fullscreen = false;
    bool initialised = false;  // SDL_Init succeeded
    RgbImage image;
    int64_t lastPollMs = -1;
    bool displayLost = false;   // the window system's connection broke: nothing more may be asked of it
    bool audioPending = false;  // the audio device is still to be opened
    SdlHostStats stats;
};

SdlHost host;

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 host.start)
        .count();
}

int64_t calendarStartSeconds() {
    return host.calendarStart;
}

void setFullscreen(bool on) {
    if (host.window == nullptr)
        return;
    if (SDL_SetWindowFullscreen(host.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return;
    host.fullscreen = on;
    host.stats.fullscreen = on;
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    host.redraw = true;
}

bool ensureTexture(int width, int height) {
    if (host.texture != nullptr && host.textureWidth == width && host.textureHeight == height)
        return true;
    if (host.texture != nullptr)
        SDL_DestroyTexture(host.texture);
    host.texture = SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
    if (host.texture != nullptr)
        SDL_SetTextureScaleMode(host.texture, SDL_ScaleModeNearest);
    host.textureWidth = host.texture != nullptr ? width : 0;
    host.textureHeight = host.texture != nullptr ? height : 0;
    return host.texture != nullptr;
}

void present() {
    if (host.renderer == nullptr && !host.usePicture)
        return;
    const Machine& m = machine();
    Shown now;
    now.valid = true;
    now.textMode = m.textMode;
    now.frameGeneration = m.frame.generation;
    now.textGeneration = m.text.generation;
    now.width = m.textMode ? TextScreenWidth : m.frame.width;
    now.height = m.textMode ? TextScreenHeight : m.frame.height;
    const Shown& was = host.shown;
    const bool changed = !was.valid || was.textMode != now.textMode || was.width != now.width ||
                         was.height != now.height ||
                         (now.textMode ? was.textGeneration != now.textGeneration
                                       : was.frameGeneration != now.frameGeneration);
    if (!changed && !host.redraw)
        return;
    if (host.usePicture) {
        if (sdlPictureShow(host.picture, m, host.redraw))
            ++host.stats.framesPresented;
        if (changed)
            ++host.stats.framesConverted;
        host.shown = now;
        host.redraw = false;
        return;
    }
    if (changed) {
        renderScreen(m, host.image);
        if (host.image.width <= 0 || host.image.height <= 0)
            return;
        if (!ensureTexture(host.image.width, host.image.height))
            return;
        SDL_UpdateTexture(host.texture, nullptr, host.image.pixels.data(), host.image.width * 4);
        ++host.stats.framesConverted;
    }
    host.shown = now;
    host.redraw = false;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(host.renderer, &outputWidth, &outputHeight);
    const SDL_Rect area = sdlDisplayArea(outputWidth, outputHeight);
    SDL_SetRenderDrawColor(host.renderer, 0, 0, 0, 255);
    SDL_RenderClear(host.renderer);
    if (host.texture != nullptr)
        SDL_RenderCopy(host.renderer, host.texture, nullptr, &area);
    SDL_RenderPresent(host.renderer);
    ++host.stats.framesPresented;
}

void queueKeys(const SdlKeyMapping& mapping) {
    for (int i = 0; i < mapping.count; ++i) {
        if (pushKey(mapping.keys[i].ascii, mapping.keys[i].scan)) {
            ++host.stats.keysQueued;
        } else {
            ++host.stats.keysDropped;
        }
    }
}

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
        // Closing the (only) window arrives as SDL_QUIT; its window event is not a second request.
        case SDL_QUIT:
            handleQuitRequest();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                host.redraw = true;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            host.shown.valid = false;
            break;  // the texture's contents are gone
        case SDL_RENDER_DEVICE_RESET:
            // The texture itself is gone: make a new one at the next wait.
            if (host.texture != nullptr)
                SDL_DestroyTexture(host.texture);
            host.texture = nullptr;
            host.textureWidth = 0;
            host.textureHeight = 0;
            host.shown.valid = false;
            break;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT: {
            const SdlKeyMapping mapping = mapSdlEvent(event);
            if (mapping.toggleFullscreen)
                setFullscreen(!host.fullscreen);
            if (mapping.toggleReadAloud)
                setReadAloud(!machine().readAloud, true);
            queueKeys(mapping);
            break;
        }
        default:
            break;
    }
}

void openPendingAudio() {
    if (!host.audioPending)
        return;
    host.audioPending = false;
    sdlAudioOpen(nowMs);
}

// Handles what has arrived, answers a quit signal and shows the frame if it changed. In real time
// the trace is written at every wait too, so that someone watching it sees what the window shows.
void service() {
    trace::flush();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
    if (quitSignalled())
        handleQuitRequest();
    present();
    openPendingAudio();
    sdlAudioIdle(nowMs());
}

void sleepForEvent(int timeoutMs) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::max(1, timeoutMs)) != 0)
        handleEvent(event);
}

void waitUntil(int64_t ms) {
    for (;;) {
        service();
        const int64_t remaining = ms - nowMs();
        if (remaining <= 0)
            return;
        sleepForEvent(static_cast<int>(std::min<int64_t>(remaining, QuitCheckMs)));
    }
}

void waitForKey() {
    for (;;) {
        service();
        if (machine().keys.count > 0)
            return;
        sleepForEvent(QuitCheckMs);
    }
}

void pollKeys() {
    service();
    // A program that does nothing but ask whether a key is waiting would spin a core; asking again
    // within a millisecond costs that millisecond of sleep on the event queue instead.
    const int64_t now = nowMs();
    if (machine().keys.count == 0 && host.lastPollMs >= 0 && now - host.lastPollMs < 1)
        sleepForEvent(1);
    host.lastPollMs = nowMs();
}

void speaker(int64_t ms, int hertz) {
    openPendingAudio();
    sdlAudioSpeaker(ms, hertz);
}

void speak(int64_t, const char* text) {
    openPendingAudio();  // an utterance before the first frame's wait, as a tone would
    sdlAudioSpeak(text);
}

void stopSpeech(int64_t) {
    sdlAudioStopSpeech();
}

void readAloudSwitched(bool on) {
    if (on)
        sdlAudioPrepareSpeech();
}

void shutDown() {
    sdlAudioClose();
    if (host.displayLost)
        return;  // every call below would talk to the window system that is gone
    if (host.texture != nullptr)
        SDL_DestroyTexture(host.texture);
    if (host.renderer != nullptr)
        SDL_DestroyRenderer(host.renderer);
    if (host.window != nullptr)
        SDL_DestroyWindow(host.window);
    host.texture = nullptr;
    host.renderer = nullptr;
    host.window = nullptr;
    host.usePicture = false;
    host.picture = SdlPicture{};
    host.stats.window = nullptr;
    host.textureWidth = 0;
    host.textureHeight = 0;
    host.shown = Shown{};
    host.initialised = false;
    SDL_Quit();
}

[[noreturn]] void terminate(int status) {
    shutDown();
    trace::close();
    std::exit(host.displayLost && status == 0 ? DisplayLostStatus : status);
}

// Called from inside Xlib when the connection broke: the run ends as when the window is closed (the
// quit routine saves the records), without a word more to the window system.
void onDisplayLost() {
    if (host.displayLost)
        std::_Exit(DisplayLostStatus);  // broke again inside the quit path: nothing is left to do
    host.displayLost = true;
    trace::event("end", {trace::str("reason", "display")});
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "tallywhirl: the connection to the display%s%s was lost; the run ends as when the window is "
                 "closed.\n",
                 display != nullptr ? " " : "", display != nullptr ? display : "");
    handleQuitRequest();
}

bool openWindow(const WindowOptions& options, const Adapter& adapter) {
    SDL_Rect usable = {0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = SDL_Rect{0, 0, 0, 0};
    int width = 0;
    int height = 0;
    sdlInitialWindowSize(adapter.width, options.scale, usable.w, usable.h, width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    host.window =
        SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (host.window == nullptr)
        return false;
    host.fullscreen = options.fullscreen;
    host.stats.fullscreen = options.fullscreen;
    host.stats.window = host.window;
    if (options.fullscreen)
        SDL_ShowCursor(SDL_DISABLE);
    SDL_SetWindowMinimumSize(host.window, 160, 120);
    // A 640 x 480 picture that changes a few rows at a time needs no graphics stack: it goes straight
    // into the window's own surface (shared memory on X11), which starts in a few milliseconds and
    // needs a few megabytes, where a renderer loads the system's GL libraries. A renderer is used when
    // one is asked for by name (SDL_RENDER_DRIVER other than "software") or the window has no surface.
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool rendererWanted = wanted != nullptr && *wanted != 0 && SDL_strcasecmp(wanted, "software") != 0;
    if (!rendererWanted) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (sdlPictureAttach(host.picture, host.window)) {
            host.usePicture = true;
            return true;
        }
    }
    // Nearest-sample scaling keeps the pixels crisp at any size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    host.renderer = SDL_CreateRenderer(host.window, -1, SDL_RENDERER_ACCELERATED);
    if (host.renderer == nullptr)
        host.renderer = SDL_CreateRenderer(host.window, -1, SDL_RENDERER_SOFTWARE);
    return host.renderer != nullptr;
}

// The settings of the run being started (runSdl).
WindowOptions& settings() {
    static WindowOptions theSettings;
    return theSettings;
}

int hostBegin() {
    host = SdlHost{};
    host.start = std::chrono::steady_clock::now();
    host.calendarStart = static_cast<int64_t>(std::time(nullptr));
    return 0;
}

int hostOpen(const Adapter& adapter) {
    // Our own handlers answer SIGINT, SIGTERM and SIGHUP at the next wait; SDL must not take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "1");
    installQuitSignals();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tallywhirl: no display: %s; use --headless for scripted runs\n",
                     SDL_GetError());
        return 1;
    }
    host.initialised = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (sdlVideoDriverRefused(driver, std::getenv("SDL_VIDEODRIVER"))) {
        std::fprintf(
            stderr,
            "tallywhirl: no display: no window system was found (DISPLAY and WAYLAND_DISPLAY are %s), "
            "and SDL's %s video driver shows nothing; use --headless for scripted runs\n",
            std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr ? "unset"
                                                                                           : "not usable",
            driver);
        return 1;
    }
    sdlWatchDisplay(driver, onDisplayLost);
    if (!openWindow(settings(), adapter)) {
        std::fprintf(stderr, "tallywhirl: cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_StartTextInput();
    // The first frame is the program's own, shown at its first wait: an empty frame sent before it
    // would cost as much again (the first touch of the surface and the first put) and show nothing.
    host.redraw = true;
    // The audio device opens after that frame too, or at the first tone or utterance if one comes sooner.
    // Muted, no device is opened at all: the speaker's events are still recorded and timed the same.
    host.audioPending = !settings().mute;
    return 0;
}

void hostEnd() {
    if (host.initialised)
        shutDown();
}

const Host SdlHostTable = [] {
    Host h;
    h.nowMs = nowMs;
    h.calendarStartSeconds = calendarStartSeconds;
    h.waitUntil = waitUntil;
    h.waitForKey = waitForKey;
    h.pollKeys = pollKeys;
    h.speaker = speaker;
    h.speak = speak;
    h.stopSpeech = stopSpeech;
    h.readAloudSwitched = readAloudSwitched;
    h.terminate = terminate;
    h.begin = hostBegin;
    h.open = hostOpen;
    h.end = hostEnd;
    return h;
}();

}  // namespace

SDL_Rect sdlDisplayArea(int outputWidth, int outputHeight) {
    SDL_Rect area = {0, 0, 0, 0};
    if (outputWidth <= 0 || outputHeight <= 0)
        return area;
    area.w = outputWidth;
    area.h = outputWidth * 3 / 4;
    if (area.h > outputHeight) {
        area.h = outputHeight;
        area.w = outputHeight * 4 / 3;
    }
    area.x = (outputWidth - area.w) / 2;
    area.y = (outputHeight - area.h) / 2;
    return area;
}

void sdlInitialWindowSize(int adapterWidth, int scale, int usableWidth, int usableHeight, int& width,
                          int& height) {
    const int baseWidth = std::max(640, adapterWidth);
    const int baseHeight = baseWidth * 3 / 4;
    if (scale > 0) {
        width = baseWidth * scale;
        height = baseHeight * scale;
        return;
    }
    if (usableWidth <= 0 || usableHeight <= 0) {
        width = baseWidth;
        height = baseHeight;
        return;
    }
    // The usable area already leaves out the desktop's panels.
    int multiple = 1;
    while (baseWidth * (multiple + 1) <= usableWidth && baseHeight * (multiple + 1) <= usableHeight)
        ++multiple;
    if (baseWidth <= usableWidth && baseHeight <= usableHeight) {
        width = baseWidth * multiple;
        height = baseHeight * multiple;
        return;
    }
    const SDL_Rect area = sdlDisplayArea(usableWidth, usableHeight);
    width = std::max(160, area.w);
    height = std::max(120, area.h);
}

bool sdlVideoDriverRefused(const char* chosen, const char* requested) {
    if (chosen == nullptr)
        return false;
    const std::string name = chosen;
    if (name != "offscreen" && name != "dummy")
        return false;
    // Asked for by name: an item of the list, in any case.
    const std::string list = requested != nullptr ? requested : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(start, end - start);
        if (item.size() == name.size() && SDL_strcasecmp(item.c_str(), name.c_str()) == 0)
            return false;
        start = end + 1;
    }
    return true;
}

const SdlHostStats& sdlHostStats() {
    return host.stats;
}

int runSdl(const RunOptions& run, const WindowOptions& options, int (*program)()) {
    settings() = options;
    return startUp(SdlHostTable, run, program);
}

}  // namespace pc
