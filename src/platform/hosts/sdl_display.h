// The window system's connection under the SDL host: when it breaks (the X server ends at a logout, a
// crash of the desktop, a dropped remote connection), Xlib's own answer is to print a line and call
// exit() from wherever the program was; the host wants its own quit path instead.
#pragma once

namespace pc {

// Calls onLost, which must not return, when the X connection SDL opened breaks. Nothing when SDL's
// video driver is not X11 (a quit event of another driver takes the quit path as ever).
void sdlWatchDisplay(const char* videoDriver, void (*onLost)());

}  // namespace pc
