// The browser site's icons, drawn by the emulated PC from the tutor's own logo: run on node by the
// browser build (cmake/web.cmake) as `tallywhirl_icons SITE_DIR`, it writes icon-192.png and
// icon-512.png there. The logo is drawn on the VGA screen, cut out with a black margin to a square,
// and each icon is that square scaled by a whole number, so its pixels stay crisp.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/present.h"
#include "program/startup.h"
#include "program/title.h"
#include "toolkit/drawing_state.h"

// clang-format off
// Writes width x height 0xFFRRGGBB pixels as a PNG file (web/icons_pre.js); returns 0 when it failed.
EM_JS(int, twWritePng, (const char* path, const uint32_t* pixels, int width, int height),
      { return Module.writePng(UTF8ToString(path), HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height),
                               width, height) ? 1 : 0; });
// clang-format on

namespace {

// Nothing waits or sounds while the logo is drawn; the host only has to exist.
int64_t noTime() {
    return 0;
}
void noWait(int64_t) {}
void noKeys() {}
void noSpeaker(int64_t, int) {}
void endNow(int status) {
    std::exit(status);
}

const pc::Host IconHost = [] {
    pc::Host h;
    h.nowMs = noTime;
    h.calendarStartSeconds = noTime;
    h.waitUntil = noWait;
    h.waitForKey = noKeys;
    h.pollKeys = noKeys;
    h.speaker = noSpeaker;
    h.terminate = endNow;
    return h;
}();

struct Box {
    int left = 0;
    int top = 0;
    int right = -1;  // inclusive
    int bottom = -1;
};

// The smallest box around every pixel that is not the background's.
Box drawnBox(const pc::RgbImage& image) {
    Box box{image.width, image.height, -1, -1};
    const uint32_t background = image.pixels[0];
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixels[static_cast<size_t>(y) * image.width + x] == background)
                continue;
            box.left = x < box.left ? x : box.left;
            box.right = x > box.right ? x : box.right;
            box.top = y < box.top ? y : box.top;
            box.bottom = y > box.bottom ? y : box.bottom;
        }
    }
    return box;
}

// A side x side square of the image centred on the box, scaled by a whole number; outside the image
// it is the background.
std::vector<uint32_t> squareAround(const pc::RgbImage& image, const Box& box, int side, int scale) {
    const int centreX = (box.left + box.right + 1) / 2;
    const int centreY = (box.top + box.bottom + 1) / 2;
    const int left = centreX - side / 2;
    const int top = centreY - side / 2;
    const int size = side * scale;
    std::vector<uint32_t> out(static_cast<size_t>(size) * size, image.pixels[0]);
    for (int y = 0; y < size; ++y) {
        const int sourceY = top + y / scale;
        if (sourceY < 0 || sourceY >= image.height)
            continue;
        for (int x = 0; x < size; ++x) {
            const int sourceX = left + x / scale;
            if (sourceX >= 0 && sourceX < image.width)
                out[static_cast<size_t>(y) * size + x] =
                    image.pixels[static_cast<size_t>(sourceY) * image.width + sourceX];
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallywhirl_icons SITE_DIR\n");
        return 64;
    }
    pc::resetMachine(*pc::findAdapter("vga"), &IconHost);
    setupGraphics();
    // The block in the light cyan of the title panel (the colour program's 59) rather than white.
    drawing.foregroundColour = 59;
    drawFinishedLogo();
    pc::RgbImage image;
    pc::renderScreen(pc::machine(), image);
    const Box box = drawnBox(image);
    if (box.right < box.left) {
        std::fprintf(stderr, "tallywhirl_icons: the logo drew nothing\n");
        return 1;
    }
    // The square is the logo with a margin; 192 shows it at its own pixels, 512 at twice their size.
    struct Icon {
        const char* name;
        int side;
        int scale;
    };
    const Icon icons[] = {{"icon-192.png", 192, 1}, {"icon-512.png", 256, 2}};
    for (const Icon& icon : icons) {
        const std::vector<uint32_t> pixels = squareAround(image, box, icon.side, icon.scale);
        const std::string path = std::string(argv[1]) + "/" + icon.name;
        if (twWritePng(path.c_str(), pixels.data(), icon.side * icon.scale, icon.side * icon.scale) == 0) {
            std::fprintf(stderr, "tallywhirl_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
