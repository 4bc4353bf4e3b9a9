// The SDL host's picture drawn straight into the window's own surface, no renderer: each changed row
// of the screen is converted and scaled (nearest sample, so pixels stay crisp) into the 4:3 display
// area, and only the window rows that changed are sent to the display. Nothing of a graphics stack is
// loaded for it: on X11 the surface is shared memory the server reads.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace pc {

struct SdlPicture {
    SDL_Window* window = nullptr;
    bool valid = false;  // the window shows `shown` whole (else the next show draws everything)
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    bool textMode = false;
    int sourceWidth = 0;
    int sourceHeight = 0;
    std::vector<uint8_t> shownIndexed;  // graphics: the framebuffer as last shown
    std::vector<uint32_t> shownText;    // text mode: the text screen's pixels as last shown
    std::vector<uint32_t> textPixels;   // text mode: the text screen now
    std::vector<int> columnOf;          // display-area column -> source column
    std::vector<int> firstRowOf;        // source row -> its first display-area row (one more entry)
    std::vector<SDL_Rect> rects;        // window rows sent to the display
    std::vector<uint32_t> row;          // one display-area row
};

// Whether the window has a surface the picture can draw into (32-bit pixels); when it has not, the host
// presents through a renderer instead.
bool sdlPictureAttach(SdlPicture& picture, SDL_Window* window);

// Shows what the machine shows now. `everything` redraws the whole window (exposed, resized); otherwise
// only the rows that differ from the last picture are converted and sent. Returns false when nothing
// had to be sent.
bool sdlPictureShow(SdlPicture& picture, const Machine& machine, bool everything);

}  // namespace pc
