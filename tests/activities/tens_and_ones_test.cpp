// Tens and ones: the count, its tones, the ten-rods it builds and the final picture, and the rod drawn
// without a slide when no copy of the ones row can be had.
#include "activities/tens_and_ones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/screen_checks.h"
#include "toolkit/drawing_state.h"
#include "toolkit/image_memory.h"

using testing_support::eventsOf;
using testing_support::runOnScreen;
using testing_support::ScreenSetup;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// On VGA: u = 9, r = 14, w = 31, h = 20; the menu's anchor is (360, 224).
constexpr int U = 9;
constexpr int R = 14;
constexpr int X0 = 360;
constexpr int Y0 = 224;
constexpr int RowTop = Y0 + 7 * R;
constexpr int RowLeft = X0 + 8 * U;

int pixel(const SessionResult& result, int x, int y) {
    return result.frame
        .pixels[static_cast<size_t>(y) * static_cast<size_t>(result.frame.width) + static_cast<size_t>(x)];
}

SessionResult show(int limit, int colourMode = 1) {
    ScreenSetup setup;
    setup.colourMode = colourMode;
    return runOnScreen(
        "<Space>", [&] { showTensAndOnes(limit, drawing.maxX / 70 * 40, drawing.maxY / 34 * 16); }, setup);
}

// The squares of the rods and of the ones row as the final picture shows them.
struct Picture {
    int rods = 0;     // framed rods of ten lit squares
    int onesLit = 0;  // lit squares of the ones row, from its first place
};

Picture pictureOf(const SessionResult& result) {
    Picture p;
    const int tops[3] = {RowTop - 2 * R, RowTop + R, RowTop + 4 * R};
    for (int top : tops) {
        int lit = 0;
        for (int k = 0; k < 10; ++k) lit += pixel(result, X0 - 29 * U + 2 * k * U + U / 2, top + R / 2) == 15;
        const bool framed =
            pixel(result, X0 - 30 * U, top + R / 2) != 0 && pixel(result, X0 - 9 * U, top + R / 2) != 0;
        if (lit == 10 && framed)
            ++p.rods;
    }
    while (p.onesLit < 12 && pixel(result, RowLeft + 2 * p.onesLit * U + U / 2, RowTop + R / 2) == 15)
        ++p.onesLit;
    return p;
}

// The last heavy digits drawn before the closing prompt, as (x, text).
std::vector<std::pair<long long, std::string>> finalDigits(const SessionResult& result) {
    std::vector<std::pair<long long, std::string>> digits;
    std::vector<TraceEvent> texts = eventsOf(result, "text");
    size_t prompt = texts.size();
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].text.at("s") == "Press space-bar")
            prompt = i;
    // Each heavy digit is seven strokes; the final two are the last fourteen before the prompt.
    for (size_t i = prompt - 14; i < prompt; i += 7)
        digits.push_back({texts[i].number.at("x"), texts[i].text.at("s")});
    return digits;
}

TEST(TensAndOnes, TheFinalPictureShowsTheLastNumberItsRodsAndItsOnes) {
    struct Case {
        int limit;
        const char* tens;
        const char* ones;
        int rods;
    };
    for (Case c : {Case{18, "1", "7", 1}, Case{23, "2", "2", 2}, Case{38, "3", "7", 3}}) {
        SCOPED_TRACE(c.limit);
        SessionResult result = show(c.limit);
        ASSERT_EQ(result.status, 0);
        const Picture p = pictureOf(result);
        EXPECT_EQ(p.rods, c.rods);
        EXPECT_EQ(p.onesLit, (c.limit - 1) % 10);
        auto digits = finalDigits(result);
        ASSERT_EQ(digits.size(), 2u);
        EXPECT_EQ(digits[0], (std::pair<long long, std::string>{X0 + 31, c.ones}));
        EXPECT_EQ(digits[1], (std::pair<long long, std::string>{X0 - 31, c.tens}));
        // The rods' frames are light red on a colour display.
        EXPECT_EQ(pixel(result, X0 - 30 * U, RowTop - 2 * R + R / 2), 12);
        // The standard grid is left for the caller.
        EXPECT_EQ(testing_support::countText(result, "Tens and Ones"), 1);
    }
}

TEST(TensAndOnes, EveryCountHasItsToneAndEveryTenItsSlide) {
    SessionResult result = show(23);
    std::vector<int> expected;
    for (int n = 1; n <= 22; ++n) {
        expected.push_back(187 + 20 * n);
        if (n % 10 == 0) {
            expected.push_back(1880);
            for (int i = 0; i <= 10; ++i) expected.push_back(200);  // the row slides left in eleven places
        }
    }
    std::vector<int> tones = testing_support::tonesPlayed(result);
    ASSERT_GE(tones.size(), 2u);
    tones.resize(tones.size() - 2);  // the closing prompt's two tones
    EXPECT_EQ(tones, expected);
}

TEST(TensAndOnes, MonochromeFramesAndHeadingsComeInTheForegroundColour) {
    SessionResult result = show(18, 0);
    int headings = 0;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        if (e.text.at("s") != "Tens")
            continue;
        ++headings;
        EXPECT_EQ(e.number.at("colour"), 63);
    }
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(pixel(result, X0 - 30 * U, RowTop - 2 * R + R / 2), 15);
    EXPECT_EQ(pictureOf(result).rods, 1);
}

TEST(TensAndOnes, WithoutMemoryForTheStripTheRodIsDrawnInPlaceWithoutTheSlide) {
    // Enough for the one-square flashes of the ones row, not for the strip of ten.
    setImageMemoryLimit(4 + 10 * 15);
    SessionResult result = show(18);
    clearImageMemoryLimit();
    const Picture p = pictureOf(result);
    EXPECT_EQ(p.rods, 1);
    EXPECT_EQ(p.onesLit, 7);
    int slideTones = 0;
    for (int hz : testing_support::tonesPlayed(result)) slideTones += hz == 200;
    EXPECT_EQ(slideTones, 0);
}

}  // namespace
