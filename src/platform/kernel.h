// Internals shared by the graphics kernel's own files (graphics, shapes, fills, arcs, images).
// The program never includes this; the text renderer uses raster.h.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/machine.h"

namespace pc::kernel {

// Puts the drawing state back to what initgraph and setgraphmode leave.
void resetGraphicsState();

// ---- Fills ----------------------------------------------------------------------------------------
// The current fill style and colour, prepared once per drawing operation for spans within
// [xmin, xmax] (screen columns; clipped here).
void prepareFill(int xmin, int xmax);
// One horizontal span in the prepared fill, clipped. Patterns are aligned to the screen.
void fillSpan(int x1, int x2, int y);
// A rectangle (corners in any order, clipped) in the current fill: prepares and fills in one go.
void fillRect(int left, int top, int right, int bottom);
// The 8 rows of a fill pattern (bit 7 the leftmost pixel of each 8), including the user pattern.
const uint8_t* fillPatternRows(int pattern);

// ---- Lines ----------------------------------------------------------------------------------------
// A line in the current colour, line style and thickness.
void drawStyledLine(int x1, int y1, int x2, int y2);
// A thick (3 by 3) dot in a physical colour, clipped.
void plotThick(int x, int y, uint8_t physical);

inline int64_t floorDiv(int64_t n, int64_t d) {  // d > 0
    int64_t q = n / d;
    if ((n % d) != 0 && n < 0)
        --q;
    return q;
}

// Visits every pixel of the line between the two points (both included), in an order that does not
// depend on which end is given first, so drawing a line again in colour 0 erases it exactly.
// The minor coordinate of each pixel is the true one rounded to the nearest (ties upward). Only the
// part within `margin` pixels of the screen is walked, so far-off coordinates cost nothing.
// pixel(x, y, index) gets the pixel and its step number along the major axis.
template <class Pixel>
void walkLine(int x1, int y1, int x2, int y2, int margin, Pixel&& pixel) {
    const Framebuffer& f = machine().frame;
    const int64_t dx = int64_t(x2) - x1;
    const int64_t dy = int64_t(y2) - y1;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    int64_t a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
    if (a1 > a2 || (a1 == a2 && b1 > b2)) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int64_t da = a2 - a1;
    const int64_t db = b2 - b1;
    const int64_t limitA = (xMajor ? f.width : f.height) - 1 + margin;
    const int64_t limitB = (xMajor ? f.height : f.width) - 1 + margin;
    const int64_t lo = a1 > -margin ? a1 : -margin;
    const int64_t hi = a2 < limitA ? a2 : limitA;
    if (lo > hi)
        return;
    if (da == 0) {
        if (b1 >= -margin && b1 <= limitB) {
            xMajor ? pixel(int(a1), int(b1), 0) : pixel(int(b1), int(a1), 0);
        }
        return;
    }
    // b(a) = b1 + floor((2 (a - a1) db + da) / (2 da)), kept as quotient and remainder.
    // The first numerator can exceed 64 bits when the line starts far off the screen.
    const int64_t den = 2 * da;
    int64_t q = 0;
    int64_t r = 0;
    constexpr int64_t Small = int64_t(1) << 30;
    if (lo - a1 < Small && db < Small && db > -Small) {
        const int64_t num = 2 * (lo - a1) * db + da;
        q = floorDiv(num, den);
        r = num - q * den;
    } else {
        const __int128 num = __int128(2) * (lo - a1) * db + da;
        __int128 q128 = num / den;
        if (num % den != 0 && num < 0)
            --q128;
        q = int64_t(q128);
        r = int64_t(num - q128 * den);
    }
    for (int64_t a = lo; a <= hi; ++a) {
        const int64_t b = b1 + q;
        if (b >= -margin && b <= limitB) {
            xMajor ? pixel(int(a), int(b), int(a - a1)) : pixel(int(b), int(a), int(a - a1));
        }
        r += 2 * db;
        if (r >= den) {
            r -= den;
            ++q;
        } else if (r < 0) {
            r += den;
            --q;
        }
    }
}

// ---- Arcs -----------------------------------------------------------------------------------------
// The vertical radius that makes a circle of horizontal radius r look round on the 4:3 display.
int verticalRadius(int r);

}  // namespace pc::kernel
