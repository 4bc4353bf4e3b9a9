// Text on the graphics screen: the 8 x 8 bitmap font (font 0) and the stroked font (font 1), their
// sizes, justification, the current-position form outtext, and the size queries.
//
// Both fonts are laid out on one box per string: textwidth across (the sum of the advances) and
// textheight down. Left, centre and right justification put the box's left edge at x, x - width / 2
// and x - width. Top puts the box's top at y; bottom puts the baseline at y (for the bitmap font, the
// cell's last row); centre puts the middle of the capitals (the bitmap cell's middle) at y, so that a
// digit centred in a box sits in its middle.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fonts/accents.h"
#include "platform/fonts/fonts.h"
#include "platform/machine.h"
#include "platform/raster.h"
#include "platform/stroke_spans.h"
#include "platform/trace.h"

namespace pc {

namespace {

using fonts::StrokeGlyph;
using fonts::StrokePoint;

// The stroked font's natural size (size 4): 3/4 pixel per font unit across and 0.88 down. This keeps
// the widest line of the menus, at scale 3, inside the screen, and the heading at scale 3 inside its
// strip (maxY / 18 high, centred on maxY / 48) on every adapter, down to the 12 rows it has on a
// 200-line screen.
//
// The platform's own natural height is about 31 rows (textheight at size 4); ours is 29, on purpose.
// It is the scale, not the centring rule, that limits it: at 0.88 the heading's ink - capital tops to
// descender tails - already fills its strip row for row on the 200-, 348- and 350-line screens, so a
// taller font (31 rows needs 0.93) makes it a row taller than the strip, and that row is cut off at
// the top as the text is centred now, or hangs below the strip if the centre is moved down.
constexpr double NaturalPixelsAcross = 0.75;
constexpr double NaturalPixelsDown = 0.88;
// Sizes 1 to 10 as multiples of the natural size; size 0 is the user size.
struct Multiple {
    int num = 1;
    int den = 1;
};
constexpr Multiple SizeMultiples[11] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                        {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};
constexpr int MaxCharSize = 10;
// A glyph is at most 127 units, so this keeps every coordinate far inside int even for absurd user
// ratios; text this large is bigger than any screen anyway.
constexpr double MaxPixelsPerUnit = 200.0;
// Points further off-screen than this are pulled in; a glyph this far out is wholly off-screen.
constexpr int64_t CoordinateLimit = int64_t(1) << 24;

// What the stroked font draws for a code it does not hold: an outlined box the width of a digit.
constexpr StrokePoint PlaceholderPoints[] = {{4, -15}, {16, -15}, {16, 0}, {4, 0}, {4, -15}};
constexpr StrokeGlyph PlaceholderGlyph = {20, 0, 5};

constexpr int BitmapCell = 8;

const StrokeGlyph& strokeGlyph(unsigned char code, const StrokePoint*& points) {
    if (code <= fonts::TriplexLast && fonts::TriplexGlyphs[code].advance > 0) {
        points = fonts::TriplexPoints;
        return fonts::TriplexGlyphs[code];
    }
    if (const StrokeGlyph* composed = fonts::composedTriplexGlyph(code, points))
        return *composed;
    points = PlaceholderPoints;
    return PlaceholderGlyph;
}

double ratio(int mult, int div) {
    if (mult <= 0 || div <= 0)
        return 1.0;
    return double(mult) / double(div);
}

// Pixels per font unit of the stroked font in the current size.
struct StrokeScale {
    double x = 0;
    double y = 0;
};

StrokeScale strokeScale(const GraphicsState& g) {
    StrokeScale s;
    const int size = g.charSize < 0 ? 1 : g.charSize > MaxCharSize ? MaxCharSize : g.charSize;
    if (size == 0) {
        s.x = NaturalPixelsAcross * ratio(g.userMultX, g.userDivX);
        s.y = NaturalPixelsDown * ratio(g.userMultY, g.userDivY);
    } else {
        const Multiple m = SizeMultiples[size];
        s.x = NaturalPixelsAcross * m.num / m.den;
        s.y = NaturalPixelsDown * m.num / m.den;
    }
    if (s.x > MaxPixelsPerUnit)
        s.x = MaxPixelsPerUnit;
    if (s.y > MaxPixelsPerUnit)
        s.y = MaxPixelsPerUnit;
    return s;
}

int bitmapScale(const GraphicsState& g) {
    return g.charSize < 1 ? 1 : g.charSize > MaxCharSize ? MaxCharSize : g.charSize;
}

int64_t roundToPixel(double v) {
    return int64_t(std::floor(v + 0.5));
}

int64_t strokeAdvanceUnits(const char* text) {
    int64_t units = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        const StrokePoint* points = nullptr;
        units += strokeGlyph(*p, points).advance;
    }
    return units;
}

int64_t widthOf(const GraphicsState& g, const char* text) {
    if (g.font == TriplexFont)
        return roundToPixel(double(strokeAdvanceUnits(text)) * strokeScale(g).x);
    return int64_t(std::strlen(text)) * BitmapCell * bitmapScale(g);
}

// Rows from the baseline up to a height in font units, rounded as the glyphs' points are, so that a
// point at that height lands exactly on the row.
int64_t rowsAbove(int units, double pixelsPerUnit) {
    return -roundToPixel(-units * pixelsPerUnit);
}

int64_t heightOf(const GraphicsState& g) {
    if (g.font == TriplexFont) {
        const double sy = strokeScale(g).y;
        return rowsAbove(fonts::TriplexAscent, sy) + roundToPixel(fonts::TriplexDescent * sy) + 1;
    }
    return int64_t(BitmapCell) * bitmapScale(g);
}

int clampInt(int64_t v) {
    if (v < -CoordinateLimit)
        return int(-CoordinateLimit);
    if (v > CoordinateLimit)
        return int(CoordinateLimit);
    return int(v);
}

int64_t leftEdge(const GraphicsState& g, int64_t x, int64_t width) {
    if (g.justifyH == CenterText)
        return x - width / 2;
    if (g.justifyH == RightText)
        return x - width;
    return x;
}

// The string's strokes relative to its left edge and baseline, made into spans and kept once it is
// drawn a second time; nullptr the first time and when the text is too large for spans (it is then
// drawn line by line).
const strokespans::Shape* strokeShape(const char* text, const StrokeScale& s) {
    if (const strokespans::Shape* kept = strokespans::find(text, s.x, s.y))
        return kept;
    if (!strokespans::seenRecently(text, s.x, s.y))
        return nullptr;
    strokespans::Shape& shape = strokespans::begin(text, s.x, s.y);
    std::vector<strokespans::Stroke> strokes;
    int64_t penUnits = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        const StrokePoint* points = nullptr;
        const StrokeGlyph& glyph = strokeGlyph(*p, points);
        const double penX = double(penUnits);
        penUnits += glyph.advance;
        const int64_t boxLeft = roundToPixel(penX * s.x) - 1;
        const int64_t boxRight = roundToPixel(double(penUnits) * s.x) + 1;
        strokes.clear();
        bool penDown = false;
        int64_t lastX = 0;
        int64_t lastY = 0;
        const StrokePoint* point = points + glyph.first;
        for (int i = 0; i < glyph.count; ++i, ++point) {
            if (point->x == fonts::PenUp) {
                penDown = false;
                continue;
            }
            const int64_t px = roundToPixel((penX + point->x) * s.x);
            const int64_t py = roundToPixel(point->y * s.y);
            if (px < -strokespans::MaxOffset || px > strokespans::MaxOffset || py < -strokespans::MaxOffset ||
                py > strokespans::MaxOffset) {
                strokespans::discard(shape);
                return nullptr;
            }
            if (penDown) {
                strokes.push_back({int32_t(lastX), int32_t(lastY), int32_t(px), int32_t(py), false});
            } else if (i + 1 >= glyph.count || point[1].x == fonts::PenUp) {
                strokes.push_back({int32_t(px), int32_t(py), int32_t(px), int32_t(py), true});  // a dot
            }
            penDown = true;
            lastX = px;
            lastY = py;
        }
        if (!strokespans::addGlyph(shape, boxLeft, boxRight, strokes)) {
            strokespans::discard(shape);
            return nullptr;
        }
    }
    return &shape;
}

// Where stroked text at (x, y) goes: its left edge and baseline (each moves with x and y, pixel for
// pixel) and the rows above the baseline.
struct StrokePlace {
    int64_t left = 0;
    int64_t baseline = 0;
    int64_t ascent = 0;
};

StrokePlace strokePlace(const GraphicsState& g, const StrokeScale& s, int64_t x, int64_t y,
                        const char* text) {
    StrokePlace p;
    const int64_t width = roundToPixel(double(strokeAdvanceUnits(text)) * s.x);
    p.left = leftEdge(g, x, width);
    p.ascent = rowsAbove(fonts::TriplexAscent, s.y);
    p.baseline = y;
    if (g.justifyV == TopText)
        p.baseline = y + p.ascent;
    if (g.justifyV == VCenterText)
        p.baseline = y + rowsAbove(fonts::TriplexCapHeight, s.y) / 2;
    return p;
}

void drawStroked(const GraphicsState& g, int64_t x, int64_t y, const char* text, uint8_t colour) {
    const StrokeScale s = strokeScale(g);
    const StrokePlace place = strokePlace(g, s, x, y, text);
    const int64_t left = place.left;
    const int64_t ascent = place.ascent;
    const int64_t baseline = place.baseline;

    const Framebuffer& f = machine().frame;
    const int64_t top = baseline - ascent - 1;
    const int64_t bottom = baseline + roundToPixel(fonts::TriplexDescent * s.y) + 1;
    if (bottom < 0 || top >= f.height)
        return;

    // Near the screen the kept spans give the same pixels as the lines below; far off it, where the
    // line ends are pulled in to CoordinateLimit, the lines are drawn.
    constexpr int64_t SpanOriginLimit = CoordinateLimit - strokespans::MaxOffset;
    if (left > -SpanOriginLimit && left < SpanOriginLimit && baseline > -SpanOriginLimit &&
        baseline < SpanOriginLimit) {
        if (const strokespans::Shape* shape = strokeShape(text, s)) {
            strokespans::stamp(*shape, left, baseline, colour);
            return;
        }
    }

    int64_t penUnits = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        const StrokePoint* points = nullptr;
        const StrokeGlyph& glyph = strokeGlyph(*p, points);
        const double penX = double(penUnits);
        penUnits += glyph.advance;
        // Glyphs wholly left or right of the screen cost nothing.
        const int64_t glyphLeft = left + roundToPixel(penX * s.x) - 1;
        const int64_t glyphRight = left + roundToPixel(double(penUnits) * s.x) + 1;
        if (glyphRight < 0)
            continue;
        if (glyphLeft >= f.width)
            break;

        bool penDown = false;
        int lastX = 0;
        int lastY = 0;
        const StrokePoint* point = points + glyph.first;
        for (int i = 0; i < glyph.count; ++i, ++point) {
            if (point->x == fonts::PenUp) {
                penDown = false;
                continue;
            }
            const int px = clampInt(left + roundToPixel((penX + point->x) * s.x));
            const int py = clampInt(baseline + roundToPixel(point->y * s.y));
            if (penDown) {
                raster::thinLine(lastX, lastY, px, py, colour);
            } else if (i + 1 >= glyph.count || point[1].x == fonts::PenUp) {
                raster::plot(px, py, colour);  // a run of one point is a dot
            }
            penDown = true;
            lastX = px;
            lastY = py;
        }
    }
}

void drawBitmap(const GraphicsState& g, int64_t x, int64_t y, const char* text, uint8_t colour) {
    const int n = bitmapScale(g);
    const int64_t cell = int64_t(BitmapCell) * n;
    const int64_t width = int64_t(std::strlen(text)) * cell;
    int64_t cellLeft = leftEdge(g, x, width);
    int64_t top = y;
    if (g.justifyV == BottomText)
        top = y - cell + 1;
    if (g.justifyV == VCenterText)
        top = y - cell / 2;

    const Framebuffer& f = machine().frame;
    if (top + cell <= 0 || top >= f.height)
        return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0;
         ++p, cellLeft += cell) {
        if (cellLeft + cell <= 0)
            continue;
        if (cellLeft >= f.width)
            break;
        const uint8_t* rows = fonts::Bitmap8x8[*p];
        for (int r = 0; r < BitmapCell; ++r) {
            const unsigned bits = rows[r];
            int b = 0;
            while (b < BitmapCell) {
                if ((bits & (0x80u >> b)) == 0) {
                    ++b;
                    continue;
                }
                int e = b;
                while (e + 1 < BitmapCell && (bits & (0x80u >> (e + 1))) != 0) ++e;
                const int x1 = int(cellLeft + int64_t(b) * n);
                const int x2 = int(cellLeft + int64_t(e + 1) * n - 1);
                for (int k = 0; k < n; ++k) raster::hline(x1, x2, int(top + int64_t(r) * n + k), colour);
                b = e + 1;
            }
        }
    }
}

void traceText(const GraphicsState& g, int x, int y, const char* text) {
    if (trace::active()) {
        trace::event(
            "text",
            {trace::num("x", x), trace::num("y", y), trace::str("s", text), trace::num("colour", g.colour),
             trace::num("font", g.font), trace::num("size", g.charSize), trace::num("mx", g.userMultX),
             trace::num("dx", g.userDivX), trace::num("my", g.userMultY), trace::num("dy", g.userDivY),
             trace::num("hj", g.justifyH), trace::num("vj", g.justifyV)});
    }
}

// Stroked text at each offset from (x, y) at once, when the string's spans are kept and every pass
// lands wholly on the screen: the union of the passes is the same pixels. False when it cannot (the
// passes are then drawn one by one).
bool drawStrokedOffsets(const GraphicsState& g, int x, int y, const char* text, const int (*offsets)[2],
                        int count, uint8_t colour) {
    constexpr int MaxPassOffset = 64;
    for (int i = 0; i < count; ++i) {
        if (std::abs(offsets[i][0]) > MaxPassOffset || std::abs(offsets[i][1]) > MaxPassOffset)
            return false;
    }
    const StrokeScale s = strokeScale(g);
    const strokespans::Shape* shape = strokespans::find(text, s.x, s.y);
    if (shape == nullptr)
        return false;
    const StrokePlace place = strokePlace(g, s, x, y, text);
    for (int i = 0; i < count; ++i) {
        if (!strokespans::stampsInside(*shape, place.left + offsets[i][0], place.baseline + offsets[i][1]))
            return false;
    }
    strokespans::stampOffsets(*shape, place.left, place.baseline, offsets, count, colour);
    return true;
}

void drawText(int x, int y, const char* text) {
    const GraphicsState& g = machine().graphics;
    traceText(g, x, y, text);
    if (machine().frame.pixels.empty() || *text == 0)
        return;
    const uint8_t colour = raster::physicalColour(g.colour);
    if (g.font == TriplexFont) {
        drawStroked(g, x, y, text, colour);
    } else {
        drawBitmap(g, x, y, text, colour);
    }
    frameChanged();
}

}  // namespace

void settextstyle(int font, int /*direction: text runs horizontally only*/, int charSize) {
    GraphicsState& g = machine().graphics;
    if (font != DefaultFont && font != TriplexFont) {
        machine().graphResult = GrInvalidFont;
        return;
    }
    g.font = font;
    g.direction = HorizDir;
    if (charSize < 0)
        charSize = 1;
    if (charSize > MaxCharSize)
        charSize = MaxCharSize;
    g.charSize = charSize;
}

void setusercharsize(int multX, int divX, int multY, int divY) {
    // A zero or negative ratio would make text vanish or turn over; such a call changes nothing.
    if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) {
        machine().graphResult = GrError;
        return;
    }
    GraphicsState& g = machine().graphics;
    g.userMultX = multX;
    g.userDivX = divX;
    g.userMultY = multY;
    g.userDivY = divY;
}

void settextjustify(int horiz, int vert) {
    if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
        machine().graphResult = GrError;
        return;
    }
    machine().graphics.justifyH = horiz;
    machine().graphics.justifyV = vert;
}

void outtextxy(int x, int y, const char* text) {
    if (text == nullptr)
        return;
    drawText(x, y, text);
}

void outtextxyOffsets(int x, int y, const char* text, const int (*offsets)[2], int count) {
    if (text == nullptr || offsets == nullptr)
        return;
    const GraphicsState& g = machine().graphics;
    if (count > 1 && g.font == TriplexFont && !machine().frame.pixels.empty() && *text != 0 &&
        drawStrokedOffsets(g, x, y, text, offsets, count, raster::physicalColour(g.colour))) {
        for (int i = 0; i < count; ++i) {
            traceText(g, x + offsets[i][0], y + offsets[i][1], text);
            frameChanged();
        }
        return;
    }
    for (int i = 0; i < count; ++i) drawText(x + offsets[i][0], y + offsets[i][1], text);
}

void outtext(const char* text) {
    if (text == nullptr)
        return;
    GraphicsState& g = machine().graphics;
    drawText(g.currentX, g.currentY, text);
    if (g.justifyH == LeftText)
        g.currentX = clampInt(g.currentX + widthOf(g, text));
}

int textwidth(const char* text) {
    if (text == nullptr)
        return 0;
    return clampInt(widthOf(machine().graphics, text));
}

int textheight(const char* /*text: the height is the font's, whatever the text*/) {
    return clampInt(heightOf(machine().graphics));
}

}  // namespace pc
