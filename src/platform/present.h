// What the screen shows, as RGB pixels: the framebuffer through the adapter's palette, or the text
// screen. Used by the SDL host to present frames and by the headless host for screenshots.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace pc {

// The colour an EGA palette register value shows, as 0xFFRRGGBB. The value is six bits, rgbRGB: the
// low three are the full-intensity red, green and blue (0xAA each), the high three add a third
// intensity (0x55 each).
constexpr uint32_t egaRegisterRgb(int value) {
    const auto channel = [value](int primary, int secondary) {
        return uint32_t(((value >> primary) & 1) * 0xAA + ((value >> secondary) & 1) * 0x55);
    };
    return 0xFF000000u | channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

// The platform's documented default palette: the register value of each of the 16 colours. Brown (6)
// is 20, not 6, and the intense colours 8 to 15 are 56 to 63; the program's bright colour numbers 57 to
// 63 are these register values.
inline constexpr uint8_t DefaultPaletteRegisters[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                        56, 57, 58, 59, 60, 61, 62, 63};
// The 16 colours the EGA and VGA show by default, as 0xFFRRGGBB: those of DefaultPaletteRegisters.
inline constexpr uint32_t Palette16[16] = {
    egaRegisterRgb(DefaultPaletteRegisters[0]),  egaRegisterRgb(DefaultPaletteRegisters[1]),
    egaRegisterRgb(DefaultPaletteRegisters[2]),  egaRegisterRgb(DefaultPaletteRegisters[3]),
    egaRegisterRgb(DefaultPaletteRegisters[4]),  egaRegisterRgb(DefaultPaletteRegisters[5]),
    egaRegisterRgb(DefaultPaletteRegisters[6]),  egaRegisterRgb(DefaultPaletteRegisters[7]),
    egaRegisterRgb(DefaultPaletteRegisters[8]),  egaRegisterRgb(DefaultPaletteRegisters[9]),
    egaRegisterRgb(DefaultPaletteRegisters[10]), egaRegisterRgb(DefaultPaletteRegisters[11]),
    egaRegisterRgb(DefaultPaletteRegisters[12]), egaRegisterRgb(DefaultPaletteRegisters[13]),
    egaRegisterRgb(DefaultPaletteRegisters[14]), egaRegisterRgb(DefaultPaletteRegisters[15]),
};

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xFFRRGGBB, row by row
};

// The text screen is drawn with 8 x 16 cells: 640 x 400 pixels.
constexpr int TextScreenWidth = 640;
constexpr int TextScreenHeight = 400;

// What each byte of the adapter's framebuffer shows as, 0xFFRRGGBB.
void framebufferColours(const Adapter& adapter, uint32_t (&lookup)[256]);
// Converts the framebuffer to 0xFFRRGGBB pixels (width * height of them) for the adapter.
void convertFramebuffer(const Framebuffer& frame, const Adapter& adapter, uint32_t* out);
// The same for the rows from firstRow up to endRow only; out holds those rows' pixels.
void convertFramebufferRows(const Framebuffer& frame, const Adapter& adapter, int firstRow, int endRow,
                            uint32_t* out);
// Renders the text screen at 640 x 400 into out.
void renderTextScreen(const TextScreen& text, uint32_t* out);
// Whatever the machine shows now: the text screen in text mode, otherwise the framebuffer.
void renderScreen(const Machine& machine, RgbImage& out);

}  // namespace pc
