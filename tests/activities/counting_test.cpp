// Counting by steps: the problems of every level, both tries, the worked explanation, the
// demonstration after a failed set, and the hundred-chart explorer.
#include "activities/counting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/pc.h"
#include "support/screen_checks.h"
#include "toolkit/drawing_state.h"
#include "toolkit/level_praise.h"

using testing_support::countPixels;
using testing_support::countText;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::PlacedText;
using testing_support::runOnScreen;
using testing_support::SessionResult;
using testing_support::Tone;
using testing_support::toneSpans;
using testing_support::tonesPlayed;

namespace {

// VGA: the problem grid is 63 by 47, the demonstration's 53 by 47, the chart's cells 45 by 47.
constexpr int White = 63;
constexpr int TermY = 282;
constexpr int CellW = 45;
constexpr int CellH = 47;

void signInAt(int level) {
    state.currentStudent = 0;
    state.records[0].categories[CountingSlot].level = static_cast<uint16_t>(level);
    std::snprintf(state.studentFirst, sizeof state.studentFirst, "Ann");
}

// The set of the last runActivity, as the activity handed it back for scoring.
SetOutcome countedSet;

// The activity as the main menu runs it: the set, its scoring, then what follows the set.
SessionResult runActivity(int level, const std::string& keys) {
    countedSet = {};
    return runOnScreen(keys, [&] {
        signInAt(level);
        countedSet = runCountingSet();
        runCountingAfterSet(scoreProblemSet(CountingSlot, countedSet));
    });
}

// The bold terms of the problems, in the order drawn: the first stroke of each, at the four places.
std::vector<std::string> termsShown(const SessionResult& result) {
    std::vector<std::string> terms;
    for (const auto& e : eventsOf(result, "text")) {
        const long long x = e.number.at("x");
        if (e.number.at("y") == TermY && e.number.at("mx") == 8 * 9 &&
            (x == 63 || x == 189 || x == 315 || x == 441))
            terms.push_back(e.text.at("s"));
    }
    return terms;
}

// Whether the chart cell of m is inverted: the cell's lower left corner is background in an unlit cell.
bool cellLit(const SessionResult& result, int m) {
    const int column = (m - 1) % 10 + 3;
    const int row = (m - 1) / 10;
    const int x = column * CellW + 4;
    const int y = row * CellH + CellH - 4;
    return countPixels(result.frame, x, y, x, y, 15) == 1;
}

// Tones of one pitch and length (the sweep's rising run passes 880 and 1080 Hz too, for 10 ms each).
int countTones(const SessionResult& result, int hertz, int durationMs) {
    int n = 0;
    for (const Tone& t : toneSpans(result))
        n += t.hertz == hertz && t.endMs - t.startMs == durationMs ? 1 : 0;
    return n;
}

std::string rightAnswers(int step) {
    std::string keys;
    for (int i = 1; i < 8; i += 2) {
        const int answer = step * i + 4 * step;
        keys += "\"" + std::to_string(answer) + "\"" + (answer < 100 ? " <Enter> " : " ");
    }
    return keys;
}

const std::string TwoWrong = "\"0\" <Enter> \"0\" <Enter> <Space> ";

}  // namespace

TEST(CountingProblems, EveryLevelAsksItsFourProblems) {
    struct Case {
        int level;
        std::vector<int> starts;
        std::vector<int> answers;
    };
    const std::vector<Case> cases = {
        {1, {1, 3, 5, 7}, {5, 7, 9, 11}},         {2, {2, 6, 10, 14}, {10, 14, 18, 22}},
        {3, {5, 15, 25, 35}, {25, 35, 45, 55}},   {4, {10, 30, 50, 70}, {50, 70, 90, 110}},
        {5, {11, 33, 55, 77}, {55, 77, 99, 121}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const int step = CountingSteps[c.level - 1];
        // Three-digit answers end the entry on their third digit: no Enter follows them.
        const SessionResult result = runActivity(c.level, rightAnswers(step));
        EXPECT_EQ(result.status, 3);  // the script ran out in the explorer
        EXPECT_EQ(countedSet.correct, 4);
        EXPECT_EQ(countedSet.problems, 4);
        EXPECT_EQ(state.records[0].categories[CountingSlot].level, c.level + 1);
        EXPECT_EQ(state.lastSetPercent, 100);
        std::vector<std::string> expected;
        for (size_t p = 0; p < 4; ++p) {
            EXPECT_EQ(c.starts[p] + 4 * step, c.answers[p]);
            for (int k = 0; k < 4; ++k) expected.push_back(std::to_string(c.starts[p] + k * step));
        }
        EXPECT_EQ(termsShown(result), expected);
        EXPECT_EQ(countText(result, "Let's count by " + std::to_string(step) + "'s."), 0);
        EXPECT_EQ(countText(result, "to count by:"), 1);  // on to the explorer
    }
}

TEST(CountingProblems, OutOfRangeLevelsUseTheNearestStep) {
    EXPECT_EQ(countingStepForLevel(0), 1);
    EXPECT_EQ(countingStepForLevel(1), 1);
    EXPECT_EQ(countingStepForLevel(5), 11);
    EXPECT_EQ(countingStepForLevel(6), 11);
    EXPECT_EQ(countingStepForLevel(65535), 11);
}

TEST(CountingProblems, ARightFirstAnswerIsPraisedWithTheSweep) {
    bool right = false;
    const SessionResult result = runOnScreen("\"10\" <Enter>", [&] { right = askWhatComesNext(2, 2); });
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(right);
    expectPlacedTexts(eventsOf(result, "text"), {
                                                    {"2", 63, TermY, White, 8, 4},
                                                    {"8", 441, TermY, White, 8, 4},
                                                    {"What number comes next?", 315, 423, White, 4, 1},
                                                    {"What number comes next?", 315, 423, 0, 4, 1},
                                                });
    EXPECT_EQ(countText(result, "Please try again."), 0);
    int yes = 0;
    for (const auto& e : eventsOf(result, "text")) {
        if (e.text.at("s") != "Yes!")
            continue;
        ++yes;
        EXPECT_TRUE(e.number.at("y") == 193 || e.number.at("y") == 194) << e.raw;  // bold strokes
        EXPECT_GE(e.number.at("colour"), 58);
        EXPECT_LE(e.number.at("colour"), 63);
        EXPECT_EQ(e.number.at("mx"), 8 * 9);
    }
    EXPECT_EQ(yes, 4);
    // 740 Hz for each term, 1020 for the right answer, then the sweep's 37 rising tones.
    std::vector<int> tones = tonesPlayed(result);
    ASSERT_EQ(tones.size(), 4u + 1u + 37u);
    EXPECT_EQ(tones[4], 1020);
    EXPECT_EQ(tones[5], 320);
    EXPECT_EQ(tones.back(), 1760);
    // The last ray of the tick stays, green, from the box's corner (609, 246) to (567, 156).
    EXPECT_GT(countPixels(result.frame, 586, 198, 590, 204, 2), 0);
}

TEST(CountingProblems, ASecondTryCountsAndLeavesTheTryAgainBesideTheYes) {
    std::string keys;
    for (int answer : {10, 14, 18, 22}) keys += "\"3\" <Enter> \"" + std::to_string(answer) + "\" <Enter> ";
    const SessionResult result = runActivity(2, keys);
    EXPECT_EQ(countedSet.correct, 4);
    EXPECT_EQ(state.lastSetPercent, 100);
    // Drawn once per problem and never erased; the question is erased twice in each.
    int shown = 0;
    for (const auto& e : eventsOf(result, "text")) {
        if (e.text.at("s") == "Please try again.") {
            ++shown;
            EXPECT_EQ(e.number.at("colour"), White);
            EXPECT_EQ(e.number.at("x"), 315);
            EXPECT_EQ(e.number.at("y"), 376);
        }
    }
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(countText(result, "Yes!"), 16);
    EXPECT_EQ(countText(result, "Counting by 2's"), 0);
}

TEST(CountingProblems, TwoWrongAnswersShowTheWorkedExplanation) {
    bool right = true;
    const SessionResult result =
        runOnScreen("\"7\" <Enter> \"9\" <Enter> <Space>", [&] { right = askWhatComesNext(2, 2); });
    ASSERT_EQ(result.status, 0);
    EXPECT_FALSE(right);
    expectPlacedTexts(eventsOf(result, "text"),
                      {
                          {"Please try again.", 315, 376, White, 4, 1},
                          {"Please try again.", 315, 376, 0, 4, 1},
                          {"What number comes next?", 315, 423, 0, 4, 1},
                          {"2", 126, 391, White, 5, 3},  // three in a row, under the first three marks
                          {"Counting by 2's", 315, 94, White, 4, 1},
                          {"2 between each.", 315, 188, White, 4, 1},
                          {"Press space-bar", 319, 445, 60, 3, 1},
                      });
    // The right answer is not shown; the second wrong one stays. 320 Hz sounded for the first try.
    std::vector<long long> underMarks;
    for (const auto& e : eventsOf(result, "text"))
        if (e.text.at("s") == "2" && e.number.at("y") == 391)
            underMarks.push_back(e.number.at("x"));
    EXPECT_EQ(underMarks, (std::vector<long long>{126, 252, 378}));
    EXPECT_EQ(countText(result, "10"), 0);
    const auto lastColourOf = [&](const std::string& text) {
        long long colour = -1;
        for (const auto& e : eventsOf(result, "text"))
            if (e.text.at("s") == text)
                colour = e.number.at("colour");
        return colour;
    };
    EXPECT_EQ(lastColourOf("7"), 0);
    EXPECT_EQ(lastColourOf("9"), White);
    const std::vector<int> tones = tonesPlayed(result);
    EXPECT_EQ(std::count(tones.begin(), tones.end(), 320), 1);
    EXPECT_EQ(std::count(tones.begin(), tones.end(), 1020), 0);
    // The hop marks' points lie between the numbers, at x = 126, 252, 378, 504 on y = 352.
    for (int x : {126, 252, 378, 504})
        EXPECT_GT(countPixels(result.frame, x - 1, 351, x + 1, 353, 15), 0) << x;
}

TEST(CountingDemonstration, FollowsOnlyAFailedSet) {
    struct Case {
        int right;
        bool demonstration;
        int percent;
    };
    for (Case c : {Case{4, false, 100}, Case{3, false, 75}, Case{2, true, 50}, Case{0, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.right) + " right");
        const int answers[] = {10, 14, 18, 22};
        std::string keys;
        for (int p = 0; p < 4; ++p) {
            keys += p < c.right ? "\"" + std::to_string(answers[p]) + "\" <Enter> " : TwoWrong;
        }
        if (c.demonstration)
            keys += "<Space> <Space> ";
        keys += "\"20\" <Enter> <Esc>";
        const SessionResult result = runActivity(2, keys);
        ASSERT_EQ(result.status, 0);
        EXPECT_TRUE(eventsOf(result, "end").empty());  // every key was used, none left over
        EXPECT_EQ(state.lastSetPercent, c.percent);
        EXPECT_EQ(state.records[0].categories[CountingSlot].level, c.demonstration ? 2 : 3);
        EXPECT_EQ(countText(result, "Let's count by 2's."), c.demonstration ? 1 : 0);
        EXPECT_EQ(countText(result, "continue)"), c.demonstration ? 1 : 0);
        EXPECT_EQ(countTones(result, 1080, 40), c.demonstration ? 11 : 0);
        // The chart lights 50 multiples of 2; the explorer then 5 of 20.
        EXPECT_EQ(countTones(result, 880, 40), c.demonstration ? 55 : 5);
        EXPECT_EQ(drawing.unitX, 639 / 2);
        EXPECT_EQ(drawing.unitY, 479 / 10);
    }
}

TEST(CountingDemonstration, CountsAlongTheRowThenOnTheChart) {
    const SessionResult result = runOnScreen("<Space> <Space>", [] { showCountByDemonstration(5); });
    ASSERT_EQ(result.status, 0);
    std::vector<PlacedText> row;
    for (int i = 0; i <= 10; ++i) row.push_back({std::to_string(5 * i + 5), 53 * (i + 1), 141, White, 4, 1});
    row.push_back({"Let's count by 5's.", 318, 71, White, 4, 1});
    row.push_back({"Press space-bar", 319, 445, 60, 3, 1});
    row.push_back({"Counting by", 71, 47, White, 3, 1});
    row.push_back({"5", 71, 94, White, 5, 1});
    row.push_back({"1", 180, 13, White, 4, 1, 2, 1});
    row.push_back({"100", 585, 436, White, 4, 1, 2, 1});
    row.push_back({"(Press", 71, 282, White, 3, 1});
    row.push_back({"continue)", 71, 423, White, 3, 1});
    expectPlacedTexts(eventsOf(result, "text"), row);
    for (int m = 1; m <= 100; ++m) EXPECT_EQ(cellLit(result, m), m % 5 == 0) << m;
    // Each multiple of the row is lit for a second: the 1080 Hz tones are a second apart.
    std::vector<int64_t> starts;
    for (const Tone& t : toneSpans(result))
        if (t.hertz == 1080 && t.endMs - t.startMs == 40)
            starts.push_back(t.startMs);
    ASSERT_EQ(starts.size(), 11u);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 980);
        EXPECT_LE(starts[i] - starts[i - 1], 1100);
    }
}

TEST(CountingDemonstration, CountingByOnesHasNoChart) {
    const SessionResult result = runActivity(1, TwoWrong + TwoWrong + TwoWrong + TwoWrong + "<Space>");
    EXPECT_EQ(result.status, 3);  // the next key would be the explorer's
    EXPECT_EQ(state.lastSetPercent, 0);
    EXPECT_EQ(countText(result, "Let's count by 1's."), 1);
    expectPlacedTexts(eventsOf(result, "text"), {{"1", 53, 141, White, 4, 1}, {"11", 583, 141, White, 4, 1}});
    EXPECT_EQ(countText(result, "Counting by"), 0);
    EXPECT_EQ(countText(result, "continue)"), 0);
    EXPECT_EQ(countText(result, "to count by:"), 1);
}

TEST(CountByExplorer, RefusesStepsOutsideOneToTwentyWithATone) {
    // Esc typed into the entry is one more character there, worth 0: it does not leave the explorer.
    const SessionResult result = runOnScreen(
        "<Enter> \"0\" <Enter> \"21\" <Enter> \"abc\" <Enter> \"-5\" <Enter> <Esc> <Enter> \"5\" <Enter> "
        "<Esc>",
        [] { runCountByExplorer(); });
    ASSERT_EQ(result.status, 0);
    const std::vector<Tone> tones = toneSpans(result);
    int refusals = 0;
    int lit = 0;
    for (const Tone& t : tones) {
        refusals += t.hertz == 380 ? 1 : 0;
        lit += t.hertz == 880 ? 1 : 0;
        if (t.hertz == 380) {
            EXPECT_EQ(t.endMs - t.startMs, 60);
        }
    }
    EXPECT_EQ(refusals, 6);
    EXPECT_EQ(lit, 20);
    for (int m = 1; m <= 100; ++m) EXPECT_EQ(cellLit(result, m), m % 5 == 0) << m;
    expectPlacedTexts(eventsOf(result, "text"), {
                                                    {"Enter", 71, 188, White, 3, 1},
                                                    {"to count by:", 71, 376, White, 3, 1},
                                                    {"Counting by", 71, 47, White, 3, 1},
                                                    {"5", 71, 94, White, 5, 1},
                                                    {"(Press Esc", 71, 188, White, 3, 1},
                                                    {"again.)", 71, 376, White, 3, 1},
                                                });
    EXPECT_EQ(drawing.unitX, 639 / 2);
}

TEST(CountByExplorer, LightsTheMultiplesOfTheStep) {
    struct Case {
        const char* typed;
        int step;
    };
    for (Case c :
         {Case{"1", 1}, Case{"12", 12}, Case{"20", 20}, Case{"7", 7}, Case{"11", 11}, Case{"019", 19}}) {
        SCOPED_TRACE(c.typed);
        const SessionResult result =
            runOnScreen(std::string("\"") + c.typed + "\" <Enter> <Esc>", [] { runCountByExplorer(); });
        ASSERT_EQ(result.status, 0);
        for (int m = 1; m <= 100; ++m) EXPECT_EQ(cellLit(result, m), m % c.step == 0) << m;
        // One cell every half second.
        std::vector<int64_t> starts;
        for (const Tone& t : toneSpans(result))
            if (t.hertz == 880)
                starts.push_back(t.startMs);
        ASSERT_EQ(starts.size(), static_cast<size_t>(100 / c.step));
        for (size_t i = 1; i < starts.size(); ++i) {
            EXPECT_GE(starts[i] - starts[i - 1], 480);
            EXPECT_LE(starts[i] - starts[i - 1], 600);
        }
    }
}

TEST(CountByExplorer, AnyKeyButEscCountsAgain) {
    const SessionResult result = runOnScreen("\"3\" <Enter> <Space> \"4\" <Enter> x \"2\" <Enter> <F1> <Esc>",
                                             [] { runCountByExplorer(); });
    // F1 is two codes: 0 starts a new screen, and its second code (59, ';') is that screen's entry.
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(countText(result, "to count by:"), 4);
    const std::vector<int> tones = tonesPlayed(result);
    EXPECT_EQ(std::count(tones.begin(), tones.end(), 880), 33 + 25 + 50);
}

TEST(CountByExplorer, StepsOutsideTheChartLightNothing) {
    const SessionResult result = runOnScreen("", [] {
        flashMultiples(0);
        flashMultiples(21);
        flashMultiples(-4);
    });
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(tonesPlayed(result).empty());
    EXPECT_EQ(drawing.unitX, 639 / 2);
}
