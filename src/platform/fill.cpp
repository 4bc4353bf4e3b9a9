// Fill patterns and filled spans.
//
// Patterns are 8 x 8 bits (bit 7 the leftmost pixel), aligned to the screen: pixel (x, y) takes bit
// 7 - (x & 7) of row y & 7, so neighbouring shapes in one style join without seams. Set bits are
// drawn in the fill colour and clear bits in colour 0.
//
// For speed a fill is prepared once per operation: a solid colour becomes memset per span; a pattern
// becomes its eight rows expanded to bytes over the columns the operation touches, so each span is a
// single memcpy from the prepared row.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/kernel.h"
#include "platform/machine.h"
#include "platform/raster.h"

namespace pc::kernel {

namespace {

using Pattern = std::array<uint8_t, 8>;

// The platform's documented fill patterns, indexed by FillPattern (UserFill is the state's own
// pattern): one byte a row from the top, bit 7 the leftmost pixel. Programs written for the platform
// chose their hatches by these looks, so they are kept bit for bit.
constexpr Pattern FillPatterns[12] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill: all background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill: two-row horizontal bars
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill: thin "/"
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SlashFill: thick "/"
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BkSlashFill: thick "\"
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LtBkSlashFill: close thin "\"
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill: square grid, 4 pixels
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill: diagonal grid
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill: 2 x 1 checks
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill: sparse dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill: dense dots
};

struct PreparedFill {
    bool solid = true;
    uint8_t colour = 0;
    int xmin = 0;
    int xmax = -1;
    std::vector<uint8_t> rows[8];  // indexed by screen column
};

PreparedFill prepared;

}  // namespace

const uint8_t* fillPatternRows(int pattern) {
    if (pattern == UserFill)
        return machine().graphics.userFill;
    if (pattern < 0 || pattern >= UserFill)
        pattern = SolidFill;
    return FillPatterns[pattern].data();
}

void prepareFill(int xmin, int xmax) {
    const GraphicsState& g = machine().graphics;
    const Framebuffer& f = machine().frame;
    if (xmin < 0)
        xmin = 0;
    if (xmax >= f.width)
        xmax = f.width - 1;
    prepared.xmin = xmin;
    prepared.xmax = xmax;
    const uint8_t colour = raster::physicalColour(g.fillColour);
    const uint8_t* rows = fillPatternRows(g.fillPattern);
    bool allSet = true;
    bool allClear = true;
    for (int i = 0; i < 8; ++i) {
        allSet = allSet && rows[i] == 0xFF;
        allClear = allClear && rows[i] == 0x00;
    }
    if (allSet || allClear || colour == 0) {
        prepared.solid = true;
        prepared.colour = allSet ? colour : 0;
        return;
    }
    prepared.solid = false;
    if (xmin > xmax)
        return;
    // Each row: its 8 pixels from the 8-aligned column at or left of xmin, then doubled by copying
    // until it reaches xmax.
    const size_t from = size_t(xmin) & ~size_t(7);
    const size_t length = size_t(xmax) + 1 - from;
    for (int r = 0; r < 8; ++r) {
        std::vector<uint8_t>& row = prepared.rows[r];
        if (row.size() < size_t(f.width) + 8)
            row.resize(size_t(f.width) + 8);
        uint8_t* out = row.data() + from;
        for (int b = 0; b < 8; ++b) out[b] = (rows[r] & (0x80 >> b)) ? colour : 0;
        for (size_t done = 8; done < length; done *= 2)
            std::memcpy(out + done, out, std::min(done, length - done));
    }
}

void fillSpan(int x1, int x2, int y) {
    Framebuffer& f = machine().frame;
    if (y < 0 || y >= f.height)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (x1 < prepared.xmin)
        x1 = prepared.xmin;
    if (x2 > prepared.xmax)
        x2 = prepared.xmax;
    if (x1 < 0)
        x1 = 0;
    if (x2 >= f.width)
        x2 = f.width - 1;
    if (x1 > x2)
        return;
    uint8_t* dst = &f.pixels[size_t(y) * size_t(f.width) + size_t(x1)];
    if (prepared.solid) {
        raster::setRun(dst, size_t(x2 - x1 + 1), prepared.colour);
    } else {
        std::memcpy(dst, &prepared.rows[y & 7][size_t(x1)], size_t(x2 - x1 + 1));
    }
}

void fillRect(int left, int top, int right, int bottom) {
    Framebuffer& f = machine().frame;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right < 0 || bottom < 0 || left >= f.width || top >= f.height)
        return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, f.width - 1);
    bottom = std::min(bottom, f.height - 1);
    prepareFill(left, right);
    const size_t width = size_t(f.width);
    const size_t count = size_t(right - left + 1);
    uint8_t* first = &f.pixels[size_t(top) * width + size_t(left)];
    if (prepared.solid) {
        if (count == width) {  // whole rows are one block
            std::memset(first, prepared.colour, count * size_t(bottom - top + 1));
            return;
        }
        for (int y = top; y <= bottom; ++y, first += width) std::memset(first, prepared.colour, count);
        return;
    }
    const int rows = bottom - top + 1;
    if (count == width && rows > 16) {
        // Whole rows: the first eight from the pattern, then that block of eight again and again,
        // which keeps the pattern's phase (it repeats every eight rows). Copying a block that stays
        // in the cache runs near the speed of memset, where a copy a row costs a call every row.
        for (int y = top; y < top + 8; ++y)
            std::memcpy(first + size_t(y - top) * width, &prepared.rows[y & 7][0], width);
        const size_t block = 8 * width;
        const size_t total = size_t(rows) * width;
        for (size_t done = block; done < total; done += block)
            std::memcpy(first + done, first, std::min(block, total - done));
        return;
    }
    for (int y = top; y <= bottom; ++y, first += width) {
        std::memcpy(first, &prepared.rows[y & 7][size_t(left)], count);
    }
}

}  // namespace pc::kernel
