#include "platform/fonts/accents.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pc::fonts {

const AccentedLetter AccentedLetters[] = {
    {128, 'C', Accent::Cedilla},    {129, 'u', Accent::Diaeresis}, {130, 'e', Accent::Acute},
    {131, 'a', Accent::Circumflex}, {132, 'a', Accent::Diaeresis}, {133, 'a', Accent::Grave},
    {134, 'a', Accent::Ring},       {135, 'c', Accent::Cedilla},   {136, 'e', Accent::Circumflex},
    {137, 'e', Accent::Diaeresis},  {138, 'e', Accent::Grave},     {139, 'i', Accent::Diaeresis},
    {140, 'i', Accent::Circumflex}, {141, 'i', Accent::Grave},     {142, 'A', Accent::Diaeresis},
    {143, 'A', Accent::Ring},       {144, 'E', Accent::Acute},     {147, 'o', Accent::Circumflex},
    {148, 'o', Accent::Diaeresis},  {149, 'o', Accent::Grave},     {150, 'u', Accent::Circumflex},
    {151, 'u', Accent::Grave},      {152, 'y', Accent::Diaeresis}, {153, 'O', Accent::Diaeresis},
    {154, 'U', Accent::Diaeresis},  {160, 'a', Accent::Acute},     {161, 'i', Accent::Acute},
    {162, 'o', Accent::Acute},      {163, 'u', Accent::Acute},     {164, 'n', Accent::Tilde},
    {165, 'N', Accent::Tilde},
};
const int AccentedLetterCount = static_cast<int>(sizeof AccentedLetters / sizeof AccentedLetters[0]);

const JoinedLetter JoinedLetters[] = {{145, 'a', 'e', 6}, {146, 'A', 'E', 7}, {225, 's', 's', 2}};
const int JoinedLetterCount = static_cast<int>(sizeof JoinedLetters / sizeof JoinedLetters[0]);

namespace {

// How an accent is drawn: the mark whose strokes it takes (only its strokes at most maxStrokeHeight
// tall: the head of '^' without its shaft), and the box the mark is fitted into, in font units, over
// a small letter and over a capital. Diaeresis puts two marks side by side, spacing apart.
struct AccentMark {
    char source = 0;
    int maxStrokeHeight = 127;
    int width = 0;
    int lowerHeight = 0;
    int upperHeight = 0;
    int copies = 1;
    int spacing = 0;
};

constexpr AccentMark AccentMarks[] = {
    {'/', 127, 5, 6, 4, 1, 0},   // acute
    {'\\', 127, 5, 6, 4, 1, 0},  // grave
    {'^', 8, 9, 5, 4, 1, 0},     // circumflex: the arrow's head
    {'.', 127, 3, 3, 3, 2, 6},   // diaeresis
    {'o', 127, 6, 6, 5, 1, 0},   // ring
    {'~', 127, 10, 4, 3, 1, 0},  // tilde
    {',', 127, 3, 7, 7, 1, 0},   // cedilla: the comma as it stands, under the letter
};

// Where accents sit: their box's bottom edge above a small letter (whose body ends at -14) and above a
// capital (-21); a cedilla's top at the baseline's last row of the letter.
constexpr int LowerAccentBottom = -16;
constexpr int UpperAccentBottom = -23;
constexpr int CedillaTop = -3;
// A small 'i' loses its dot (the strokes wholly above its body) before an accent goes on.
constexpr int DotlessAbove = -15;

using Stroke = std::vector<StrokePoint>;

// The strokes of a glyph of the font.
std::vector<Stroke> strokesOf(char code) {
    std::vector<Stroke> strokes;
    const auto c = static_cast<unsigned char>(code);
    if (c < TriplexFirst || c > TriplexLast)
        return strokes;
    const StrokeGlyph& glyph = TriplexGlyphs[c];
    Stroke run;
    for (int i = 0; i < glyph.count; ++i) {
        const StrokePoint p = TriplexPoints[glyph.first + i];
        if (p.x == PenUp) {
            if (!run.empty())
                strokes.push_back(run);
            run.clear();
        } else {
            run.push_back(p);
        }
    }
    if (!run.empty())
        strokes.push_back(run);
    return strokes;
}

struct Box {
    int left = 127, right = -127, top = 127, bottom = -127;
    void take(const StrokePoint& p) {
        left = std::min<int>(left, p.x);
        right = std::max<int>(right, p.x);
        top = std::min<int>(top, p.y);
        bottom = std::max<int>(bottom, p.y);
    }
};

Box boxOf(const std::vector<Stroke>& strokes) {
    Box box;
    for (const Stroke& s : strokes) {
        for (const StrokePoint& p : s) box.take(p);
    }
    return box;
}

int8_t toUnit(double v) {
    return static_cast<int8_t>(std::clamp(std::lround(v), -127L, 127L));
}

// The accent's strokes, fitted to its box and centred on x (for a cedilla: kept at its size).
std::vector<Stroke> accentStrokes(Accent accent, bool capital, double centreX) {
    const AccentMark& mark = AccentMarks[static_cast<int>(accent)];
    std::vector<Stroke> source;
    for (const Stroke& s : strokesOf(mark.source)) {
        Box b;
        for (const StrokePoint& p : s) b.take(p);
        if (b.bottom - b.top <= mark.maxStrokeHeight)
            source.push_back(s);
    }
    const Box from = boxOf(source);
    const double fromWidth = std::max(1, from.right - from.left);
    const double fromHeight = std::max(1, from.bottom - from.top);
    const int height = capital ? mark.upperHeight : mark.lowerHeight;
    const bool below = accent == Accent::Cedilla;
    const double scaleX = below ? 1.0 : mark.width / fromWidth;
    const double scaleY = below ? 1.0 : height / fromHeight;
    const double top = below ? CedillaTop : (capital ? UpperAccentBottom : LowerAccentBottom) - height;
    const double fromCentre = (from.left + from.right) / 2.0;

    std::vector<Stroke> out;
    for (int copy = 0; copy < mark.copies; ++copy) {
        const double shift = (copy - (mark.copies - 1) / 2.0) * mark.spacing;
        for (const Stroke& s : source) {
            Stroke fitted;
            for (const StrokePoint& p : s) {
                fitted.push_back({toUnit(centreX + shift + (p.x - fromCentre) * scaleX),
                                  toUnit(top + (p.y - from.top) * scaleY)});
            }
            out.push_back(fitted);
        }
    }
    return out;
}

struct ComposedFont {
    StrokeGlyph glyphs[256] = {};
    std::vector<StrokePoint> points;
};

void addGlyph(ComposedFont& font, unsigned char code, int advance, const std::vector<Stroke>& strokes) {
    StrokeGlyph& glyph = font.glyphs[code];
    glyph.advance = static_cast<int16_t>(advance);
    glyph.first = static_cast<uint16_t>(font.points.size());
    for (size_t i = 0; i < strokes.size(); ++i) {
        if (i > 0)
            font.points.push_back({PenUp, PenUp});
        font.points.insert(font.points.end(), strokes[i].begin(), strokes[i].end());
    }
    glyph.count = static_cast<uint16_t>(font.points.size() - glyph.first);
}

ComposedFont compose() {
    ComposedFont font;
    for (const AccentedLetter& letter : AccentedLetters) {
        std::vector<Stroke> strokes = strokesOf(letter.base);
        if (letter.base == 'i') {
            std::erase_if(strokes, [](const Stroke& s) {
                return std::all_of(s.begin(), s.end(),
                                   [](const StrokePoint& p) { return p.y <= DotlessAbove; });
            });
        }
        const Box base = boxOf(strokes);
        const bool capital = letter.base >= 'A' && letter.base <= 'Z';
        for (Stroke& s : accentStrokes(letter.accent, capital, (base.left + base.right) / 2.0))
            strokes.push_back(s);

        addGlyph(font, letter.code, TriplexGlyphs[static_cast<unsigned char>(letter.base)].advance, strokes);
    }
    for (const JoinedLetter& letter : JoinedLetters) {
        // The second letter moves in by the overlap, so that the two share a stroke.
        std::vector<Stroke> strokes = strokesOf(letter.first);
        const int shift = TriplexGlyphs[static_cast<unsigned char>(letter.first)].advance - letter.overlap;
        for (Stroke s : strokesOf(letter.second)) {
            for (StrokePoint& p : s) p.x = toUnit(p.x + shift);
            strokes.push_back(s);
        }
        addGlyph(font, letter.code, shift + TriplexGlyphs[static_cast<unsigned char>(letter.second)].advance,
                 strokes);
    }
    return font;
}

}  // namespace

const StrokeGlyph* composedTriplexGlyph(unsigned char code, const StrokePoint*& points) {
    static const ComposedFont font = compose();
    const StrokeGlyph& glyph = font.glyphs[code];
    if (glyph.count == 0)
        return nullptr;
    points = font.points.data();
    return &glyph;
}

}  // namespace pc::fonts
