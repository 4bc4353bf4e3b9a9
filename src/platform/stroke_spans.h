// Stroked strings as horizontal spans, rasterised once and stamped wherever the string is drawn.
//
// A string of the stroked font at one scale always lights the same pixels relative to its left edge
// and baseline (both whole pixels), so the lines of its glyphs are drawn once into spans and kept; the
// bold and heavy texts, which draw one string four or seven times a pixel apart, and the menus, which
// draw the same strings again on every visit, then cost one memset per span. Each glyph keeps its own
// spans and its box, so a stamp skips the glyphs wholly off the screen as drawing them line by line
// does, and lights exactly the pixels the lines would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc::strokespans {

// Offsets stay within MaxOffset, so 16 bits hold them.
struct Span {
    int16_t dy = 0;  // rows below the baseline (negative: above)
    int16_t x1 = 0;  // columns right of the left edge, both included
    int16_t x2 = 0;
};

struct Glyph {
    int64_t boxLeft = 0;   // the glyph's box, relative to the left edge: a glyph whose box lies wholly
    int64_t boxRight = 0;  // left of the screen is skipped; at one wholly right of it drawing stops
    uint32_t firstSpan = 0;
    uint32_t spanCount = 0;
};

struct Shape {
    std::string text;
    double scaleX = 0;
    double scaleY = 0;
    std::vector<Glyph> glyphs;
    std::vector<Span> spans;
    // The extent of the spans, and of the glyph boxes as the skipping looks at them: a stamp that
    // lands wholly inside the screen writes the rows without clipping.
    int64_t minX = 0, maxX = -1, minDy = 0, maxDy = -1;
    int64_t lowestBoxRight = 0, highestBoxLeft = 0;
};

// One stroke of a glyph, relative to the left edge and baseline: a line, or a dot when both ends are
// the same point and dot is set.
struct Stroke {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    bool dot = false;
};

// Strokes further than this from the string's origin are not made into spans (the caller draws such
// text line by line).
constexpr int32_t MaxOffset = 1 << 14;
// The largest glyph box kept: 1024 x 1024, far above the largest size on any screen.
constexpr int64_t MaxGlyphPixels = int64_t(1) << 20;

// The shape of text at the scale when it is kept, or nullptr.
const Shape* find(const char* text, double scaleX, double scaleY);
// Notes that text at the scale is being drawn; true when it was drawn recently too. A string seen once
// is cheaper to draw line by line than to make into spans; one drawn again is worth keeping.
bool seenRecently(const char* text, double scaleX, double scaleY);
// Starts a new shape for text at the scale (forgetting the least recently used one when the cache is
// full); add its glyphs in order with addGlyph. The reference stays valid until the next begin.
Shape& begin(const char* text, double scaleX, double scaleY);
// Rasterises one glyph's strokes into spans of the shape; false when the glyph is too large to keep
// (more than MaxGlyphPixels in its box).
bool addGlyph(Shape& shape, int64_t boxLeft, int64_t boxRight, const std::vector<Stroke>& strokes);
// Forgets a shape begun but not finished.
void discard(Shape& shape);
// Lights the shape's pixels in the physical colour with its left edge at `left` and its baseline at
// `baseline`, clipped to the framebuffer.
void stamp(const Shape& shape, int64_t left, int64_t baseline, uint8_t colour);
// True when a stamp there lands wholly inside the framebuffer (nothing clipped, no glyph skipped).
bool stampsInside(const Shape& shape, int64_t left, int64_t baseline);
// Stamps the shape at (left + offsets[i][0], baseline + offsets[i][1]) for each offset, every one of
// them inside: the union of those stamps is kept and written once, the same pixels.
void stampOffsets(const Shape& shape, int64_t left, int64_t baseline, const int (*offsets)[2], int count,
                  uint8_t colour);

}  // namespace pc::strokespans
