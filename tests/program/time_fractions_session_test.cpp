// Whole sessions through the third menu: a student signs in, plays Tell Time sets and the fraction
// pictures from the menu, leaves, and the records file holds exactly what the sets scored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "program/startup.h"
#include "startup_fixture.h"
#include "support/screen_checks.h"

using testing_support::countText;
using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// The time problem's entries on VGA: the hour at x 432, the minutes at x 517, both at y 195.
constexpr int HourX = 432;
constexpr int MinutesX = 517;
constexpr int EntryY = 195;

struct Clock {
    std::string hour;
    std::string minutes;  // "00", "15", "30" or "45"
};

std::string lastShownAt(const SessionResult& result, int x, int y) {
    std::string last;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        if (e.number.at("x") == x && e.number.at("y") == y && e.number.at("colour") == 63)
            last = e.text.at("s");
    }
    return last;
}

class TimeAndFractionsSession : public startup_test::RecordsDirectory {
protected:
    // Ann Lee in slot 0 with some history in every category, Tell Time at the level given.
    startup_test::Students annWithTellTimeLevel(int level) {
        const char* first[StudentSlotCount] = {"Ann", nullptr, nullptr};
        const char* last[StudentSlotCount] = {"Lee", nullptr, nullptr};
        startup_test::Students students = startup_test::resetStudents(first, last);
        for (int slot = 0; slot < TrackedCategoryCount; ++slot)
            students.records[0].categories[slot] = SkillCategory{2, 6, 8};
        students.records[0].categories[TellTimeSlot] = SkillCategory{static_cast<uint16_t>(level), 3, 4};
        return students;
    }

    // The clock the next problem shows. The hours and quarters of a set are drawn before each
    // problem's keys, so a run that misses that hour twice (and runs out of keys at the answer's
    // "Press space-bar") shows the very clock the real run will meet.
    Clock nextClock(const std::string& keysSoFar) {
        const SessionResult probe = runSession(keysSoFar + " 0 <Enter> 0 <Enter>", runProgram);
        EXPECT_EQ(probe.status, 3);
        return Clock{lastShownAt(probe, HourX, EntryY), lastShownAt(probe, MinutesX, EntryY)};
    }
};

TEST_F(TimeAndFractionsSession, TellTimeAtLevelOneToldRightRaisesTheLevel) {
    const startup_test::Students start = annWithTellTimeLevel(1);
    writeRecordsFile(start);
    // Ann signs in, opens the third menu and Tell Time; level 1 starts the demonstration at once,
    // and Esc at its first time leaves it.
    std::string keys = "<Space> y 3 2 <Esc>";
    std::vector<Clock> clocks;
    for (int problem = 0; problem < 4; ++problem) {
        const Clock clock = nextClock(keys);
        ASSERT_FALSE(clock.hour.empty());
        EXPECT_EQ(clock.minutes, "00");  // level 1 asks whole hours
        clocks.push_back(clock);
        keys += " " + clock.hour + " <Enter> 0 0 <Enter>";
    }
    keys += " <Esc> <Esc> y";  // back to the main menu, the exit question, and leave

    const SessionResult result = runSession(keys, runProgram);
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(eventsOf(result, "end").empty());  // every key was used
    EXPECT_EQ(countText(result, "See Clock Demo?"), 0);
    EXPECT_EQ(countText(result, "1:00"), 1);  // the demonstration, stopped at its first time
    EXPECT_EQ(countText(result, "Tell the Time"), 4);
    EXPECT_EQ(countText(result, "Very good, Ann"), 1);
    // The third menu was drawn again after the set: its "Tell Time" caption twice, four strokes each.
    EXPECT_EQ(countText(result, "Tell Time"), 8);

    const startup_test::Students saved = savedStudents();
    const SkillCategory& tellTime = saved.records[0].categories[TellTimeSlot];
    EXPECT_EQ(tellTime.level, 2);
    EXPECT_EQ(tellTime.correct, 3 + 4);
    EXPECT_EQ(tellTime.attempted, 4 + 4);
    for (int slot = 0; slot < TrackedCategoryCount; ++slot) {
        if (slot == TellTimeSlot)
            continue;
        EXPECT_EQ(saved.records[0].categories[slot].level, 2) << slot;
        EXPECT_EQ(saved.records[0].categories[slot].correct, 6) << slot;
        EXPECT_EQ(saved.records[0].categories[slot].attempted, 8) << slot;
    }
}

TEST_F(TimeAndFractionsSession, TellTimeAtLevelThreeWithMistakesThenTheFractions) {
    const startup_test::Students start = annWithTellTimeLevel(3);
    writeRecordsFile(start);
    // Level 3 asks about the demonstration first: no.
    std::string keys = "<Space> y 3 2 n";
    // One time told right at once, one with the hour missed twice, one with the hour right at the
    // second try, one with the minutes missed twice: two of four right.
    for (int problem = 0; problem < 4; ++problem) {
        const Clock clock = nextClock(keys);
        ASSERT_FALSE(clock.hour.empty());
        EXPECT_TRUE(clock.minutes == "15" || clock.minutes == "30" || clock.minutes == "45") << clock.minutes;
        const std::string wrongHour = clock.hour == "1" ? "2" : "1";
        switch (problem) {
            case 0:
                keys += " " + clock.hour + " <Enter> " + clock.minutes + " <Enter>";
                break;
            case 1:
                keys += " " + wrongHour + " <Enter> " + wrongHour + " <Enter> <Space>";
                break;
            case 2:
                keys += " " + wrongHour + " <Enter> " + clock.hour + " <Enter> " + clock.minutes + " <Enter>";
                break;
            default:
                keys += " " + clock.hour + " <Enter> 0 <Enter> 0 <Enter> <Space>";
                break;
        }
    }
    // Then Fractions: six pictures, each held by "Press space-bar", and Cut the Pie into 7 until Esc;
    // back in the third menu, Esc twice and leave.
    keys += " 3 <Space> <Space> <Space> <Space> <Space> <Space> 7 <Esc> <Esc> <Esc> y";

    const SessionResult result = runSession(keys, runProgram);
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(eventsOf(result, "end").empty());
    EXPECT_EQ(countText(result, "See Clock Demo?"), 1);
    EXPECT_EQ(countText(result, "Very good, Ann"), 0);
    EXPECT_EQ(countText(result, "Yes!"), 4);  // the third time, in bold
    EXPECT_EQ(countText(result, "one whole"), 1);
    EXPECT_EQ(countText(result, "Three Quarters"), 1);
    EXPECT_EQ(countText(result, "of the pie."), 1);
    // The menu came back after each item: three drawings of "Fractions" (four strokes each).
    EXPECT_EQ(countText(result, "Fractions"), 12);

    const startup_test::Students saved = savedStudents();
    const SkillCategory& tellTime = saved.records[0].categories[TellTimeSlot];
    EXPECT_EQ(tellTime.level, 3);
    EXPECT_EQ(tellTime.correct, 3 + 2);
    EXPECT_EQ(tellTime.attempted, 4 + 4);
    // Everything else is as it was: the fractions store nothing.
    startup_test::Students expected = start;
    expected.records[0].categories[TellTimeSlot] = tellTime;
    EXPECT_EQ(std::memcmp(&saved.records, &expected.records, sizeof expected.records), 0);
}

}  // namespace
