// The title screen: colours by display kind, the first logo colour, the panel, what it leaves in
// force, and how long it takes with sound on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "model/program_state.h"
#include "program/startup.h"
#include "program/title.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"
#include "toolkit/sounds.h"

using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// VGA layout on the title panel's grid: unitX = 639 / 14, unitY = 479 / 10.
constexpr int PanelUnitX = 639 / 14;
constexpr int PanelUnitY = 479 / 10;

const std::set<std::string> GlyphTexts = {"0", "1", "2", "3", "4", "5", "6", "7", "8",
                                          "9", "+", "-", "X", "?", "=", "A", "B", "C"};

// The title screen on the adapter, with colourMode replaced after set-up when forcedMode >= 0
// (as the options do when they switch colour off).
SessionResult runTitle(const char* adapter, int forcedMode = -1, int soundOn = 1,
                       long long startTime = 1767225600) {
    resetProgramState();
    resetDrawingState();
    testing_support::SessionOptions options;
    options.adapter = adapter;
    options.startTime = startTime;
    static int mode;
    static int sound;
    mode = forcedMode;
    sound = soundOn;
    return runSession(
        "",
        [] {
            setupGraphics();
            if (mode >= 0)
                drawing.colourMode = static_cast<int16_t>(mode);
            state.soundOn = static_cast<int16_t>(sound);
            showTitleScreen();
            return 0;
        },
        options);
}

// The single-character digits and signs drawn large (the random glyphs of the animation).
std::vector<TraceEvent> randomGlyphs(const SessionResult& result) {
    std::vector<TraceEvent> glyphs;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        if (GlyphTexts.count(e.text.at("s")) != 0 && e.number.at("size") >= 7)
            glyphs.push_back(e);
    }
    return glyphs;
}

const TraceEvent* firstText(const SessionResult& result, const std::string& s) {
    static std::vector<TraceEvent> keep;
    keep = eventsOf(result, "text");
    for (const TraceEvent& e : keep) {
        if (e.text.at("s") == s)
            return &e;
    }
    return nullptr;
}

std::set<int> coloursIn(const pc::Framebuffer& frame) {
    return std::set<int>(frame.pixels.begin(), frame.pixels.end());
}

TEST(TitleScreen, ColourDisplayUsesRandomBrightColoursAndThePanelColours) {
    const SessionResult result = runTitle("vga");
    EXPECT_EQ(result.status, 0);
    const auto texts = eventsOf(result, "text");
    ASSERT_FALSE(texts.empty());
    // The first logo colour comes from the unseeded generator: 56 + 16838 % 7.
    EXPECT_EQ(texts.front().number.at("colour"), 59);

    const auto glyphs = randomGlyphs(result);
    EXPECT_EQ(glyphs.size(), 10u * 7u);  // five digits and five signs, each drawn seven times
    for (const TraceEvent& g : glyphs) {
        EXPECT_GE(g.number.at("colour"), 57);
        EXPECT_LE(g.number.at("colour"), 62);
    }

    const TraceEvent* title = firstText(result, "Tallywhirl 1+2");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->number.at("colour"), 58);
    EXPECT_EQ(title->number.at("x"), PanelUnitX * 7);
    EXPECT_EQ(title->number.at("y"), PanelUnitY * 5);
    const TraceEvent* version = firstText(result, "Version 1.2");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->number.at("font"), 0);
    EXPECT_EQ(version->number.at("x"), PanelUnitX * 7);
    EXPECT_EQ(version->number.at("y"), PanelUnitY * 6 + PanelUnitY / 6);
    ASSERT_NE(firstText(result, "TM"), nullptr);

    // The panel's border left of the black opening is light cyan (59), framed in yellow (62).
    const int stripLeft = PanelUnitX + 2;
    const int stripRight = PanelUnitX * 5 - (PanelUnitX / 3) * 11 - 1;
    const int stripTop = PanelUnitY * 3 + 2;
    const int stripBottom = PanelUnitY * 7 - 2;
    const int strip = (stripRight - stripLeft + 1) * (stripBottom - stripTop + 1);
    EXPECT_EQ(testing_support::countPixels(result.frame, stripLeft, stripTop, stripRight, stripBottom, 11),
              strip);
    EXPECT_GT(
        testing_support::countPixels(result.frame, PanelUnitX - 1, stripTop, PanelUnitX + 1, stripBottom, 14),
        0);

    // The logo block (unitX 63, unitY 47): its corners are solid foregroundColour.
    const int blockLeft = 63 - 63 / 5;
    const int blockTop = 47 / 3;
    const int blockRight = 63 * 3 + 63 / 3 + 63 / 10;
    const int blockBottom = 47 * 3 - 47 / 6;
    for (const auto& [x, y] : {std::pair{blockLeft, blockTop}, std::pair{blockRight, blockTop},
                               std::pair{blockLeft, blockBottom}, std::pair{blockRight, blockBottom}}) {
        EXPECT_EQ(testing_support::countPixels(result.frame, x, y, x, y, 15), 1) << x << "," << y;
    }
    EXPECT_EQ(
        testing_support::countPixels(result.frame, blockLeft - 1, blockTop, blockLeft - 1, blockTop, 15), 0);

    // What the screen leaves in force for the sign-in.
    EXPECT_EQ(drawing.unitX, PanelUnitX);
    EXPECT_EQ(drawing.unitY, PanelUnitY);
    EXPECT_EQ(pc::machine().graphics.lineThickness, pc::ThickWidth);
    EXPECT_EQ(pc::machine().graphics.font, pc::DefaultFont);
    EXPECT_EQ(pc::machine().graphics.justifyH, pc::CenterText);
    EXPECT_EQ(pc::machine().graphics.justifyV, pc::BottomText);
}

TEST(TitleScreen, FirstLogoColourIsTheSameOnEveryRunWhileTheRestFollowsTheClock) {
    const SessionResult early = runTitle("vga", -1, 1, 1767225600);
    const SessionResult later = runTitle("vga", -1, 1, 1767225600 + 12345);
    EXPECT_EQ(eventsOf(early, "text").front().number.at("colour"), 59);
    EXPECT_EQ(eventsOf(later, "text").front().number.at("colour"), 59);
    const auto a = randomGlyphs(early);
    const auto b = randomGlyphs(later);
    ASSERT_EQ(a.size(), b.size());
    bool differ = false;
    for (size_t i = 0; i < a.size(); ++i) {
        differ =
            differ || a[i].number.at("x") != b[i].number.at("x") || a[i].text.at("s") != b[i].text.at("s");
    }
    EXPECT_TRUE(differ);
}

TEST(TitleScreen, MonochromeDrawsEverythingInTheForegroundColour) {
    // Monochrome chosen on a 16-colour screen, so every colour that leaked would show.
    const SessionResult result = runTitle("vga", 0);
    for (const TraceEvent& e : eventsOf(result, "text")) {
        const long long colour = e.number.at("colour");
        EXPECT_TRUE(colour == 63 || colour == 0) << e.text.at("s") << " in " << colour;
    }
    EXPECT_EQ(coloursIn(result.frame), (std::set<int>{0, 15}));

    // A real monochrome adapter behaves the same: the trace holds only its foreground colour and black.
    const SessionResult hercules = runTitle("hercules");
    for (const TraceEvent& e : eventsOf(hercules, "text")) {
        const long long colour = e.number.at("colour");
        EXPECT_TRUE(colour == 1 || colour == 0) << e.text.at("s") << " in " << colour;
    }
}

TEST(TitleScreen, TwoColourDisplayColoursGlyphsButNotBarsOrPanel) {
    const SessionResult cga = runTitle("cga");
    EXPECT_EQ(eventsOf(cga, "text").front().number.at("colour"), 59);
    for (const TraceEvent& g : randomGlyphs(cga)) {
        EXPECT_GE(g.number.at("colour"), 57);
        EXPECT_LE(g.number.at("colour"), 62);
    }
    const TraceEvent* title = firstText(cga, "Tallywhirl 1+2");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->number.at("colour"), 58);

    // The same rule on a 16-colour screen: the panel is white (15), not light cyan.
    const SessionResult rule = runTitle("vga", 2);
    const int stripLeft = PanelUnitX + 2;
    const int stripRight = PanelUnitX * 5 - (PanelUnitX / 3) * 11 - 1;
    const int stripTop = PanelUnitY * 3 + 2;
    const int stripBottom = PanelUnitY * 7 - 2;
    const int strip = (stripRight - stripLeft + 1) * (stripBottom - stripTop + 1);
    EXPECT_EQ(testing_support::countPixels(rule.frame, stripLeft, stripTop, stripRight, stripBottom, 15),
              strip);
}

// Whole ticks a tune takes: each note is duration / 700 x 18.2 ticks, cut.
long tuneTicks(const Tune& tune) {
    long ticks = 0;
    for (int i = 0; i < tune.count; ++i) ticks += static_cast<long>(tune.durations[i] / 700.0 * 18.2);
    return ticks;
}

TEST(TitleScreen, BeepsSpeedTheAnimationUpWhenSoundIsOffWhileThePausesAndTuneKeepTheirLength) {
    // 22 pauses of one speed unit (one tick each), then the title tune. With sound on, each of the
    // nine beeps (60 to 100 ms, under two ticks) pushes the pause after it one tick further.
    const long silentTicks = 22 + tuneTicks(TitleTune);
    const SessionResult off = runTitle("vga", -1, 0);
    EXPECT_EQ(off.endMs * 182 / 10000, silentTicks);
    EXPECT_GT(off.endMs, (silentTicks - 1) * 10000 / 182);
    for (const pc::SpeakerEvent& e : off.speaker) EXPECT_EQ(e.hertz, 0);

    const SessionResult on = runTitle("vga", -1, 1);
    EXPECT_EQ(on.endMs * 182 / 10000, silentTicks + 9);
    std::vector<int> tones;
    for (const pc::SpeakerEvent& e : on.speaker) {
        if (e.hertz > 0)
            tones.push_back(e.hertz);
    }
    // 5 + 4 beeps, then the tune's sounding notes (its rests leave the speaker off).
    size_t sounding = 0;
    for (int i = 0; i < TitleTune.count; ++i) sounding += TitleTune.frequencies[i] > 18 ? 1 : 0;
    ASSERT_EQ(tones.size(), 9u + sounding);
    EXPECT_EQ(std::vector<int>(tones.begin(), tones.begin() + 9),
              (std::vector<int>{880, 940, 1000, 1060, 1120, 440, 560, 680, 800}));
    // Each beep lasts its own time: 100 ms for the glyph passes, 60 + 10 x i ms for the shape passes.
    std::vector<int64_t> lengths;
    for (size_t k = 0; k + 1 < on.speaker.size() && lengths.size() < 9; ++k) {
        if (on.speaker[k].hertz > 0)
            lengths.push_back(on.speaker[k + 1].timeMs - on.speaker[k].timeMs);
    }
    EXPECT_EQ(lengths, (std::vector<int64_t>{100, 100, 100, 100, 100, 60, 70, 80, 90}));
    EXPECT_EQ(tones[9], 392);
    EXPECT_EQ(tones.back(), 1321);
}

// The title screen on a VGA, with the time its generator is seeded with (nothing before the seeding
// waits, so it is the time the screen starts at).
SessionResult runTitleSeeded(int forcedMode, long long startTime, long& seedTime) {
    resetProgramState();
    resetDrawingState();
    testing_support::SessionOptions options;
    options.startTime = startTime;
    static int mode;
    static long seed;
    mode = forcedMode;
    SessionResult result = runSession(
        "",
        [] {
            setupGraphics();
            if (mode >= 0)
                drawing.colourMode = static_cast<int16_t>(mode);
            seed = pc::time();
            showTitleScreen();
            return 0;
        },
        options);
    seedTime = seed;
    return result;
}

// VGA (maxX 639, maxY 479): a digit stands within maxX - maxX / 5 = 512 columns from maxX / 10 = 63
// and maxY - maxY / 4 = 360 rows from maxY / 5 = 95, a sign within the same from maxY / 10 = 47.
const char* const SignTexts[10] = {"+", "-", "X", "?", "=", "A", "B", "C", "0", "1"};

struct Glyph {
    int x, y, size, colour;
    std::string text;
};

Glyph glyphOf(const TraceEvent& e) {
    return {static_cast<int>(e.number.at("x")), static_cast<int>(e.number.at("y")),
            static_cast<int>(e.number.at("size")), static_cast<int>(e.number.at("colour")), e.text.at("s")};
}

// The first stroke of each of the ten random glyphs (seven strokes each), digit and sign in turn.
std::vector<Glyph> firstStrokes(const SessionResult& result) {
    const std::vector<TraceEvent> glyphs = randomGlyphs(result);
    std::vector<Glyph> out;
    for (size_t at = 0; at < glyphs.size(); at += 7) out.push_back(glyphOf(glyphs[at]));
    return out;
}

struct ModeCase {
    const char* name;
    int forcedMode;
    int colourMode;
};
const ModeCase Modes[] = {{"colour", -1, 1}, {"two-colour", 2, 2}, {"monochrome", 0, 0}};

TEST(TitleScreen, RandomGlyphsStayInTheirRanges) {
    for (const ModeCase& c : Modes) {
        SCOPED_TRACE(c.name);
        std::set<int> digitSizes, signSizes;
        for (long long start = 1767225600; start < 1767225610; ++start) {
            SCOPED_TRACE(start);
            long seedTime = 0;
            const SessionResult result = runTitleSeeded(c.forcedMode, start, seedTime);
            EXPECT_EQ(seedTime, start);
            const std::vector<Glyph> glyphs = firstStrokes(result);
            ASSERT_EQ(glyphs.size(), 10u);
            for (size_t i = 0; i < glyphs.size(); ++i) {
                const Glyph& g = glyphs[i];
                const bool digit = i % 2 == 0;
                EXPECT_GE(g.x, 63);
                EXPECT_LE(g.x, 63 + 511);
                EXPECT_GE(g.y, digit ? 95 : 47);
                EXPECT_LE(g.y, (digit ? 95 : 47) + 359);
                EXPECT_GE(g.size, digit ? 8 : 7);
                EXPECT_LE(g.size, 10);
                (digit ? digitSizes : signSizes).insert(g.size);
                // Monochrome draws a colour too but keeps foregroundColour in force.
                if (c.colourMode > 0) {
                    EXPECT_GE(g.colour, 57);
                    EXPECT_LE(g.colour, 62);
                } else {
                    EXPECT_EQ(g.colour, 63);
                }
                if (digit) {
                    EXPECT_TRUE(g.text.size() == 1 && g.text[0] >= '0' && g.text[0] <= '9') << g.text;
                } else {
                    EXPECT_NE(std::find(std::begin(SignTexts), std::end(SignTexts), g.text),
                              std::end(SignTexts))
                        << g.text;
                }
            }
        }
        EXPECT_EQ(digitSizes, (std::set<int>{8, 9, 10}));
        EXPECT_EQ(signSizes, (std::set<int>{7, 8, 9, 10}));
    }
}

TEST(TitleScreen, GlyphsAndTheLastBlockWorkedOutFromKnownDraws) {
    // Each of the five passes draws the beep's colour, then for the digit its size 8 + % 3, x % 512 +
    // 63, y % 360 + 95, colour 57 + % 6 and the digit % 10, and for the sign its size 7 + % 4, x, y %
    // 360 + 47, colour and the sign % 10. Seed 1767225601 draws 20388, 28145, 27129, 8163, 1984,
    // 10299, 138, 4655, 18566, 9412, 28865: a 9 of size 10 at (568, 338) in 61, then sign 5, "A", of
    // size 9 at (110, 253) in 61. Seed 1767225626 draws 15361, 28626, 30273, 24198, 2689, 22719,
    // 10431, 24282, 22513, 32394, 20441: a 9 of size 8 at (128, 173) in 58, then "-" of size 10 at
    // (281, 240) in 57. The fourth pass's block, after its slice and disc: left % 189 + 189, top % 141
    // + 94, in colour mode its colour (57 + % 6) & 15 (else 15, with no draw), bottom top + % 189,
    // right left + % 189. From 1767225601 in colour: 24024, 3680, 5397, 25421, 6373 give left 210, top
    // 108, colour 12, bottom 203, right 346; from 1767225626 without colour: 32273, 11427, 17626,
    // 31507 give 332, 100, bottom 149, right 465.
    struct Block {
        int left, top, right, bottom, colour;
    };
    struct Case {
        const char* name;
        int forcedMode;
        long long start;
        Glyph digit, sign;
        Block block;
    };
    const std::vector<Case> cases = {
        {"colour", -1, 1767225601, {568, 338, 10, 61, "9"}, {110, 253, 9, 61, "A"}, {210, 108, 346, 203, 12}},
        {"two-colour",
         2,
         1767225626,
         {128, 173, 8, 58, "9"},
         {281, 240, 10, 57, "-"},
         {332, 100, 465, 149, 15}},
        {"monochrome",
         0,
         1767225626,
         {128, 173, 8, 63, "9"},
         {281, 240, 10, 63, "-"},
         {332, 100, 465, 149, 15}},
    };
    // The block shows where it sticks out right of the logo block and above the title panel.
    const int visibleLeft = 639 / 10 * 3 + 639 / 10 / 3 + 639 / 10 / 10 + 2;
    const int visibleBottom = 479 / 10 * 3 - 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long seedTime = 0;
        const SessionResult result = runTitleSeeded(c.forcedMode, c.start, seedTime);
        ASSERT_EQ(seedTime, c.start);
        const std::vector<Glyph> glyphs = firstStrokes(result);
        ASSERT_EQ(glyphs.size(), 10u);
        for (const auto& [got, want] : {std::pair{glyphs[0], c.digit}, std::pair{glyphs[1], c.sign}}) {
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.size, want.size);
            EXPECT_EQ(got.colour, want.colour);
            EXPECT_EQ(got.text, want.text);
        }
        const int left = std::max(c.block.left, visibleLeft);
        const int bottom = std::min(c.block.bottom, visibleBottom);
        const int area = (c.block.right - left + 1) * (bottom - c.block.top + 1);
        EXPECT_EQ(testing_support::countPixels(result.frame, left, c.block.top, c.block.right, bottom,
                                               c.block.colour),
                  area);
    }
}

TEST(TitleScreen, LogoAndItsFinishingMarksSitOnTheirGrid) {
    const SessionResult result = runTitle("vga");
    // drawLogo: large letters on maxX / 5 = 127 at scale 7, small letters on maxX / 10 = 63 at scale 3;
    // the finishing marks on 63 and 47 at scales 3 and 2 and in the default font.
    struct Spot {
        const char* what;
        int x;
        int y;
        int font;
        int widthMultiplier;  // scale x 9 for the stroked font; 0 for the default font
        bool drawnFirstInLogoColour;
    };
    const Spot spots[] = {
        {"first large letter", 127 - 127 / 5, 47 * 2, pc::TriplexFont, 7 * 9, true},
        {"second large letter", 127 / 5 + 127, 47 * 2, pc::TriplexFont, 7 * 9, true},
        {"first small letters", 63 * 2 - 63 / 16, 47 * 2 - 47 / 2, pc::TriplexFont, 3 * 9, true},
        {"second small letters", 63 * 3 - 63 / 3 + 63 / 20, 47 * 2 - 47 / 5, pc::TriplexFont, 3 * 9, true},
        {"lettering under the rule", 63 * 2 - 63 / 20, 47 * 3 - 47 / 3, pc::TriplexFont, 3 * 9, false},
        {"first short text", 63 * 2 + 63 / 6, 47 - 47 / 4 - 47 / 20, pc::TriplexFont, 2 * 9, false},
        {"second short text", 63 * 2 + 63 / 6, 47 - 47 / 4 - 47 / 10, pc::TriplexFont, 2 * 9, false},
        {"small mark", 63 * 3 + 63 / 11, 47 / 5 + 47, pc::DefaultFont, 0, false},
    };
    const auto texts = eventsOf(result, "text");
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        std::vector<const TraceEvent*> at;
        for (const TraceEvent& e : texts) {
            if (e.number.at("x") == spot.x && e.number.at("y") == spot.y)
                at.push_back(&e);
        }
        ASSERT_FALSE(at.empty());
        for (const TraceEvent* e : at) {
            EXPECT_EQ(e->number.at("font"), spot.font);
            if (spot.font == pc::TriplexFont) {
                EXPECT_EQ(e->number.at("mx"), spot.widthMultiplier);
            } else {
                EXPECT_EQ(e->number.at("size"), 1);
            }
            EXPECT_EQ(e->number.at("hj"), pc::CenterText);
            EXPECT_EQ(e->number.at("vj"), pc::BottomText);
        }
        // The logo first in its unseeded colour, then black on each of the five logo blocks; the marks
        // once, in black.
        EXPECT_EQ(at.front()->number.at("colour"), spot.drawnFirstInLogoColour ? 59 : 0);
        for (size_t k = spot.drawnFirstInLogoColour ? 1 : 0; k < at.size(); ++k) {
            EXPECT_EQ(at[k]->number.at("colour"), 0);
        }
    }
    // The black ring on the white block, about (83, 28) with radius 47 / 4 = 11.
    EXPECT_EQ(testing_support::countPixels(result.frame, 83 - 11, 28, 83 - 11, 28, 0), 1);
    EXPECT_EQ(testing_support::countPixels(result.frame, 83, 28 - 11, 83, 28 - 11, 0), 1);
    EXPECT_EQ(testing_support::countPixels(result.frame, 83, 28, 83, 28, 15), 1);

    // The panel's small print on maxX / 14 = 45.
    const TraceEvent* tm = firstText(result, "TM");
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->number.at("x"), 45 * 12 - 45 / 4);
    EXPECT_EQ(tm->number.at("y"), 47 * 4 - 47 / 7);
    EXPECT_EQ(tm->number.at("font"), pc::DefaultFont);
}

}  // namespace
