// The span cache of stroked strings: a few dozen shapes, the least recently used forgotten first.
#include "platform/stroke_spans.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/kernel.h"
#include "platform/machine.h"
#include "platform/raster.h"

namespace pc::strokespans {

namespace {

// A session draws a few hundred different strings again and again (menus, numbers, the clock's
// words); the spans of the most recent ones are kept, up to a budget of span storage.
constexpr size_t CacheEntries = 512;
constexpr size_t CacheSpanBudget = 40 * 1024;  // spans: 240 KiB

// Strings drawn lately without spans: a ring of their keys.
constexpr size_t SeenEntries = 128;

struct SeenKey {
    size_t hash = 0;
    std::string text;
    double scaleX = -1;
    double scaleY = -1;
};

struct Cache {
    std::vector<Shape> shapes;
    std::vector<size_t> hashes;             // of each shape's text and scale
    std::unordered_map<size_t, size_t> at;  // hash -> a shape with it (checked: hashes may collide)
    std::vector<uint64_t> lastUse;
    size_t spans = 0;  // kept in all the shapes
    uint64_t clock = 0;
    SeenKey seen[SeenEntries];
    size_t nextSeen = 0;
};

Cache& cache() {
    static Cache theCache;
    return theCache;
}

size_t hashOf(const char* text, double scaleX, double scaleY) {
    size_t h = std::hash<std::string_view>{}(std::string_view(text));
    h ^= std::hash<double>{}(scaleX) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<double>{}(scaleY) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

bool matches(const Shape& s, const char* text, double scaleX, double scaleY) {
    return s.scaleX == scaleX && s.scaleY == scaleY && s.text == text;
}

}  // namespace

const Shape* find(const char* text, double scaleX, double scaleY) {
    Cache& c = cache();
    const size_t hash = hashOf(text, scaleX, scaleY);
    const auto found = c.at.find(hash);
    if (found == c.at.end())
        return nullptr;
    size_t i = found->second;
    if (!matches(c.shapes[i], text, scaleX, scaleY)) {
        // Another string with the same hash: look through them all.
        i = 0;
        while (i < c.shapes.size() && !(c.hashes[i] == hash && matches(c.shapes[i], text, scaleX, scaleY)))
            ++i;
        if (i == c.shapes.size())
            return nullptr;
    }
    c.lastUse[i] = ++c.clock;
    return &c.shapes[i];
}

bool seenRecently(const char* text, double scaleX, double scaleY) {
    Cache& c = cache();
    const size_t hash = hashOf(text, scaleX, scaleY);
    for (const SeenKey& k : c.seen) {
        if (k.hash == hash && k.scaleX == scaleX && k.scaleY == scaleY && k.text == text)
            return true;
    }
    SeenKey& k = c.seen[c.nextSeen];
    c.nextSeen = (c.nextSeen + 1) % SeenEntries;
    k.hash = hash;
    k.text = text;
    k.scaleX = scaleX;
    k.scaleY = scaleY;
    return false;
}

Shape& begin(const char* text, double scaleX, double scaleY) {
    Cache& c = cache();
    // The least recently used shapes go until the new one has room (it is at most one glyph's worth
    // over the budget when it is done).
    while (!c.shapes.empty() && (c.spans > CacheSpanBudget || c.shapes.size() >= CacheEntries)) {
        const size_t oldest =
            size_t(std::min_element(c.lastUse.begin(), c.lastUse.end()) - c.lastUse.begin());
        const size_t last = c.shapes.size() - 1;
        c.spans -= c.shapes[oldest].spans.size();
        if (const auto gone = c.at.find(c.hashes[oldest]); gone != c.at.end() && gone->second == oldest)
            c.at.erase(gone);
        if (oldest != last) {
            if (const auto moved = c.at.find(c.hashes[last]); moved != c.at.end() && moved->second == last)
                moved->second = oldest;
            c.shapes[oldest] = std::move(c.shapes[last]);
            c.hashes[oldest] = c.hashes[last];
            c.lastUse[oldest] = c.lastUse[last];
        }
        c.shapes.pop_back();
        c.hashes.pop_back();
        c.lastUse.pop_back();
    }
    Shape& s = c.shapes.emplace_back();
    c.hashes.push_back(hashOf(text, scaleX, scaleY));
    c.at[c.hashes.back()] = c.shapes.size() - 1;
    c.lastUse.push_back(++c.clock);
    s.text = text;
    s.scaleX = scaleX;
    s.scaleY = scaleY;
    s.minX = s.minDy = 0;
    s.maxX = s.maxDy = -1;
    s.lowestBoxRight = INT64_MAX;
    s.highestBoxLeft = INT64_MIN;
    return s;
}

void discard(Shape& shape) {
    Cache& c = cache();
    c.spans -= shape.spans.size();
    shape.text.clear();
    shape.scaleX = -1;  // no scale is negative: never found
    shape.glyphs.clear();
    shape.spans.clear();
}

bool addGlyph(Shape& shape, int64_t boxLeft, int64_t boxRight, const std::vector<Stroke>& strokes) {
    Glyph glyph;
    glyph.boxLeft = boxLeft;
    glyph.boxRight = boxRight;
    glyph.firstSpan = uint32_t(shape.spans.size());
    if (!strokes.empty()) {
        int32_t minX = strokes[0].x1, maxX = minX, minY = strokes[0].y1, maxY = minY;
        for (const Stroke& s : strokes) {
            minX = std::min({minX, s.x1, s.x2});
            maxX = std::max({maxX, s.x1, s.x2});
            minY = std::min({minY, s.y1, s.y2});
            maxY = std::max({maxY, s.y1, s.y2});
        }
        const int width = maxX - minX + 1;
        const int height = maxY - minY + 1;
        if (int64_t(width) * height > MaxGlyphPixels)
            return false;
        static std::vector<uint8_t> bits;  // reused: one glyph at a time
        bits.assign(size_t(width) * size_t(height), 0);
        if (shape.maxX < shape.minX) {
            shape.minX = minX;
            shape.maxX = maxX;
            shape.minDy = minY;
            shape.maxDy = maxY;
        } else {
            shape.minX = std::min<int64_t>(shape.minX, minX);
            shape.maxX = std::max<int64_t>(shape.maxX, maxX);
            shape.minDy = std::min<int64_t>(shape.minDy, minY);
            shape.maxDy = std::max<int64_t>(shape.maxDy, maxY);
        }
        auto light = [&](int x, int y, int) { bits[size_t(y) * size_t(width) + size_t(x)] = 1; };
        // The line walk is the kernel's own, on coordinates moved into the glyph's box: its pixels
        // depend only on the ends' differences, so they are the ones drawn on the screen, moved.
        constexpr int NoClip = 1 << 29;
        for (const Stroke& s : strokes) {
            if (s.dot) {
                light(s.x1 - minX, s.y1 - minY, 0);
            } else {
                kernel::walkLine(s.x1 - minX, s.y1 - minY, s.x2 - minX, s.y2 - minY, NoClip, light);
            }
        }
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = &bits[size_t(y) * size_t(width)];
            int x = 0;
            while (x < width) {
                if (row[x] == 0) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end + 1 < width && row[end + 1] != 0) ++end;
                shape.spans.push_back(Span{int16_t(y + minY), int16_t(x + minX), int16_t(end + minX)});
                x = end + 1;
            }
        }
    }
    glyph.spanCount = uint32_t(shape.spans.size() - glyph.firstSpan);
    cache().spans += glyph.spanCount;
    shape.glyphs.push_back(glyph);
    shape.lowestBoxRight = std::min(shape.lowestBoxRight, boxRight);
    shape.highestBoxLeft = std::max(shape.highestBoxLeft, boxLeft);
    return true;
}

bool stampsInside(const Shape& shape, int64_t left, int64_t baseline) {
    const Framebuffer& f = machine().frame;
    return left + shape.minX >= 0 && left + shape.maxX < f.width && baseline + shape.minDy >= 0 &&
           baseline + shape.maxDy < f.height && left + shape.lowestBoxRight >= 0 &&
           left + shape.highestBoxLeft < f.width;
}

namespace {

// Writes spans wholly inside the framebuffer, relative to (left, baseline).
void writeSpans(const std::vector<Span>& spans, int64_t left, int64_t baseline, uint8_t colour) {
    // The span is read into locals first: a store through a byte pointer may alias anything, so
    // reading its ends in the loop would load them again after every pixel.
    Framebuffer& f = machine().frame;
    uint8_t* const pixels = f.pixels.data();
    const int64_t width = f.width;
    for (const Span& span : spans) {
        const int64_t x1 = span.x1;
        const int64_t x2 = span.x2;
        raster::setRun(pixels + (baseline + span.dy) * width + left + x1, size_t(x2 - x1 + 1), colour);
    }
}

// The union of a shape stamped at a few offsets: bold text is one string four times a pixel apart,
// heavy text seven times, and their union has hardly more spans than one pass.
struct Union {
    std::string text;
    double scaleX = -1;
    double scaleY = -1;
    std::vector<int> offsets;  // x, y, x, y, ...
    std::vector<Span> spans;
    uint64_t lastUse = 0;
};

constexpr size_t UnionEntries = 128;
constexpr size_t UnionSeenEntries = 128;

struct Unions {
    std::vector<Union> kept;
    uint64_t clock = 0;
    Union seen[UnionSeenEntries];  // asked for lately without being kept: text, scale and offsets only
    size_t nextSeen = 0;
};

bool sameKey(const Union& u, const Shape& shape, const std::vector<int>& key) {
    return u.scaleX == shape.scaleX && u.scaleY == shape.scaleY && u.offsets == key && u.text == shape.text;
}

// The kept union of the shape at the offsets; nullptr the first time it is asked for (a string drawn
// bold once, a number in a problem, costs less stamped pass by pass than merged).
const std::vector<Span>* unionOf(const Shape& shape, const int (*offsets)[2], int count) {
    static Unions unions;
    ++unions.clock;
    std::vector<int> key;
    key.reserve(size_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        key.push_back(offsets[i][0]);
        key.push_back(offsets[i][1]);
    }
    for (Union& u : unions.kept) {
        if (sameKey(u, shape, key)) {
            u.lastUse = unions.clock;
            return &u.spans;
        }
    }
    bool seen = false;
    for (const Union& u : unions.seen) seen = seen || sameKey(u, shape, key);
    if (!seen) {
        Union& note = unions.seen[unions.nextSeen];
        unions.nextSeen = (unions.nextSeen + 1) % UnionSeenEntries;
        note.text = shape.text;
        note.scaleX = shape.scaleX;
        note.scaleY = shape.scaleY;
        note.offsets = key;
        return nullptr;
    }
    Union* slot = nullptr;
    if (unions.kept.size() < UnionEntries) {
        slot = &unions.kept.emplace_back();
    } else {
        slot = &*std::min_element(unions.kept.begin(), unions.kept.end(),
                                  [](const Union& a, const Union& b) { return a.lastUse < b.lastUse; });
    }
    slot->text = shape.text;
    slot->scaleX = shape.scaleX;
    slot->scaleY = shape.scaleY;
    slot->offsets = key;
    slot->lastUse = unions.clock;
    std::vector<Span> all;
    all.reserve(shape.spans.size() * size_t(count));
    for (int i = 0; i < count; ++i) {
        for (const Span& span : shape.spans) {
            all.push_back(Span{int16_t(span.dy + offsets[i][1]), int16_t(span.x1 + offsets[i][0]),
                               int16_t(span.x2 + offsets[i][0])});
        }
    }
    std::sort(all.begin(), all.end(),
              [](const Span& a, const Span& b) { return a.dy != b.dy ? a.dy < b.dy : a.x1 < b.x1; });
    slot->spans.clear();
    for (const Span& span : all) {
        if (!slot->spans.empty()) {
            Span& last = slot->spans.back();
            if (last.dy == span.dy && span.x1 <= last.x2 + 1) {
                last.x2 = std::max(last.x2, span.x2);
                continue;
            }
        }
        slot->spans.push_back(span);
    }
    return &slot->spans;
}

}  // namespace

void stampOffsets(const Shape& shape, int64_t left, int64_t baseline, const int (*offsets)[2], int count,
                  uint8_t colour) {
    if (shape.spans.empty() || count <= 0)
        return;
    if (const std::vector<Span>* spans = unionOf(shape, offsets, count)) {
        writeSpans(*spans, left, baseline, colour);
        return;
    }
    for (int i = 0; i < count; ++i)
        writeSpans(shape.spans, left + offsets[i][0], baseline + offsets[i][1], colour);
}

void stamp(const Shape& shape, int64_t left, int64_t baseline, uint8_t colour) {
    Framebuffer& f = machine().frame;
    if (shape.spans.empty())
        return;
    if (stampsInside(shape, left, baseline)) {
        // No glyph is skipped and nothing needs clipping.
        writeSpans(shape.spans, left, baseline, colour);
        return;
    }
    for (const Glyph& glyph : shape.glyphs) {
        if (left + glyph.boxRight < 0)
            continue;
        if (left + glyph.boxLeft >= f.width)
            break;
        const Span* span = shape.spans.data() + glyph.firstSpan;
        for (uint32_t i = 0; i < glyph.spanCount; ++i, ++span) {
            const int64_t y = baseline + span->dy;
            if (y < 0 || y >= f.height)
                continue;
            raster::hline(int(left + span->x1), int(left + span->x2), int(y), colour);
        }
    }
}

}  // namespace pc::strokespans
