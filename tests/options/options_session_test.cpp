// A parent's whole visit to the options on the real start-up: Ann signs in, two levels are set on the
// graph, two word-problem names renamed, the sound switched off, Bo deleted and Cy entered in his
// place, two instruction pages read, and the program left. The records file holds every change and
// the backup holds the file the run started from.
#include <gtest/gtest.h>

#include <string>

#include "model/program_state.h"
#include "program/startup.h"
#include "program/startup_fixture.h"
#include "support/files.h"
#include "support/screen_checks.h"
#include "support/session.h"

using testing_support::countText;
using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

class OptionsSession : public startup_test::RecordsDirectory {};

TEST_F(OptionsSession, GraphNamesSoundDeletionAndInstructionsReachTheRecordsFile) {
    const char* first[StudentSlotCount] = {"Ann", "Bo", nullptr};
    const char* last[StudentSlotCount] = {"Lee", "Park", nullptr};
    writeRecordsFile(startup_test::resetStudents(first, last));
    const testing_support::Bytes started = testing_support::readBytes(path);
    const std::string keys =
        "<Space> y                                         # Ann Lee signs in\n"
        "<Alt-F9> 1 <Down> <Enter> 4 <Enter>               # the graph: Add at level 4,\n"
        "<Down> <Down> <Enter> 2 <Enter> <Esc>             #   Multiply at level 2\n"
        "p 2 3 <Enter> \"Robin\" <Enter> \"11\" <Enter> \"Kim\" <Enter> <Enter>  # two names\n"
        "p 4 <Space> <Esc>                                 # sound off\n"
        "p 3 2 \"Cy\" <Enter> \"Moss\" <Enter> y            # Bo deleted, Cy entered and signed in\n"
        "p 6 1 <Space> 4 <Space> <Esc>                     # two instruction pages\n"
        "<Esc> y                                           # leave\n";
    const SessionResult result = runSession(keys, runProgram);

    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(eventsOf(result, "end").empty()) << "the script ran out";
    EXPECT_EQ(countText(result, "Activity Graph for:     Ann"), 1);
    EXPECT_GT(countText(result, "Hello Cy !"), 0);
    bool gettingStarted = false;
    bool deletingNames = false;
    for (const TraceEvent& e : eventsOf(result, "console")) {
        gettingStarted =
            gettingStarted || e.text.at("s").find("                GETTING STARTED") != std::string::npos;
        deletingNames =
            deletingNames || e.text.at("s").find("                DELETING NAMES") != std::string::npos;
    }
    EXPECT_TRUE(gettingStarted);
    EXPECT_TRUE(deletingNames);
    // Nothing sounded after the switch, the farewell tune included.
    size_t switched = result.trace.size();
    for (size_t i = 0; i < result.trace.size(); ++i) {
        const TraceEvent& e = result.trace[i];
        if (e.ev == "text" && e.text.at("s") == "OFF" && e.number.at("colour") != 0)
            switched = std::min(switched, i);
    }
    ASSERT_LT(switched, result.trace.size());
    for (size_t i = switched; i < result.trace.size(); ++i) EXPECT_NE(result.trace[i].ev, "sound") << i;

    const startup_test::Students saved = savedStudents();
    const StudentRecord& ann = saved.records[0];
    EXPECT_STREQ(ann.firstName, "Ann");
    EXPECT_EQ(ann.categories[AddSlot].level, 4);
    EXPECT_EQ(ann.categories[MultiplySlot].level, 2);
    EXPECT_EQ(ann.categories[CountingSlot].level, 1);
    EXPECT_STREQ(ann.problemNames[2], "Robin");
    EXPECT_STREQ(ann.problemNames[10], "Kim");
    EXPECT_STREQ(ann.problemNames[0], "Susan");
    const StudentRecord& cy = saved.records[1];
    EXPECT_STREQ(cy.firstName, "Cy");
    EXPECT_STREQ(cy.lastName, "Moss");
    EXPECT_EQ(cy.categories[AddSlot].level, 1);
    EXPECT_STREQ(saved.records[2].firstName, "");
    // The one save kept the file the run started from.
    EXPECT_EQ(testing_support::readBytes(directory + "/TW12RECS.BAK"), started);
}

}  // namespace
