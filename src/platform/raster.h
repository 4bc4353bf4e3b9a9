// Clipped pixel primitives of the graphics kernel, shared by the shape routines and the text renderer.
// Every routine clips to the framebuffer first and never writes outside it.
#pragma once

#include <cstdint>
#include <cstring>

namespace pc::raster {

// Sets n bytes (n >= 1) to colour, unclipped. Most runs the kernel writes (the spans of stroked text,
// the rows of thick pixels and small curves) are a pixel or a few long, where a call of memset costs
// more than the stores: those are written as one or two (overlapping) stores.
inline void setRun(uint8_t* run, size_t n, uint8_t colour) {
    if (n == 1) {
        *run = colour;
        return;
    }
    if (n > 16) {
        std::memset(run, colour, n);
        return;
    }
    const uint64_t eight = uint64_t(colour) * 0x0101010101010101ull;
    if (n >= 8) {
        std::memcpy(run, &eight, 8);
        std::memcpy(run + n - 8, &eight, 8);
    } else if (n >= 4) {
        const uint32_t four = uint32_t(eight);
        std::memcpy(run, &four, 4);
        std::memcpy(run + n - 4, &four, 4);
    } else {
        const uint16_t two = uint16_t(eight);
        std::memcpy(run, &two, 2);
        std::memcpy(run + n - 2, &two, 2);
    }
}

// The colour the adapter actually stores for a colour number: the low four bits on the 16-colour
// adapters; 1 for any non-zero colour on the two-colour ones.
uint8_t physicalColour(int colour);

// One pixel in a physical colour; off-screen pixels are dropped.
void plot(int x, int y, uint8_t physical);
// A horizontal run from x1 to x2 (either order, both included).
void hline(int x1, int x2, int y, uint8_t physical);
// A solid one-pixel line between the two points (both included).
void thinLine(int x1, int y1, int x2, int y2, uint8_t physical);

}  // namespace pc::raster
