// Tell the Time: every path of one problem with the count it leaves, the hours and quarters a set
// asks at each level, the levels that only get the question, and the scoring of the Tell Time slot.
#include "activities/tell_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/pc.h"
#include "support/screen_checks.h"
#include "toolkit/drawing_state.h"
#include "toolkit/level_praise.h"

using testing_support::countText;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::runOnScreen;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// The problem screen on VGA: a grid of 53 by 39 pixels; the hour entry at x = 53 x 8 + 53 / 6, the
// minutes at 53 x 10 - 53 / 4, both at y = 39 x 5.
constexpr int HourX = 432;
constexpr int MinutesX = 517;
constexpr int EntryY = 195;
constexpr int Foreground = 63;

// The texts drawn in the foreground colour at a place, in order (a bold text's first stroke and
// every echo of an entry).
std::vector<std::string> shownAt(const SessionResult& result, int x, int y) {
    std::vector<std::string> shown;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        if (e.number.at("x") == x && e.number.at("y") == y && e.number.at("colour") == Foreground)
            shown.push_back(e.text.at("s"));
    }
    return shown;
}

// "Yes!" at (53 x 9, 39 x 11), or nullptr.
const TraceEvent* yesAt(const SessionResult& result) {
    for (const TraceEvent& e : result.trace) {
        if (e.ev == "text" && e.text.at("s") == "Yes!" && e.number.at("x") == 477 && e.number.at("y") == 429)
            return &e;
    }
    return nullptr;
}

int tonesOf(const SessionResult& result, int hertz) {
    const std::vector<int> tones = testing_support::tonesPlayed(result);
    return static_cast<int>(std::count(tones.begin(), tones.end(), hertz));
}

enum class Ending { Reward, YesAfterFirstHour, YesAfterSecondHour, MinutesAnswer, TimeAnswer };

struct ProblemRun {
    SessionResult result;
    int correct = 0;
    int unitX = 0;
    int unitY = 0;
};

ProblemRun runProblem(const std::string& keys, int hour, int quarter) {
    ProblemRun run;
    run.result = runOnScreen(keys, [&] {
        run.correct = runTellTimeProblem(hour, quarter) ? 1 : 0;
        run.unitX = drawing.unitX;
        run.unitY = drawing.unitY;
    });
    return run;
}

}  // namespace

TEST(TellTimeProblem, EveryPathLeavesItsCount) {
    struct Case {
        const char* keys;
        int hour;
        int quarter;
        Ending ending;
        int wrongTries;      // 187 Hz beeps
        const char* answer;  // the minutes shown at the end, or the words of a right time
    };
    const Case cases[] = {
        // Path A: the hour right at once; the minutes must be two characters.
        {"4 <Enter> 0 0 <Enter>", 4, 0, Ending::Reward, 0, "Four O'clock"},
        {"4 <Enter> 0 <Enter> 0 <Enter> <Space>", 4, 0, Ending::MinutesAnswer, 2, "00"},
        {"4 <Enter> 0 <Enter> 0 0 <Enter>", 4, 0, Ending::YesAfterFirstHour, 1, "Four O'clock"},
        {"4 <Enter> 0 0 0 0 0 <Enter>", 4, 0, Ending::YesAfterFirstHour, 1, "Four O'clock"},  // "000" is long
        // Enter alone at the minutes leaves the hour's text in the shared buffer: a wrong try.
        {"4 <Enter> <Enter> 0 0 <Enter>", 4, 0, Ending::YesAfterFirstHour, 1, "Four O'clock"},
        {"0 4 <Enter> 0 0 <Enter>", 4, 0, Ending::Reward, 0, "Four O'clock"},  // the hour by value
        {"3 <Enter> 4 5 <Enter>", 3, 3, Ending::Reward, 0, "Three-forty-five"},
        {"3 <Enter> 4 <Enter> 4 <Enter> <Space>", 3, 3, Ending::MinutesAnswer, 2, "45"},
        // Path B: the hour right at the second try; one or two characters count.
        {"3 <Enter> 4 <Enter> 0 <Enter>", 4, 0, Ending::YesAfterSecondHour, 1, "Four O'clock"},
        {"3 <Enter> 4 <Enter> 5 <Enter> 0 0 <Enter>", 4, 0, Ending::YesAfterSecondHour, 2, "Four O'clock"},
        {"3 <Enter> 4 <Enter> 5 <Enter> 0 0 0 <Space>", 4, 0, Ending::MinutesAnswer, 3, "00"},
        {"1 <Enter> 1 2 <Enter> 3 0 <Enter>", 12, 2, Ending::YesAfterSecondHour, 1, "Twelve-thirty"},
        // Three digits end the entry without Enter, and 123 is no hour.
        {"1 2 3 4 <Enter> 0 <Enter>", 4, 0, Ending::YesAfterSecondHour, 1, "Four O'clock"},
        // The hour missed twice: the time is shown and no minutes are asked. Esc is read as 0.
        {"3 <Enter> 5 <Enter> <Space>", 4, 0, Ending::TimeAnswer, 2, "00"},
        {"<Esc> <Enter> <Esc> <Enter> <Space>", 4, 0, Ending::TimeAnswer, 2, "00"},
        {"<Enter> 2 <Enter> <Space>", 12, 1, Ending::TimeAnswer, 2, "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const ProblemRun run = runProblem(c.keys, c.hour, c.quarter);
        // Every key was taken, and none was left over.
        ASSERT_EQ(run.result.status, 0);
        const bool right = c.ending != Ending::MinutesAnswer && c.ending != Ending::TimeAnswer;
        EXPECT_EQ(run.correct, right ? 1 : 0);
        EXPECT_EQ(tonesOf(run.result, 187), c.wrongTries);
        // The first 24 notes of the fanfare: 349.2 Hz three times, never the 622.3 Hz of its second half.
        EXPECT_EQ(tonesOf(run.result, 349), c.ending == Ending::Reward ? 3 : 0);
        EXPECT_EQ(tonesOf(run.result, 622), 0);
        const TraceEvent* yes = yesAt(run.result);
        const bool saysYes = c.ending == Ending::YesAfterFirstHour || c.ending == Ending::YesAfterSecondHour;
        ASSERT_EQ(yes != nullptr, saysYes);
        if (yes != nullptr) {
            const long long highest = c.ending == Ending::YesAfterFirstHour ? 62 : 63;
            EXPECT_GE(yes->number.at("colour"), 57);
            EXPECT_LE(yes->number.at("colour"), highest);
        }
        const bool held = !right;
        EXPECT_EQ(countText(run.result, "Press space-bar"), held ? 1 : 0);
        if (right) {
            expectPlacedTexts(eventsOf(run.result, "text"), {{c.answer, 477, 312, 63, 5, 4}});
        } else {
            EXPECT_EQ(shownAt(run.result, MinutesX, EntryY).back(), c.answer);
        }
        if (c.ending == Ending::TimeAnswer) {
            EXPECT_EQ(shownAt(run.result, HourX, EntryY).back(), std::to_string(c.hour));
            EXPECT_EQ(shownAt(run.result, MinutesX, EntryY).size(), 1u);  // the answer alone
        }
        EXPECT_EQ(run.unitX, 63);  // the standard grid again
        EXPECT_EQ(run.unitY, 39);
    }
}

TEST(TellTimeProblem, TheScreen) {
    // The child waits a while before each entry: the question mark blinks there until a key comes.
    const ProblemRun run = runProblem("<wait 1500> 4 <Enter> <wait 1500> 0 0 <Enter>", 4, 0);
    ASSERT_EQ(run.result.status, 0);
    expectPlacedTexts(eventsOf(run.result, "text"), {
                                                        {"Tell the Time", 477, 78, 63, 4},
                                                        {":", 477, 189, 63, 8, 4},
                                                        {"Four O'clock", 477, 312, 63, 5, 4},
                                                    });
    std::vector<int> blinkedAt;
    for (const TraceEvent& e : eventsOf(run.result, "text")) {
        if (e.text.at("s") != "?" || e.number.at("colour") != Foreground)
            continue;
        EXPECT_EQ(e.number.at("y"), EntryY);
        EXPECT_EQ(e.number.at("my"), 8 * 13);
        if (blinkedAt.empty() || blinkedAt.back() != e.number.at("x"))
            blinkedAt.push_back(static_cast<int>(e.number.at("x")));
    }
    EXPECT_EQ(blinkedAt, (std::vector<int>{HourX, MinutesX}));
    // What was typed stays: the hour in bold once it is right, the minutes in bold with the words.
    EXPECT_EQ(shownAt(run.result, HourX, EntryY).back(), "4");
    EXPECT_EQ(shownAt(run.result, MinutesX, EntryY).back(), "00");
}

namespace {

// A seed after which the first rand() % 6 is the index wanted.
unsigned seedGivingIndex(int index) {
    for (unsigned seed = 1;; ++seed) {
        pc::srand(seed);
        if (pc::rand() % 6 == index)
            return seed;
    }
}

struct SetRun {
    SessionResult result;
    std::vector<std::string> hours;    // the hours shown as answers, in order
    std::vector<std::string> minutes;  // the minutes shown as answers
    SkillCategory counts;
    bool setReturned = false;  // a set came back to be scored
};

// Runs a set at the level from the seed, with the keys given after the demonstration step, and scores
// what it returns as the menu does.
SetRun runSet(int level, unsigned seed, const std::string& keys) {
    SetRun run;
    run.result = runOnScreen(keys, [&] {
        std::snprintf(state.studentFirst, sizeof state.studentFirst, "Ann");
        state.currentStudent = 0;
        state.records[0].categories[TellTimeSlot] = SkillCategory{static_cast<uint16_t>(level), 5, 8};
        pc::srand(seed);
        const std::optional<SetOutcome> set = runTellTimeSet(level);
        run.setReturned = set.has_value();
        if (set)
            scoreProblemSet(TellTimeSlot, *set);
        run.counts = state.records[0].categories[TellTimeSlot];
    });
    for (const std::string& s : shownAt(run.result, HourX, EntryY))
        if (s != "0")
            run.hours.push_back(s);
    run.minutes = shownAt(run.result, MinutesX, EntryY);
    return run;
}

// Four problems, each with the hour missed twice, so that every answer is shown.
const std::string MissEveryHour =
    "0 <Enter> 0 <Enter> <Space> 0 <Enter> 0 <Enter> <Space> "
    "0 <Enter> 0 <Enter> <Space> 0 <Enter> 0 <Enter> <Space>";

}  // namespace

TEST(TellTimeSet, HoursWalkTheTableFromARandomStart) {
    struct Case {
        int level;
        int firstDraw;  // rand() % 6; levels 2 and 4 start at 7 more
        std::vector<std::string> hours;
    };
    const std::vector<Case> cases = {
        {1, 5, {"2", "3", "5", "1"}},  // entry 5, then back to 0 past entry 4
        {1, 3, {"4", "6", "3", "5"}},
        {1, 0, {"3", "5", "1", "4"}},
        {2, 5, {"7", "3", "5", "1"}},   // entry 12, then back to 0 past entry 11
        {2, 3, {"8", "10", "3", "5"}},  // entry 10
        {2, 0, {"5", "6", "12", "8"}},  // entry 7
        {3, 5, {"2", "3", "5", "1"}},   // back to 0 only past entry 5
        {3, 3, {"4", "6", "2", "3"}},
        {4, 2, {"12", "8", "10", "3"}},  // entry 9: past entry 11 the walk goes back to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", first draw " + std::to_string(c.firstDraw));
        // Level 1 shows the demonstration at once (Esc ends it); the others ask first.
        const std::string demo = c.level == 1 ? "<Esc> " : "n ";
        const SetRun run = runSet(c.level, seedGivingIndex(c.firstDraw), demo + MissEveryHour);
        ASSERT_EQ(run.result.status, 0);
        EXPECT_EQ(run.hours, c.hours);
        EXPECT_EQ(countText(run.result, "See Clock Demo?"), c.level == 1 ? 0 : 1);
        EXPECT_EQ(countText(run.result, "One O'clock"), c.level == 1 ? 1 : 0);
        ASSERT_EQ(run.minutes.size(), 4u);
        for (const std::string& m : run.minutes) {
            if (c.level <= 2) {
                EXPECT_EQ(m, "00");
            } else {
                EXPECT_TRUE(m == "15" || m == "30" || m == "45") << m;
            }
        }
    }
}

TEST(TellTimeSet, TheFirstQuarterIsTheDrawAfterTheStart) {
    // The second draws of seeds 1 to 6 are 5758, 22817, 7107, 24166, 8457 and 25515; the quarter is
    // 1 + that % 3, so 2, 3, 1, 2, 1, 1.
    struct Case {
        unsigned seed;
        const char* minutes;
    };
    const Case cases[] = {{1, "30"}, {2, "45"}, {3, "15"}, {4, "30"}, {5, "15"}, {6, "15"}};
    for (int level : {3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(c.seed));
            const SetRun run = runSet(level, c.seed, "n " + MissEveryHour);
            ASSERT_EQ(run.minutes.size(), 4u);
            EXPECT_EQ(run.minutes[0], c.minutes);
        }
    }
}

TEST(TellTimeSet, ScoresTheTellTimeSlot) {
    // From entry 0 at level 1 the hours are 3, 5, 1, 4.
    const unsigned seed = seedGivingIndex(0);
    struct Case {
        std::string keys;
        SkillCategory counts;  // from level 1 with 5 of 8 right
        bool praised;
    };
    const Case cases[] = {
        {"<Esc> 3 <Enter> 00 <Enter> 5 <Enter> 00 <Enter> 1 <Enter> 00 <Enter> 4 <Enter> 00 <Enter>",
         SkillCategory{2, 9, 12}, true},
        {"<Esc> 3 <Enter> 00 <Enter> 5 <Enter> 00 <Enter> 2 <Enter> 1 <Enter> 0 <Enter> "
         "0 <Enter> 0 <Enter> <Space>",
         SkillCategory{2, 8, 12}, true},
        {"<Esc> 3 <Enter> 00 <Enter> 5 <Enter> 0 <Enter> 0 <Enter> <Space> 0 <Enter> 0 <Enter> <Space> "
         "4 <Enter> 00 <Enter>",
         SkillCategory{1, 7, 12}, false},
        {"<Esc> " + MissEveryHour, SkillCategory{1, 5, 12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const SetRun run = runSet(1, seed, c.keys);
        ASSERT_EQ(run.result.status, 0);
        EXPECT_EQ(run.counts.level, c.counts.level);
        EXPECT_EQ(run.counts.correct, c.counts.correct);
        EXPECT_EQ(run.counts.attempted, c.counts.attempted);
        EXPECT_EQ(countText(run.result, "Very good, Ann"), c.praised ? 1 : 0);
    }
}

TEST(TellTimeSet, LevelsOutsideOneToFourGetOnlyTheQuestion) {
    struct Case {
        int level;
        const char* keys;
    };
    const Case cases[] = {{0, "n"}, {5, "n"}, {5, "y <Esc>"}, {9, "<Enter>"}, {65535, "Y <Esc>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.keys);
        const SetRun run = runSet(c.level, 1, c.keys);
        ASSERT_EQ(run.result.status, 0);  // no key beyond the question (and the demonstration) was read
        EXPECT_EQ(countText(run.result, "See Clock Demo?"), 1);
        EXPECT_EQ(countText(run.result, "Tell the Time"), 0);
        EXPECT_EQ(run.counts.level, c.level);
        EXPECT_EQ(run.counts.correct, 5);
        EXPECT_EQ(run.counts.attempted, 8);
        EXPECT_FALSE(run.setReturned);
    }
}
