// Shape patterns: the shapes and their outlines, the pattern of every level, choosing with Space and
// Enter, the two tries and their feedback; nothing is scored.
#include "activities/shape_patterns.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/pc.h"
#include "support/pattern_rows.h"
#include "support/random_draws.h"
#include "support/screen_checks.h"

using testing_support::countPixels;
using testing_support::countText;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::PatternLayout;
using testing_support::patternLayouts;
using testing_support::runOnScreen;
using testing_support::ScreenSetup;
using testing_support::SessionResult;
using testing_support::shapesInSlot;
using testing_support::textsDrawn;
using testing_support::tonesPlayed;

namespace {

constexpr long long StartTime = 1767225600;
constexpr int RowY = testing_support::PatternRowY;
constexpr const char* Prompt = "Press space-bar to change, Enter to select.";

// What a problem seeded with seed draws: four different shapes, then at level 1 the variant.
struct ShapeDraws {
    int shapes[4] = {};
    int variant = -1;
    int praiseColour = 0;  // 57 + the next draw % 6, for the praise of a right choice
};

ShapeDraws drawsFor(long long seed, int level) {
    testing_support::Draws draws(seed);
    ShapeDraws d;
    for (int i = 0; i < 4; ++i) {
        bool again = true;
        while (again) {
            d.shapes[i] = 1 + draws.rand() % 5;
            again = false;
            for (int j = 0; j < i; ++j) again = again || d.shapes[j] == d.shapes[i];
        }
    }
    if (level == 1)
        d.variant = draws.rand() % 2;
    d.praiseColour = 57 + draws.rand() % 6;
    return d;
}

const PatternLayout& layoutFor(int level, const ShapeDraws& d) {
    for (const PatternLayout& l : patternLayouts())
        if (l.level == level && (level != 1 || l.variant == d.variant))
            return l;
    return patternLayouts().front();
}

// The shape numbers of the pattern a layout shows, and its answer last.
std::vector<int> patternOf(const PatternLayout& l, const ShapeDraws& d) {
    std::vector<int> shapes;
    for (const char* c = l.letters; *c != '\0'; ++c) shapes.push_back(d.shapes[*c - 'F' == 4 ? 3 : *c - 'F']);
    return shapes;
}

SessionResult runProblem(int level, const std::string& keys, long long startTime,
                         long long* seenTime = nullptr) {
    ScreenSetup setup;
    setup.startTime = startTime;
    return runOnScreen(
        keys,
        [&] {
            state.setCorrect = 2;
            state.praiseStep = 1;
            if (seenTime != nullptr)
                *seenTime = pc::time();
            runShapePatternProblem(level);
        },
        setup);
}

}  // namespace

TEST(ShapePatterns, EveryLevelShowsItsPatternAndEnterAtOnceIsAlwaysWrong) {
    std::set<int> firstLevelVariants;
    for (int level = 1; level <= 5; ++level) {
        for (long long seed = StartTime; seed < StartTime + 8; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            long long seen = 0;
            const SessionResult result = runProblem(level, "<Enter> <Enter>", seed, &seen);
            ASSERT_EQ(result.status, 0);
            ASSERT_EQ(seen, seed);
            const ShapeDraws d = drawsFor(seed, level);
            const PatternLayout& layout = layoutFor(level, d);
            if (level == 1)
                firstLevelVariants.insert(d.variant);
            const std::vector<int> pattern = patternOf(layout, d);
            const int m = static_cast<int>(pattern.size()) - 1;
            const int s = 639 / layout.divisor;
            for (int k = 0; k < m; ++k) EXPECT_EQ(shapesInSlot(result, k, s), std::set<int>{pattern[k]}) << k;
            EXPECT_NE(pattern[m], pattern[m - 1]);  // the offered shape starts wrong
            // After the second wrong choice the answer is drawn solid over the dotted wrong one.
            EXPECT_EQ(shapesInSlot(result, m, s).count(pattern[m]), 1u);
            EXPECT_TRUE(shapesInSlot(result, m + 1, s).empty());
            // Level 5 uses four shapes, levels 2 to 4 three, level 1 two.
            const std::set<int> used(pattern.begin(), pattern.end());
            EXPECT_EQ(used.size(), level == 5 ? 4u : level == 1 ? 2u : 3u);

            expectPlacedTexts(eventsOf(result, "text"), {
                                                            {"Which shape comes next?", 319, 95, 63, 4, 1},
                                                            {Prompt, 319, 376, 63, 3, 1},
                                                            // Drawn, and erased as soon as a key comes.
                                                            {"Please try again.", 319, 437, 63, 4, 2, 1, 0},
                                                        });
            EXPECT_EQ(countText(result, "Yes!"), 0);
            EXPECT_EQ(countText(result, "Press space-bar"), 0);
            EXPECT_EQ(tonesPlayed(result), (std::vector<int>{270, 170, 270, 170}));
            EXPECT_EQ(state.setCorrect, 2);  // practice: nothing counted
            EXPECT_EQ(state.praiseStep, 1);
        }
    }
    EXPECT_EQ(firstLevelVariants, (std::set<int>{0, 1}));
}

TEST(ShapePatterns, SpaceCyclesTheOfferedShapeAndEnterPicksIt) {
    for (long long seed = StartTime; seed < StartTime + 4; ++seed) {
        const ShapeDraws d = drawsFor(seed, 3);
        const std::vector<int> pattern = patternOf(layoutFor(3, d), d);
        const int last = pattern[5];
        const int answer = pattern[6];
        // Each Space offers the next shape, after 5 comes 1.
        const int spaces = (answer - last + 5) % 5;
        const auto press = [](int n) {
            std::string keys;
            for (int i = 0; i < n; ++i) keys += "<Space> ";
            return keys;
        };
        struct Case {
            std::string keys;
            bool right;
            bool secondTry;
        };
        const std::vector<Case> cases = {
            {press(spaces) + "<Enter> <Space>", true, false},
            {press(spaces + 5) + "<Enter> <Space>", true, false},  // five presses come back round
            {press(5) + "<Enter> <Enter>", false, false},
            {"<Enter> " + press(spaces) + "<Enter> <Space>", true, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", keys " + c.keys);
            const SessionResult result = runProblem(3, c.keys, seed);
            ASSERT_EQ(result.status, 0);
            EXPECT_TRUE(eventsOf(result, "end").empty());
            EXPECT_EQ(countText(result, "Press space-bar") > 0, c.right);
            EXPECT_EQ(countText(result, "Please try again."), c.right && !c.secondTry ? 0 : 2);
            EXPECT_EQ(shapesInSlot(result, 6, 639 / 13).count(answer), 1u);
            EXPECT_EQ(state.setCorrect, 2);
            EXPECT_EQ(state.praiseStep, 1);
            const std::vector<int> tones = tonesPlayed(result);
            if (c.right && !c.secondTry) {
                // Two rising tones, the burst's seven from 880 Hz, the space-bar prompt's two.
                EXPECT_EQ(tones,
                          (std::vector<int>{880, 1040, 880, 960, 1040, 1120, 1200, 1280, 1360, 880, 1400}));
                EXPECT_EQ(countText(result, "Yes!"), 0);
            }
            if (c.secondTry) {
                EXPECT_EQ(tones, (std::vector<int>{270, 170, 880, 1040, 880, 1400}));
                int yes = 0;
                for (const auto& e : eventsOf(result, "text")) {
                    if (e.text.at("s") != "Yes!")
                        continue;
                    ++yes;
                    EXPECT_EQ(e.number.at("x"), 319);
                    EXPECT_EQ(e.number.at("y"), 351);
                    EXPECT_EQ(e.number.at("mx"), 5 * 9);
                    EXPECT_EQ(e.number.at("colour"), d.praiseColour);
                }
                EXPECT_EQ(yes, 1);
            }
            if (c.right) {
                // The prompt line is erased once the choice is right.
                int erased = 0;
                for (const auto& e : eventsOf(result, "text"))
                    erased += e.text.at("s") == Prompt && e.number.at("colour") == 0 ? 1 : 0;
                EXPECT_EQ(erased, 1);
            }
        }
    }
}

TEST(ShapePatterns, EscAndOtherKeysDoNothing) {
    const SessionResult plain = runProblem(2, "<Enter> <Enter>", StartTime);
    const SessionResult mashed =
        runProblem(2, "<Esc> x 7 <F1> <Backspace> <Enter> <Esc> q <Enter>", StartTime);
    ASSERT_EQ(mashed.status, 0);
    EXPECT_TRUE(eventsOf(mashed, "end").empty());
    EXPECT_EQ(textsDrawn(mashed), textsDrawn(plain));
    EXPECT_EQ(tonesPlayed(mashed), tonesPlayed(plain));
}

TEST(ShapePatterns, InMonochromeEveryShapeIsInTheForegroundColour) {
    ScreenSetup setup;
    setup.colourMode = 0;
    const SessionResult result = runOnScreen(
        "<Enter> <Enter>", [] { runShapePatternProblem(5); }, setup);
    ASSERT_EQ(result.status, 0);
    for (int colour = 10; colour <= 14; ++colour)
        EXPECT_EQ(countPixels(result.frame, 0, 0, 639, 479, colour), 0);
    EXPECT_GT(countPixels(result.frame, 0, RowY - 49, 639, RowY + 8, 15), 0);
}

TEST(ShapePatterns, FiveDistinctOutlines) {
    // A slot of size 90 with its bottom-left corner at (100, 300).
    struct Case {
        int shape;
        std::vector<std::pair<int, int>> lit;
        std::vector<std::pair<int, int>> dark;
    };
    const std::vector<Case> cases = {
        {SquareShape, {{100, 210}, {190, 300}, {145, 210}, {100, 255}}, {{145, 255}, {111, 219}}},
        // Centre (145, 267), radius 45.
        {CircleShape, {{190, 267}, {100, 267}, {145, 222}, {145, 312}}, {{145, 267}, {100, 300}}},
        {TriangleShape, {{100, 300}, {190, 300}, {145, 210}, {145, 300}}, {{100, 210}, {190, 210}}},
        // Left edge x' = 89, top 219, leaning by 22.
        {ParallelogramShape, {{89, 300}, {179, 300}, {111, 219}, {201, 219}}, {{100, 210}, {190, 300}}},
        {TallRectangleShape, {{122, 210}, {167, 300}, {122, 255}, {167, 255}}, {{100, 300}, {145, 255}}},
    };
    std::set<std::vector<uint8_t>> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const SessionResult solid = runOnScreen("", [&] { drawPatternShape(c.shape, 100, 300, 90, false); });
        const SessionResult dotted = runOnScreen("", [&] { drawPatternShape(c.shape, 100, 300, 90, true); });
        const int colour = (57 + c.shape) & 15;
        for (auto [x, y] : c.lit)
            EXPECT_GT(countPixels(solid.frame, x - 1, y - 1, x + 1, y + 1, colour), 0) << x << "," << y;
        for (auto [x, y] : c.dark)
            EXPECT_EQ(countPixels(solid.frame, x - 1, y - 1, x + 1, y + 1, colour), 0) << x << "," << y;
        const int solidPixels = countPixels(solid.frame, 0, 0, 639, 479, colour);
        // Dotted outlines: the lines in the shape's colour with gaps, the circle as dashes in white.
        const int dottedPixels =
            countPixels(dotted.frame, 0, 0, 639, 479, c.shape == CircleShape ? 15 : colour);
        EXPECT_GT(dottedPixels, 0);
        EXPECT_LT(dottedPixels, solidPixels * 3 / 4);
        if (c.shape == CircleShape) {
            EXPECT_EQ(countPixels(dotted.frame, 0, 0, 639, 479, colour), 0);
        }
        pictures.insert(solid.frame.pixels);
    }
    EXPECT_EQ(pictures.size(), 5u);
}
