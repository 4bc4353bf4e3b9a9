// Clipped pixel primitives. The framebuffer is width * height bytes, row by row; before initgraph it
// is empty, and everything here then draws nothing.
#include "platform/raster.h"

#include <cstring>

#include "platform/kernel.h"
#include "platform/machine.h"

namespace pc::raster {

uint8_t physicalColour(int colour) {
    // The 16-colour adapters decode only the low four bits; the two-colour ones have one foreground.
    if (machine().adapter.colours == 2)
        return colour != 0 ? 1 : 0;
    return uint8_t(colour & 0x0F);
}

void plot(int x, int y, uint8_t physical) {
    Framebuffer& f = machine().frame;
    if (x < 0 || y < 0 || x >= f.width || y >= f.height)
        return;
    f.pixels[size_t(y) * size_t(f.width) + size_t(x)] = physical;
}

void hline(int x1, int x2, int y, uint8_t physical) {
    Framebuffer& f = machine().frame;
    if (y < 0 || y >= f.height)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (x2 < 0 || x1 >= f.width)
        return;
    if (x1 < 0)
        x1 = 0;
    if (x2 >= f.width)
        x2 = f.width - 1;
    setRun(&f.pixels[size_t(y) * size_t(f.width) + size_t(x1)], size_t(x2 - x1 + 1), physical);
}

void thinLine(int x1, int y1, int x2, int y2, uint8_t physical) {
    if (y1 == y2) {
        hline(x1, x2, y1, physical);
        return;
    }
    Framebuffer& f = machine().frame;
    const size_t width = size_t(f.width);
    uint8_t* pixels = f.pixels.data();
    kernel::walkLine(
        x1, y1, x2, y2, 0,
        // By value: a byte store may alias what a reference points at.
        [pixels, width, physical](int x, int y, int) { pixels[size_t(y) * width + size_t(x)] = physical; });
}

}  // namespace pc::raster
