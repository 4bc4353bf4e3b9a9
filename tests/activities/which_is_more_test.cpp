// Which is more: the pairs of every level and their draws, the answers accepted, both praise tables
// with the streak tune, and the bars after two wrong answers.
#include "activities/which_is_more.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/pc.h"
#include "support/screen_checks.h"
#include "toolkit/drawing_state.h"

using testing_support::countPixels;
using testing_support::countText;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::runOnScreen;
using testing_support::ScreenSetup;
using testing_support::SessionResult;
using testing_support::tonesPlayed;

namespace {

constexpr long long StartTime = 1767225600;
constexpr int White = 63;
// VGA: the entry point E and the answer point A under the question.
constexpr int EntryX = 403;
constexpr int EntryY = 286;
constexpr int AnswerY = 290;
constexpr int MessageY = 408;

// The pair a problem seeded with seed shows at a level: the activity's own draw, replayed from the
// same seed. What the draw gives is pinned by the ranges and the worked cases below.
WhichIsMorePair expectedPair(long long seed, int level) {
    pc::srand(static_cast<unsigned>(seed));
    return drawWhichIsMorePair(level);
}

int larger(const WhichIsMorePair& p) {
    return p.a > p.b ? p.a : p.b;
}

// The first start time from StartTime whose problem at the level satisfies the wish.
long long seedWhere(int level, const std::function<bool(const WhichIsMorePair&)>& wish) {
    long long seed = StartTime;
    while (!wish(expectedPair(seed, level))) ++seed;
    return seed;
}

// Whether the last runProblem's problem came back answered right.
bool answeredRight = false;

SessionResult runProblem(int level, long long seed, const std::string& keys, int praiseStep = 0) {
    ScreenSetup setup;
    setup.startTime = seed;
    answeredRight = false;
    return runOnScreen(
        keys,
        [&] {
            std::snprintf(state.studentFirst, sizeof state.studentFirst, "Ann");
            state.praiseStep = static_cast<int16_t>(praiseStep);
            answeredRight = runWhichIsMoreProblem(level);
        },
        setup);
}

int pixel(const SessionResult& result, int x, int y) {
    return result.frame
        .pixels[static_cast<size_t>(y) * static_cast<size_t>(result.frame.width) + static_cast<size_t>(x)];
}

}  // namespace

TEST(WhichIsMore, EachLevelDrawsItsRangesInOrderAndNeverATie) {
    struct Range {
        int level;
        int smallLo, smallHi, largeLo, largeHi;
        size_t largeValues;  // how many different larger numbers the level can show
    };
    const std::vector<Range> ranges = {
        {1, 1, 5, 6, 9, 4},      {2, 6, 9, 11, 14, 4},    {3, 16, 19, 21, 24, 4},
        {4, 26, 49, 31, 54, 12}, {5, 36, 69, 41, 74, 16},
    };
    runOnScreen("", [&] {
        for (const Range& r : ranges) {
            SCOPED_TRACE("level " + std::to_string(r.level));
            std::set<bool> orders;
            std::set<int> larges;
            for (long long seed = 0; seed < 400; ++seed) {
                pc::srand(static_cast<unsigned>(seed));
                const WhichIsMorePair p = drawWhichIsMorePair(r.level);
                const int small = p.a < p.b ? p.a : p.b;
                const int large = larger(p);
                EXPECT_LT(small, large);
                EXPECT_GE(small, r.smallLo);
                EXPECT_LE(small, r.smallHi);
                EXPECT_GE(large, r.largeLo);
                EXPECT_LE(large, r.largeHi);
                // At levels 4 and 5 both numbers come from the same ten: the larger is 2 to 8 above.
                if (r.level >= 4) {
                    EXPECT_GE(large - small, 2);
                    EXPECT_LE(large - small, 8);
                }
                orders.insert(p.a > p.b);
                larges.insert(large);
            }
            EXPECT_EQ(orders.size(), 2u);  // the swap happens, and not always
            EXPECT_EQ(larges.size(), r.largeValues);
        }
        // Levels outside 1 to 5 draw as the nearest one.
        for (long long seed : {0, 7}) {
            const WhichIsMorePair zero = expectedPair(seed, 0), one = expectedPair(seed, 1);
            EXPECT_EQ(zero.a, one.a);
            EXPECT_EQ(zero.b, one.b);
            const WhichIsMorePair nine = expectedPair(seed, 9), five = expectedPair(seed, 5);
            EXPECT_EQ(nine.a, five.a);
            EXPECT_EQ(nine.b, five.b);
        }
    });
}

TEST(WhichIsMore, PairsWorkedOutFromKnownDraws) {
    // Seed 1 draws 16838, 5758, 10113, 17515; seed 0 draws 0, 21468, 9988, 22117. Level 1: a = 1 +
    // 16838 % 5 = 4, b = 6 + 5758 % 4 = 8, and 10113 is odd, so they swap. Level 4: the ten t =
    // 16838 % 3 = 2, a = 26 + 20 + 5758 % 4 = 48, b = 31 + 20 + 10113 % 4 = 52, 17515 odd: swapped.
    // Level 5: t = 16838 % 4 = 2, a = 36 + 20 + 2 = 58, b = 41 + 20 + 1 = 62, swapped. From seed 0,
    // level 1: a = 1 + 0 = 1, b = 6 + 21468 % 4 = 6, 9988 even: kept; level 4: t = 0, a = 26 + 0,
    // b = 31 + 9988 % 4 = 31, 22117 odd: swapped. Levels 2 and 3 as level 1: 6 + 2 and 11 + 2, 16 + 2
    // and 21 + 2, swapped.
    struct Case {
        unsigned seed;
        int level;
        int a, b;
    };
    const Case cases[] = {
        {1, 1, 8, 4},   {1, 2, 13, 8}, {1, 3, 23, 18}, {1, 4, 52, 48},
        {1, 5, 62, 58}, {0, 1, 1, 6},  {0, 4, 31, 26},
    };
    runOnScreen("", [&] {
        for (const Case& c : cases) {
            pc::srand(c.seed);
            const WhichIsMorePair p = drawWhichIsMorePair(c.level);
            EXPECT_EQ(p.a, c.a) << "seed " << c.seed << ", level " << c.level;
            EXPECT_EQ(p.b, c.b) << "seed " << c.seed << ", level " << c.level;
        }
    });
}

TEST(WhichIsMore, TheProblemScreen) {
    const WhichIsMorePair p = expectedPair(StartTime, 2);
    const SessionResult result = runProblem(2, StartTime, "\"" + std::to_string(larger(p)) + "\" <Enter>");
    ASSERT_EQ(result.status, 0);
    expectPlacedTexts(eventsOf(result, "text"),
                      {
                          {"Tallywhirl 1+2", 18, 9, 0, 3, 1, 0, 1},
                          {"Which is more?", 319, 59, White, 5, 1},
                          {"Answer =     ", 319, 299, White, 5, 1},
                          {std::to_string(p.a) + "  or  " + std::to_string(p.b), 319, 159, White, 8, 4},
                      });
    // The typed answer echoed at E, then drawn bold a little lower, at A.
    int atEntry = 0;
    int atAnswer = 0;
    for (const auto& e : eventsOf(result, "text")) {
        if (e.text.at("s") != std::to_string(larger(p)))
            continue;
        atEntry += e.number.at("y") == EntryY && e.number.at("x") == EntryX ? 1 : 0;
        atAnswer += (e.number.at("y") == AnswerY || e.number.at("y") == AnswerY + 1) ? 1 : 0;
    }
    EXPECT_GE(atEntry, 1);
    EXPECT_EQ(atAnswer, 4);
    // The box is light green: its left side at maxX / 10 x 6 - maxX / 40 = 363.
    EXPECT_GT(countPixels(result.frame, 362, 280, 364, 300, 58 & 15), 0);
}

TEST(WhichIsMore, AcceptsTheLargerNumberHoweverItIsTyped) {
    const long long seed = seedWhere(1, [](const WhichIsMorePair& p) { return larger(p) == 8; });
    struct Case {
        const char* keys;
        int correct;
        bool secondTry;
    };
    const std::vector<Case> cases = {
        {"\"8\" <Enter>", 1, false},
        {"\"08\" <Enter>", 1, false},
        {"\"8 \" <Enter>", 1, false},
        {"\"0008\"", 1, false},  // the fourth character ends the entry
        {"\"3\" <Enter> \"8\" <Enter>", 1, true},
        {"<Enter> \"8x\" <Enter>", 1, true},
        {"\"80\" <Enter> \"-8\" <Enter> <Space>", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const SessionResult result = runProblem(1, seed, c.keys);
        ASSERT_EQ(result.status, 0);
        EXPECT_TRUE(eventsOf(result, "end").empty());
        EXPECT_EQ(answeredRight, c.correct == 1);
        EXPECT_EQ(state.praiseStep, c.correct);
        EXPECT_EQ(countText(result, "Please try again.") > 0, c.secondTry || c.correct == 0);
        EXPECT_EQ(countText(result, "Press space-bar") > 0, c.correct == 0);
    }
}

TEST(WhichIsMore, PraiseByPraiseStepOnEitherTry) {
    const long long seed = StartTime + 3;
    // The checking reseeds from the clock, still at the problem's second: its first draw picks the
    // praise colour. The second draws 21296, 29494, 27381, 31728: the colour is 58 + 21296 % 6 = 60;
    // without the reseed it would come from the fourth, after a, b and the swap: 58 + 31728 % 6 = 58.
    const int praiseColour = 60;
    const std::string right = "\"" + std::to_string(larger(expectedPair(seed, 3))) + "\" <Enter>";
    struct Case {
        int praiseStep;
        bool secondTry;
        const char* message;
    };
    const std::vector<Case> cases = {
        {0, false, "Yes!"},          {1, false, "Yes! Yes!"},
        {2, false, "Yes! Yes!"},     {3, false, "Yes! Yes! Ann !"},
        {0, true, "Yes!"},           {1, true, "Yes! Yes!"},
        {2, true, "Yes! Yes! Yes!"}, {3, true, "Yes! Yes! Yes! Ann !"},
    };
    const std::vector<int> streak = {261, 261, 392, 440, 466, 440, 523};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.praiseStep) + (c.secondTry ? ", second try" : ", first try"));
        const SessionResult result =
            runProblem(3, seed, (c.secondTry ? "\"1\" <Enter> " : "") + right, c.praiseStep);
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(state.praiseStep, c.praiseStep + 1);
        EXPECT_TRUE(answeredRight);
        int shown = 0;
        int erased = 0;
        for (const auto& e : eventsOf(result, "text")) {
            if (e.text.at("s") != c.message || e.number.at("y") != MessageY)
                continue;
            EXPECT_EQ(e.number.at("x"), 319);
            EXPECT_EQ(e.number.at("mx"), 5 * 9);
            if (e.number.at("colour") == 0) {
                ++erased;
            } else {
                ++shown;
                EXPECT_EQ(e.number.at("colour"), praiseColour);
            }
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(erased, 1);
        std::vector<int> tones = tonesPlayed(result);
        if (c.secondTry) {
            ASSERT_GE(tones.size(), 2u);
            EXPECT_EQ(std::vector<int>(tones.begin(), tones.begin() + 2), (std::vector<int>{230, 150}));
            tones.erase(tones.begin(), tones.begin() + 2);
        }
        const std::vector<int> twoTones = {880, 1080};
        EXPECT_EQ(tones, c.praiseStep == 3 ? streak : twoTones);
        EXPECT_EQ(countText(result, "Press space-bar"), 0);
    }
}

TEST(WhichIsMore, TwoWrongAnswersShowTheAnswerAndTheBars) {
    // VGA: bars 9 by 14 pixels, 18 apart in both directions; the left group from x = 72, the right
    // from x = 486; the groups start at y = 112, or 70 when a number is above 57.
    struct Case {
        int level;
        std::function<bool(const WhichIsMorePair&)> wish;
        int top;
    };
    const std::vector<Case> cases = {
        {1, [](const WhichIsMorePair&) { return true; }, 112},
        {5, [](const WhichIsMorePair& p) { return larger(p) <= 57; }, 112},
        {5, [](const WhichIsMorePair& p) { return p.a > 57 && p.a > p.b; }, 70},
        {5, [](const WhichIsMorePair& p) { return p.b > 57 && p.b > p.a; }, 70},
    };
    for (const Case& c : cases) {
        const long long seed = seedWhere(c.level, c.wish);
        const WhichIsMorePair p = expectedPair(seed, c.level);
        SCOPED_TRACE(std::to_string(p.a) + " or " + std::to_string(p.b));
        const SessionResult result = runProblem(c.level, seed, "\"0\" <Enter> \"0\" <Enter> <Space>");
        ASSERT_EQ(result.status, 0);
        EXPECT_FALSE(answeredRight);
        EXPECT_EQ(state.praiseStep, 0);
        expectPlacedTexts(eventsOf(result, "text"),
                          {
                              {std::to_string(larger(p)), EntryX, AnswerY, White, 8, 4},
                              {"Press space-bar", 319, 445, 60, 3, 1},
                          });
        const int barColour = 59 & 15;
        EXPECT_EQ(countPixels(result.frame, 0, 0, 319, 479, barColour), p.a * 10 * 15);
        EXPECT_EQ(countPixels(result.frame, 320, 0, 639, 479, barColour), p.b * 10 * 15);
        EXPECT_EQ(pixel(result, 72, c.top), barColour);
        EXPECT_EQ(pixel(result, 72, c.top - 1), 0);
        EXPECT_EQ(pixel(result, 486, c.top), barColour);
        // Rows of five, 18 pixels apart: a 15-pixel bar, then a gap of three.
        const int bigger = p.a > p.b ? 72 : 486;  // the left edge of the larger group
        if (larger(p) > 5) {
            EXPECT_EQ(pixel(result, bigger, c.top + 15), 0);
            EXPECT_EQ(pixel(result, bigger, c.top + 18), barColour);
            EXPECT_EQ(pixel(result, bigger + 5 * 18, c.top), 0);  // no sixth bar in a row
        }
        EXPECT_EQ(drawing.unitX, 639 / 10);
        EXPECT_EQ(drawing.unitY, 479 / 12);
    }
}

TEST(WhichIsMore, BarsInMonochromeAreInTheForegroundColour) {
    ScreenSetup setup;
    setup.colourMode = 0;
    const SessionResult result = runOnScreen(
        "<Space>", [] { showMoreBars(3, 7); }, setup);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countPixels(result.frame, 0, 0, 639, 479, 59 & 15), 0);
    EXPECT_EQ(countPixels(result.frame, 0, 100, 319, 200, 15), 3 * 150);
    EXPECT_EQ(countPixels(result.frame, 320, 100, 639, 200, 15), 7 * 150);
}
