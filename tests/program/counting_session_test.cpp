// A whole session through the counting entry and the More or Less item: a new student signs in,
// plays the counting entry from its shape patterns to tens and ones, then a More or Less set, leaves,
// and the records file holds both sets.
#include <gtest/gtest.h>

#include <string>

#include "model/program_state.h"
#include "program/startup.h"
#include "startup_fixture.h"
#include "support/screen_checks.h"
#include "support/session.h"

using testing_support::countText;
using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;

namespace {

class CountingSession : public startup_test::RecordsDirectory {};

TEST_F(CountingSession, CountingEntryAndMoreOrLessFromSignInToTheSavedRecords) {
    writeRecordsFile(startup_test::resetStudents());
    const std::string keys =
        "<Space> \"Ann\" <Enter> \"Lee\" <Enter> y        # sign in a new student\n"
        "1                                                # the counting entry\n"
        "<Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter>  # four shape problems\n"
        "\"5\" <Enter> \"7\" <Enter> \"9\" <Enter> \"11\" <Enter>  # counting by 1's, all right\n"
        "\"12\" <Enter> <Space> \"20\" <Enter> <Esc>       # the explorer, twice\n"
        "<Space>                                          # tens and ones\n"
        "3 1 <Space>                                      # More or Less: tens and ones\n"
        "\"0\" <Enter> \"0\" <Enter> <Space> \"0\" <Enter> \"0\" <Enter> <Space>\n"
        "\"0\" <Enter> \"0\" <Enter> <Space> \"0\" <Enter> \"0\" <Enter> <Space>\n"
        "<Esc> <Esc> y                                    # leave\n";
    const SessionResult result = runSession(keys, runProgram);

    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(eventsOf(result, "end").empty()) << "the script ran out";
    EXPECT_EQ(countText(result, "Which shape comes next?"), 4);
    EXPECT_EQ(countText(result, "Very good, Ann"), 1);  // the counting set passed
    EXPECT_EQ(countText(result, "to count by:"), 2);
    EXPECT_EQ(countText(result, "Tens and Ones"), 2);
    EXPECT_EQ(countText(result, "Which is more?"), 4);
    // The main menu came back after the counting entry, the third menu after More or Less.
    EXPECT_EQ(countText(result, "  Press 1, 2, 3, or 4   ( Esc = Exit    ALT-F9 = Options, Help )"), 3);
    EXPECT_EQ(countText(result, "Fractions"), 2 * 4);

    const startup_test::Students saved = savedStudents();
    EXPECT_STREQ(saved.records[0].firstName, "Ann");
    const SkillCategory& counting = saved.records[0].categories[CountingSlot];
    EXPECT_EQ(counting.level, 2);
    EXPECT_EQ(counting.correct, 4);
    EXPECT_EQ(counting.attempted, 4);
    const SkillCategory& moreOrLess = saved.records[0].categories[MoreOrLessSlot];
    EXPECT_EQ(moreOrLess.level, 1);
    EXPECT_EQ(moreOrLess.correct, 0);
    EXPECT_EQ(moreOrLess.attempted, 4);
    // Nothing else was scored.
    for (int slot : {AddSlot, SubtractSlot, MultiplySlot, TellTimeSlot}) {
        EXPECT_EQ(saved.records[0].categories[slot].attempted, 0) << slot;
    }
}

}  // namespace
