// Signing in: the offer of stored students, the new-student entry, the file-full notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/sign_in.h"
#include "core/startup.h"
#include "support/session.h"

using testing_support::runSession;
using testing_support::SessionResult;
using testing_support::textsDrawn;

namespace {

// Signs students in from key scripts and checks which slot is chosen, what is stored and what is
// drawn. signIn fills the record slots from a list of Student rows and enters through startSignIn
// or, for the path after the exit question, through offerNextStudent. Scripts that go through
// startSignIn open with <Space> to get past its first notice; the ones that enter later do not.
// Drawn texts come from the session result, while slot and names are read from the global state,
// which the next session resets.
struct Student {
    const char* first;
    const char* last;
};

// Runs the sign-in on VGA with the given students stored (nullptr first name: a free slot).
SessionResult signIn(const std::vector<Student>& slots, const std::string& keys, bool fromExitQuestion = false) {
    return runSession(keys, [&]() {
        resetProgramState();
        setupGraphics();
        // Filling happens inside the session and after the reset, which would otherwise undo it.
        // The position in the list is the slot number, and a row with a null first name leaves its
        // slot as the reset made it.
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            if (slots[slot].first != nullptr) {
                std::strcpy(state.records[slot].firstName, slots[slot].first);
                std::strcpy(state.records[slot].lastName, slots[slot].last);
            }
        }
        if (fromExitQuestion) {
            // This path starts at the offer itself, with slot 0 as the current student.
            state.currentStudent = 0;
            offerNextStudent();
        } else {
            startSignIn();
        }
        return 0;
    });
}

int countText(const SessionResult& result, const std::string& text) {
    std::vector<std::string> texts = textsDrawn(result);
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// Relies on the name being the very next text drawn after "Is this"; the entries keep the closing
// " ?". Testing i + 1 < size() handles an empty list, where size() - 1 would wrap round to a huge
// number, and skips a prompt that has nothing after it.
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

// The null first name is the mark that signIn skips.
const Student Free{nullptr, nullptr};
const Student Ann{"Ann", "Lee"};
const Student Bob{"Bob", "Ray"};
const Student Cy{"Cy", "Poe"};

}  // namespace

TEST(SignIn, NoStudentsGoesStraightToTheEntryForSlotZero) {
    // <Space> leaves the notice, each <Enter> ends a name, and y confirms the two together. Blanks
    // in the script only separate keys; they are not typed into the names.
    SessionResult result = signIn({Free, Free, Free}, "<Space> Mia <Enter> Kay <Enter> y");
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "Please be sure the Num Lock key is ON"), 1);
    // With no slot filled there is nobody to offer, so the question must not appear even once.
    EXPECT_EQ(countText(result, "Is this"), 0);
    EXPECT_STREQ(state.records[0].firstName, "Mia");
    EXPECT_STREQ(state.records[0].lastName, "Kay");
    EXPECT_EQ(state.currentStudent, 0);
    EXPECT_STREQ(state.studentFirst, "Mia");
    EXPECT_EQ(countText(result, "The name Mia Kay"), 1);
    EXPECT_EQ(countText(result, "Hello Mia !"), 4);  // bold text: four strokes
}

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
    // A new student takes the lowest free slot, wherever the offers ended. In the second row Ann
    // is declined, free slot 1 is passed over, Cy is declined, and Dee is stored in slot 1. The
    // rows mix n with N and y with Y because either case counts as an answer.
    const std::vector<Case> cases = {
        {"slots 0 and 1, both declined", {Ann, Bob, Free}, "<Space> n n Dee <Enter> Fen <Enter> y", false,
         {"Ann Lee ?", "Bob Ray ?"}, 2, "Dee"},
        {"slots 0 and 2, free slot skipped", {Ann, Free, Cy}, "<Space> n n Dee <Enter> Fen <Enter> y", false,
         {"Ann Lee ?", "Cy Poe ?"}, 1, "Dee"},
        {"second student accepted", {Ann, Bob, Cy}, "<Space> n Y", false, {"Ann Lee ?", "Bob Ray ?"}, 1, "Bob"},
        {"after the exit question, slot 0 free", {Free, Bob, Cy}, "n N Eve <Enter> Fox <Enter> y", true,
         {"Bob Ray ?", "Cy Poe ?"}, 0, "Eve"},
        {"keys other than y and n are ignored", {Ann, Free, Free}, "<Space> x 5 <Esc> <Enter> y", false,
         {"Ann Lee ?"}, 0, "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionResult result = signIn(c.slots, c.keys, c.fromExitQuestion);
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(offeredNames(result), c.offered);
        EXPECT_EQ(state.currentStudent, c.signedInSlot);
        EXPECT_STREQ(state.studentFirst, c.first);
        EXPECT_STREQ(state.records[c.signedInSlot].firstName, c.first);
    }
}

TEST(SignIn, AllThreeDeclinedShowsTheFileFullNoticeAndOffersAgain) {
    // The third n finds no free slot and brings up the notice; <Space> leaves it and the offers
    // start again at slot 0, so y accepts Ann on the fourth offer.
    SessionResult result = signIn({Ann, Bob, Cy}, "<Space> n n n <Space> y");
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "The students' record file is full."), 1);
    EXPECT_EQ(countText(result, "then follow directions in TW12.DOC"), 1);
    EXPECT_EQ(offeredNames(result), (std::vector<std::string>{"Ann Lee ?", "Bob Ray ?", "Cy Poe ?", "Ann Lee ?"}));
    EXPECT_EQ(state.currentStudent, 0);
    // A stored student gets this greeting, drawn once, where a new one gets the bold greeting by
    // name.
    EXPECT_EQ(countText(result, "Hello again"), 1);
}

TEST(SignIn, TheOfferWaitsForAnAnswer) {
    // The run must wait at "Is this" for an answer: a script that ends there ends the run.
    SessionResult result = signIn({Ann, Free, Free}, "<Space>");
    // Status 3 means the script ran out while the program was still asking for a key. An offer
    // that went on without an answer would end the session with another status.
    EXPECT_EQ(result.status, 3);
}

TEST(SignInNames, EntryEdgeCases) {
    struct Case {
        const char* name;
        std::string keys;
        const char* first;
        const char* last;
        const char* greeting;
    };
    // A name ends at <Enter> or at its 17th character: a to q is 17 letters, so the L that follows
    // already belongs to the last name. Backspace blanks the last character and steps back onto
    // it: after Anx the x becomes a blank, and n typed there gives Ann, while <Enter> there ends
    // the name before the blank, turning Ann into An.
    const std::vector<Case> cases = {
        {"empty first name", "<Space> <Enter> Lee <Enter> y", "", "Lee", "Hello  !"},
        {"17 characters end the name without Enter", "<Space> abcdefghijklmnopq Lee <Enter> y",
         "abcdefghijklmnopq", "Lee", "Hello abcdefghijklmnopq !"},
        {"Backspace with nothing typed does nothing", "<Space> <Backspace> <Backspace> Ann <Enter> Lee <Enter> y",
         "Ann", "Lee", "Hello Ann !"},
        {"Backspace leaves a blank that the next key replaces", "<Space> Anx <Backspace> n <Enter> Lee <Enter> y",
         "Ann", "Lee", "Hello Ann !"},
        {"Enter after Backspace ends the name at the blank", "<Space> Ann <Backspace> <Enter> Lee <Enter> y", "An", "Lee",
         "Hello An !"},
        {"Esc is stored as a character", "<Space> A <Esc> <Enter> Lee <Enter> y", "A\x1b", "Lee", "Hello A\x1b !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionResult result = signIn({Free, Free, Free}, c.keys);
        ASSERT_EQ(result.status, 0);
        EXPECT_STREQ(state.records[0].firstName, c.first);
        EXPECT_STREQ(state.records[0].lastName, c.last);
        // The greeting is built from the stored first name, so an empty one leaves two blanks
        // before the exclamation mark. Four is one bold drawing.
        EXPECT_EQ(countText(result, c.greeting), 4);
    }
}

TEST(SignInNames, AnsweringNoAsksBothNamesAgainAndGreetsOnce) {
    // n rejects both names, so the questions start over from the first name and Bob Ray replaces
    // Ann Lee in the same slot.
    SessionResult result = signIn({Free, Free, Free}, "<Space> Ann <Enter> Lee <Enter> n Bob <Enter> Ray <Enter> y");
    ASSERT_EQ(result.status, 0);
    EXPECT_STREQ(state.records[0].firstName, "Bob");
    EXPECT_STREQ(state.records[0].lastName, "Ray");
    EXPECT_EQ(countText(result, "Type your FIRST name, and press <Enter>:"), 2);
    // The greeting waits for y, so the rejected name is never greeted.
    EXPECT_EQ(countText(result, "Hello Ann !"), 0);
    EXPECT_EQ(countText(result, "Hello Bob !"), 4);
}

TEST(SignInNames, NewNamePromptSaysNewOnceThenYour) {
    SessionResult result = runSession("Ann <Enter> Lee <Enter> n Bob <Enter> Ray <Enter> y", []() {
        resetProgramState();
        setupGraphics();
        // Set after the reset and used up by the first round of questions: Ann Lee is asked for
        // with "new", and the round after n falls back to "your".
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

TEST(SignInNames, AStoredNameWithoutItsNulIsReadUpToTheFieldsEnd) {
    SessionResult result = runSession("y", []() {
        resetProgramState();
        setupGraphics();
        // Fills the field to its last byte, leaving no NUL to stop at. Reading it as an ordinary C
        // string would run on into whatever follows the field.
        std::memset(state.records[0].firstName, 'Z', NameFieldBytes);
        std::memset(state.records[0].lastName, 'Q', NameFieldBytes);
        state.currentStudent = 0;
        offerNextStudent();
        return 0;
    });
    ASSERT_EQ(result.status, 0);
    // The copies must carry a NUL of their own, since building a std::string from them depends on
    // it. Exactly 17 letters shows that nothing beyond the field was picked up.
    EXPECT_EQ(std::string(state.studentFirst), std::string(17, 'Z'));
    EXPECT_EQ(std::string(state.studentLast), std::string(17, 'Q'));
}
