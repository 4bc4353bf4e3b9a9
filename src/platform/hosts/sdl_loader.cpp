// The SDL library, loaded when the window host starts rather than when the program does: a headless
// run (tests, key scripts) then maps none of SDL's dozens of display and sound libraries, which would
// cost it most of its memory and a good part of its start. Each SDL routine the window host calls is
// defined here and forwards to the library's own, found on first use; without the library, each
// reports failure the way SDL does (SDL_Init -1, SDL_GetError says why), and the window host says
// there is no display. Only the executable links this; the tests link SDL itself.
#include <SDL.h>
#include <dlfcn.h>
#include <string.h>
#include <strings.h>

#include <string>

namespace {

// The name with the ABI number is the one the run-time package installs; the plain .so name
// usually comes only with the development files.
constexpr const char* LibraryName = "libSDL2-2.0.so.0";

// A function-local static, so the string exists whenever library() first needs it, even during
// static initialisation. It is written at most once, which keeps the pointer SDL_GetError hands
// out valid.
std::string& loadError() {
    static std::string error;
    return error;
}

void* library() {
    // The initialiser runs once, even with several threads arriving together, and a failure is
    // remembered like a success: there is no second attempt. The handle is never closed, because
    // the routine pointers cached below point into the library.
    static void* const Handle = [] {
        // RTLD_NOW resolves the library's symbols here, so an unresolved function shows up as a
        // failed load and not in the middle of a later call. RTLD_LOCAL keeps its symbols from
        // serving libraries loaded afterwards.
        void* h = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) {
            // dlerror clears its message when read, so it is called once and the result kept for
            // both the test and the text.
            const char* why = dlerror();
            loadError() =
                std::string("the SDL library cannot be loaded: ") + (why != nullptr ? why : LibraryName);
        }
        return h;
    }();
    return Handle;
}

// Looks a routine up through the library's own handle, so the result is SDL's function and not the
// forwarder of the same name defined here. The result is null both when the library did not load
// and when it lacks that routine, so each forwarder has to test its pointer. The cast is
// unchecked: Routine must match the declaration in SDL.h exactly.
template <class Routine>
Routine find(const char* name) {
    void* h = library();
    return h != nullptr ? reinterpret_cast<Routine>(dlsym(h, name)) : nullptr;
}

}  // namespace

extern "C" {

// SDL_zero's: no need of the library for it.
void* SDL_memset(void* destination, int value, size_t length) {
    return memset(destination, value, length);
}

// Initialising Real runs library(), which fills loadError() on failure; the text is therefore
// ready even when this is the first SDL call made.
const char* SDL_GetError(void) {
    using Routine = const char* (*)(void);
    static const Routine Real = find<Routine>("SDL_GetError");
    return Real != nullptr ? Real() : loadError().c_str();
}

// The pattern of the forwarders below: the static pointer is looked up on the first call and kept,
// null included, so later calls cost little more than a test. To add a routine, repeat its exact
// signature and name, and return the value by which SDL reports failure.
int SDL_Init(Uint32 flags) {
    using Routine = int (*)(Uint32 flags);
    static const Routine Real = find<Routine>("SDL_Init");
    return Real != nullptr ? Real(flags) : -1;
}

int SDL_InitSubSystem(Uint32 flags) {
    using Routine = int (*)(Uint32 flags);
    static const Routine Real = find<Routine>("SDL_InitSubSystem");
    return Real != nullptr ? Real(flags) : -1;
}

// The routines without a result do nothing when they were not found, so clean-up code can call
// them without asking whether the library loaded.
void SDL_QuitSubSystem(Uint32 flags) {
    using Routine = void (*)(Uint32 flags);
    static const Routine Real = find<Routine>("SDL_QuitSubSystem");
    if (Real != nullptr)
        Real(flags);
}

// This shuts SDL down but does not unload the library, so the cached pointers stay good for a
// later SDL_Init.
void SDL_Quit(void) {
    using Routine = void (*)(void);
    static const Routine Real = find<Routine>("SDL_Quit");
    if (Real != nullptr)
        Real();
}

// Hints are usually set ahead of SDL_Init, so this may well be the call that loads the library.
// SDL_FALSE says the hint was not taken.
SDL_bool SDL_SetHint(const char* name, const char* value) {
    using Routine = SDL_bool (*)(const char* name, const char* value);
    static const Routine Real = find<Routine>("SDL_SetHint");
    return Real != nullptr ? Real(name, value) : SDL_FALSE;
}

// Null is also SDL's answer for a hint that is not set, so callers need no extra case.
const char* SDL_GetHint(const char* name) {
    using Routine = const char* (*)(const char* name);
    static const Routine Real = find<Routine>("SDL_GetHint");
    return Real != nullptr ? Real(name) : nullptr;
}

// A comparison has no value that means failure, and a fixed 0 would claim the strings are equal,
// so the C library's own comparison stands in.
int SDL_strcasecmp(const char* a, const char* b) {
    using Routine = int (*)(const char* a, const char* b);
    static const Routine Real = find<Routine>("SDL_strcasecmp");
    return Real != nullptr ? Real(a, b) : strcasecmp(a, b);
}

// Null is what SDL gives while no video driver is running; sdlWatchDisplay accepts it and does
// nothing.
const char* SDL_GetCurrentVideoDriver(void) {
    using Routine = const char* (*)(void);
    static const Routine Real = find<Routine>("SDL_GetCurrentVideoDriver");
    return Real != nullptr ? Real() : nullptr;
}

// On -1 the rectangle is left unwritten, so a caller must test the result before reading it.
int SDL_GetDisplayUsableBounds(int display, SDL_Rect* rect) {
    using Routine = int (*)(int display, SDL_Rect* rect);
    static const Routine Real = find<Routine>("SDL_GetDisplayUsableBounds");
    return Real != nullptr ? Real(display, rect) : -1;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    using Routine = SDL_Window* (*)(const char* title, int x, int y, int w, int h, Uint32 flags);
    static const Routine Real = find<Routine>("SDL_CreateWindow");
    return Real != nullptr ? Real(title, x, y, w, h, flags) : nullptr;
}

void SDL_DestroyWindow(SDL_Window* window) {
    using Routine = void (*)(SDL_Window * window);
    static const Routine Real = find<Routine>("SDL_DestroyWindow");
    if (Real != nullptr)
        Real(window);
}

void SDL_SetWindowMinimumSize(SDL_Window* window, int w, int h) {
    using Routine = void (*)(SDL_Window * window, int w, int h);
    static const Routine Real = find<Routine>("SDL_SetWindowMinimumSize");
    if (Real != nullptr)
        Real(window, w, h);
}

int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    using Routine = int (*)(SDL_Window * window, Uint32 flags);
    static const Routine Real = find<Routine>("SDL_SetWindowFullscreen");
    return Real != nullptr ? Real(window, flags) : -1;
}

// SDL uses 0 and 1 for a hidden and a shown cursor, so only a negative value can mean failure.
int SDL_ShowCursor(int toggle) {
    using Routine = int (*)(int toggle);
    static const Routine Real = find<Routine>("SDL_ShowCursor");
    return Real != nullptr ? Real(toggle) : -1;
}

// sdlPictureAttach and sdlPictureShow both test for null and return false, so a missing surface is
// never drawn into.
SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
    using Routine = SDL_Surface* (*)(SDL_Window * window);
    static const Routine Real = find<Routine>("SDL_GetWindowSurface");
    return Real != nullptr ? Real(window) : nullptr;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    using Routine = int (*)(SDL_Window * window, const SDL_Rect* rects, int count);
    static const Routine Real = find<Routine>("SDL_UpdateWindowSurfaceRects");
    return Real != nullptr ? Real(window, rects, count) : -1;
}

// A nonzero result makes sdlPictureShow return before it touches the pixels, and without calling
// SDL_UnlockSurface.
int SDL_LockSurface(SDL_Surface* surface) {
    using Routine = int (*)(SDL_Surface * surface);
    static const Routine Real = find<Routine>("SDL_LockSurface");
    return Real != nullptr ? Real(surface) : -1;
}

void SDL_UnlockSurface(SDL_Surface* surface) {
    using Routine = void (*)(SDL_Surface * surface);
    static const Routine Real = find<Routine>("SDL_UnlockSurface");
    if (Real != nullptr)
        Real(surface);
}

int SDL_FillRect(SDL_Surface* surface, const SDL_Rect* rect, Uint32 colour) {
    using Routine = int (*)(SDL_Surface * surface, const SDL_Rect* rect, Uint32 colour);
    static const Routine Real = find<Routine>("SDL_FillRect");
    return Real != nullptr ? Real(surface, rect, colour) : -1;
}

// There is no failure value here, since 0 is itself a possible pixel value. The format argument
// comes from an SDL surface, which does not exist without the library.
Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b) {
    using Routine = Uint32 (*)(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b);
    static const Routine Real = find<Routine>("SDL_MapRGB");
    return Real != nullptr ? Real(format, r, g, b) : 0;
}

// Null is SDL's own failure value for a renderer, as it is for the window and texture routines.
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    using Routine = SDL_Renderer* (*)(SDL_Window * window, int index, Uint32 flags);
    static const Routine Real = find<Routine>("SDL_CreateRenderer");
    return Real != nullptr ? Real(window, index, flags) : nullptr;
}

void SDL_DestroyRenderer(SDL_Renderer* renderer) {
    using Routine = void (*)(SDL_Renderer * renderer);
    static const Routine Real = find<Routine>("SDL_DestroyRenderer");
    if (Real != nullptr)
        Real(renderer);
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    using Routine = SDL_Texture* (*)(SDL_Renderer * renderer, Uint32 format, int access, int w, int h);
    static const Routine Real = find<Routine>("SDL_CreateTexture");
    return Real != nullptr ? Real(renderer, format, access, w, h) : nullptr;
}

void SDL_DestroyTexture(SDL_Texture* texture) {
    using Routine = void (*)(SDL_Texture * texture);
    static const Routine Real = find<Routine>("SDL_DestroyTexture");
    if (Real != nullptr)
        Real(texture);
}

// Looked up by itself like the others, so a library without this routine costs only the scale
// mode: the caller gets -1 and the rest keeps working.
int SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
    using Routine = int (*)(SDL_Texture * texture, SDL_ScaleMode mode);
    static const Routine Real = find<Routine>("SDL_SetTextureScaleMode");
    return Real != nullptr ? Real(texture, mode) : -1;
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    using Routine = int (*)(SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch);
    static const Routine Real = find<Routine>("SDL_UpdateTexture");
    return Real != nullptr ? Real(texture, rect, pixels, pitch) : -1;
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    using Routine = int (*)(SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    static const Routine Real = find<Routine>("SDL_SetRenderDrawColor");
    return Real != nullptr ? Real(renderer, r, g, b, a) : -1;
}

int SDL_RenderClear(SDL_Renderer* renderer) {
    using Routine = int (*)(SDL_Renderer * renderer);
    static const Routine Real = find<Routine>("SDL_RenderClear");
    return Real != nullptr ? Real(renderer) : -1;
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to) {
    using Routine =
        int (*)(SDL_Renderer * renderer, SDL_Texture * texture, const SDL_Rect* from, const SDL_Rect* to);
    static const Routine Real = find<Routine>("SDL_RenderCopy");
    return Real != nullptr ? Real(renderer, texture, from, to) : -1;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Routine = void (*)(SDL_Renderer * renderer);
    static const Routine Real = find<Routine>("SDL_RenderPresent");
    if (Real != nullptr)
        Real(renderer);
}

// As with the display bounds, w and h are not written when this returns -1.
int SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h) {
    using Routine = int (*)(SDL_Renderer * renderer, int* w, int* h);
    static const Routine Real = find<Routine>("SDL_GetRendererOutputSize");
    return Real != nullptr ? Real(renderer, w, h) : -1;
}

// 0 means that no event is pending, so a loop that drains the queue ends at once and event is left
// as it was.
int SDL_PollEvent(SDL_Event* event) {
    using Routine = int (*)(SDL_Event * event);
    static const Routine Real = find<Routine>("SDL_PollEvent");
    return Real != nullptr ? Real(event) : 0;
}

// 0 reads as a timeout, but without the library it comes back immediately instead of after timeout
// milliseconds.
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    using Routine = int (*)(SDL_Event * event, int timeout);
    static const Routine Real = find<Routine>("SDL_WaitEventTimeout");
    return Real != nullptr ? Real(event, timeout) : 0;
}

void SDL_StartTextInput(void) {
    using Routine = void (*)(void);
    static const Routine Real = find<Routine>("SDL_StartTextInput");
    if (Real != nullptr)
        Real();
}

// 0 is never a valid device id, which is why it serves as the failure value here and not -1.
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* wanted,
                                      SDL_AudioSpec* obtained, int changes) {
    using Routine = SDL_AudioDeviceID (*)(const char* device, int capture, const SDL_AudioSpec* wanted,
                                          SDL_AudioSpec* obtained, int changes);
    static const Routine Real = find<Routine>("SDL_OpenAudioDevice");
    return Real != nullptr ? Real(device, capture, wanted, obtained, changes) : 0;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID device) {
    using Routine = void (*)(SDL_AudioDeviceID device);
    static const Routine Real = find<Routine>("SDL_CloseAudioDevice");
    if (Real != nullptr)
        Real(device);
}

// SDL opens a device paused; its callback starts only after a call with pause 0.
void SDL_PauseAudioDevice(SDL_AudioDeviceID device, int pause) {
    using Routine = void (*)(SDL_AudioDeviceID device, int pause);
    static const Routine Real = find<Routine>("SDL_PauseAudioDevice");
    if (Real != nullptr)
        Real(device, pause);
}

}  // extern "C"
