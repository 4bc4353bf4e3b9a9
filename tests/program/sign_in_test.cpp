// Signing in: the offer of stored students, the new-student entry, the file-full notice.
#include "program/sign_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "options/new_student.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "program/startup.h"
#include "support/screen_checks.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"

using testing_support::countPixels;
using testing_support::countText;
using testing_support::expectPlacedTexts;
using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::textsDrawn;
using testing_support::Tone;
using testing_support::toneSpans;

namespace {

// One stored slot for signIn(). When first is null the whole slot is skipped and last is never
// read, so a student with a first name needs a last name too, even an empty one. Both names must
// fit their record fields with the closing NUL.
struct Student {
    const char* first;
    const char* last;
};

// Runs the sign-in on VGA with the given students stored (nullptr first name: a free slot).
SessionResult signIn(const std::vector<Student>& slots, const std::string& keys,
                     bool fromExitQuestion = false) {
    // The lambda runs inside the session with the scripted keys. What it leaves in the global
    // state outlives the session, which is why the tests can read state.records and
    // state.currentStudent afterwards. A finished sign-in returns 0; a script that runs dry first
    // gives status 3.
    return runSession(keys, [&]() {
        // The state is global and still holds the previous run, so it is reset first. The students
        // are stored after the reset and before the sign-in, which looks for them in the records.
        resetProgramState();
        resetDrawingState();
        setupGraphics();
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            if (slots[slot].first != nullptr) {
                std::strcpy(state.records[slot].firstName, slots[slot].first);
                std::strcpy(state.records[slot].lastName, slots[slot].last);
            }
        }
        // This path skips startSignIn() and with it the Num Lock notice, so its scripts have no
        // leading <Space>. With currentStudent at 0 the offers go through the slots from the first
        // one.
        if (fromExitQuestion) {
            state.currentStudent = 0;
            offerNextStudent();
        } else {
            startSignIn();
        }
        return 0;
    });
}

// Collects the names in the order they were offered, taking the text drawn directly after each "Is
// this". The entries keep the question's ending, as in "Ann Lee ?". A run that stops between the
// two texts adds nothing, because the loop needs a following text.
std::vector<std::string> offeredNames(const SessionResult& result) {
    std::vector<std::string> names;
    std::vector<std::string> texts = textsDrawn(result);
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
        if (texts[i] == "Is this") {
            names.push_back(texts[i + 1]);
        }
    }
    return names;
}

const Student Free{nullptr, nullptr};
const Student Ann{"Ann", "Lee"};
const Student Bob{"Bob", "Ray"};
const Student Cy{"Cy", "Poe"};

}  // namespace

// With no student stored no offer is made. The keys answer in turn the Num Lock notice (<Space>),
// the first name, the last name and the confirmation (y).
TEST(SignIn, NoStudentsGoesStraightToTheEntryForSlotZero) {
    SessionResult result = signIn({Free, Free, Free}, "<Space> Mia <Enter> Kay <Enter> y");
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "Please be sure the Num Lock key is ON"), 1);
    EXPECT_EQ(countText(result, "Is this"), 0);
    EXPECT_STREQ(state.records[0].firstName, "Mia");
    EXPECT_STREQ(state.records[0].lastName, "Kay");
    EXPECT_EQ(state.currentStudent, 0);
    EXPECT_STREQ(state.studentFirst, "Mia");
    EXPECT_EQ(countText(result, "The name Mia Kay"), 1);
    EXPECT_EQ(countText(result, "Hello Mia !"), 4);  // bold text: four strokes
}

// A new student gets the lowest free slot, whichever offers were declined: slot 2 behind Ann and
// Bob, slot 1 between Ann and Cy, slot 0 before Bob and Cy. Free slots are never offered, and Y
// and N count in either case.
TEST(SignIn, OfferPathsChooseTheRightSlot) {
    struct Case {
        const char* name;
        std::vector<Student> slots;
        std::string keys;
        bool fromExitQuestion;
        std::vector<std::string> offered;
        int signedInSlot;
        const char* first;
    };
    // In the last case x, 5, Esc and Enter all reach the question "Ann Lee ?" and change nothing;
    // only the final y signs Ann in. One entry in its offered list also shows that the stray keys
    // do not repeat the question.
    const std::vector<Case> cases = {
        {"slots 0 and 1, both declined",
         {Ann, Bob, Free},
         "<Space> n n Dee <Enter> Fen <Enter> y",
         false,
         {"Ann Lee ?", "Bob Ray ?"},
         2,
         "Dee"},
        {"slots 0 and 2, free slot skipped",
         {Ann, Free, Cy},
         "<Space> n n Dee <Enter> Fen <Enter> y",
         false,
         {"Ann Lee ?", "Cy Poe ?"},
         1,
         "Dee"},
        {"second student accepted",
         {Ann, Bob, Cy},
         "<Space> n Y",
         false,
         {"Ann Lee ?", "Bob Ray ?"},
         1,
         "Bob"},
        {"after the exit question, slot 0 free",
         {Free, Bob, Cy},
         "n N Eve <Enter> Fox <Enter> y",
         true,
         {"Bob Ray ?", "Cy Poe ?"},
         0,
         "Eve"},
        {"keys other than y and n are ignored",
         {Ann, Free, Free},
         "<Space> x 5 <Esc> <Enter> y",
         false,
         {"Ann Lee ?"},
         0,
         "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionResult result = signIn(c.slots, c.keys, c.fromExitQuestion);
        // A wrong status ends the whole test here, not just this case, since the state of an
        // unfinished sign-in says nothing about the chosen slot.
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(offeredNames(result), c.offered);
        EXPECT_EQ(state.currentStudent, c.signedInSlot);
        EXPECT_STREQ(state.studentFirst, c.first);
        EXPECT_STREQ(state.records[c.signedInSlot].firstName, c.first);
    }
}

// The three n decline every slot and none is free, so the notice appears instead of the name
// entry. The second <Space> closes it, the offers start over at slot 0, and y takes Ann. She is
// greeted with "Hello again", the greeting for a stored student.
TEST(SignIn, AllThreeDeclinedShowsTheFileFullNoticeAndOffersAgain) {
    SessionResult result = signIn({Ann, Bob, Cy}, "<Space> n n n <Space> y");
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "The students' record file is full."), 1);
    EXPECT_EQ(countText(result, "then follow directions in TW12.DOC"), 1);
    EXPECT_EQ(offeredNames(result),
              (std::vector<std::string>{"Ann Lee ?", "Bob Ray ?", "Cy Poe ?", "Ann Lee ?"}));
    EXPECT_EQ(state.currentStudent, 0);
    EXPECT_EQ(countText(result, "Hello again"), 1);
}

TEST(SignIn, TheOfferWaitsForAnAnswer) {
    // The run must wait at "Is this" for an answer: a script that ends there ends the run.
    SessionResult result = signIn({Ann, Free, Free}, "<Space>");
    EXPECT_EQ(result.status, 3);
}

// Each case types into an empty file, so the result lands in slot 0. The expected strings are the
// stored names, and the greeting shows the first name exactly as stored.
TEST(SignInNames, EntryEdgeCases) {
    struct Case {
        const char* name;
        std::string keys;
        const char* first;
        const char* last;
        const char* greeting;
    };
    // The letters a to q are 17 characters: the 17th closes the first name, so "Lee" already
    // belongs to the last name with no Enter between. An empty first name leaves two blanks in
    // "Hello  !". After "Ann" and one Backspace, Enter stores "An" without the blank.
    const std::vector<Case> cases = {
        {"empty first name", "<Space> <Enter> Lee <Enter> y", "", "Lee", "Hello  !"},
        {"17 characters end the name without Enter", "<Space> abcdefghijklmnopq Lee <Enter> y",
         "abcdefghijklmnopq", "Lee", "Hello abcdefghijklmnopq !"},
        {"Backspace with nothing typed does nothing",
         "<Space> <Backspace> <Backspace> Ann <Enter> Lee <Enter> y", "Ann", "Lee", "Hello Ann !"},
        {"Backspace leaves a blank that the next key replaces",
         "<Space> Anx <Backspace> n <Enter> Lee <Enter> y", "Ann", "Lee", "Hello Ann !"},
        {"Enter after Backspace ends the name at the blank", "<Space> Ann <Backspace> <Enter> Lee <Enter> y",
         "An", "Lee", "Hello An !"},
        {"Esc is stored as a character", "<Space> A <Esc> <Enter> Lee <Enter> y", "A\x1b", "Lee",
         "Hello A\x1b !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionResult result = signIn({Free, Free, Free}, c.keys);
        ASSERT_EQ(result.status, 0);
        EXPECT_STREQ(state.records[0].firstName, c.first);
        EXPECT_STREQ(state.records[0].lastName, c.last);
        // The greeting is bold, drawn in four strokes, so one greeting counts as 4.
        EXPECT_EQ(countText(result, c.greeting), 4);
    }
}

// Answering n drops both names, not only the last one, and the second entry overwrites slot 0.
// "Hello Ann !" must not appear at all, because the greeting waits for the y.
TEST(SignInNames, AnsweringNoAsksBothNamesAgainAndGreetsOnce) {
    SessionResult result =
        signIn({Free, Free, Free}, "<Space> Ann <Enter> Lee <Enter> n Bob <Enter> Ray <Enter> y");
    ASSERT_EQ(result.status, 0);
    EXPECT_STREQ(state.records[0].firstName, "Bob");
    EXPECT_STREQ(state.records[0].lastName, "Ray");
    EXPECT_EQ(countText(result, "Type your FIRST name, and press <Enter>:"), 2);
    EXPECT_EQ(countText(result, "Hello Ann !"), 0);
    EXPECT_EQ(countText(result, "Hello Bob !"), 4);
}

// Calls enterNewStudent() directly, so no Num Lock notice has to be answered. The newNamePrompt
// flag covers both prompts of the first round and is 0 by the second, so the repeat after n asks
// for "your" name again.
TEST(SignInNames, NewNamePromptSaysNewOnceThenYour) {
    SessionResult result = runSession("Ann <Enter> Lee <Enter> n Bob <Enter> Ray <Enter> y", []() {
        resetProgramState();
        resetDrawingState();
        setupGraphics();
        state.newNamePrompt = 1;
        enterNewStudent();
        return 0;
    });
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "Type new FIRST name, and press <Enter>:"), 1);
    EXPECT_EQ(countText(result, "Type new LAST name, and press <Enter>:"), 1);
    EXPECT_EQ(countText(result, "Type your FIRST name, and press <Enter>:"), 1);
    EXPECT_EQ(state.newNamePrompt, 0);
}

// Both name fields are filled to their last byte, leaving no NUL to stop a plain string copy. The
// copies in studentFirst and studentLast must still end after 17 letters. Different letters are
// used so that a read running from one name into the other would show.
TEST(SignInNames, AStoredNameWithoutItsNulIsReadUpToTheFieldsEnd) {
    SessionResult result = runSession("y", []() {
        resetProgramState();
        resetDrawingState();
        setupGraphics();
        std::memset(state.records[0].firstName, 'Z', NameFieldBytes);
        std::memset(state.records[0].lastName, 'Q', NameFieldBytes);
        state.currentStudent = 0;
        offerNextStudent();
        return 0;
    });
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(std::string(state.studentFirst), std::string(17, 'Z'));
    EXPECT_EQ(std::string(state.studentLast), std::string(17, 'Q'));
}

namespace {

// Time of the first drawing of exactly this text, or -1 when it was never drawn.
long long textTime(const SessionResult& result, const std::string& text) {
    for (const auto& event : testing_support::eventsOf(result, "text")) {
        if (event.text.at("s") == text)
            return event.t;
    }
    return -1;
}

}  // namespace

TEST(SignInScreens, NewStudentTextsStandWhereTheLayoutPutsThem) {
    SessionResult result = signIn({Free, Free, Free}, "<Space> Mia <Enter> Kay <Enter> y");
    ASSERT_EQ(result.status, 0);
    // Positions follow from the VGA limits maxX = 639 and maxY = 479. Centred lines stand at 639 /
    // 2 = 319, the typed name starts at 639 / 3 = 213, and its line is 47 * 9 + 47 / 4 = 434,
    // where 47 is maxY / 10.
    expectPlacedTexts(testing_support::eventsOf(result, "text"),
                      {
                          {"Please be sure the Num Lock key is ON", 319, 365, 62, 3, 1, 1, 0},
                          {"if you use the key pad to enter numbers !", 319, 400, 62, 3, 1, 1, 0},
                          {"(Press any key to continue.)", 319, 446, 63, 3, 1, 1, 0},
                          {"Type your FIRST name, and press <Enter>:", 319, 365, 63, 3, 1, 1, 1},
                          {"? >", 169, 434, 63, 4, 1, 1, 1},
                          {"M", 213, 434, 63, 4, 1, 0, 1},  // the echo, left-justified
                          {"Mi", 213, 434, 63, 4, 1, 0, 1},
                          {"Type your LAST name, and press <Enter>:", 319, 365, 63, 3, 1, 1, 1},
                          {"Ka", 213, 434, 63, 4, 1, 0, 1},
                          {"The name Mia Kay", 319, 365, 63, 3, 1, 1, 1},
                          {"will be used in the program. Are you sure? y/n", 319, 423, 63, 3, 1, 1, 1},
                          {"Hello Mia !", 319, 211, 58, 7, 4, 1, 1},
                      });
}

TEST(SignInScreens, OfferAndFileFullTextsStandWhereTheLayoutPutsThem) {
    SessionResult result = signIn({Ann, Bob, Cy}, "<Space> n n n <Space> y");
    ASSERT_EQ(result.status, 0);
    // The list is a selection: Bob's offer is drawn too but not listed. The notice's lines stand
    // one row of 479 / 10 = 47 apart, from 4 * 47 = 188 to 8 * 47 = 376. "Ann Lee ?" is listed
    // twice, for the first offer and the one after the notice.
    expectPlacedTexts(testing_support::eventsOf(result, "text"),
                      {
                          {"Is this", 319, 211, 63, 4, 1, 1, 1},
                          {"Ann Lee ?", 319, 258, 61, 4, 1, 1, 1},
                          {"y = yes   or   n = no", 319, 329, 63, 4, 1, 1, 1},
                          {"Cy Poe ?", 319, 258, 61, 4, 1, 1, 1},
                          {"The students' record file is full.", 319, 188, 62, 3, 1, 1, 1},
                          {"To delete a name, press 'y' at any name,", 319, 235, 62, 3, 1, 1, 1},
                          {"press ALT-F9 at the main menu, and", 319, 282, 62, 3, 1, 1, 1},
                          {"then follow directions in TW12.DOC", 319, 329, 62, 3, 1, 1, 1},
                          {"(Press space-bar to continue)", 319, 376, 63, 3, 1, 1, 1},
                          {"Ann Lee ?", 319, 258, 61, 4, 1, 1, 1},
                          {"Hello again", 319, 211, 63, 5, 1, 1, 1},
                          {"Ann !", 319, 282, 58, 5, 1, 1, 1},
                      });
}

// The second script has no Enter at all: both names are exactly 17 characters long, so each ends
// by itself and the y goes to the confirmation. The two scripts thus cover both ways of leaving
// the name entry.
TEST(SignInScreens, NamesEndedWithEnterStillGetACentredConfirmationAndGreeting) {
    // Enter leaves the entry's left justification behind; the 17th character sets centred itself.
    for (const char* keys :
         {"<Space> Mia <Enter> Kay <Enter> y", "<Space> abcdefghijklmnopq rstuvwxyzabcdefgh y"}) {
        SCOPED_TRACE(keys);
        SessionResult result = signIn({Free, Free, Free}, keys);
        ASSERT_EQ(result.status, 0);
        for (const auto& event : testing_support::eventsOf(result, "text")) {
            const std::string& s = event.text.at("s");
            // rfind with position 0 tests only the start of the text, so the names that follow do
            // not matter.
            if (s.rfind("The name ", 0) == 0 || s.rfind("will be used", 0) == 0 ||
                s.rfind("Hello ", 0) == 0) {
                EXPECT_EQ(event.number.at("hj"), 1) << s;
                EXPECT_EQ(event.number.at("vj"), 1) << s;
            }
        }
    }
}

TEST(SignInScreens, TonesAndPauses) {
    // New student: three 200 ms tones of 680 Hz two speed units apart, a 100 ms and an 80 ms prompt
    // tone of 880 Hz, then the greeting's sweep of 39 tones of 15 ms, 440 Hz rising by 40.
    SessionResult entry = signIn({Free, Free, Free}, "<Space> Mia <Enter> Kay <Enter> y");
    ASSERT_EQ(entry.status, 0);
    std::vector<Tone> tones = toneSpans(entry);
    // Indices 0 to 2 are the notice's tones, 3 and 4 the prompts, and 5 to 43 the sweep, which
    // ends at 440 + 40 * 38 = 1960 Hz. The check keeps all the indexing below within the vector.
    ASSERT_GT(tones.size(), 5u + 39u);  // the welcome tune follows
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tones[i].hertz, 680);
        EXPECT_EQ(tones[i].endMs - tones[i].startMs, 200);
    }
    // Tone lengths are compared exactly, while pauses given in speed units are only held to a
    // range.
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(tones[i + 1].startMs - tones[i].endMs, 100);
        EXPECT_LE(tones[i + 1].startMs - tones[i].endMs, 170);
    }
    EXPECT_EQ(tones[3].hertz, 880);
    EXPECT_EQ(tones[3].endMs - tones[3].startMs, 100);
    EXPECT_EQ(tones[4].hertz, 880);
    EXPECT_EQ(tones[4].endMs - tones[4].startMs, 80);
    for (int i = 0; i < 39; ++i) {
        EXPECT_EQ(tones[5 + i].hertz, 440 + 40 * i);
        EXPECT_EQ(tones[5 + i].endMs - tones[5 + i].startMs, 15);
    }

    // Offer: a sweep of 69 tones of 20 ms, 340 Hz rising by 30, for each "Is this"; the file-full
    // notice's 320 Hz tone, then 20 speed units before its last line.
    SessionResult full = signIn({Ann, Bob, Cy}, "<Space> n n n <Space> y");
    ASSERT_EQ(full.status, 0);
    tones = toneSpans(full);
    ASSERT_GE(tones.size(), 3u + 3u * 69u + 1u);
    for (int i = 0; i < 69; ++i) {
        EXPECT_EQ(tones[3 + i].hertz, 340 + 30 * i);
        EXPECT_EQ(tones[3 + i].endMs - tones[3 + i].startMs, 20);
    }
    // Three notice tones and three offers of 69 tones come first, so the file-full tone has index
    // 3 + 207 = 210.
    const Tone& notice = tones[3 + 3 * 69];
    EXPECT_EQ(notice.hertz, 320);
    EXPECT_EQ(notice.endMs - notice.startMs, 80);
    // Should the line never be drawn, textTime() gives -1 and the lower bound below fails.
    long long lastLine = textTime(full, "(Press space-bar to continue)");
    EXPECT_GE(lastLine - notice.endMs, 1900);
    EXPECT_LE(lastLine - notice.endMs, 2010);
    EXPECT_EQ(tones[3 + 3 * 69 + 1].hertz, 340);  // the offer again from slot 0
    // "Hello again" ends with its tune and a pause of 10 speed units; a new student's greeting with
    // the tune alone.
    EXPECT_GE(full.endMs - tones.back().endMs, 930);
    EXPECT_LE(full.endMs - tones.back().endMs, 1000);
    EXPECT_LT(entry.endMs - toneSpans(entry).back().endMs, 55);
}

TEST(SignInScreens, TheTypedFirstNameIsErasedBeforeTheLastNamePrompt) {
    // The typed name stands on the line y = 434 from x = 213; the clearing box runs from x = 198.
    SessionResult typing = signIn({Free, Free, Free}, "<Space> Wilhelmina");
    // Both scripts end while the sign-in waits for a key, hence status 3. The frames therefore
    // show the screen just before and just after Enter closes the first name.
    SessionResult after = signIn({Free, Free, Free}, "<Space> Wilhelmina <Enter>");
    ASSERT_EQ(typing.status, 3);
    ASSERT_EQ(after.status, 3);
    // Finding the name in this box first proves that the box lies over it; without that, the zero
    // after Enter would mean nothing.
    EXPECT_GT(countPixels(typing.frame, 205, 420, 470, 460, 15), 0);
    EXPECT_EQ(countPixels(after.frame, 205, 420, 470, 460, 15), 0);
    // The "? >" before it stays for the last name.
    EXPECT_GT(countPixels(after.frame, 150, 420, 190, 450, 15), 0);
}

// Six letters are typed and five taken back, so only the H may remain. The area to its right must
// then be empty on each of the four adapters, whose screen sizes and letter widths differ.
TEST(SignInNames, BackspaceLeavesNothingOfTheErasedLetters) {
    // Tall letters typed and taken back: the erase box under the name line must hold all of them.
    for (const char* adapter : {"vga", "ega", "cga", "hercules"}) {
        SCOPED_TRACE(adapter);
        testing_support::SessionOptions options;
        options.adapter = adapter;
        // Static variables let the lambda store its measurements without capturing anything, and
        // they are read after the run. Each adapter's run sets them anew.
        static int nameLeft = 0;
        static int letterRight = 0;
        static int lineY = 0;
        SessionResult result = runSession(
            "<Space> Hldkgy <Backspace> <Backspace> <Backspace> <Backspace> <Backspace>",
            []() {
                resetProgramState();
                resetDrawingState();
                setupGraphics();
                // The measuring has to follow setupGraphics(), which settles the screen size, and
                // the text scale, on which textwidth() depends. It also has to precede
                // startSignIn(), which does not return here because the keys run out inside it.
                setTextScale(4);
                nameLeft = drawing.maxX / 3;
                // The width counts pixels, so the last column of the H is its left edge plus the
                // width minus 1.
                letterRight = nameLeft + pc::textwidth("H") - 1;
                lineY = drawing.maxY / 10 * 9 + drawing.maxY / 10 / 4;
                startSignIn();
                return 0;
            },
            options);
        ASSERT_EQ(result.status, 3);  // the script ends at the next key of the first name
        int lit = 0;
        // Adds up every colour except 0, so a remnant counts whatever colour it has. The area
        // starts two pixels right of the H and reaches one row above the name line and half a row
        // below it, on VGA from y = 387 to 457, to take in tall letters and descenders.
        for (int colour = 1; colour < 16; ++colour) {
            lit += countPixels(result.frame, letterRight + 2, lineY - drawing.maxY / 10, drawing.maxX / 3 * 2,
                               lineY + drawing.maxY / 10 / 2, colour);
        }
        EXPECT_EQ(lit, 0);
    }
}
