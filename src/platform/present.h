// What the screen shows, as RGB pixels: the framebuffer through the adapter's palette, or the text
// screen. Used by the SDL host to present frames and by the headless host for screenshots.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace pc {

// The 16 colours of the EGA/VGA palette as 0xFFRRGGBB.
extern const uint32_t Palette16[16];

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xFFRRGGBB, row by row
};

// The text screen is drawn with 8 x 16 cells: 640 x 400 pixels.
constexpr int TextScreenWidth = 640;
constexpr int TextScreenHeight = 400;

// Converts the framebuffer to 0xFFRRGGBB pixels (width * height of them) for the adapter.
void convertFramebuffer(const Framebuffer& frame, const Adapter& adapter, uint32_t* out);
// Renders the text screen at 640 x 400 into out.
void renderTextScreen(const TextScreen& text, uint32_t* out);
// Whatever the machine shows now: the text screen in text mode, otherwise the framebuffer.
void renderScreen(const Machine& machine, RgbImage& out);

}  // namespace pc
