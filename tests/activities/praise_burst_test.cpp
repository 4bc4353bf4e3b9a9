// The praise burst: its word, its seven steps and tones, how long it holds each step, its colours, and
// that it leaves the screen as it found it.
#include "activities/praise_burst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "support/screen_checks.h"
#include "toolkit/drawing_state.h"

using testing_support::eventsOf;
using testing_support::runOnScreen;
using testing_support::ScreenSetup;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

const std::vector<std::string> Words = {"Go!", "Yes!", "Okay!", "Yay!", "Good!"};

struct Burst {
    SessionResult result;
    std::vector<TraceEvent> texts;
    std::vector<uint8_t> before;
    int after = -1;  // the colour in force afterwards
};

Burst burst(int repeats, int colourMode = 1, long long startTime = 1767225600) {
    Burst b;
    ScreenSetup setup;
    setup.colourMode = colourMode;
    setup.startTime = startTime;
    b.result = runOnScreen(
        "",
        [&] {
            pc::setcolor(3);  // the colour in force when the burst starts
            pc::outtextxy(100, 100, "Yes!");
            b.before = pc::machine().frame.pixels;
            praiseBurst(drawing.maxX / 2, drawing.maxY / 10 * 9, 5, repeats);
            b.after = pc::getcolor();
        },
        setup);
    for (const TraceEvent& e : eventsOf(b.result, "text"))
        if (e.text.at("s") != "Yes!" || e.number.at("x") != 100)
            b.texts.push_back(e);
    return b;
}

TEST(PraiseBurst, SevenStepsToTheRightEachDrawnAndErasedToRisingTones) {
    for (int repeats : {1, 2, 3}) {
        SCOPED_TRACE(repeats);
        Burst b = burst(repeats);
        ASSERT_EQ(b.texts.size(), 14u);  // each step drawn, then erased in colour 0
        const std::string text = b.texts[0].text.at("s");
        std::string word = text.substr(0, text.find(' '));
        ASSERT_NE(std::find(Words.begin(), Words.end(), word), Words.end()) << text;
        std::string expected;
        for (int i = 0; i < repeats; ++i) expected += word + " ";
        EXPECT_EQ(text, expected);
        const int step = (639 - 319) / 7;
        for (int i = 0; i < 7; ++i) {
            const TraceEvent& drawn = b.texts[2 * i];
            const TraceEvent& erased = b.texts[2 * i + 1];
            EXPECT_EQ(drawn.number.at("x"), 319 + i * step);
            EXPECT_EQ(drawn.number.at("y"), 423);
            EXPECT_EQ(drawn.number.at("hj"), 0);
            EXPECT_EQ(drawn.number.at("vj"), 1);
            EXPECT_EQ(drawn.number.at("mx"), 5 * 9);
            EXPECT_EQ(erased.number.at("x"), drawn.number.at("x"));
            EXPECT_EQ(erased.number.at("colour"), 0);
            EXPECT_GE(drawn.number.at("colour"), 57);
            EXPECT_LE(drawn.number.at("colour"), 62);
            EXPECT_EQ(drawn.number.at("colour"), b.texts[0].number.at("colour"));
        }
        EXPECT_EQ(testing_support::tonesPlayed(b.result),
                  (std::vector<int>{880, 960, 1040, 1120, 1200, 1280, 1360}));
        // Nothing of the burst stays; the text drawn before it does.
        EXPECT_EQ(b.result.frame.pixels, b.before);
    }
}

TEST(PraiseBurst, ASingleWordHoldsEachStepLongerThanARepeatedOne) {
    // 7 speed units are 12 ticks (about 659 ms) and 4 are 7 ticks (about 385 ms); each step adds a
    // 40 ms tone.
    Burst one = burst(1);
    Burst three = burst(3);
    const long long oneMs = one.texts.back().t - one.texts.front().t;
    const long long threeMs = three.texts.back().t - three.texts.front().t;
    EXPECT_NEAR(oneMs, 7 * (12 * 1000 / 18.2 + 40), 7 * 56);
    EXPECT_NEAR(threeMs, 7 * (7 * 1000 / 18.2 + 40), 7 * 56);
    EXPECT_GT(oneMs, threeMs + 7 * 200);
}

TEST(PraiseBurst, InMonochromeTheFirstStepKeepsTheColourInForceAndTheRestTheForeground) {
    Burst b = burst(2, 0);
    ASSERT_EQ(b.texts.size(), 14u);
    EXPECT_EQ(b.texts[0].number.at("colour"), 3);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(b.texts[2 * i].number.at("colour"), 63) << i;  // foregroundColour on VGA
    EXPECT_EQ(b.after, 63);
}

TEST(PraiseBurst, TheWordComesFromTheClockSoEachSecondCanPickAnother) {
    std::vector<std::string> seen;
    for (long long s = 0; s < 20; ++s) {
        Burst b = burst(1, 1, 1767225600 + s);
        const std::string w = b.texts[0].text.at("s");
        if (std::find(seen.begin(), seen.end(), w) == seen.end())
            seen.push_back(w);
        // The same second gives the same word.
        EXPECT_EQ(burst(1, 1, 1767225600 + s).texts[0].text.at("s"), w);
    }
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
