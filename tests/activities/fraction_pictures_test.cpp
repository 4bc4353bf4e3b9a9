// The fraction pictures: the texts and labels of each screen in order, the ticking of the dashed
// cutting lines, the shaded pies, and the whole show ending in "Cut the Pie" without touching the
// records.
#include "activities/fraction_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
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
using testing_support::TraceEvent;

namespace {

// The texts after the heading banner, with their colours.
std::vector<std::pair<std::string, int>> textsAndColours(const SessionResult& result) {
    std::vector<std::pair<std::string, int>> texts;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        // The banner is matched by its text, not by its place in the trace, so it is dropped
        // wherever it is drawn and the expected lists can leave it out.
        if (e.text.at("s") == "Tallywhirl 1+2")
            continue;
        texts.emplace_back(e.text.at("s"), static_cast<int>(e.number.at("colour")));
    }
    return texts;
}

// The time of the first drawing of the exact string, or -1 if it was never drawn. Later drawings,
// such as an erasure in colour 0, do not change the result.
int firstTextMs(const SessionResult& result, const std::string& s) {
    for (const TraceEvent& e : eventsOf(result, "text"))
        if (e.text.at("s") == s)
            return static_cast<int>(e.t);
    return -1;
}

// 880 Hz ticks of a duration between two moments.
int ticksBetween(const SessionResult& result, int fromMs, int toMs, int durationMs) {
    int ticks = 0;
    for (const testing_support::Tone& tone : testing_support::toneSpans(result)) {
        // The window is half open: a tick starting exactly at toMs belongs to the next window, so
        // adjoining windows never count one twice. The length must match to the millisecond, which
        // is what separates the 80 ms ticks from the 40 ms ones.
        if (tone.hertz == 880 && tone.startMs >= fromMs && tone.startMs < toMs &&
            tone.endMs - tone.startMs == durationMs)
            ++ticks;
    }
    return ticks;
}

// Gives a cutting picture the cleared screen and banner it is tested on. It takes a plain function
// pointer, so only functions without arguments can be passed.
void onCutScreen(void (*show)()) {
    pc::clearviewport();
    drawHeadingBanner(3);
    show();
}

}  // namespace

TEST(FractionPictures, WholeToEighthsCaptionsAndLabelsInOrder) {
    // Static, so that the lambda below can fill it without capturing anything. The index is the
    // digit itself: widths[4] is the width of "4", and digits that are not measured stay 0.
    static int widths[10] = {};
    const SessionResult result = runOnScreen("<Space>", [] {
        onCutScreen(showWholeToEighths);
        EXPECT_EQ(drawing.unitX, 63);  // the standard grid before the prompt
        EXPECT_EQ(drawing.unitY, 39);
        // Text widths depend on the scale in force, so it is set before measuring. Doing this
        // after the picture keeps it from influencing what is drawn.
        setTextScale(4);
        for (const char* d : {"1", "2", "4", "8"}) widths[d[0] - '0'] = pc::textwidth(d);
    });
    ASSERT_EQ(result.status, 0);
    std::vector<std::string> texts;
    for (const auto& [s, colour] : textsAndColours(result)) texts.push_back(s);
    // Each caption is followed by its left label and then its right one, numerator before
    // denominator: "one half", then 1, 2 and again 1, 2. Four such groups of five and the prompt
    // make 21 texts.
    const std::vector<std::string> expected = {
        "one whole", "1",          "1", "1",           "1", "one half", "1",
        "2",         "1",          "2", "one quarter", "1", "4",        "1",
        "4",         "one eighth", "1", "8",           "1", "8",        "Press space-bar",
    };
    EXPECT_EQ(texts, expected);
    // Thirtieths across (21 pixels) and twenty-fourths down (19) on VGA; the captions in the middle,
    // each label's numbers over the middle of its bar at (column x 21, row x 19).
    expectPlacedTexts(eventsOf(result, "text"), {
                                                    {"one whole", 319, 114, 63, 4},
                                                    {"one half", 319, 209, 63, 4},
                                                    {"one quarter", 319, 304, 63, 4},
                                                    {"one eighth", 319, 380, 63, 4},
                                                    {"Press space-bar", 319, 445, 60, 3},
                                                });
    struct Label {
        int column;
        int row;
        int digit;
    };
    // Two labels for each picture, left then right, mirrored about column 15: 3 + 27 and 4 + 26
    // both give 30. The rows are those of the captions, for instance 11 x 19 = 209 for "one half".
    const std::vector<Label> labels = {{2, 6, 1},  {28, 6, 1},  {3, 11, 2}, {27, 11, 2},
                                       {4, 16, 4}, {26, 16, 4}, {5, 20, 8}, {25, 20, 8}};
    std::vector<std::pair<int, int>> denominators;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        const std::string& s = e.text.at("s");
        // Only 2, 4 and 8 can be told from a numerator by their text. The denominators of the
        // first picture are "1" as well, so its two labels are left out here and below.
        if (s.size() == 1 && s != "1")
            denominators.emplace_back(e.number.at("x"), e.number.at("y"));
    }
    std::vector<std::pair<int, int>> expectedDenominators;
    for (const Label& l : labels) {
        if (l.digit != 1)
            expectedDenominators.emplace_back(l.column * 21 + widths[l.digit], 0);
    }
    // Stops the test on a difference in length, since the loop indexes both lists with the same i.
    ASSERT_EQ(denominators.size(), expectedDenominators.size());
    for (size_t i = 0; i < denominators.size(); ++i) {
        EXPECT_EQ(denominators[i].first, expectedDenominators[i].first) << i;
        // The offset of 2 skips the two labels with denominator 1. For i = 0 it reads labels[2],
        // row 11, so the "2" must be lower than 11 x 19 = 209.
        EXPECT_GT(denominators[i].second, labels[i + 2].row * 19) << i;  // below its bar
    }
}

TEST(FractionPictures, CuttingLinesTickOnceEveryTwoSteps) {
    const SessionResult result = runOnScreen("<Space>", [] { onCutScreen(showWholeToEighths); });
    // The captions serve as time marks: the ticks of a cut are counted from the caption of the
    // picture before it to the caption of its own result.
    const int whole = firstTextMs(result, "one whole");
    const int half = firstTextMs(result, "one half");
    const int quarter = firstTextMs(result, "one quarter");
    const int eighth = firstTextMs(result, "one eighth");
    ASSERT_LT(whole, half);
    EXPECT_EQ(ticksBetween(result, whole, half, 80), 6);  // halving: 12 steps, 80 ms ticks
    EXPECT_EQ(ticksBetween(result, whole, half, 40), 0);
    EXPECT_EQ(ticksBetween(result, half, quarter, 40), 4);    // quartering: 8 steps
    EXPECT_EQ(ticksBetween(result, quarter, eighth, 40), 3);  // eighths: 6 steps

    // The halving line through the circle grows as dashes: on VGA the circle about (504, 119) of
    // radius 42 runs from y 161 up to 77, and the pieces are 7 pixels long, every second one erased.
    const int x = 504;
    // The diameter of 84 pixels over 12 steps gives the 7 pixel pieces. Step 2 runs from 147 to
    // 140 and step 3 from 140 to 133, so 151, 144 and 137 each lie inside a piece, away from its
    // ends. Each window is a single pixel, so the count is 0 or 1.
    EXPECT_EQ(countPixels(result.frame, x, 151, x, 151, 15), 1);  // step 1, 154 up to 147
    EXPECT_EQ(countPixels(result.frame, x, 144, x, 144, 0), 1);   // step 2, in the background colour
    EXPECT_EQ(countPixels(result.frame, x, 137, x, 137, 15), 1);  // step 3
    EXPECT_EQ(countPixels(result.frame, x, 158, x, 158, 0), 1);   // below the first piece: nothing
}

TEST(FractionPictures, HalvesAndQuartersComeApart) {
    const SessionResult result = runOnScreen("<Space>", [] { onCutScreen(showHalvesAndQuarters); });
    ASSERT_EQ(result.status, 0);
    std::vector<std::pair<std::string, int>> expected = {
        {"one", 63}, {"whole", 63}, {"one", 63}, {"whole", 63},
        {"one", 0},  {"whole", 0},  {"one", 0},  {"whole", 0},
    };
    // Two shapes with two halves each give four labels, which are erased before the eight quarter
    // labels are drawn. The quarters have no entries in colour 0, so they must still be standing
    // at the prompt.
    for (int i = 0; i < 4; ++i) expected.emplace_back("1/2", 63);
    for (int i = 0; i < 4; ++i) expected.emplace_back("1/2", 0);
    for (int i = 0; i < 8; ++i) expected.emplace_back("1/4", 63);
    expected.emplace_back("Press space-bar", 60);
    EXPECT_EQ(textsAndColours(result), expected);
    expectPlacedTexts(eventsOf(result, "text"), {
                                                    {"one", 168, 238, 63, 4},
                                                    {"whole", 168, 276, 63, 4},
                                                    {"one", 504, 238, 63, 4},
                                                });
    // Where the labels stand (21 by 19 pixel units): above and below each shape, then at the corners
    // of the quarters.
    std::vector<std::pair<int, int>> halves;
    std::vector<std::pair<int, int>> quarters;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        // Skips the erasures, which would otherwise add further "1/2" entries to the four
        // positions expected.
        if (e.number.at("colour") != 63)
            continue;
        const std::pair<int, int> at{e.number.at("x"), e.number.at("y")};
        if (e.text.at("s") == "1/2")
            halves.push_back(at);
        if (e.text.at("s") == "1/4")
            quarters.push_back(at);
    }
    const std::vector<std::pair<int, int>> expectedHalves = {{168, 114}, {168, 399}, {504, 133}, {504, 380}};
    // The order counts, since whole vectors are compared. The left shape is labelled column by
    // column, top before bottom, and the right one row by row, left before right.
    const std::vector<std::pair<int, int>> expectedQuarters = {
        {63, 171}, {63, 342}, {284, 171}, {284, 342}, {441, 146}, {567, 146}, {441, 371}, {567, 371}};
    EXPECT_EQ(halves, expectedHalves);
    EXPECT_EQ(quarters, expectedQuarters);
}

TEST(FractionPictures, PieScreensShadeTheirSlices) {
    struct Case {
        int index;
        std::vector<int> shadedAngles;
        std::vector<int> emptyAngles;
    };
    // Angles run anticlockwise from the right, and each one is the middle of a slice, far from the
    // outlines: thirds are 120 degrees wide, so their middles are 60, 180 and 300.
    const std::vector<Case> cases = {
        {0, {45}, {135, 225, 315}},
        {1, {60}, {180, 300}},
        {2, {90}, {270}},
        {3, {45, 135, 225}, {315}},  // three quarters: 0 to 270 shaded, the lower right quarter not
    };
    for (const Case& c : cases) {
        // Static so that the lambda, which captures nothing, can read it. It must be assigned
        // before runOnScreen on each pass, because the initialiser runs only once.
        static int index = 0;
        index = c.index;
        const PieFractionScreen& screen = PieFractionScreens[c.index];
        SCOPED_TRACE(screen.title);
        const SessionResult result = runOnScreen("<Space>", [] {
            const PieFractionScreen& s = PieFractionScreens[index];
            showPieFraction(s.shaded, s.slices, s.title, s.numerator, s.denominator);
        });
        ASSERT_EQ(result.status, 0);
        std::vector<std::string> texts;
        for (const auto& [s, colour] : textsAndColours(result)) texts.push_back(s);
        EXPECT_EQ(texts, (std::vector<std::string>{screen.title, screen.numerator, screen.denominator,
                                                   "Press space-bar"}));
        expectPlacedTexts(eventsOf(result, "text"), {{screen.title, 378, 95, 63, 4}});
        // The pie about (213, 239), radius 100: the shading's foreground pixels 60 pixels out.
        auto shadingAt = [&](int degrees) {
            const double radians = degrees * 3.14159265358979 / 180.0;
            const int x = 213 + static_cast<int>(std::lround(60 * std::cos(radians)));
            // Screen rows grow downwards, so the sine is subtracted. At 45 degrees both offsets
            // round to 42, which puts the middle of the window at (255, 197).
            const int y = 239 - static_cast<int>(std::lround(60 * std::sin(radians)));
            return countPixels(result.frame, x - 4, y - 4, x + 4, y + 4, 15);
        };
        for (int angle : c.shadedAngles) EXPECT_GT(shadingAt(angle), 0) << angle;
        for (int angle : c.emptyAngles) EXPECT_EQ(shadingAt(angle), 0) << angle;
    }
    // The loop takes its expected titles from the same table that it draws from, so a wrong title
    // there would go unnoticed. These literals pin the wording and the order.
    EXPECT_STREQ(PieFractionScreens[0].title, "One Quarter");
    EXPECT_STREQ(PieFractionScreens[1].title, "One Third");
    EXPECT_STREQ(PieFractionScreens[2].title, "One Half");
    EXPECT_STREQ(PieFractionScreens[3].title, "Three Quarters");
}

TEST(FractionPictures, TheWholeShowGoesOnWithAnyKeyAndTouchesNoRecord) {
    static StudentRecord before[StudentSlotCount];
    static bool recordsKept = false;
    // Any key continues a picture (Esc too); Esc in "Cut the Pie" ends the show.
    const SessionResult result = runOnScreen("<Esc> x <Enter> 5 <Space> y 7 <Esc>", [] {
        state.currentStudent = 1;
        std::strcpy(state.records[1].firstName, "Ann");
        // Fills the tracked categories with values other than zero, so that clearing them would
        // show up as well as adding to them.
        for (int slot = 0; slot < TrackedCategoryCount; ++slot)
            state.records[1].categories[slot] = SkillCategory{3, 7, 12};
        // The copy is taken after the record is filled and just before the show. Comparing the
        // whole array also catches a write to a student other than the current one.
        std::memcpy(before, state.records, sizeof before);
        runFractionsSequence();
        recordsKept = std::memcmp(before, state.records, sizeof before) == 0;
        EXPECT_EQ(drawing.unitX, 63);
        EXPECT_EQ(drawing.unitY, 39);
    });
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(recordsKept);
    // Two cutting pictures and four pies, each with one prompt. The first six keys answer them;
    // the 7 then cuts the pie and the last Esc leaves it.
    EXPECT_EQ(countText(result, "Press space-bar"), 6);
    const std::vector<std::string> order = {"one whole",   "1/4",        "One Quarter",
                                            "One Third",   "One Half",   "Three Quarters",
                                            "Cut the Pie", "of the pie."};
    std::vector<std::string> texts = testing_support::textsDrawn(result);
    auto at = texts.begin();
    for (const std::string& s : order) {
        // Each search resumes at the previous match, so other texts may come between but the order
        // must hold. Once one string is not found, the position stays at the end and the remaining
        // ones fail too.
        at = std::find(at, texts.end(), s);
        EXPECT_NE(at, texts.end()) << s << " missing or out of order";
    }
    // Each screen starts on a cleared screen with the banner.
    EXPECT_EQ(countText(result, "Tallywhirl 1+2"), 7);
}
