// "Cut the Pie": the keys that cut, the keys refused, the label of the last cut erased before the next,
// and Esc.
#include "activities/cut_the_pie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/pc.h"
#include "support/screen_checks.h"
#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"

using testing_support::countPixels;
using testing_support::countText;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::runOnScreen;
using testing_support::SessionResult;
using testing_support::tonesPlayed;
using testing_support::TraceEvent;

namespace {

// The pie on VGA: centre (426, 239), radius 100.
constexpr int PieX = 426;
constexpr int PieY = 239;

struct PieRun {
    SessionResult result;
    int unitX = 0;
    int unitY = 0;
};

PieRun cut(const std::string& keys, const testing_support::ScreenSetup& setup = {}) {
    PieRun run;
    run.result = runOnScreen(
        keys,
        [&] {
            runCutThePie();
            run.unitX = drawing.unitX;
            run.unitY = drawing.unitY;
        },
        setup);
    return run;
}

// The denominators written (colour 63) and erased (colour 0), in order, as "+7" and "-7".
std::vector<std::string> labelHistory(const SessionResult& result) {
    std::vector<std::string> history;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        const std::string& s = e.text.at("s");
        if (s.size() != 1 || s[0] < '2' || s[0] > '9')
            continue;
        history.push_back((e.number.at("colour") == 0 ? "-" : "+") + s);
    }
    return history;
}

int shadingAt(const SessionResult& result, double degrees) {
    const double radians = degrees * 3.14159265358979 / 180.0;
    const int x = PieX + static_cast<int>(std::lround(65 * std::cos(radians)));
    const int y = PieY - static_cast<int>(std::lround(65 * std::sin(radians)));
    return countPixels(result.frame, x - 3, y - 3, x + 3, y + 3, 15);
}

}  // namespace

TEST(CutThePie, TheScreenAndEscFirst) {
    const PieRun run = cut("<Esc>");
    ASSERT_EQ(run.result.status, 0);
    expectPlacedTexts(eventsOf(run.result, "text"),
                      {
                          {"Cut the Pie", 426, 39, 63, 7, 4},
                          {"How many pieces?", 159, 117, 63, 4},
                          {"( 2 - 9 )", 159, 168, 63, 3},
                          {"Press 2-9 for more, or Esc to exit.", 319, 429, 63, 3},
                      });
    // Nothing cut, nothing refused; the uncut pie's rim in light red.
    EXPECT_EQ(countText(run.result, "of the pie."), 0);
    EXPECT_TRUE(tonesPlayed(run.result).empty());
    EXPECT_EQ(countPixels(run.result.frame, PieX + 99, PieY, PieX + 101, PieY, 60 & 15), 3);
    EXPECT_EQ(shadingAt(run.result, 25), 0);
    EXPECT_EQ(run.unitX, 63);
    EXPECT_EQ(run.unitY, 39);
}

TEST(CutThePie, SevenCutsSevenSlicesAndLabelsOneSeventh) {
    const PieRun run = cut("7 <Esc>");
    ASSERT_EQ(run.result.status, 0);
    EXPECT_EQ(labelHistory(run.result), (std::vector<std::string>{"+7"}));
    // The label at (maxX / 20 x 4, maxY / 12 x 7) at scale 6: "1" over the bar, "7" under it.
    static int width = 0;
    static int height = 0;
    runOnScreen("", [] {
        setTextScale(6);
        width = pc::textwidth("7");
        height = pc::textheight("7");
    });
    expectPlacedTexts(eventsOf(run.result, "text"), {
                                                        {"7", 31 * 4 + width, 273 + height / 2, 63, 6},
                                                        {"of the pie.", 159, 351, 63, 4},
                                                    });
    EXPECT_EQ(tonesPlayed(run.result), (std::vector<int>{880, 1040}));
    // The first slice, 0 to 51 degrees, is shaded; the second (51 to 102) and the last are not.
    EXPECT_GT(shadingAt(run.result, 25), 0);
    EXPECT_EQ(shadingAt(run.result, 76), 0);
    EXPECT_EQ(shadingAt(run.result, 334), 0);
    // The slices meet at 51, 102, 153, 204, 256 and 308 degrees: the outline crosses there.
    for (int boundary : {51, 102, 153, 204, 256, 308}) {
        const double radians = boundary * 3.14159265358979 / 180.0;
        const int x = PieX + static_cast<int>(std::lround(85 * std::cos(radians)));
        const int y = PieY - static_cast<int>(std::lround(85 * std::sin(radians)));
        EXPECT_GT(countPixels(run.result.frame, x - 1, y - 1, x + 1, y + 1, 60 & 15), 0) << boundary;
    }
}

TEST(CutThePie, RefusedKeysOnlyBeep) {
    struct Case {
        const char* keys;
        int beeps;
    };
    const Case cases[] = {
        {"1 <Esc>", 1},
        {"0 <Esc>", 1},
        {"a <Esc>", 1},
        {"<Space> <Enter> <Esc>", 2},
        {"<Right> <Esc>", 2},  // an arrow is two codes, each refused
        {"1 0 a <Up> : / <Esc>", 7},
    };
    const PieRun plain = cut("<Esc>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const PieRun run = cut(c.keys);
        ASSERT_EQ(run.result.status, 0);  // Esc after refused keys still leaves at once
        EXPECT_EQ(tonesPlayed(run.result), std::vector<int>(static_cast<size_t>(c.beeps), 187));
        EXPECT_EQ(run.result.frame.pixels, plain.result.frame.pixels);
    }
    // A refused key between two cuts leaves the cut as it was.
    const PieRun between = cut("4 a <Esc>");
    const PieRun straight = cut("4 <Esc>");
    EXPECT_EQ(between.result.frame.pixels, straight.result.frame.pixels);
}

TEST(CutThePie, ThePreviousLabelIsErasedFirst) {
    struct Case {
        const char* keys;
        std::vector<std::string> history;
    };
    const std::vector<Case> cases = {
        {"9 3 <Esc>", {"+9", "-9", "+3"}},
        {"5 5 <Esc>", {"+5", "-5", "+5"}},
        {"2 x 8 9 <Esc>", {"+2", "-2", "+8", "-8", "+9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const PieRun run = cut(c.keys);
        ASSERT_EQ(run.result.status, 0);
        EXPECT_EQ(labelHistory(run.result), c.history);
    }
    // After 9 then 3 the screen is the one that 3 alone gives.
    EXPECT_EQ(cut("9 3 <Esc>").result.frame.pixels, cut("3 <Esc>").result.frame.pixels);
}

TEST(CutThePie, AQuestionMarkBlinksInThePieUntilAKey) {
    const PieRun run = cut("<wait 2000> 6 <Esc>");
    ASSERT_EQ(run.result.status, 0);
    int shown = 0;
    for (const TraceEvent& e : eventsOf(run.result, "text")) {
        if (e.text.at("s") != "?")
            continue;
        EXPECT_EQ(e.number.at("x"), PieX);
        EXPECT_EQ(e.number.at("y"), PieY);
        shown += e.number.at("colour") == 63 ? 1 : 0;
    }
    EXPECT_GE(shown, 2);
}

TEST(CutThePie, TheTitleAndKeyLineSurviveOnTwoHundredLines) {
    // On the 200-line screen the cleared box follows the flattened pie instead of reaching the title
    // above it and the key line below it.
    testing_support::ScreenSetup cga;
    cga.adapter = "cga";
    const PieRun run = cut("7 <Esc>", cga);
    ASSERT_EQ(run.result.status, 0);
    // The title's strokes around (426, 16) and the key line's around (319, 182), both within the
    // pie's 204 pixels across, are still lit.
    EXPECT_GT(countPixels(run.result.frame, 330, 5, 520, 28, 1), 0);
    EXPECT_GT(countPixels(run.result.frame, 330, 176, 470, 188, 1), 0);
}
