/*
 * Finds out which student is at the keyboard, by walking currentStudent through the stored records
 * until one is accepted or a new one is entered. startSignIn shows the key-pad notice, then hands
 * over either to the new-student entry or to offerNextStudent, which holds the loop. Each offered
 * slot has its names copied into state first, because the question and the greeting read them from
 * there. The helpers measure in drawing.unitX and drawing.unitY, so setSignInUnits has to run
 * before they draw.
 */
#include "program/sign_in.h"

#include <cstdio>

#include "model/program_state.h"
#include "model/word.h"
#include "options/new_student.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

// Room for "The name " and both names at full length, with some to spare.
constexpr int MessageBytes = 64;

// Every sign-in screen works on half-screen columns and tenths of the height.
void setSignInUnits() {
    drawing.unitX = drawing.maxX / 2;
    drawing.unitY = drawing.maxY / 10;
}

// The first byte of firstName alone decides whether a slot is taken; a stored last name makes no
// difference.
bool slotFree(int slot) {
    return state.records[slot].firstName[0] == '\0';
}

// Returns the lowest free slot, or -1 when all are taken, so a caller must test for a negative
// result before using it as an index.
int firstFreeSlot() {
    for (int slot = 0; slot < StudentSlotCount; ++slot) {
        if (slotFree(slot)) {
            return slot;
        }
    }
    return -1;
}

void copyNamesFromRecord(int slot) {
    const StudentRecord& record = state.records[slot];
    copyField(state.studentFirst, NameFieldBytes, record.firstName, NameFieldBytes);
    copyField(state.studentLast, NameFieldBytes, record.lastName, NameFieldBytes);
}

// The frame that empties the question's area after a "no".
void drawDeclinedFrame() {
    int unitX = drawing.unitX;
    int unitY = drawing.unitY;
    drawFrame(unitX / 4, unitY * 3 + unitY / 8, drawing.maxX - unitX / 4, unitY * 8 + unitY / 2, 7);
}

// "Is this" with the stored names; true when the student answers yes and has been greeted.
bool askIsThis() {
    setSignInUnits();
    int unitX = drawing.unitX;
    int unitY = drawing.unitY;
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    drawColourFrame(unitX / 4, unitY * 3 + unitY / 2, drawing.maxX - unitX / 4, unitY * 8 + unitY / 8, 7, 58);
    // The rising sweep plays 69 tones, from 340 up to 2380, before the question's text is drawn.
    for (int frequency = 340; frequency < 2400; frequency += 30) {
        beep(frequency, 20);
    }
    setTextScale(4);
    pc::outtextxy(unitX, unitY * 4 + unitY / 2, "Is this");
    setColourIfColourMode(61);
    char names[MessageBytes];
    std::snprintf(names, sizeof names, "%s %s ?", state.studentFirst, state.studentLast);
    pc::outtextxy(unitX, unitY * 5 + unitY / 2, names);
    pc::setcolor(drawing.foregroundColour);
    pc::outtextxy(unitX, unitY * 7, "y = yes   or   n = no");
    sayAfreshFormat("Is this %s %s? Press y for yes, or n for no.", state.studentFirst, state.studentLast);
    if (!readYesNo()) {
        return false;
    }
    // The box lies inside the frame, so the greeting replaces the question and the border stays.
    // Dividing before multiplying rounds down: with maxX 639, unitX is 319 and the box runs from
    // 26 * 4 = 104 to 26 * 8 + 319 = 527, within the frame's 79 to 560.
    clearBox(unitX / 12 * 4, unitY * 4 - unitY / 4, unitX / 12 * 8 + unitX, unitY * 8 - unitY / 4);
    setTextScale(5);
    pc::outtextxy(unitX, unitY * 4 + unitY / 2, "Hello again");
    setColourIfColourMode(58);
    char greeting[MessageBytes];
    std::snprintf(greeting, sizeof greeting, "%s !", state.studentFirst);
    pc::outtextxy(unitX, unitY * 6, greeting);
    sayAfreshFormat("Hello again, %s!", state.studentFirst);
    pc::setcolor(drawing.foregroundColour);
    playTune(WelcomeTune);
    pauseUnits(10);
    return true;
}

// Shown when all three places are taken and every stored name was declined.
void showFileFullNotice() {
    // offerNextStudent arrives here with currentStudent equal to StudentSlotCount; setting it to 0
    // keeps the loop's next slotFree within the records and starts the offers over.
    state.currentStudent = 0;
    int unitX = drawing.unitX;
    int unitY = drawing.unitY;
    drawColourFrame(unitX / 4, unitY * 3 - unitY / 8, unitX / 4 * 3 + unitX, unitY * 9 + unitY / 3, 1, 60);
    setTextScale(3);
    setColourIfColourMode(62);
    pc::outtextxy(unitX, unitY * 4, "The students' record file is full.");
    pc::outtextxy(unitX, unitY * 5, "To delete a name, press 'y' at any name,");
    pc::outtextxy(unitX, unitY * 6, "press ALT-F9 at the main menu, and");
    pc::outtextxy(unitX, unitY * 7, "then follow directions in TW12.DOC");
    sayAfresh(
        "The students' record file is full. To delete a name, press y at any name, press ALT F9 at "
        "the main menu, and then follow directions in TW12.DOC");
    pc::setcolor(drawing.foregroundColour);
    beep(320, 80);
    pauseUnits(20);
    pc::outtextxy(unitX, unitY * 8, "(Press space-bar to continue)");
    say("Press the space bar to continue.");
    pc::getch();
}

void enterInFirstFreeSlot(int freeSlot) {
    state.currentStudent = word(freeSlot);
    enterNewStudent();
}

}  // namespace

void startSignIn() {
    setSignInUnits();
    int unitX = drawing.unitX;
    int unitY = drawing.unitY;
    pc::settextjustify(pc::CenterText, pc::BottomText);
    setTextScale(3);
    setColourIfColourMode(62);
    drawFrame(unitX / 7, unitY * 7 - unitY / 8, unitX / 7 * 6 + unitX, drawing.maxY, 9);
    pc::outtextxy(unitX, unitY * 8 - unitY / 4, "Please be sure the Num Lock key is ON");
    pc::outtextxy(unitX, unitY * 9 - unitY / 2, "if you use the key pad to enter numbers !");
    pc::setcolor(drawing.foregroundColour);
    pc::outtextxy(unitX, unitY * 9 + unitY / 2, "(Press any key to continue.)");
    say("Please be sure the Num Lock key is on if you use the key pad to enter numbers! Press any key to "
        "continue.");
    beep(680, 200);
    pauseUnits(2);
    beep(680, 200);
    pauseUnits(2);
    beep(680, 200);
    pc::getch();
    pc::setcolor(drawing.foregroundColour);
    drawFrame(unitX / 8, unitY * 7 - unitY / 8, unitX / 8 * 7 + unitX, drawing.maxY, 9);
    // Only slot 0 is tested: when it is empty, the entry for that slot starts at once and no
    // stored name is offered.
    if (slotFree(0)) {
        state.currentStudent = 0;
        enterNewStudent();
    } else {
        offerNextStudent();
    }
}

void offerNextStudent() {
    // The loop uses currentStudent as an index straight away, so a value outside the records is
    // replaced by slot 0.
    if (state.currentStudent < 0 || state.currentStudent >= StudentSlotCount) {
        state.currentStudent = 0;
    }
    // With three slots, 0 and 2 taken and both declined, the loop offers 0, steps over 1, offers
    // 2, reaches 3 and then enters the new student in slot 1.
    for (;;) {
        setSignInUnits();
        if (!slotFree(state.currentStudent)) {
            copyNamesFromRecord(state.currentStudent);
            if (askIsThis()) {
                return;
            }
            ++state.currentStudent;
            if (state.currentStudent < StudentSlotCount) {
                drawDeclinedFrame();
                continue;
            }
            int freeSlot = firstFreeSlot();
            if (freeSlot >= 0) {
                drawDeclinedFrame();
                enterInFirstFreeSlot(freeSlot);
                return;
            }
            showFileFullNotice();
            // With no slot free, the loop goes round again from slot 0 and returns only after a
            // yes.
            continue;
        }
        ++state.currentStudent;
        if (state.currentStudent == StudentSlotCount) {
            int freeSlot = firstFreeSlot();
            if (freeSlot >= 0) {
                enterInFirstFreeSlot(freeSlot);
                return;
            }
            state.currentStudent = 0;
        }
    }
}
