// Drawing state, lines, rectangles, bars and pixels.
#include <algorithm>
#include <cstdlib>

#include "platform/kernel.h"
#include "platform/machine.h"
#include "platform/raster.h"

namespace pc {

namespace {

// The platform's documented line styles: 16-pixel patterns, the first pixel in bit 15, repeated
// along the line's major axis from the end with the smaller major coordinate (so that a line drawn
// again the other way round in colour 0 erases it exactly).
constexpr unsigned SolidPattern = 0xFFFF;
constexpr unsigned DottedPattern = 0xCCCC;  // two on, two off
constexpr unsigned CenterPattern = 0xFC78;  // six on, three off, four on, three off
constexpr unsigned DashedPattern = 0xF8F8;  // five on, three off

void outlineRect(int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Thick horizontals reach one pixel further, so the corners are filled.
    const int reach = machine().graphics.lineThickness == ThickWidth ? 1 : 0;
    kernel::drawStyledLine(left - reach, top, right + reach, top);
    kernel::drawStyledLine(left - reach, bottom, right + reach, bottom);
    kernel::drawStyledLine(left, top, left, bottom);
    kernel::drawStyledLine(right, top, right, bottom);
}

}  // namespace

namespace kernel {

void plotThick(int x, int y, uint8_t physical) {
    Framebuffer& f = machine().frame;
    if (x >= 1 && y >= 1 && x + 1 < f.width && y + 1 < f.height) {
        // Wholly on the screen, the usual case: three rows of three, unclipped.
        const size_t width = size_t(f.width);
        uint8_t* const middle = f.pixels.data() + size_t(y) * width + size_t(x) - 1;
        for (uint8_t* row : {middle - width, middle, middle + width}) row[0] = row[1] = row[2] = physical;
        return;
    }
    for (int dy = -1; dy <= 1; ++dy) raster::hline(x - 1, x + 1, y + dy, physical);
}

void drawStyledLine(int x1, int y1, int x2, int y2) {
    const GraphicsState& g = machine().graphics;
    const uint8_t colour = raster::physicalColour(g.colour);
    const unsigned pattern = g.linePattern & 0xFFFF;
    const bool thick = g.lineThickness == ThickWidth;
    if (!thick && pattern == SolidPattern) {
        raster::thinLine(x1, y1, x2, y2, colour);
        return;
    }
    const int64_t dx = int64_t(x2) - x1;
    const int64_t dy = int64_t(y2) - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // A thick line is three thin ones side by side across its major axis.
    // By value: a byte store may alias what a reference points at, which would be loaded again.
    walkLine(x1, y1, x2, y2, thick ? 1 : 0, [pattern, thick, xMajor, colour](int x, int y, int step) {
        if (((pattern >> (15 - (step & 15))) & 1) == 0)
            return;
        if (!thick) {
            raster::plot(x, y, colour);
        } else if (xMajor) {
            for (int d = -1; d <= 1; ++d) raster::plot(x, y + d, colour);
        } else {
            raster::hline(x - 1, x + 1, y, colour);
        }
    });
}

}  // namespace kernel

void setcolor(int colour) {
    machine().graphics.colour = colour;
}
int getcolor() {
    return machine().graphics.colour;
}

void setlinestyle(int style, unsigned pattern, int thickness) {
    if (style < SolidLine || style > UserBitLine || (thickness != NormWidth && thickness != ThickWidth)) {
        machine().graphResult = GrError;
        return;
    }
    GraphicsState& g = machine().graphics;
    g.lineStyle = style;
    g.lineThickness = thickness;
    switch (style) {
        case SolidLine:
            g.linePattern = SolidPattern;
            break;
        case DottedLine:
            g.linePattern = DottedPattern;
            break;
        case CenterLine:
            g.linePattern = CenterPattern;
            break;
        case DashedLine:
            g.linePattern = DashedPattern;
            break;
        default:
            g.linePattern = pattern & 0xFFFF;
            break;
    }
}

void setfillstyle(int pattern, int colour) {
    if (pattern < EmptyFill || pattern > UserFill) {
        machine().graphResult = GrError;
        return;
    }
    machine().graphics.fillPattern = pattern;
    machine().graphics.fillColour = colour;
}

void setfillpattern(const char* pattern8x8, int colour) {
    if (pattern8x8 == nullptr) {
        machine().graphResult = GrError;
        return;
    }
    GraphicsState& g = machine().graphics;
    for (int i = 0; i < 8; ++i) g.userFill[i] = uint8_t(pattern8x8[i]);
    g.fillPattern = UserFill;
    g.fillColour = colour;
}

void moveto(int x, int y) {
    machine().graphics.currentX = x;
    machine().graphics.currentY = y;
}

void lineto(int x, int y) {
    GraphicsState& g = machine().graphics;
    kernel::drawStyledLine(g.currentX, g.currentY, x, y);
    g.currentX = x;
    g.currentY = y;
    frameChanged();
}

void linerel(int dx, int dy) {
    const GraphicsState& g = machine().graphics;
    lineto(g.currentX + dx, g.currentY + dy);
}

int getx() {
    return machine().graphics.currentX;
}
int gety() {
    return machine().graphics.currentY;
}

void line(int x1, int y1, int x2, int y2) {
    kernel::drawStyledLine(x1, y1, x2, y2);
    frameChanged();
}

void rectangle(int left, int top, int right, int bottom) {
    outlineRect(left, top, right, bottom);
    frameChanged();
}

void bar(int left, int top, int right, int bottom) {
    kernel::fillRect(left, top, right, bottom);
    frameChanged();
}

void bar3d(int left, int top, int right, int bottom, int depth, int topFlag) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    kernel::fillRect(left, top, right, bottom);
    outlineRect(left, top, right, bottom);
    if (depth > 0) {
        // The receding edges go up and to the right at three quarters of the depth.
        const int rise = depth * 3 / 4;
        kernel::drawStyledLine(right, bottom, right + depth, bottom - rise);
        kernel::drawStyledLine(right + depth, bottom - rise, right + depth, top - rise);
        kernel::drawStyledLine(right, top, right + depth, top - rise);
        // Without the top, bars can be stacked: the one above draws its own front edge there.
        if (topFlag != 0) {
            kernel::drawStyledLine(right + depth, top - rise, left + depth, top - rise);
            kernel::drawStyledLine(left + depth, top - rise, left, top);
        }
    }
    frameChanged();
}

void putpixel(int x, int y, int colour) {
    raster::plot(x, y, raster::physicalColour(colour));
    frameChanged();
}

int getpixel(int x, int y) {
    const Framebuffer& f = machine().frame;
    if (x < 0 || y < 0 || x >= f.width || y >= f.height)
        return 0;
    return f.pixels[size_t(y) * size_t(f.width) + size_t(x)];
}

}  // namespace pc
