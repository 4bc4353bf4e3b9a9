// The X connection is SDL's (the executable loads SDL, and SDL loads Xlib, at run time), so the
// handler is set through the Xlib that SDL already loaded; an Xlib that is not loaded is not looked for.
#include "platform/hosts/sdl_display.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace pc {

namespace {

// Xlib's handler of a broken connection: int (*)(Display*). It must not return (Xlib then exits).
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

constexpr const char* XlibName = "libX11.so.6";

void (*lostRoutine)() = nullptr;

int onBrokenConnection(void*) {
    if (lostRoutine != nullptr)
        lostRoutine();
    std::_Exit(1);  // lostRoutine ends the program; this only satisfies Xlib's contract
}

}  // namespace

void sdlWatchDisplay(const char* videoDriver, void (*onLost)()) {
    if (videoDriver == nullptr || std::strcmp(videoDriver, "x11") != 0)
        return;
    void* xlib = dlopen(XlibName, RTLD_NOW | RTLD_NOLOAD | RTLD_LOCAL);
    if (xlib == nullptr)
        return;
    const auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler != nullptr) {
        lostRoutine = onLost;
        setHandler(onBrokenConnection);
    }
    // The handle only counted one more use of a library SDL keeps loaded.
    dlclose(xlib);
}

}  // namespace pc
