// The two list screens: the word-problem names editor and the deletion of students, with the freed
// slot filled at once by a new student.
#include "options/list_editors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "options_fixture.h"
#include "program/main_menu.h"
#include "support/screen_checks.h"
#include "support/session.h"

using options_test::runOptions;
using testing_support::countText;
using testing_support::eventsOf;
using testing_support::expectPlacedTexts;
using testing_support::SessionResult;
using testing_support::TraceEvent;

namespace {

// VGA: the item-number entry's anchor, unitX + unitX / 10 with unitX = 639 / 7 x 4 = 364.
constexpr int ItemEntryX = 400;

// The names of a freshly reset record, where index i is item i + 1 on the screen. runOptions
// resets each record before the body runs, so the tests start from these names unless their setup
// changes them.
const char* const ResetNames[ProblemNameCount] = {"Susan", "Brian", "James", "Jacob",  "Taryn", "Maya",
                                                  "John",  "Nicky", "Sarah", "Kristy", "Jessa", "Peter"};

// The setup runs after the records are reset and Ann is signed in, so its changes are still there
// when the editor opens. Left out, it is an empty function that runOptions does not call.
SessionResult editNames(const std::string& keys, const std::function<void()>& setup = {}) {
    return runOptions(keys, editWordProblemNames, "vga", setup);
}

// Reads at most ProblemNameBytes characters, so a name that fills its field with no closing zero
// does not run on into the next one. Item counts from 0 here, one less than the number typed on
// the screen.
std::string nameOf(int student, int item) {
    return std::string(state.records[student].problemNames[item],
                       strnlen(state.records[student].problemNames[item], ProblemNameBytes));
}

// Encodes the records into their byte image, so that one comparison shows a change in what the
// image holds. State outside the records, such as the signed-in student, has to be checked
// separately.
std::vector<uint8_t> imageNow() {
    uint8_t image[RecordsImageBytes];
    encodeRecords(state.records, image);
    return std::vector<uint8_t>(image, image + RecordsImageBytes);
}

TEST(WordProblemNames, TheListAndThePromptsStandInTheirColumns) {
    const SessionResult result = editNames("<Enter>");
    // VGA: the list at maxX / 16 = 39 on lines maxY / 12 = 39 apart; the prompts at maxX / 7 x 4 = 364.
    expectPlacedTexts(eventsOf(result, "text"),
                      {
                          {"1) Susan", 39, 39, 63, 3, 1, 0, 0},
                          {"12) Peter", 39, 468, 63, 3, 1, 0, 0},
                          {"<-- Current Word Problem Names", 234, 39, 63, 3, 1, 0, 0},
                          {"Enter number of", 364, 156, 63, 3, 1, 0, 0},
                          {"<Enter> to quit:", 364, 273, 63, 3, 1, 0, 0},
                          {">", 319, 351, 63, 3, 1, 0, 0},
                      });
}

TEST(WordProblemNames, ZeroThirteenOrEnterAloneEndTheEditorAtOnce) {
    // In each script keys follow the entry that ends the editor. If it went on, the 1 would be
    // taken as an item number and the prompt for a new name would appear.
    for (const char* keys :
         {"0 <Enter> 1 <Enter>", "\"13\" <Enter> 1 <Enter>", "<Enter> 1 <Enter>", "x <Enter> 1"}) {
        SCOPED_TRACE(keys);
        const SessionResult result = editNames(keys);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(countText(result, "Enter new item."), 0);
        for (int i = 0; i < ProblemNameCount; ++i) EXPECT_EQ(nameOf(0, i), ResetNames[i]);
    }
}

TEST(WordProblemNames, TwelveChangesAtMostThenTheEditorEnds) {
    std::string keys;
    // Each round types an item number, Enter, a name and Enter. Numbers 10 to 12 take two keys
    // each, hence the quotes.
    for (int item = 1; item <= 12; ++item)
        keys += "\"" + std::to_string(item) + "\" <Enter> \"N" + std::to_string(item) + "\" <Enter> ";
    // If the editor accepted a thirteenth change, these extra keys would put Late into item 1 and
    // draw the prompt for a new item once more.
    const SessionResult result = editNames(keys + "1 <Enter> \"Late\" <Enter>");
    EXPECT_EQ(result.status, 0);
    for (int i = 0; i < ProblemNameCount; ++i) EXPECT_EQ(nameOf(0, i), "N" + std::to_string(i + 1));
    EXPECT_EQ(countText(result, "Enter new item."), 12);
    // The thirteenth item number was never read.
    const std::vector<TraceEvent> keysRead = eventsOf(result, "key");
    EXPECT_EQ(keysRead.back().number.at("code"), 13);
}

TEST(WordProblemNames, ATenCharacterNameEndsByItselfAndIsShownOnItsLine) {
    const SessionResult result = editNames("3 <Enter> \"Abcdefghij\" <Enter>");
    // The name still in the entry's buffer does not read as an item number, which is why Enter
    // alone ends the editor here.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(nameOf(0, 2), "Abcdefghij");
    // The Enter after the tenth character was the next item number's, which ended the editor.
    EXPECT_EQ(countText(result, "Enter new item."), 1);
    // Drawn on list line 3 at maxX / 20 + maxX / 15, in the entry's fixed size 3.
    bool shown = false;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        // Only the drawing on the list line counts, so strokes of the name at another x are passed
        // over. With maxX = 639 the divisions give 31 and 42, an x of 73.
        if (e.text.at("s") != "Abcdefghij" || e.number.at("x") != 31 + 42)
            continue;
        shown = true;
        EXPECT_EQ(e.number.at("y"), 3 * 39);
        EXPECT_EQ(e.number.at("hj"), 0);
        EXPECT_EQ(e.number.at("vj"), 0);
    }
    // Without this the test would pass with no matching text at all, as the expectations inside
    // the loop would not run.
    EXPECT_TRUE(shown);
}

TEST(WordProblemNames, AnEmptyOrBlankNewNameKeepsTheOldOneAndTheItemNumberIsNeverStored) {
    // Item 7 gets Enter alone: John must stay and not become "7", the number typed just before.
    // Item 2 gets a blank that is taken back, so Brian stays. Item 5 gets a real name, which shows
    // that the editor was still running after both.
    const SessionResult result = editNames(
        "7 <Enter> <Enter> 2 <Enter> <Space> <Backspace> <Enter> 5 <Enter> \"Zed\" <Enter> <Enter>");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(nameOf(0, 6), "John");
    EXPECT_EQ(nameOf(0, 1), "Brian");
    EXPECT_EQ(nameOf(0, 4), "Zed");
}

TEST(WordProblemNames, TheItemNumberEntryShowsTheLastNameAndErasesItAtTheFirstKey) {
    // One buffer: the item-number entry starts from the name just typed, drawn away in colour 0 at
    // the entry's anchor when the first key comes.
    const SessionResult result = editNames("4 <Enter> \"Zed\" <Enter> <Enter>");
    EXPECT_EQ(nameOf(0, 3), "Zed");
    int erasedAtItemAnchor = 0;
    // Text is erased by drawing it again in colour 0. The x tells the item-number entry apart from
    // other places where the same name is drawn.
    for (const TraceEvent& e : eventsOf(result, "text"))
        if (e.text.at("s") == "Zed" && e.number.at("colour") == 0 && e.number.at("x") == ItemEntryX)
            ++erasedAtItemAnchor;
    EXPECT_EQ(erasedAtItemAnchor, 1);
    // Enter alone reads what the buffer holds: a name that reads as a number is taken as the next item.
    const SessionResult digits = editNames("4 <Enter> \"9\" <Enter> <Enter> \"No\" <Enter> <Enter>");
    EXPECT_EQ(digits.status, 0);
    EXPECT_EQ(nameOf(0, 3), "9");
    EXPECT_EQ(nameOf(0, 8), "No");
    EXPECT_EQ(nameOf(0, 0), "Susan");
}

TEST(WordProblemNames, TheNamesBelongToTheSignedInStudent) {
    // The setup moves the sign-in from slot 0 to slot 1. Kim differs from the reset name Susan, so
    // the list shows which record was read, and the two names at the end show which one was
    // written.
    const SessionResult result = editNames("1 <Enter> \"Robin\" <Enter> <Enter>", [] {
        std::strcpy(state.records[1].firstName, "Bo");
        std::strcpy(state.records[1].problemNames[0], "Kim");
        state.currentStudent = 1;
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "1) Kim"), 1);
    EXPECT_EQ(nameOf(1, 0), "Robin");
    EXPECT_EQ(nameOf(0, 0), "Susan");
}

TEST(WordProblemNames, TheNextWordProblemTellsItsStoryWithTheNewNames) {
    // Names 1 to 6 (the first person of a story) become Alfie, 7 to 12 (the second) Bea; then the
    // addition word problems are opened from the main menu.
    std::string keys = "p 2 ";
    // Twelve changes are the editor's limit, so it ends by itself after the last name and needs no
    // closing Enter before the keys 4 and 1.
    for (int item = 1; item <= 12; ++item) {
        keys +=
            "\"" + std::to_string(item) + "\" <Enter> " + (item <= 6 ? "\"Alfie\"" : "\"Bea\"") + " <Enter> ";
    }
    const SessionResult result = runOptions(keys + "4 1", runMainMenu);
    bool story = false;
    for (const TraceEvent& e : eventsOf(result, "text")) {
        // The story's lines stand at the screen's left edge.
        const std::string& s = e.text.at("s");
        // The names also appear in the editor's list and entry, where the old ones are expected,
        // so texts away from the left edge are left out.
        if (e.number.at("x") != 1)
            continue;
        // One line that begins with the new name is enough, and the flag stays set once it is
        // found. The loop after it checks that none of the old names is left in these lines.
        story = story || s.rfind("Alfie ", 0) == 0;
        for (const char* name : ResetNames) EXPECT_EQ(s.find(name), std::string::npos) << s;
    }
    EXPECT_TRUE(story);
}

// Ann Lee in slot 0 (signed in, Add at level 5), Bo Park in slot 2.
void annAndBo() {
    std::strcpy(state.records[2].firstName, "Bo");
    std::strcpy(state.records[2].lastName, "Park");
    // Level 5 with 40 attempted, like Bo's 3 and 12, differs from the 1 and 0 of a reset record.
    // That lets the tests tell a reset record from one left alone.
    state.records[0].categories[AddSlot] = SkillCategory{5, 30, 40};
    state.records[2].categories[AddSlot] = SkillCategory{3, 10, 12};
}

// Opens the deletion screen with two students and slot 1 free between them, so a key's number is
// one more than the slot it deletes.
SessionResult deleteWith(const std::string& keys) {
    return runOptions(keys, deleteStudents, "vga", annAndBo);
}

TEST(DeleteStudents, TheListShowsEachStudentAndAFreeSlotByItsNumberOnly) {
    const SessionResult result = deleteWith("<Esc>");
    // Slot s is listed at y = (s + 1) x 39. The free slot 1 keeps its line at 78, so Bo in slot 2
    // still shows the number 3 that deletes him.
    expectPlacedTexts(eventsOf(result, "text"), {
                                                    {"1) Ann Lee", 39, 39, 63, 3, 1, 0, 0},
                                                    {"2) ", 39, 78, 63, 3, 1, 0, 0},
                                                    {"3) Bo Park", 39, 117, 63, 3, 1, 0, 0},
                                                    {"<-- Current Students' Names", 234, 39, 63, 3, 1, 0, 0},
                                                    {"Delete name #:", 364, 156, 63, 3, 1, 0, 0},
                                                    {"<Esc> to quit:", 364, 273, 63, 3, 1, 0, 0},
                                                    {"IF YOU DELETE A NAME,", 319, 351, 63, 3, 1, 0, 0},
                                                    {"  ALSO BE DELETED !", 319, 429, 63, 3, 1, 0, 0},
                                                });
}

TEST(DeleteStudents, EscAndEveryOtherKeyChangeNothing) {
    std::vector<uint8_t> before;
    // The image must be taken after the two students are set up and before the screen opens, so
    // this test has a body of its own in place of deleteWith.
    const SessionResult result = runOptions("x 5 0 <F1> <Enter> <Space> y <Esc> 1", [&] {
        annAndBo();
        before = imageNow();
        deleteStudents();
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(imageNow(), before);
    // The record image does not show who is signed in, so this is checked by itself.
    EXPECT_EQ(state.currentStudent, 0);
    // Both wordings of the prompt are looked for, since deleting one student and emptying all the
    // slots ask for the new name differently.
    EXPECT_EQ(countText(result, "Type new FIRST name, and press <Enter>:"), 0);
    EXPECT_EQ(countText(result, "Type your FIRST name, and press <Enter>:"), 0);
    // The key after Esc was left unread.
    EXPECT_EQ(eventsOf(result, "key").back().number.at("code"), 27);
}

TEST(DeleteStudents, AnotherStudentIsResetAndTheNewOneEnteredInTheFreedSlotIsSignedIn) {
    // Key 3 deletes Bo in slot 2, and the names typed next go into that same slot.
    const SessionResult result = deleteWith("3 \"Cy\" <Enter> \"Moss\" <Enter> y");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "Type new FIRST name, and press <Enter>:"), 1);
    EXPECT_EQ(countText(result, "Type new LAST name, and press <Enter>:"), 1);
    EXPECT_STREQ(state.records[2].firstName, "Cy");
    EXPECT_STREQ(state.records[2].lastName, "Moss");
    // Bo's level 3 and 12 attempted are gone: the new student starts from a reset record and
    // inherits nothing from the old one.
    EXPECT_EQ(state.records[2].categories[AddSlot].level, 1);
    EXPECT_EQ(state.records[2].categories[AddSlot].attempted, 0);
    // The sign-in moves from Ann in slot 0 to the new student in slot 2, and the name kept in the
    // state moves with it.
    EXPECT_EQ(state.currentStudent, 2);
    EXPECT_STREQ(state.studentFirst, "Cy");
    EXPECT_EQ(state.newNamePrompt, 0);
    // Ann's record is untouched.
    EXPECT_STREQ(state.records[0].firstName, "Ann");
    EXPECT_EQ(state.records[0].categories[AddSlot].level, 5);
    EXPECT_EQ(state.records[0].categories[AddSlot].attempted, 40);
}

TEST(DeleteStudents, TheSignedInStudentCanBeDeletedAndReplaced) {
    // Key 1 deletes Ann, who is signed in. Dee takes over slot 0, so the current student's number
    // stays 0 while the name kept in the state changes.
    const SessionResult result = deleteWith("1 \"Dee\" <Enter> \"Ray\" <Enter> y");
    EXPECT_EQ(result.status, 0);
    EXPECT_STREQ(state.records[0].firstName, "Dee");
    EXPECT_EQ(state.records[0].categories[AddSlot].level, 1);
    EXPECT_EQ(state.currentStudent, 0);
    EXPECT_STREQ(state.studentFirst, "Dee");
    EXPECT_STREQ(state.records[2].firstName, "Bo");
    EXPECT_EQ(state.records[2].categories[AddSlot].level, 3);
}

TEST(DeleteStudents, FourEmptiesAllThreeAndFillsSlotZeroWithoutSayingNew) {
    // Key 4 is one past the three slots and empties them all. The one new student then goes into
    // slot 0.
    const SessionResult result = deleteWith("4 \"Eve\" <Enter> \"Fox\" <Enter> y");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(countText(result, "Type your FIRST name, and press <Enter>:"), 1);
    EXPECT_EQ(countText(result, "Type new FIRST name, and press <Enter>:"), 0);
    EXPECT_STREQ(state.records[0].firstName, "Eve");
    EXPECT_EQ(state.records[0].categories[AddSlot].level, 1);
    EXPECT_EQ(state.currentStudent, 0);
    // Only slot 0 is filled again. Slot 2 held Bo at level 3, so its empty name and level 1 show
    // that it was really reset, while slot 1 was free from the start.
    for (int slot : {1, 2}) {
        EXPECT_STREQ(state.records[slot].firstName, "");
        EXPECT_EQ(state.records[slot].categories[AddSlot].level, 1);
        // A reset record is not all zeros: reserved2 stands at 100 in it.
        EXPECT_EQ(state.records[slot].reserved2, 100);
    }
}

}  // namespace
