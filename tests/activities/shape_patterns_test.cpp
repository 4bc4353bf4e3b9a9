// Shape patterns: the shapes and their outlines, the pattern of every level, choosing with Space and
// Enter, the two tries and their feedback; nothing is scored.
#include "activities/shape_patterns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/pc.h"
#include "support/pattern_rows.h"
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

// A row as a problem showed it, read off the screen after two wrong choices: the layout of its level
// it fits (at level 1 also which of the two), the shapes of its shown slots and its answer, the shape
// the answer's letter has among the shown ones.
struct ShownRow {
    const PatternLayout* layout = nullptr;
    std::vector<int> shown;
    int answer = 0;
    int slotSize = 0;
};

ShownRow rowShown(const SessionResult& result, int level) {
    for (const PatternLayout& l : patternLayouts()) {
        if (l.level != level)
            continue;
        const int m = static_cast<int>(l.letters.size()) - 1;
        ShownRow row;
        row.layout = &l;
        row.slotSize = 639 / l.divisor;
        bool fits = true;
        for (int k = 0; k < m && fits; ++k) {
            const std::set<int> in = shapesInSlot(result, k, row.slotSize);
            fits = in.size() == 1;
            if (fits)
                row.shown.push_back(*in.begin());
        }
        for (int i = 0; i < m && fits; ++i)
            for (int j = 0; j < m && fits; ++j)
                fits = (l.letters[i] == l.letters[j]) == (row.shown[i] == row.shown[j]);
        if (!fits || !shapesInSlot(result, m + 1, row.slotSize).empty())
            continue;
        row.answer = row.shown[l.letters.find(l.letters[static_cast<size_t>(m)])];
        return row;
    }
    return {};
}

std::string press(int spaces) {
    std::string keys;
    for (int i = 0; i < spaces; ++i) keys += "<Space> ";
    return keys;
}

// Each Space offers the next shape, after 5 comes 1; the offer starts as the last shape shown.
int spacesTo(int answer, int last) {
    return (answer - last + 5) % 5;
}

// Whether the last runProblem that finished left every student's counts as they were.
bool recordsKept = false;

SessionResult runProblem(int level, const std::string& keys, long long startTime,
                         long long* seenTime = nullptr) {
    ScreenSetup setup;
    setup.startTime = startTime;
    recordsKept = false;
    return runOnScreen(
        keys,
        [&] {
            state.praiseStep = 1;
            for (StudentRecord& record : state.records)
                record.categories[CountingSlot] = SkillCategory{2, 3, 4};
            static StudentRecord before[StudentSlotCount];
            std::memcpy(before, state.records, sizeof before);
            if (seenTime != nullptr)
                *seenTime = pc::time();
            runShapePatternProblem(level);
            recordsKept = std::memcmp(before, state.records, sizeof before) == 0;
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
            const ShownRow row = rowShown(result, level);
            ASSERT_NE(row.layout, nullptr) << "no row of the level on the screen";
            if (level == 1)
                firstLevelVariants.insert(row.layout->variant);
            const int m = static_cast<int>(row.shown.size());
            EXPECT_NE(row.answer, row.shown.back());  // the offered shape starts wrong
            // After the second wrong choice the answer is drawn solid over the dotted wrong one.
            EXPECT_EQ(shapesInSlot(result, m, row.slotSize).count(row.answer), 1u);
            // Level 5 uses four shapes, levels 2 to 4 three, level 1 two.
            const std::set<int> used(row.shown.begin(), row.shown.end());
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
            EXPECT_TRUE(recordsKept);  // practice: nothing counted
            EXPECT_EQ(state.praiseStep, 1);
        }
    }
    EXPECT_EQ(firstLevelVariants, (std::set<int>{0, 1}));
}

TEST(ShapePatterns, SpaceCyclesTheOfferedShapeAndEnterPicksIt) {
    for (long long seed = StartTime; seed < StartTime + 4; ++seed) {
        const ShownRow row = rowShown(runProblem(3, "<Enter> <Enter>", seed), 3);
        ASSERT_NE(row.layout, nullptr);
        const int last = row.shown.back();
        const int answer = row.answer;
        const int spaces = spacesTo(answer, last);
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
            EXPECT_TRUE(recordsKept);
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
                    EXPECT_GE(e.number.at("colour"), 57);  // worked out exactly below
                    EXPECT_LE(e.number.at("colour"), 62);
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

TEST(ShapePatterns, RowsWorkedOutFromKnownDraws) {
    // Four different shapes, 1 + a draw % 5, each drawn again while it repeats one before it; then at
    // level 1 the row by a draw % 2; then, when the second try is right, the colour of "Yes!" as 57 +
    // a draw % 6. Seed 1 draws 16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419: shapes 4, (4, 4),
    // 1, 2, 3; 23010 is even, so level 1 shows FGFGF, and "Yes!" is 57 + 7419 % 6 = 60 there, 57 +
    // 23010 % 6 = 57 at the higher levels. Seed 3 draws 17747, 7107, 10365, 8312, 20622, 15796,
    // 4173, 15543, 24392: shapes 3, (3), 1, (3, 3), 2, 4; 15543 is odd, so level 1 shows FGFGFG;
    // "Yes!" is 57 + 24392 % 6 = 59 at level 1, 57 + 15543 % 6 = 60 above.
    struct Case {
        long long seed;
        int level;
        std::vector<int> shown;
        int answer;
        int praiseColour;
    };
    const std::vector<Case> cases = {
        {1, 1, {4, 1, 4, 1}, 4, 60},       {1, 3, {4, 1, 2, 4, 1, 2}, 4, 57}, {3, 1, {3, 1, 3, 1, 3}, 1, 59},
        {3, 3, {3, 1, 2, 3, 1, 2}, 3, 60}, {3, 5, {3, 1, 2, 4, 3, 1}, 2, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", level " + std::to_string(c.level));
        const ShownRow row = rowShown(runProblem(c.level, "<Enter> <Enter>", c.seed), c.level);
        ASSERT_NE(row.layout, nullptr);
        EXPECT_EQ(row.shown, c.shown);
        EXPECT_EQ(row.answer, c.answer);
        const SessionResult right = runProblem(
            c.level, "<Enter> " + press(spacesTo(c.answer, c.shown.back())) + "<Enter> <Space>", c.seed);
        int yes = 0;
        for (const auto& e : eventsOf(right, "text")) {
            if (e.text.at("s") == "Yes!" && e.number.at("colour") != 0) {
                ++yes;
                EXPECT_EQ(e.number.at("colour"), c.praiseColour);
            }
        }
        EXPECT_EQ(yes, 1);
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
