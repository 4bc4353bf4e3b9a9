// The clock demonstration and its question: the times in order, their words and tones, and the keys
// that end or skip it.
#include "activities/clock_demo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/program_state.h"
#include "support/screen_checks.h"

using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::PlacedText;
using testing_support::runOnScreen;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// The texts drawn in the foreground colour (63 on VGA) at a place, in order.
std::vector<std::string> shownAt(const SessionResult& result, int x, int y) {
    std::vector<std::string> shown;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        if (e.number.at("x") == x && e.number.at("y") == y && e.number.at("colour") == 63)
            shown.push_back(e.text.at("s"));
    }
    return shown;
}

int erasedAt(const SessionResult& result, int x, int y) {
    int erased = 0;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        erased += e.number.at("x") == x && e.number.at("y") == y && e.number.at("colour") == 0 ? 1 : 0;
    }
    return erased;
}

// On VGA the digits stand at (maxX / 4 x 3, maxY / 12 x 5) and the words at (maxX / 4 x 3, maxY / 12 x 7).
constexpr int TextX = 639 / 4 * 3;
constexpr int DigitsY = 479 / 12 * 5;
constexpr int WordsY = 479 / 12 * 7;

std::string keysOf(int count, const std::string& key = "<Space>") {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += key + " ";
    return keys;
}

}  // namespace

TEST(ClockDemo, ElevenWholeHoursThenFortyEightQuarterHours) {
    const SessionResult result = runOnScreen(keysOf(59), [] { runClockDemo(); });
    ASSERT_EQ(result.status, 0);  // the demonstration took exactly 59 keys and returned by itself

    std::vector<std::string> digits;
    std::vector<std::string> words;
    std::vector<int> tones;
    for (int hour = 1; hour <= 11; ++hour) {
        digits.push_back(std::to_string(hour) + ":00");
        words.push_back(std::string(HourWords[hour - 1]) + " O'clock");
        tones.push_back(440 + 40 * hour);
    }
    const char* const minutes[4] = {"00", "15", "30", "45"};
    for (int hour = 1; hour <= 12; ++hour) {
        for (int q = 0; q < 4; ++q) {
            digits.push_back(std::to_string(hour) + ":" + minutes[q]);
            words.push_back(std::string(HourWords[hour - 1]) + QuarterSuffixes[q]);
            tones.push_back(440 + 40 * hour);
        }
    }
    EXPECT_EQ(shownAt(result, TextX, DigitsY), digits);
    EXPECT_EQ(shownAt(result, TextX, WordsY), words);
    EXPECT_EQ(testing_support::tonesPlayed(result), tones);
    // Every time is erased again before the next, the last one too.
    EXPECT_EQ(erasedAt(result, TextX, DigitsY), 59);
    EXPECT_EQ(words[17], "Two-thirty");
    EXPECT_EQ(words.back(), "Twelve-forty-five");
    for (const testing_support::Tone& tone : testing_support::toneSpans(result)) {
        EXPECT_EQ(tone.endMs - tone.startMs, 40) << tone.hertz;
    }

    expectPlacedTexts(eventsOf(result, "text"), {
                                                    {"Press space-bar or Esc", 426, 429, 63, 3},
                                                    {"1:00", TextX, DigitsY, 63, 7},
                                                    {"One O'clock", TextX, WordsY, 63, 4},
                                                });
}

TEST(ClockDemo, EscStopsAtOnceAndLeavesThatTimeStanding) {
    struct Case {
        std::string keys;
        std::vector<std::string> digits;  // the times shown
        const char* words;                // the words left on the screen
    };
    const std::vector<Case> cases = {
        {"<Esc>", {"1:00"}, "One O'clock"},
        {"<Space> x 7 <Esc>", {"1:00", "2:00", "3:00", "4:00"}, "Four O'clock"},
        // An arrow gives two codes, and each one advances.
        {"<Right> <Esc>", {"1:00", "2:00", "3:00"}, "Three O'clock"},
        {keysOf(12) + "<Esc>", {}, "One-fifteen"},  // 11 whole hours, 1:00, then 1:15
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const SessionResult result = runOnScreen(c.keys, [] { runClockDemo(); });
        ASSERT_EQ(result.status, 0);
        const std::vector<std::string> shown = shownAt(result, TextX, DigitsY);
        if (!c.digits.empty()) {
            EXPECT_EQ(shown, c.digits);
        }
        const std::vector<std::string> words = shownAt(result, TextX, WordsY);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.back(), c.words);
        // The last time shown is not erased.
        EXPECT_EQ(erasedAt(result, TextX, WordsY), static_cast<int>(words.size()) - 1);
    }
}

TEST(ClockDemo, QuestionRunsTheDemonstrationOnYesOnly) {
    struct Case {
        const char* keys;
        bool demonstration;
    };
    const Case cases[] = {
        {"y <Esc>", true},  {"Y <Esc>", true}, {"n", false},       {"N", false},
        {"<Enter>", false}, {"<Esc>", false},  {"<Space>", false}, {"1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const SessionResult result = runOnScreen(c.keys, [] { askClockDemo(); });
        ASSERT_EQ(result.status, 0);  // one key for the question, one more only for the demonstration
        expectPlacedTexts(eventsOf(result, "text"), {
                                                        {"See Clock Demo?", 319, 211, 63, 4},
                                                        {"y = yes    n = no", 319, 285, 63, 4},
                                                    });
        EXPECT_EQ(testing_support::countText(result, "One O'clock"), c.demonstration ? 1 : 0);
    }
}

TEST(ClockDemo, TimeWords) {
    struct Case {
        int hour;
        int quarter;
        const char* words;
    };
    const Case cases[] = {
        {7, 0, "Seven O'clock"},
        {3, 1, "Three-fifteen"},
        {12, 3, "Twelve-forty-five"},
        {11, 2, "Eleven-thirty"},
        {1, 0, "One O'clock"},
        {0, 0, ""},
        {13, 1, ""},
        {4, 4, ""},
        {4, -1, ""},
    };
    for (const Case& c : cases) {
        char words[TimeWordsBytes];
        formatTimeWords(c.hour, c.quarter, words);
        EXPECT_STREQ(words, c.words) << c.hour << " " << c.quarter;
    }
}
