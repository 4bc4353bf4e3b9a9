// Stacked problems: the operand generator, the two tries and their praise, the counter rows.
#include "activities/stacked_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "activities/sentence_problem.h"
#include "model/program_state.h"
#include "platform/pc.h"
#include "support/arithmetic_screens.h"
#include "support/screen_checks.h"
#include "support/session.h"

using testing_support::answerKeys;
using testing_support::countPixels;
using testing_support::eventsOf;
using testing_support::hiddenNumberAt;
using testing_support::runOnScreen;
using testing_support::ScreenSetup;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

constexpr long long StartTime = 1767225600;

Operands operandsAt(long long second, Operation operation, int level, bool narrow) {
    pc::srand(static_cast<unsigned>(second));
    return generateOperands(operation, level, narrow);
}

// ---- The operand generator --------------------------------------------------------------------------

constexpr Operation Add = Operation::Addition;
constexpr Operation Sub = Operation::Subtraction;

struct RangeCase {
    Operation operation;
    int level;
    bool narrow;
    int totalLo, totalHi;  // addition's result, subtraction's first number
    int partLo;            // the drawn part: addition's first number, subtraction's second
};

TEST(StackedProblemOperands, AdditionAndSubtractionStayInTheirLevelsRanges) {
    const RangeCase cases[] = {
        {Add, 1, false, 3, 8, 0}, {Add, 1, true, 3, 7, 1},   {Add, 2, false, 3, 11, 1},
        {Add, 2, true, 3, 11, 1}, {Add, 3, false, 3, 21, 1}, {Add, 4, true, 3, 27, 1},
        {Sub, 1, false, 3, 8, 0}, {Sub, 1, true, 3, 7, 1},   {Sub, 2, false, 3, 11, 1},
        {Sub, 3, true, 3, 21, 1}, {Sub, 4, false, 3, 27, 1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.operation == Add ? "addition" : "subtraction") + " level " +
                     std::to_string(c.level) + (c.narrow ? " narrow" : ""));
        int totalMin = 99, totalMax = -1, partMin = 99, partMaxGap = 99;
        for (unsigned seed = 0; seed < 3000; ++seed) {
            pc::srand(seed);
            const Operands o = generateOperands(c.operation, c.level, c.narrow);
            const int total = c.operation == Add ? o.result : o.first;
            const int part = c.operation == Add ? o.first : o.second;
            if (c.operation == Add) {
                ASSERT_EQ(o.first + o.second, o.result);
            } else {
                ASSERT_EQ(o.first - o.second, o.result);
            }
            ASSERT_GE(total, c.totalLo);
            ASSERT_LE(total, c.totalHi);
            ASSERT_GE(part, c.partLo);
            ASSERT_LT(part, total);
            totalMin = std::min(totalMin, total);
            totalMax = std::max(totalMax, total);
            partMin = std::min(partMin, part);
            partMaxGap = std::min(partMaxGap, total - part);
        }
        // Every bound of the table is reached.
        EXPECT_EQ(totalMin, c.totalLo);
        EXPECT_EQ(totalMax, c.totalHi);
        EXPECT_EQ(partMin, c.partLo);
        EXPECT_EQ(partMaxGap, 1);
    }
}

TEST(StackedProblemOperands, MultiplicationFactorsAndTheOrderCoin) {
    struct Case {
        int level;
        int smallLo, smallHi;
        int largestProduct;
    };
    for (const Case& c : {Case{1, 1, 2, 12}, Case{2, 3, 5, 20}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        bool smallFirst = false, smallSecond = false;
        int largest = 0;
        for (unsigned seed = 0; seed < 3000; ++seed) {
            pc::srand(seed);
            const int coin = pc::rand() % 2;
            pc::srand(seed);
            const Operands o = generateOperands(Operation::Multiplication, c.level, seed % 2 == 0);
            ASSERT_EQ(o.first * o.second, o.result);
            // The coin is the first draw: 1 puts the small factor first.
            const int small = coin == 1 ? o.first : o.second;
            const int other = coin == 1 ? o.second : o.first;
            ASSERT_GE(small, c.smallLo);
            ASSERT_LE(small, c.smallHi);
            if (c.level == 1) {
                ASSERT_LE(other, small == 2 ? 6 : 9);  // never beyond 2 x 6 or 1 x 9
            } else {
                ASSERT_LE(other, 4);
            }
            ASSERT_GE(other, 1);
            smallFirst = smallFirst || coin == 1;
            smallSecond = smallSecond || coin == 0;
            largest = std::max(largest, o.result);
        }
        EXPECT_TRUE(smallFirst);
        EXPECT_TRUE(smallSecond);
        EXPECT_EQ(largest, c.largestProduct);
    }
}

TEST(StackedProblemOperands, TotalIsDrawnBeforeThePart) {
    // Level 2 draws the total as 3 + a draw % 9, then the part as 1 + the next draw % (total - 1).
    // Seed 77 draws 18597 and 24260: total 3 + 3 = 6, part 1 + 0 = 1. Seed 1 draws 16838 and 5758:
    // total 3 + 8 = 11, part 1 + 8 = 9.
    struct Case {
        unsigned seed;
        int total;
        int part;
    };
    for (const Case& c : {Case{77, 6, 1}, Case{1, 11, 9}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        pc::srand(c.seed);
        const Operands add = generateOperands(Operation::Addition, 2, false);
        EXPECT_EQ(add.result, c.total);
        EXPECT_EQ(add.first, c.part);
        EXPECT_EQ(add.second, c.total - c.part);
        pc::srand(c.seed);
        const Operands sub = generateOperands(Operation::Subtraction, 2, false);
        EXPECT_EQ(sub.first, c.total);
        EXPECT_EQ(sub.second, c.part);
        EXPECT_EQ(sub.result, c.total - c.part);
    }
}

// ---- One problem on the screen ----------------------------------------------------------------------

struct ProblemRun {
    SessionResult result;
    int correct = 0;  // 1 when the problem came back answered right
    int praiseStep = 0;
};

ProblemRun runProblem(const std::string& keys, HiddenNumber hidden, Operation operation, int level,
                      int praiseStep = 0, const ScreenSetup& setup = {}) {
    ProblemRun run;
    run.result = runOnScreen(
        keys,
        [&]() {
            std::strcpy(state.studentFirst, "Ann");
            state.praiseStep = static_cast<int16_t>(praiseStep);
            run.correct = runStackedProblem(hidden, operation, level) ? 1 : 0;
            run.praiseStep = state.praiseStep;
        },
        setup);
    return run;
}

// Draws of a text in a visible colour, and in colour 0.
std::vector<TraceEvent> drawsOf(const SessionResult& result, const std::string& s, bool visible = true) {
    std::vector<TraceEvent> draws;
    for (const TraceEvent& e : eventsOf(result, "text"))
        if (e.text.at("s") == s && (e.number.at("colour") != 0) == visible)
            draws.push_back(e);
    return draws;
}

// Tones started after the last key the program took.
std::vector<int> tonesAfterLastKey(const SessionResult& result) {
    const std::vector<TraceEvent> keys = eventsOf(result, "key");
    const long long after = keys.empty() ? 0 : keys.back().t;
    std::vector<int> tones;
    for (const testing_support::Tone& tone : testing_support::toneSpans(result))
        if (tone.startMs >= after)
            tones.push_back(tone.hertz);
    return tones;
}

TEST(StackedProblemScreen, ColumnBoxAndQuestionMarkStandWhereTheLayoutPutsThem) {
    for (int position = 1; position <= 3; ++position) {
        SCOPED_TRACE("position " + std::to_string(position));
        const Operands o = operandsAt(StartTime, Operation::Subtraction, 3, false);
        // The answer comes after the mark has blinked a while.
        const ProblemRun run =
            runProblem("<wait 600> <Enter>", hiddenNumberAt(position), Operation::Subtraction, 3);
        const int numbers[3] = {o.first, o.second, o.result};
        std::vector<testing_support::PlacedText> expected = {
            {"Tallywhirl 1+2", 18, 9, 0, 3, 1, 0, 1},
            {"Fill in the box...", 319, 53, 63, 4, 1},
            {"-", 411, 234, 63, 8, 7},
        };
        // Numbers right-justified at 9u + u/2 = 503 on rows 3v, 6v, 9v; the hidden one is not drawn.
        for (int i = 0; i < 3; ++i) {
            if (i + 1 != position)
                expected.push_back({std::to_string(numbers[i]), 503, 39 * 3 * (i + 1), 63, 8, 4, 2, 1});
        }
        // The mark blinks: drawn, then erased in colour 0.
        expected.push_back({"?", 503, 39 * 3 * position, 63, 8, 2, 2, 1});
        testing_support::expectPlacedTexts(eventsOf(run.result, "text"), expected);
        // The empty answer was wrong; the script ran out at the second try.
        EXPECT_EQ(run.result.status, 3);
        EXPECT_EQ(drawsOf(run.result, "Please try again.").size(), 1u);
        const std::vector<testing_support::AskedProblem> asked = testing_support::problemsAsked(run.result);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].position, position);
        EXPECT_EQ(asked[0].hidden(), numbers[position - 1]);

        // The box of the hidden number, (8u + u/5, top) to (10u - u/4, bottom), and no other; the sum
        // line three pixels thick from 8u - u/8 to 10u at 8v - v/4.
        const pc::Framebuffer& frame = run.result.frame;
        const int tops[3] = {78, 195, 312};
        const int bottoms[3] = {175, 292, 409};
        for (int box = 0; box < 3; ++box) {
            const bool drawn = box + 1 == position;
            const int top = tops[box];
            const int bottom = bottoms[box];
            EXPECT_EQ(countPixels(frame, 434, top, 517, top, 15) == 84, drawn) << "box " << box + 1;
            EXPECT_EQ(countPixels(frame, 434, bottom, 517, bottom, 15) == 84, drawn) << "box " << box + 1;
            EXPECT_EQ(countPixels(frame, 434, top, 434, bottom, 15) == bottom - top + 1, drawn);
            EXPECT_EQ(countPixels(frame, 517, top, 517, bottom, 15) == bottom - top + 1, drawn);
        }
        EXPECT_EQ(countPixels(frame, 418, 302, 530, 304, 15), 3 * 113);
        EXPECT_EQ(countPixels(frame, 418, 300, 530, 300, 15), 0);
    }
}

// The praise of both tries by praiseStep: what is shown, where, in which colours, and with which tones.
TEST(StackedProblemPraise, BothTriesPraiseByPraiseStep) {
    struct Case {
        int tryNumber;
        int praiseStep;
        const char* text;
        int y;
        bool slides;
        int colourLo, colourHi;
        bool arpeggio;
        bool pausesAfter;  // the 30-unit pause closes the praise
    };
    // maxY / 12 x 11 = 429 for the slides, maxY / 10 x 9 = 423 for the plain texts and the name.
    const Case cases[] = {
        {1, 0, "Yes!", 429, true, 58, 63, false, true},
        {1, 1, "Yes! Yes!", 423, false, 57, 62, false, true},
        {1, 2, "Go! Go!", 429, true, 57, 62, false, true},
        {1, 3, "Go Ann !", 423, true, 58, 63, true, false},
        {2, 0, "Yes!", 429, true, 57, 62, false, true},
        {2, 1, "Yes! Yes!", 423, false, 57, 62, false, true},
        {2, 2, "Yes! Yes!", 429, true, 57, 62, false, true},
        {2, 3, "Go Ann !", 423, false, 58, 63, true, true},
    };
    const std::vector<int> slideTones = {800, 820, 840, 860, 880, 900, 920, 940, 960};
    const std::vector<int> arpeggio = {196, 220, 261, 293, 220, 261, 293, 329};
    for (const Case& c : cases) {
        SCOPED_TRACE("try " + std::to_string(c.tryNumber) + ", praiseStep " + std::to_string(c.praiseStep));
        const Operands o = operandsAt(StartTime, Operation::Addition, 2, false);
        const std::string keys = (c.tryNumber == 2 ? answerKeys(99) : "") + answerKeys(o.second);
        const ProblemRun run = runProblem(keys, HiddenNumber::Second, Operation::Addition, 2, c.praiseStep);
        ASSERT_EQ(run.result.status, 0);
        EXPECT_EQ(run.correct, 1);
        EXPECT_EQ(run.praiseStep, c.praiseStep + 1);
        EXPECT_EQ(drawsOf(run.result, "Please try again.").size(), c.tryNumber == 2 ? 1u : 0u);
        // The answer stays in the box, bold: four strokes at the entry point (9u + u/2, 6v).
        const std::vector<TraceEvent> answer = drawsOf(run.result, std::to_string(o.second));
        ASSERT_GE(answer.size(), 4u);
        const int boldX[4] = {503, 502, 503, 502};
        const int boldY[4] = {234, 234, 235, 235};
        for (size_t i = 0; i < 4; ++i) {
            const TraceEvent& stroke = answer[answer.size() - 4 + i];
            EXPECT_EQ(stroke.number.at("x"), boldX[i]);
            EXPECT_EQ(stroke.number.at("y"), boldY[i]);
            EXPECT_EQ(stroke.number.at("hj"), 2);
        }

        const std::vector<TraceEvent> draws = drawsOf(run.result, c.text);
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws[0].number.at("x"), 319);
        EXPECT_EQ(draws[0].number.at("y"), c.y);
        EXPECT_EQ(draws[0].number.at("mx"), 5 * 9);  // text scale 5
        EXPECT_GE(draws[0].number.at("colour"), c.colourLo);
        EXPECT_LE(draws[0].number.at("colour"), c.colourHi);
        if (c.slides) {
            // Nine steps of (maxX - maxX / 2) / 7 = 45 pixels, left-justified, each erased, then the
            // text once more at the right edge.
            ASSERT_EQ(draws.size(), 10u);
            for (size_t i = 0; i < 9; ++i) EXPECT_EQ(draws[i].number.at("x"), 319 + 45 * static_cast<int>(i));
            EXPECT_EQ(draws[9].number.at("x"), 639);
            EXPECT_EQ(draws[0].number.at("hj"), 0);
            EXPECT_EQ(drawsOf(run.result, c.text, false).size(), 9u);
        } else {
            EXPECT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].number.at("hj"), 1);
            EXPECT_TRUE(drawsOf(run.result, c.text, false).empty());
        }

        std::vector<int> expectedTones = c.slides ? slideTones : std::vector<int>{};
        if (c.arpeggio) {
            expectedTones.insert(expectedTones.end(), arpeggio.begin(), arpeggio.end());
        } else {
            expectedTones.insert(expectedTones.end(), {880, 1080});
        }
        EXPECT_EQ(tonesAfterLastKey(run.result), expectedTones);
        const std::vector<testing_support::Tone> tones = testing_support::toneSpans(run.result);
        const long long quiet = run.result.endMs - tones.back().endMs;
        if (c.pausesAfter) {
            EXPECT_GE(quiet, 2900);
        } else {
            EXPECT_LT(quiet, 100);
        }

        // The fourth first-try praise adds a large "Yes!" at (maxX / 4, maxY / 2).
        const std::vector<TraceEvent> bigYes = drawsOf(run.result, "Yes!");
        if (c.tryNumber == 1 && c.praiseStep == 3) {
            ASSERT_EQ(bigYes.size(), 4u);
            EXPECT_EQ(bigYes[0].number.at("x"), 159);
            EXPECT_EQ(bigYes[0].number.at("y"), 239);
            EXPECT_EQ(bigYes[0].number.at("mx"), 7 * 9);
        }
    }
}

TEST(StackedProblemPraise, MonochromeDrawsThePraiseInTheForegroundColour) {
    const Operands o = operandsAt(StartTime, Operation::Addition, 2, false);
    ScreenSetup mono;
    mono.colourMode = 0;
    const ProblemRun run =
        runProblem(answerKeys(o.second), HiddenNumber::Second, Operation::Addition, 2, 0, mono);
    ASSERT_EQ(run.result.status, 0);
    for (const TraceEvent& e : drawsOf(run.result, "Yes!")) EXPECT_EQ(e.number.at("colour"), 63);
}

// What the keys make of an answer: any key is taken, the value is the leading digits.
TEST(StackedProblemTries, KeysTakenIntoTheAnswer) {
    // A start where addition at level 1 shows 0 as its first number.
    long long zeroStart = StartTime;
    while (operandsAt(zeroStart, Operation::Addition, 1, false).first != 0) ++zeroStart;
    const Operands zero = operandsAt(zeroStart, Operation::Addition, 1, false);
    const Operands plain = operandsAt(StartTime, Operation::Addition, 2, false);
    ASSERT_NE(plain.second, 0);
    const std::string right = std::to_string(plain.second);
    struct Case {
        const char* name;
        long long start;
        int position;
        int level;
        std::string keys;
        int correct;
        bool secondTry;
    };
    const Case cases[] = {
        {"an empty entry when the hidden number is 0", zeroStart, 1, 1, "<Enter>", 1, false},
        {"Esc is a character of the answer, and reads as 0", zeroStart, 1, 1, "<Esc> <Enter>", 1, false},
        {"Esc where the answer is not 0 is a wrong answer", StartTime, 2, 2,
         "<Esc> <Enter> <Esc> <Enter> <Space>", 0, true},
        {"letters are taken, and read as 0", StartTime, 2, 2, "a b <Enter> " + answerKeys(plain.second), 1,
         true},
        {"digits followed by a letter read as the digits", StartTime, 2, 2, "\"" + right + "q\" <Enter>", 1,
         false},
        {"four keys end the entry without Enter", StartTime, 2, 2, "\"9999\" " + answerKeys(plain.second), 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProblemRun run = runProblem(c.keys, hiddenNumberAt(c.position), Operation::Addition, c.level, 0,
                                          {"vga", c.start, -1, ""});
        ASSERT_EQ(run.result.status, 0);
        EXPECT_EQ(run.correct, c.correct);
        EXPECT_EQ(run.praiseStep, c.correct);
        EXPECT_EQ(drawsOf(run.result, "Please try again.").size(), c.secondTry ? 1u : 0u);
        // No key is refused: the buzz of a refused key is never heard.
        const std::vector<int> tones = testing_support::tonesPlayed(run.result);
        EXPECT_EQ(std::count(tones.begin(), tones.end(), 107), 0);
        EXPECT_TRUE(testing_support::eventsOf(run.result, "end").empty());
    }
    EXPECT_EQ(zero.first, 0);
}

TEST(StackedProblemTries, TwoWrongTriesWriteTheNumberInAndShowTheCounters) {
    const Operands o = operandsAt(StartTime, Operation::Subtraction, 4, false);
    const ProblemRun run = runProblem(answerKeys(99) + answerKeys(98) + "<Space>", HiddenNumber::Result,
                                      Operation::Subtraction, 4, 2);
    ASSERT_EQ(run.result.status, 0);
    EXPECT_EQ(run.correct, 0);
    EXPECT_EQ(run.praiseStep, 2);  // a wrong answer leaves it
    // "Please try again." right-justified at (maxX / 10 x 6, maxY / 5 x 4), shown and then erased.
    ASSERT_EQ(drawsOf(run.result, "Please try again.", false).size(), 1u);
    testing_support::expectPlacedTexts(eventsOf(run.result, "text"),
                                       {
                                           {"Please try again.", 378, 380, 63, 4, 2, 2, 1},
                                           {std::to_string(o.result), 503, 351, 63, 8, 4, 2, 1},
                                           {"Press space-bar", 319, 445, 60, 3, 1},
                                       });
    const std::vector<int> tones = testing_support::tonesPlayed(run.result);
    const std::vector<int> expected = {230, 150, 187, 880, 1400};
    ASSERT_GE(tones.size(), expected.size());
    EXPECT_EQ(std::vector<int>(tones.end() - 5, tones.end()), expected);
    // Counter rows of light cyan (59 shows as 11): one bar for every unit of the three numbers.
    EXPECT_EQ(countPixels(run.result.frame, 0, 0, 639, 479, 11), 150 * (o.first + o.second + o.result));
}

TEST(StackedProblemTries, TheRightSecondAnswerIsRedrawnInTheJustificationItsEntryLeft) {
    // Enter leaves the entry right-justified; four keys end it by their length and leave it centred.
    const Operands o = operandsAt(StartTime, Operation::Addition, 2, false);
    char four[8];
    std::snprintf(four, sizeof four, "%04d", o.result);
    struct Case {
        std::string second;
        std::string drawn;
        int justification;
    };
    const Case cases[] = {
        {answerKeys(o.result), std::to_string(o.result), pc::RightText},
        {std::string("\"") + four + "\"", four, pc::CenterText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        const ProblemRun run =
            runProblem(answerKeys(99) + c.second, HiddenNumber::Result, Operation::Addition, 2);
        ASSERT_EQ(run.result.status, 0);
        EXPECT_EQ(run.correct, 1);
        // The bold redraw's strokes one pixel left of the entry point (503, 351 on VGA), which the
        // echo of the entry never uses.
        int bold = 0;
        for (const TraceEvent& e : drawsOf(run.result, c.drawn)) {
            if (e.number.at("x") != 502)
                continue;
            ++bold;
            EXPECT_EQ(e.number.at("hj"), c.justification);
        }
        EXPECT_EQ(bold, 2);
    }
}

// The counter rows: ten bars to a row, growing leftwards from 39u', each number on its own rows.
TEST(StackedProblemCounters, RowsOfTenForEachNumber) {
    struct Case {
        int first, second, result;
        int colourMode;
        int pixelColour;
    };
    for (const Case& c : {Case{27, 10, 0, 1, 11}, Case{9, 11, 20, 1, 11}, Case{3, 2, 1, 0, 15}}) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second) + " " +
                     std::to_string(c.result));
        ScreenSetup setup;
        setup.colourMode = c.colourMode;
        const SessionResult result = runOnScreen(
            "<Space>", [&]() { drawCounterRows(c.first, c.second, c.result); }, setup);
        ASSERT_EQ(result.status, 0);
        // u' = 9, v' = 14 on VGA; rows of a group 2 x 9 = 18 pixels apart.
        const int counts[3] = {c.first, c.second, c.result};
        const int tops[3] = {98, 210, 336};
        int expectedPixels = 0;
        for (int g = 0; g < 3; ++g) {
            for (int k = 0; k < 30; ++k) {
                const int x = 351 - 18 * (k % 10);
                const int y = tops[g] + 18 * (k / 10);
                const int lit = countPixels(result.frame, x, y, x + 9, y + 14, c.pixelColour);
                EXPECT_EQ(lit, k < counts[g] ? 150 : 0) << "group " << g << " counter " << k;
            }
            expectedPixels += 150 * counts[g];
        }
        // The bars are all there is in their colour (the prompt box is drawn in white, on VGA also).
        if (c.colourMode == 1) {
            EXPECT_EQ(countPixels(result.frame, 0, 0, 639, 479, c.pixelColour), expectedPixels);
        }
        EXPECT_EQ(testing_support::countText(result, "Press space-bar"), 1);
    }
}

TEST(StackedProblemScreen, TheSameStartAndKeysGiveTheSameProblem) {
    const std::string keys = answerKeys(1) + answerKeys(2) + "<Space>";
    const ProblemRun a =
        runProblem(keys, HiddenNumber::Result, Operation::Addition, 4, 0, {"vga", StartTime + 5, -1, ""});
    const ProblemRun b =
        runProblem(keys, HiddenNumber::Result, Operation::Addition, 4, 0, {"vga", StartTime + 5, -1, ""});
    const ProblemRun other =
        runProblem(keys, HiddenNumber::Result, Operation::Addition, 4, 0, {"vga", StartTime + 6, -1, ""});
    EXPECT_EQ(testing_support::textsDrawn(a.result), testing_support::textsDrawn(b.result));
    EXPECT_EQ(testing_support::tonesPlayed(a.result), testing_support::tonesPlayed(b.result));
    const auto askedA = testing_support::problemsAsked(a.result);
    const auto askedOther = testing_support::problemsAsked(other.result);
    ASSERT_EQ(askedA.size(), 1u);
    ASSERT_EQ(askedOther.size(), 1u);
    const Operands expected = operandsAt(StartTime + 5, Operation::Addition, 4, false);
    EXPECT_EQ(askedA[0].numbers[0], expected.first);
    EXPECT_EQ(askedA[0].numbers[1], expected.second);
    const Operands next = operandsAt(StartTime + 6, Operation::Addition, 4, false);
    EXPECT_EQ(askedOther[0].numbers[0], next.first);
    EXPECT_EQ(askedOther[0].numbers[1], next.second);
}

}  // namespace

namespace {

// Every text of both kinds of problem is placed inside the screen on every adapter, through a wrong
// answer and a right one at each praise step, and through two wrong ones with the counters. Only the
// praise slide runs on past the right edge, as it is meant to, left-justified from its last steps.
TEST(ArithmeticProblemScreens, TextsArePlacedInsideTheScreenOnEveryAdapter) {
    for (const char* adapter : {"vga", "ega", "ega-mono", "cga", "hercules", "ibm8514"}) {
        SCOPED_TRACE(adapter);
        const ScreenSetup setup{adapter, StartTime, -1, ""};
        std::vector<SessionResult> results;
        for (int kind = 0; kind < 2; ++kind) {
            const Operands o = operandsAt(StartTime, Operation::Addition, 4, kind == 1);
            for (int praiseStep = 0; praiseStep <= 4; ++praiseStep) {
                // Praise steps 0 to 3, then two wrong answers.
                const std::string keys = praiseStep == 4 ? answerKeys(99) + answerKeys(98) + "<Space>"
                                                         : answerKeys(99) + answerKeys(o.result);
                results.push_back(runOnScreen(
                    keys,
                    [&]() {
                        std::strcpy(state.studentFirst, "Ann");
                        state.praiseStep = static_cast<int16_t>(praiseStep % 4);
                        if (kind == 1) {
                            runSentenceProblem(HiddenNumber::Result, Operation::Addition, 4);
                        } else {
                            runStackedProblem(HiddenNumber::Result, Operation::Addition, 4);
                        }
                    },
                    setup));
            }
        }
        for (const SessionResult& result : results) {
            ASSERT_EQ(result.status, 0);
            const int maxX = result.frame.width - 1;
            const int maxY = result.frame.height - 1;
            for (const TraceEvent& e : eventsOf(result, "text")) {
                EXPECT_GE(e.number.at("y"), 0) << e.raw;
                EXPECT_LE(e.number.at("y"), maxY) << e.raw;
                if (e.number.at("hj") == 0)
                    continue;  // the slide
                EXPECT_GE(e.number.at("x"), 0) << e.raw;
                EXPECT_LE(e.number.at("x"), maxX) << e.raw;
            }
        }
    }
}

}  // namespace
