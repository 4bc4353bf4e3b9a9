// The SDL host's window: where the screen goes in it, how big it starts, and what the host has done
// (for tests of the running host).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace pc {

// The screen is shown on a 4:3 area, as large as fits, centred in the window's drawable size.
SDL_Rect sdlDisplayArea(int outputWidth, int outputHeight);

// The window's starting size for a screen width of the adapter: a 4:3 area at least 640 pixels wide,
// times scale; scale 0 takes the largest whole multiple that fits in the display's usable area (given
// as usableWidth x usableHeight, the desktop's panels left out; 0 when unknown), or the largest 4:3
// part of that area when not even one fits.
void sdlInitialWindowSize(int adapterWidth, int scale, int usableWidth, int usableHeight, int& width,
                          int& height);

// SDL falls back to drivers that show nothing (offscreen, dummy) when it finds no window system; the
// tutor would then wait for keys nobody can type. True when the chosen driver is one of those and the
// user did not ask for it by name in requested (SDL_VIDEODRIVER: a name or a comma-separated list;
// null or empty when unset).
bool sdlVideoDriverRefused(const char* chosen, const char* requested);

struct SdlHostStats {
    uint64_t framesPresented = 0;  // frames drawn into the window (changes, and redraws when exposed)
    uint64_t framesConverted = 0;  // changed screens converted to pixels for presenting
    uint64_t keysQueued = 0;       // keys handed to the key buffer
    uint64_t keysDropped = 0;      // keys the full buffer refused
    bool fullscreen = false;
    SDL_Window* window = nullptr;  // while the host runs
};
const SdlHostStats& sdlHostStats();

}  // namespace pc
