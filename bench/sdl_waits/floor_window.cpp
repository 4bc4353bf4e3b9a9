// The floor for the window's first frame: the least an SDL program can do to show one, with the same
// video path the tutor takes (the window's own surface, no renderer). It opens a window of the given
// size, fills its surface and shows it, then ends. Built and timed by bench/measure_window.sh beside
// the tutor, through first_frame_probe.c, which times both the same way.
//
//   floor_window WIDTH HEIGHT
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3)
        return 64;
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    // The window's own surface (shared memory on X11), not a texture of a renderer that SDL would
    // otherwise set up behind the surface, loading the GL libraries.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr)
        return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 170));
    SDL_UpdateWindowSurface(window);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
