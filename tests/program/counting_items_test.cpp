// The main menu's counting entry and the More or Less item: which levels they run at, the order of
// what they show, the Counting level's reset and the More or Less cap, and what they score.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/pc.h"
#include "program/menu_dispatch.h"
#include "support/pattern_rows.h"
#include "support/screen_checks.h"

using testing_support::countText;
using testing_support::eventsOf;
using testing_support::runOnScreen;
using testing_support::SessionResult;
using testing_support::Tone;
using testing_support::toneSpans;

namespace {

void signInWith(int slot, int level) {
    state.currentStudent = 0;
    std::snprintf(state.studentFirst, sizeof state.studentFirst, "Ann");
    state.records[0].categories[slot].level = static_cast<uint16_t>(level);
}

SessionResult runItem(const MenuTable& table, int slot, int level, const std::string& keys) {
    return runOnScreen(keys, [&] {
        signInWith(slot, level);
        state.praiseStep = 2;
        MenuRoutine item = findMenuItem(table, '1');
        ASSERT_NE(item, nullptr);
        item();
    });
}

// The last number tens and ones counted to: its rising 20 ms tones are 187 + 20 n Hz.
int lastTensAndOnesCount(const SessionResult& result) {
    int last = 0;
    for (const Tone& t : toneSpans(result)) {
        if (t.endMs - t.startMs == 20 && t.hertz > 187 && (t.hertz - 187) % 20 == 0)
            last = (t.hertz - 187) / 20;
    }
    return last;
}

// The first number of the first counting problem: its step.
std::string firstCountingTerm(const SessionResult& result) {
    for (const auto& e : eventsOf(result, "text")) {
        if (e.number.at("x") == 63 && e.number.at("y") == 282 && e.number.at("mx") == 8 * 9)
            return e.text.at("s");
    }
    return "";
}

// The "a  or  b" questions, first stroke of each.
std::vector<std::pair<int, int>> questionsShown(const SessionResult& result) {
    std::vector<std::pair<int, int>> pairs;
    for (const auto& e : eventsOf(result, "text")) {
        int a = 0;
        int b = 0;
        if (e.number.at("x") == 319 && e.number.at("y") == 159 &&
            std::sscanf(e.text.at("s").c_str(), "%d  or  %d", &a, &b) == 2)
            pairs.emplace_back(a, b);
    }
    return pairs;
}

std::string countingAnswers(int step, bool pass) {
    std::string keys;
    for (int i = 1; i < 8; i += 2) {
        const int answer = step * (i + 4);
        if (pass) {
            keys += "\"" + std::to_string(answer) + "\"" + (answer < 100 ? " <Enter> " : " ");
        } else {
            keys += "\"0\" <Enter> \"0\" <Enter> <Space> ";
        }
    }
    return keys;
}

const std::string FourShapeProblems = "<Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> ";

}  // namespace

TEST(CountingEntry, ShapePatternsRunALevelBelowTheCountingLevel) {
    struct Case {
        int level;
        int patternLevel;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{5, 4}, Case{6, 5},
                   Case{7, 1}, Case{9, 1}, Case{65535, 1}}) {
        SCOPED_TRACE("Counting level " + std::to_string(c.level));
        // Two wrong choices end the first problem; the run stops as the second asks for a key.
        const SessionResult result = runItem(MainMenuItems, CountingSlot, c.level, "<Enter> <Enter>");
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(testing_support::patternLevelsFitting(result), std::set<int>{c.patternLevel});
        // The patterns run before the reset: the level is still as stored.
        EXPECT_EQ(state.records[0].categories[CountingSlot].level, c.level);
    }
}

TEST(CountingEntry, PatternsThenTheCountingSetThenTensAndOnesAtTheLevelAfterScoring) {
    struct Case {
        int level;
        bool pass;
        int step;
        int levelAfter;
        int lastCount;  // tens and ones counts to (t x 5 + 13) - 1
    };
    const std::vector<Case> cases = {
        {0, false, 1, 0, 12}, {1, true, 1, 2, 17}, {2, false, 2, 2, 17}, {3, true, 5, 4, 27},
        {5, true, 11, 6, 37}, {6, true, 2, 3, 22}, {7, false, 2, 2, 17}, {40000, false, 2, 2, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Counting level " + std::to_string(c.level) + (c.pass ? ", passed" : ", failed"));
        std::string keys = FourShapeProblems + countingAnswers(c.step, c.pass);
        if (!c.pass)
            keys += c.step == 1 ? "<Space> " : "<Space> <Space> ";  // the demonstration
        keys += "\"20\" <Enter> <Esc> <Space>";                     // the explorer, then tens and ones
        const SessionResult result = runItem(MainMenuItems, CountingSlot, c.level, keys);
        ASSERT_EQ(result.status, 0);
        EXPECT_TRUE(eventsOf(result, "end").empty()) << "keys left over";
        const SkillCategory& counting = state.records[0].categories[CountingSlot];
        EXPECT_EQ(counting.level, c.levelAfter);
        EXPECT_EQ(counting.attempted, 4);
        EXPECT_EQ(counting.correct, c.pass ? 4 : 0);
        EXPECT_EQ(state.lastSetPercent, c.pass ? 100 : 0);
        EXPECT_EQ(firstCountingTerm(result), std::to_string(c.step));
        EXPECT_EQ(countText(result, "Let's count by " + std::to_string(c.step) + "'s."), c.pass ? 0 : 1);
        EXPECT_EQ(lastTensAndOnesCount(result), c.lastCount);
        EXPECT_EQ(countText(result, "Tens and Ones"), 1);
        // In order: patterns, counting, explorer, tens and ones.
        const auto firstAt = [&](const std::string& text) {
            for (const auto& e : eventsOf(result, "text"))
                if (e.text.at("s") == text)
                    return e.t;
            return -1LL;
        };
        EXPECT_LT(firstAt("Which shape comes next?"), firstAt("What number comes next?"));
        EXPECT_LT(firstAt("What number comes next?"), firstAt("to count by:"));
        EXPECT_LT(firstAt("to count by:"), firstAt("Tens and Ones"));
        // A raised level is praised after the set and before the explorer.
        EXPECT_EQ(countText(result, "Very good, Ann"), c.pass ? 1 : 0);
        if (c.pass) {
            EXPECT_LT(firstAt("What number comes next?"), firstAt("Very good, Ann"));
            EXPECT_LT(firstAt("Very good, Ann"), firstAt("to count by:"));
        }
    }
}

TEST(CountingEntry, EachSetCountsOnlyItsOwnAnswers) {
    // A passed set at level 2, then a failed one at level 3 in the same run: the second adds four
    // problems and no right answers, the first set's four do not reach it.
    const std::string explorerAndTensAndOnes = "\"20\" <Enter> <Esc> <Space> ";
    const std::string keys = FourShapeProblems + countingAnswers(2, true) + explorerAndTensAndOnes +
                             FourShapeProblems + countingAnswers(5, false) + "<Space> <Space> " +
                             explorerAndTensAndOnes;
    const SessionResult result = runOnScreen(keys, [] {
        signInWith(CountingSlot, 2);
        MenuRoutine item = findMenuItem(MainMenuItems, '1');
        ASSERT_NE(item, nullptr);
        item();
        item();
    });
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(eventsOf(result, "end").empty()) << "keys left over";
    const SkillCategory& counting = state.records[0].categories[CountingSlot];
    EXPECT_EQ(counting.level, 3);
    EXPECT_EQ(counting.attempted, 8);
    EXPECT_EQ(counting.correct, 4);
    EXPECT_EQ(state.lastSetPercent, 0);
    EXPECT_EQ(countText(result, "Very good, Ann"), 1);
    EXPECT_EQ(countText(result, "Let's count by 5's."), 1);
}

TEST(MoreOrLessItem, TensAndOnesThenFourScoredProblemsAtTheCappedLevel) {
    struct Case {
        int level;
        int lastCount;
        int smallest;
        int largest;
    };
    for (Case c : {Case{9, 37, 36, 74}, Case{5, 37, 36, 74}, Case{3, 27, 16, 24}, Case{1, 17, 1, 9},
                   Case{0, 12, 1, 9}}) {
        SCOPED_TRACE("More or Less level " + std::to_string(c.level));
        std::string keys = "<Space> ";
        for (int i = 0; i < 4; ++i) keys += "\"0\" <Enter> \"0\" <Enter> <Space> ";
        const SessionResult result = runItem(MoreTimeFractionsMenuItems, MoreOrLessSlot, c.level, keys);
        ASSERT_EQ(result.status, 0);
        EXPECT_TRUE(eventsOf(result, "end").empty()) << "keys left over";
        EXPECT_EQ(lastTensAndOnesCount(result), c.lastCount);
        const auto questions = questionsShown(result);
        ASSERT_EQ(questions.size(), 4u);
        for (auto [a, b] : questions) {
            EXPECT_NE(a, b);
            EXPECT_GE(std::min(a, b), c.smallest);
            EXPECT_LE(std::max(a, b), c.largest);
        }
        // The counters start afresh before the problems: four wrong answers score 0 percent, and the
        // stored level stays as it was, 9 included.
        const SkillCategory& moreOrLess = state.records[0].categories[MoreOrLessSlot];
        EXPECT_EQ(moreOrLess.level, c.level);
        EXPECT_EQ(moreOrLess.attempted, 4);
        EXPECT_EQ(moreOrLess.correct, 0);
        EXPECT_EQ(state.lastSetPercent, 0);
        EXPECT_EQ(state.praiseStep, 0);
    }
}
