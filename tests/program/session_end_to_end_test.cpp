// A whole session on the real start-up: a new student signs in, visits the main menu and its three
// second-level menus, leaves with Esc and 'y', and the records file holds the new student.
#include <gtest/gtest.h>

#include <string>

#include "model/program_state.h"
#include "program/startup.h"
#include "startup_fixture.h"
#include "support/session.h"

using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::textRow;

namespace {

class SessionEndToEnd : public startup_test::RecordsDirectory {};

int countOf(const SessionResult& result, const std::string& s) {
    int n = 0;
    for (const std::string& t : testing_support::textsDrawn(result)) n += t == s ? 1 : 0;
    return n;
}

TEST_F(SessionEndToEnd, NewStudentVisitsEveryMenuAndLeaves) {
    writeRecordsFile(startup_test::resetStudents());
    const std::string keys =
        "<Space>                 # the Num Lock notice\n"
        "\"Ann\" <Enter>          # first name\n"
        "\"Lee\" <Enter> y        # last name, confirmed\n"
        "2 <Esc> 3 <Esc> 4 <Esc> # the three second-level menus\n"
        "<Esc> y                 # leave the main menu and the program\n";
    const SessionResult result = runSession(keys, runProgram);

    EXPECT_EQ(result.status, 0);
    EXPECT_GT(countOf(result, "Tallywhirl 1+2"), 0);
    EXPECT_GT(countOf(result, "Hello Ann !"), 0);
    // Each second-level menu was drawn: the operation menu in its two colours (word problems in
    // light cyan), and the third menu.
    bool operationMenu = false;
    bool wordProblemMenu = false;
    for (const testing_support::TraceEvent& e : testing_support::eventsOf(result, "text")) {
        // The heavy "3" of the Multiply item, at (maxX / 2, maxY / 10 x 7).
        if (e.text.at("s") != "3" || e.number.at("x") != 319 || e.number.at("y") != 329)
            continue;
        operationMenu = operationMenu || e.number.at("colour") == 58;
        wordProblemMenu = wordProblemMenu || e.number.at("colour") == 59;
    }
    EXPECT_TRUE(operationMenu);
    EXPECT_TRUE(wordProblemMenu);
    EXPECT_GT(countOf(result, "Fractions"), 0);
    EXPECT_GT(countOf(result, "Exit Tallywhirl 1+2 ?"), 0);
    // The stages in their order: records loaded, title, sign-in, main menu, exit question, records saved.
    const auto firstIndex = [&](const std::string& ev, const std::string& field, const std::string& value) {
        for (size_t i = 0; i < result.trace.size(); ++i) {
            const testing_support::TraceEvent& e = result.trace[i];
            if (e.ev == ev && e.text.count(field) != 0 && e.text.at(field) == value)
                return static_cast<long>(i);
        }
        return -1L;
    };
    const long loaded = firstIndex("records", "op", "load");
    const long title = firstIndex("text", "s", "Version 1.2");
    const long signIn = firstIndex("text", "s", "Please be sure the Num Lock key is ON");
    const long menu = firstIndex("text", "s", "Counting");
    const long question = firstIndex("text", "s", "Exit Tallywhirl 1+2 ?");
    const long savedAt = firstIndex("records", "op", "save");
    EXPECT_GE(loaded, 0);
    EXPECT_LT(loaded, title);
    EXPECT_LT(title, signIn);
    EXPECT_LT(signIn, menu);
    EXPECT_LT(menu, question);
    EXPECT_LT(question, savedAt);
    // Every key was used: the run ended by itself, not by running out of script.
    EXPECT_TRUE(testing_support::eventsOf(result, "end").empty());

    const startup_test::Students saved = savedStudents();
    EXPECT_STREQ(saved.records[0].firstName, "Ann");
    EXPECT_STREQ(saved.records[0].lastName, "Lee");
    EXPECT_STREQ(saved.records[1].firstName, "");
    EXPECT_STREQ(saved.records[2].firstName, "");
    EXPECT_EQ(saved.records[0].categories[AddSlot].level, 1);

    ASSERT_TRUE(result.textMode);
    bool banner = false;
    for (int row = 0; row < pc::TextScreen::Rows; ++row) {
        banner = banner || textRow(result.text, row).find("Goodbye from Tallywhirl 1+2") != std::string::npos;
    }
    EXPECT_TRUE(banner);
}

}  // namespace
