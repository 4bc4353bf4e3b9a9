// The picture in the window surface. A source row r covers the display-area rows from firstRowOf[r] to
// firstRowOf[r + 1] - 1; it is converted and scaled across once, into the first of them, and copied
// into the others.
#include "platform/hosts/sdl_picture.h"

#include <cstring>

#include "platform/hosts/sdl_window.h"
#include "platform/present.h"

namespace pc {

namespace {

// The surface's pixel value of each framebuffer byte (as convertFramebuffer maps it).
void buildLookup(const SDL_PixelFormat* format, const Adapter& adapter, uint32_t (&lookup)[256]) {
    // With 16 colours only the low four bits pick the entry, so 0x1F shows as colour 15; otherwise
    // any nonzero byte is white. Converting the 256 values once spares a call to SDL_MapRGB for
    // each pixel.
    for (int i = 0; i < 256; ++i) {
        const uint32_t rgb =
            adapter.colours == 16 ? Palette16[i & 0x0F] : (i != 0 ? 0xFFFFFFFFu : 0xFF000000u);
        lookup[i] = SDL_MapRGB(format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    }
}

void layOut(SdlPicture& p, const SDL_Rect& area) {
    p.columnOf.resize(size_t(area.w));
    // Widened to 64 bits before multiplying. With a source of 320 and an area of 640 columns,
    // column 639 samples 639 * 320 / 640 = 319, the last one.
    for (int x = 0; x < area.w; ++x) p.columnOf[size_t(x)] = int(int64_t(x) * p.sourceWidth / area.w);
    // The extra entry comes out as area.h and closes the last row. For 200 rows on 480, rows 1 and
    // 2 start at 3 and 5, so row 1 covers 3 and 4.
    p.firstRowOf.resize(size_t(p.sourceHeight) + 1);
    // The first area row y with y * sourceHeight / area.h == r.
    for (int r = 0; r <= p.sourceHeight; ++r)
        p.firstRowOf[size_t(r)] = int((int64_t(r) * area.h + p.sourceHeight - 1) / p.sourceHeight);
    p.row.resize(size_t(area.w));
}

// Adds the window rows [top, bottom) to the rectangles to send, joining it to the last one when they
// touch.
void addRows(SdlPicture& p, int left, int width, int top, int bottom) {
    // Looking at the last rectangle is enough because rows arrive from top to bottom, with the
    // same left and width. One at y 10 with height 3, joined by rows 13 to 15 exclusive, grows to
    // height 5.
    if (!p.rects.empty()) {
        SDL_Rect& last = p.rects.back();
        if (last.y + last.h == top) {
            last.h = bottom - last.y;
            return;
        }
    }
    p.rects.push_back(SDL_Rect{left, top, width, bottom - top});
}

}  // namespace

bool sdlPictureAttach(SdlPicture& picture, SDL_Window* window) {
    // The reset clears valid, so the first show after attaching draws everything.
    picture = SdlPicture{};
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4)
        return false;
    picture.window = window;
    return true;
}

bool sdlPictureShow(SdlPicture& p, const Machine& m, bool everything) {
    // Fetched afresh on each show: SDL owns the surface and replaces it when the window is
    // resized, so a kept pointer could dangle.
    SDL_Surface* surface = SDL_GetWindowSurface(p.window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4)
        return false;
    const bool textMode = m.textMode;
    const int sourceWidth = textMode ? TextScreenWidth : m.frame.width;
    const int sourceHeight = textMode ? TextScreenHeight : m.frame.height;
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    // The rows below are read straight from this buffer, so one shorter than width * height would
    // be read past its end.
    if (!textMode && m.frame.pixels.size() < size_t(sourceWidth) * size_t(sourceHeight))
        return false;
    const SDL_Rect area = sdlDisplayArea(surface->w, surface->h);
    if (area.w <= 0 || area.h <= 0)
        return false;

    const bool layoutChanged = !p.valid || surface->w != p.surfaceWidth || surface->h != p.surfaceHeight ||
                               textMode != p.textMode || sourceWidth != p.sourceWidth ||
                               sourceHeight != p.sourceHeight;
    const bool all = everything || layoutChanged;
    if (layoutChanged) {
        p.surfaceWidth = surface->w;
        p.surfaceHeight = surface->h;
        p.textMode = textMode;
        p.sourceWidth = sourceWidth;
        p.sourceHeight = sourceHeight;
        layOut(p, area);
        // Only the buffer of the current mode is given a size. Its zeros are not mistaken for a
        // shown picture, since a changed layout sets `all`, which skips the comparison.
        p.shownIndexed.assign(textMode ? 0 : size_t(sourceWidth) * size_t(sourceHeight), 0);
        p.shownText.assign(textMode ? size_t(sourceWidth) * size_t(sourceHeight) : 0, 0);
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    // A null rectangle means the whole surface, so this also blackens the borders outside the
    // display area, which the row loop never writes.
    if (all)
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

    // Text pixels are 0xFFRRGGBB, which the usual 32-bit surfaces (XRGB, ARGB) take as they are.
    const SDL_PixelFormat* format = surface->format;
    const bool direct =
        format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u && format->Bmask == 0x000000FFu;
    uint32_t lookup[256];
    if (!textMode)
        buildLookup(surface->format, m.adapter, lookup);
    if (textMode) {
        p.textPixels.resize(size_t(TextScreenWidth) * TextScreenHeight);
        renderTextScreen(m.text, p.textPixels.data());
    }
    const size_t rowBytes = size_t(area.w) * 4;
    // Rows are stepped by pitch, which may be larger than the visible width times 4.
    uint8_t* const base =
        static_cast<uint8_t*>(surface->pixels) + size_t(area.y) * size_t(surface->pitch) + size_t(area.x) * 4;
    p.rects.clear();
    // One rectangle covers the whole window, borders included, so the loop adds none in this case.
    if (all)
        p.rects.push_back(SDL_Rect{0, 0, surface->w, surface->h});
    const size_t width = size_t(sourceWidth);
    for (int r = 0; r < sourceHeight; ++r) {
        const int top = p.firstRowOf[size_t(r)];
        const int bottom = p.firstRowOf[size_t(r) + 1];
        // With 200 source rows on 100 area rows, rows 1 and 2 both start at 1, so row 1 has
        // nothing to cover.
        if (top >= bottom)
            continue;  // a row the area is too short to show
        if (textMode) {
            const uint32_t* now = &p.textPixels[size_t(r) * width];
            uint32_t* shown = &p.shownText[size_t(r) * width];
            if (!all && std::memcmp(now, shown, width * 4) == 0)
                continue;
            // The remembered row must be updated together with the surface, or the next comparison
            // would skip or resend the wrong rows.
            std::memcpy(shown, now, width * 4);
            for (int x = 0; x < area.w; ++x) {
                const uint32_t rgb = now[p.columnOf[size_t(x)]];
                p.row[size_t(x)] =
                    direct ? rgb
                           : SDL_MapRGB(surface->format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
            }
        } else {
            const uint8_t* now = &m.frame.pixels[size_t(r) * width];
            uint8_t* shown = &p.shownIndexed[size_t(r) * width];
            if (!all && std::memcmp(now, shown, width) == 0)
                continue;
            std::memcpy(shown, now, width);
            for (int x = 0; x < area.w; ++x) p.row[size_t(x)] = lookup[now[p.columnOf[size_t(x)]]];
        }
        // These are rows of the display area; base already holds its offset, while the rectangles
        // below need area.x and area.y added.
        for (int y = top; y < bottom; ++y)
            std::memcpy(base + size_t(y) * size_t(surface->pitch), p.row.data(), rowBytes);
        if (!all)
            addRows(p, area.x, area.w, area.y + top, area.y + bottom);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    p.valid = true;
    // No row differed, so the surface is unchanged and nothing is sent.
    if (p.rects.empty())
        return false;
    SDL_UpdateWindowSurfaceRects(p.window, p.rects.data(), int(p.rects.size()));
    return true;
}

}  // namespace pc
