// The screen as RGB pixels: the indexed framebuffer through the adapter's palette, or the text screen
// drawn with the 8 x 16 code page 437 font.
#include "platform/present.h"

#include "platform/fonts/fonts.h"

namespace pc {

namespace {

constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t White = 0xFFFFFFFF;

}  // namespace

// The 16-colour adapters decode the low four bits; the two-colour ones light a pixel for any non-zero
// value.
void framebufferColours(const Adapter& adapter, uint32_t (&lookup)[256]) {
    if (adapter.colours == 16) {
        // All 256 entries are filled, so a pixel byte with high bits set still has a colour: 0x1E
        // shows as colour 14.
        for (int i = 0; i < 256; ++i) lookup[i] = Palette16[i & 0x0F];
    } else {
        lookup[0] = Black;
        for (int i = 1; i < 256; ++i) lookup[i] = White;
    }
}

void convertFramebuffer(const Framebuffer& frame, const Adapter& adapter, uint32_t* out) {
    convertFramebufferRows(frame, adapter, 0, frame.height, out);
}

void convertFramebufferRows(const Framebuffer& frame, const Adapter& adapter, int firstRow, int endRow,
                            uint32_t* out) {
    // An empty range leaves out untouched. Past this test the row count is at least 1, so the
    // casts to size_t below cannot wrap.
    if (firstRow < 0 || endRow <= firstRow || frame.width <= 0)
        return;
    uint32_t lookup[256];
    framebufferColours(adapter, lookup);
    const size_t width = static_cast<size_t>(frame.width);
    const size_t count = width * static_cast<size_t>(endRow - firstRow);
    // One row too many blackens the whole band: at height 200, rows 190 up to 201 give eleven
    // black rows, not ten drawn ones and a black one.
    if (frame.height < 0 || frame.pixels.size() < width * static_cast<size_t>(frame.height) ||
        endRow > frame.height) {
        // A framebuffer that was never sized shows black rather than reading past its end.
        for (size_t i = 0; i < count; ++i) out[i] = Black;
        return;
    }
    // Only the source is offset by firstRow; that row's first pixel lands in out[0]. At width 640,
    // firstRow 10 starts reading at byte 6400.
    const uint8_t* in = frame.pixels.data() + width * static_cast<size_t>(firstRow);
    for (size_t i = 0; i < count; ++i) out[i] = lookup[in[i]];
}

void renderTextScreen(const TextScreen& text, uint32_t* out) {
    constexpr int CellWidth = 8;
    constexpr int CellHeight = 16;
    for (int row = 0; row < TextScreen::Rows; ++row) {
        for (int column = 0; column < TextScreen::Columns; ++column) {
            const uint8_t* glyph = fonts::Bitmap8x16[text.chars[row][column]];
            const uint8_t attr = text.attrs[row][column];
            const uint32_t ink = Palette16[attr & 0x0F];
            // All four high bits choose the paper, so backgrounds can be bright too: 0x1E is
            // colour 14 on colour 1, and 0xF0 is black on white.
            const uint32_t paper = Palette16[attr >> 4];
            // Top left pixel of the cell in the 640-wide image: row 2, column 3 starts at 2 * 16 *
            // 640 + 3 * 8 = 20504.
            uint32_t* cell = out + static_cast<size_t>(row) * CellHeight * TextScreenWidth +
                             static_cast<size_t>(column) * CellWidth;
            for (int y = 0; y < CellHeight; ++y) {
                const uint8_t bits = glyph[y];
                uint32_t* line = cell + static_cast<size_t>(y) * TextScreenWidth;
                // Bit 7 is the leftmost pixel, so 0xC0 inks the first two.
                for (int x = 0; x < CellWidth; ++x) line[x] = (bits & (0x80 >> x)) ? ink : paper;
            }
        }
    }
}

void renderScreen(const Machine& machine, RgbImage& out) {
    if (machine.textMode) {
        out.width = TextScreenWidth;
        out.height = TextScreenHeight;
        out.pixels.resize(static_cast<size_t>(TextScreenWidth) * TextScreenHeight);
        renderTextScreen(machine.text, out.pixels.data());
        return;
    }
    out.width = machine.frame.width;
    out.height = machine.frame.height;
    // Resizing must come before data() is taken, as growing the vector can move its pixels. A 0 x
    // 0 frame gives an empty image, and the conversion then returns at once.
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    convertFramebuffer(machine.frame, machine.adapter, out.pixels.data());
}

}  // namespace pc
