// Column addition: the numbers drawn, the two digit boxes with their tries, the carried figure, the
// count-out with its regrouped tens, and a whole set scored with no correct answers.
#include "activities/column_addition.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/pc.h"
#include "support/random_draws.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"
#include "toolkit/level_praise.h"

using testing_support::countPixels;
using testing_support::countText;
using testing_support::Draws;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::PlacedText;
using testing_support::runOnScreen;
using testing_support::ScreenSetup;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// VGA (639 x 479): the column at x 378, its line unit w = 19; the entry points on y 313; messages at
// (127, 429).
constexpr int ColumnX = 378;
constexpr int EntryY = 313;
constexpr int OnesX = 378;
constexpr int TensFirstX = 325;  // 378 - 3 x 26 + 25
constexpr int TensX = 326;       // 378 - 2 x 26: the second try and the accepted digit
constexpr int MessageX = 127;
constexpr int MessageY = 429;
constexpr int Foreground = 63;  // VGA's foregroundColour
constexpr long long BaseTime = 1767225600;

struct Column {
    int a[4] = {};
    int sum = 0;
    int ones() const { return sum % 10; }
    int tens() const { return sum / 10; }
};

// The problem a column addition started in that second shows.
Column columnAt(long long second, int addendCount) {
    Draws draws(second);
    Column c;
    for (int& a : c.a) a = draws.rand() % 9 + 1;
    c.a[2] = draws.rand() % 10;
    c.sum = c.a[1] + c.a[2] + c.a[3] + (addendCount == 4 ? c.a[0] : 0);
    return c;
}

long long startWhere(int addendCount, const std::function<bool(const Column&)>& wanted) {
    for (long long t = BaseTime; t < BaseTime + 100000; ++t)
        if (wanted(columnAt(t, addendCount)))
            return t;
    ADD_FAILURE() << "no start second gives the wanted problem";
    return BaseTime;
}

SessionResult play(const std::string& keys, int addendCount, long long start) {
    ScreenSetup setup;
    setup.startTime = start;
    return runOnScreen(
        keys, [addendCount]() { runColumnAddition(addendCount); }, setup);
}

std::string digit(int d) {
    return std::to_string(d) + " <Enter> ";
}
std::string wrong(int d) {
    return digit((d + 1) % 10);
}

std::vector<TraceEvent> texts(const SessionResult& result) {
    return eventsOf(result, "text");
}

// The texts drawn at a point in the foreground colour, in order, one per drawing (bold counts once).
std::vector<std::string> drawnAt(const SessionResult& result, int x, int y) {
    std::vector<std::string> out;
    for (const TraceEvent& e : texts(result)) {
        // A bold text's other three strokes stand one pixel left or down.
        const bool here = e.number.at("x") == x && e.number.at("y") == y;
        if (!here || e.number.at("colour") == 0)
            continue;
        out.push_back(e.text.at("s"));
    }
    return out;
}

// True when text was drawn bold (four strokes: at the point, one left, one down, and both) at the scale
// in the foreground colour.
bool drawnBold(const SessionResult& result, const std::string& text, int x, int y, int scale) {
    const std::vector<TraceEvent> all = texts(result);
    const int offsets[4][2] = {{0, 0}, {-1, 0}, {0, 1}, {-1, 1}};
    for (size_t i = 0; i + 4 <= all.size(); ++i) {
        bool match = true;
        for (int k = 0; k < 4 && match; ++k) {
            const TraceEvent& e = all[i + k];
            match = e.text.at("s") == text && e.number.at("x") == x + offsets[k][0] &&
                    e.number.at("y") == y + offsets[k][1] && e.number.at("colour") == Foreground &&
                    e.number.at("mx") == 9 * scale;
        }
        if (match)
            return true;
    }
    return false;
}

bool hasTone(const SessionResult& result, int hertz) {
    for (int tone : testing_support::tonesPlayed(result))
        if (tone == hertz)
            return true;
    return false;
}

// The tens box's left edge, in colour 2 on VGA.
int tensBoxPixels(const SessionResult& result) {
    return countPixels(result.frame, 297, 285, 297, 361, 2);
}

}  // namespace

TEST(ColumnAddition, TheNumbersComeFromTheStartSecond) {
    struct Case {
        const char* what;
        int addendCount;
        std::function<bool(const Column&)> wanted;
    };
    const std::vector<Case> cases = {
        {"three numbers", 3, [](const Column&) { return true; }},
        {"a middle 0 is shown", 3, [](const Column& c) { return c.a[2] == 0; }},
        {"four numbers", 4, [](const Column& c) { return c.sum >= 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long long start = startWhere(c.addendCount, c.wanted);
        const Column column = columnAt(start, c.addendCount);
        SessionResult result = play("", c.addendCount, start);
        if (c.addendCount == 4) {
            EXPECT_TRUE(drawnBold(result, std::to_string(column.a[0]), ColumnX, 57, 6));
        }
        EXPECT_TRUE(drawnBold(result, std::to_string(column.a[1]), ColumnX, 114, 6));
        EXPECT_TRUE(drawnBold(result, std::to_string(column.a[2]), ColumnX, 171, 6));
        EXPECT_TRUE(drawnBold(result, std::to_string(column.a[3]), ColumnX, 228, 6));
        EXPECT_TRUE(drawnBold(result, "+", 300, 229, 6));
        expectPlacedTexts(texts(result), {{column.sum >= 10 ? "Fill in the boxes..." : "Fill in the box...",
                                           135, EntryY, Foreground, 4, 1}});
        if (c.addendCount == 3) {
            EXPECT_TRUE(drawnAt(result, ColumnX, 57).empty());
        }
    }
}

TEST(ColumnAddition, NumbersWorkedOutFromKnownDraws) {
    // Four numbers of 1 + a draw % 9, top first, then the third drawn again as a draw % 10. Second 1
    // draws 16838, 5758, 10113, 17515, 31051: 9, 8, (7), 2, then 1 for the third; three numbers
    // add to 8 + 1 + 2 = 11, four to 20.
    struct Case {
        int addendCount;
        std::vector<std::string> column;  // top to bottom, at y 57, 114, 171, 228
        const char* prompt;
    };
    const std::vector<Case> cases = {
        {3, {"", "8", "1", "2"}, "Fill in the boxes..."},
        {4, {"9", "8", "1", "2"}, "Fill in the boxes..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.addendCount) + " numbers");
        const SessionResult result = play("", c.addendCount, 1);
        for (int row = 0; row < 4; ++row) {
            const std::vector<std::string> shown = drawnAt(result, ColumnX, 57 * (row + 1));
            if (c.column[row].empty()) {
                EXPECT_TRUE(shown.empty());
            } else {
                EXPECT_TRUE(drawnBold(result, c.column[row], ColumnX, 57 * (row + 1), 6)) << row;
            }
        }
        expectPlacedTexts(texts(result), {{c.prompt, 135, EntryY, Foreground, 4, 1}});
    }
}

TEST(ColumnAddition, NumbersStayInTheirRanges) {
    // Read off the screen: the top, second and bottom numbers 1 to 9, the third 0 to 9.
    std::set<std::string> thirds;
    // Starts a minute apart: the generator's first draws from neighbouring seconds stay close.
    for (long long start = BaseTime; start < BaseTime + 60 * 60; start += 60) {
        SCOPED_TRACE(start);
        const SessionResult result = play("", 4, start);
        for (int row = 0; row < 4; ++row) {
            const std::vector<std::string> shown = drawnAt(result, ColumnX, 57 * (row + 1));
            ASSERT_FALSE(shown.empty());
            const int n = std::stoi(shown.front());
            EXPECT_GE(n, row == 2 ? 0 : 1) << row;
            EXPECT_LE(n, 9) << row;
            if (row == 2)
                thirds.insert(shown.front());
        }
    }
    EXPECT_EQ(thirds.size(), 10u);  // 0 among them
}

TEST(ColumnAddition, DigitPaths) {
    struct Case {
        const char* what;
        int addendCount;
        std::function<bool(const Column&)> wanted;
        std::function<std::string(const Column&)> keys;
        std::vector<PlacedText> (*expected)(const Column&);
        bool countedOut;
        int lastToneMs;  // of the 2000 Hz beep that ends a count-out
    };
    auto oneDigit = [](const Column& c) { return c.sum < 10; };
    auto twoDigits = [](const Column& c) { return c.sum >= 10; };
    const std::vector<Case> cases = {
        {"one box, right", 3, oneDigit, [](const Column& c) { return digit(c.ones()); },
         [](const Column& c) {
             return std::vector<PlacedText>{{std::to_string(c.ones()), OnesX, EntryY, Foreground, 6, 4}};
         },
         false, 0},
        {"two boxes, both right", 3, twoDigits,
         [](const Column& c) { return digit(c.ones()) + digit(c.tens()); },
         [](const Column& c) {
             const std::string t = std::to_string(c.tens());
             return std::vector<PlacedText>{{std::to_string(c.ones()), OnesX, EntryY, Foreground, 6, 4},
                                            {t, TensX, EntryY, Foreground, 6, 4},
                                            {t, TensX, 105, Foreground, 3, 4}};
         },
         false, 0},
        {"a wrong ones digit, then right", 3, twoDigits,
         [](const Column& c) { return wrong(c.ones()) + digit(c.ones()) + digit(c.tens()); },
         [](const Column& c) {
             return std::vector<PlacedText>{{"Please try again.", MessageX, MessageY, Foreground, 3, 1},
                                            {"Please try again.", MessageX, MessageY, 0, 3, 1},
                                            {std::to_string(c.ones()), OnesX, EntryY, Foreground, 6, 4}};
         },
         false, 0},
        {"two digits typed, then one", 3, oneDigit,
         [](const Column& c) { return "\"1" + std::to_string(c.ones()) + "\" <Enter> " + digit(c.ones()); },
         [](const Column& c) {
             return std::vector<PlacedText>{{"Enter one digit only!", 319, 423, Foreground, 3, 1},
                                            {std::to_string(c.ones()), OnesX, EntryY, Foreground, 6, 4}};
         },
         false, 0},
        {"ones missed twice", 3, twoDigits,
         [](const Column& c) { return wrong(c.ones()) + wrong(c.ones()) + "<Space>"; },
         [](const Column&) {
             return std::vector<PlacedText>{{"Press space-bar", 319, 445, 60, 3, 1}};
         },
         true, 40},
        {"a wrong tens digit, then right", 3, twoDigits,
         [](const Column& c) { return digit(c.ones()) + wrong(c.tens()) + digit(c.tens()); },
         [](const Column& c) {
             const std::string t = std::to_string(c.tens());
             return std::vector<PlacedText>{{"Please try again.", MessageX, MessageY, Foreground, 3, 1},
                                            {t, TensX, 105, Foreground, 3, 4}};
         },
         false, 0},
        {"tens missed twice", 3, twoDigits,
         [](const Column& c) { return digit(c.ones()) + wrong(c.tens()) + wrong(c.tens()) + "<Space>"; },
         [](const Column&) {
             return std::vector<PlacedText>{{"Press space-bar", 319, 445, 60, 3, 1}};
         },
         true, 20},
        {"four numbers carry above the first", 4, twoDigits,
         [](const Column& c) { return digit(c.ones()) + digit(c.tens()); },
         [](const Column& c) {
             return std::vector<PlacedText>{{std::to_string(c.tens()), TensX, 48, Foreground, 3, 4}};
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long long start = startWhere(c.addendCount, c.wanted);
        const Column column = columnAt(start, c.addendCount);
        SessionResult result = play(c.keys(column), c.addendCount, start);
        ASSERT_EQ(result.status, 0);
        // Bold digits share their text and place with the typed echo before them: they are looked for as
        // bold drawings; the messages, each unique, in order.
        std::vector<PlacedText> messages;
        for (const PlacedText& want : c.expected(column)) {
            if (want.strokes == 4) {
                EXPECT_TRUE(drawnBold(result, want.s, want.x, want.y, want.scale))
                    << want.s << " at " << want.y;
            } else {
                messages.push_back(want);
            }
        }
        expectPlacedTexts(texts(result), messages);
        EXPECT_EQ(tensBoxPixels(result) > 0, column.sum >= 10 && !c.countedOut);
        EXPECT_EQ(countText(result, "Press space-bar") > 0, c.countedOut);
        const int praised = countText(result, "Yes!");
        if (c.countedOut) {
            const std::vector<testing_support::Tone> tones = testing_support::toneSpans(result);
            ASSERT_FALSE(tones.empty());
            EXPECT_EQ(tones.back().hertz, 2000);
            EXPECT_EQ(tones.back().endMs - tones.back().startMs, c.lastToneMs);
            // After a ones digit missed twice the tens digit is never asked for.
            EXPECT_EQ(countText(result, "You got it!"), 0);
        } else {
            EXPECT_GT(praised, 0);
            EXPECT_FALSE(hasTone(result, 2000));
            EXPECT_EQ(countText(result, "You got it!") > 0, column.sum >= 10);
        }
        EXPECT_EQ(drawing.unitX, 63);
        EXPECT_EQ(drawing.unitY, 39);
    }
}

TEST(ColumnAddition, OneAnswerTextIsKeptBetweenTheTriesAndTheDigits) {
    // The entry shows what the text holds and erases it at the first key; Enter alone reads it again.
    const long long elevens = startWhere(3, [](const Column& c) { return c.sum == 11 || c.sum == 22; });
    const Column same = columnAt(elevens, 3);
    const SessionResult tens = play(digit(same.ones()) + "<Enter>", 3, elevens);
    ASSERT_EQ(tens.status, 0);
    EXPECT_EQ(countText(tens, "You got it!"), 1);
    EXPECT_EQ(countText(tens, "Please try again."), 0);
    bool erasedAtTens = false;
    for (const TraceEvent& e : texts(tens))
        erasedAtTens = erasedAtTens || (e.text.at("s") == std::to_string(same.ones()) &&
                                        e.number.at("x") == TensFirstX && e.number.at("colour") == 0);
    EXPECT_TRUE(erasedAtTens);
    // A wrong ones digit read again by Enter alone is wrong again, even where the sum ends in 0.
    const long long tensOnly = startWhere(3, [](const Column& c) { return c.sum == 10 || c.sum == 20; });
    const SessionResult again = play("5 <Enter> <Enter> <Space>", 3, tensOnly);
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(countText(again, "Yes!"), 0);
    EXPECT_TRUE(hasTone(again, 2000));
}

TEST(ColumnAddition, YesIsInABrightColourAndErased) {
    const long long start = startWhere(3, [](const Column& c) { return c.sum < 10; });
    const Column column = columnAt(start, 3);
    SessionResult result = play(digit(column.ones()), 3, start);
    std::vector<int> colours;
    for (const TraceEvent& e : texts(result))
        if (e.text.at("s") == "Yes!")
            colours.push_back(static_cast<int>(e.number.at("colour")));
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_GE(colours[0], 58);
    EXPECT_LE(colours[0], 63);
    EXPECT_EQ(colours[1], 0);
    EXPECT_TRUE(hasTone(result, 880));
}

TEST(ColumnAddition, TheQuestionMarkBlinksAtEachEntryPoint) {
    // A key that comes only after a while lets the mark blink; a second tens try moves it right.
    const long long start = startWhere(3, [](const Column& c) { return c.sum >= 10; });
    const Column column = columnAt(start, 3);
    const std::string keys = "<wait 1500> " + digit(column.ones()) + "<wait 1500> " + wrong(column.tens()) +
                             "<wait 1500> " + digit(column.tens());
    SessionResult result = play(keys, 3, start);
    std::vector<int> xs;
    for (const TraceEvent& e : texts(result))
        if (e.text.at("s") == "?" && e.number.at("colour") != 0 &&
            (xs.empty() || xs.back() != e.number.at("x")))
            xs.push_back(static_cast<int>(e.number.at("x")));
    EXPECT_EQ(xs, (std::vector<int>{OnesX, TensFirstX, TensX}));
}

TEST(ColumnAddition, CountOutOfTwentyThree) {
    const long long start = startWhere(3, [](const Column& c) { return c.sum == 23; });
    const Column column = columnAt(start, 3);
    SessionResult result = play(wrong(column.ones()) + wrong(column.ones()) + "<Space>", 3, start);
    ASSERT_EQ(result.status, 0);

    // The running count at the ones point: 1 to 9, 0 at ten, 0 again while the ten is carried off, then
    // 1 ..., and the sum's ones digit once more at the end.
    std::vector<std::string> ones;
    for (int t = 1; t <= 23; ++t) {
        if (t == 11 || t == 21)
            ones.push_back("0");
        ones.push_back(std::to_string(t % 10));
    }
    ones.push_back("3");
    std::vector<std::string> countedOnes = drawnAt(result, OnesX, EntryY);
    // The entries typed at the ones box come first: the two wrong digits' echoes.
    ASSERT_GE(countedOnes.size(), ones.size());
    countedOnes.erase(countedOnes.begin(), countedOnes.end() - static_cast<long>(ones.size()));
    EXPECT_EQ(countedOnes, ones);

    // The tens digit: 1 from the tenth square (drawn again after the regroup at 11), 2 from the twentieth.
    EXPECT_EQ(drawnAt(result, TensX, EntryY), (std::vector<std::string>{"1", "1", "2", "2"}));

    // The addends' squares, one per unit in their own rows, each with its own tone.
    const int u = 639 / 70;
    const int v = 479 / 34;
    for (int k = 1; k <= 3; ++k) {
        for (int j = 0; j < 9; ++j) {
            const int x = 47 * u + 2 * u * j;
            const int y = (5 + 4 * k) * v;
            EXPECT_EQ(countPixels(result.frame, x + 1, y + 1, x + u - 1, y + v - 1, 15) > 0, j < column.a[k])
                << "addend " << k << " square " << j;
        }
    }
    std::vector<int> addendTones;
    for (int tone : testing_support::tonesPlayed(result))
        if (tone == 930 || tone == 730 || tone == 530)
            addendTones.push_back(tone);
    std::vector<int> expectedTones;
    for (int k = 1; k <= 3; ++k) expectedTones.insert(expectedTones.end(), column.a[k], 1130 - 200 * k);
    EXPECT_EQ(addendTones, expectedTones);

    // The regroup: each full row of ten slides off (ten steps at 200 Hz) right after the eleventh and
    // the twenty-first square, and settles as a framed rod in the tens column.
    std::vector<int> slides;
    int units = 0;
    for (int tone : testing_support::tonesPlayed(result)) {
        if (tone == 930 || tone == 730 || tone == 530)
            ++units;
        if (tone == 200)
            slides.push_back(units);
    }
    std::vector<int> expectedSlides(11, 11);
    expectedSlides.insert(expectedSlides.end(), 11, 21);
    EXPECT_EQ(slides, expectedSlides);
    for (int kind = 1; kind <= 3; ++kind) {
        const int rodY = 23 * v + (kind == 1 ? -2 : kind == 2 ? 1 : 4) * v;
        EXPECT_EQ(countPixels(result.frame, 11 * u + 1, rodY + 1, 11 * u + u - 1, rodY + v - 1, 15) > 0,
                  kind <= 2)
            << "rod " << kind;
    }
    // The accumulator row holds the three units after the last ten.
    for (int square = 1; square <= 10; ++square) {
        const int x = 46 * u + 2 * square * u;
        EXPECT_EQ(countPixels(result.frame, x + 1, 23 * v + 1, x + u - 1, 24 * v - 1, 15) > 0, square <= 3)
            << "accumulator square " << square;
    }
    EXPECT_EQ(drawing.unitX, 63);
    EXPECT_EQ(drawing.unitY, 39);
}

TEST(ColumnAddition, AWholeSetAnsweredRightIsScoredWithNoCorrectAnswers) {
    // Each problem is read off the screen as a child would, and answered right.
    std::string keys;
    for (int problem = 0; problem < 4; ++problem) {
        SessionResult seen = runOnScreen(keys, []() {
            for (int i = 0; i < 4; ++i) runColumnAddition(3);
        });
        std::vector<int> shown;
        for (const TraceEvent& e : texts(seen))
            if (e.number.at("x") == ColumnX && e.number.at("colour") == Foreground &&
                (e.number.at("y") == 114 || e.number.at("y") == 171 || e.number.at("y") == 228))
                shown.push_back(std::stoi(e.text.at("s")));
        // Three numbers a problem (a bold text's first stroke stands at the point).
        ASSERT_EQ(shown.size(), static_cast<size_t>(3 * (problem + 1)));
        const int sum = shown[3 * problem] + shown[3 * problem + 1] + shown[3 * problem + 2];
        keys += digit(sum % 10);
        if (sum >= 10)
            keys += digit(sum / 10);
    }
    SessionResult result = runOnScreen(keys, []() {
        resetStudentRecord(0);
        state.records[0].categories[AddSlot].level = 8;
        // Column additions count no answers: the set of four is scored with none correct.
        const SetOutcome set = newProblemSet();
        for (int i = 0; i < 4; ++i) runColumnAddition(3);
        scoreProblemSet(AddSlot, set);
    });
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "Please try again."), 0);
    EXPECT_EQ(countText(result, "Yes!"), 8);  // four problems, drawn and erased
    const SkillCategory& add = state.records[0].categories[AddSlot];
    EXPECT_EQ(add.correct, 0);
    EXPECT_EQ(add.attempted, 4);
    EXPECT_EQ(add.level, 8);
    EXPECT_EQ(state.lastSetPercent, 0);
}
