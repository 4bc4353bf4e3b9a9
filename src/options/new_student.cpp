/*
 * Asks for a first and a last name, repeats the round until the answer to the confirmation is yes,
 * then greets the student by first name. Each name goes through readName into the shared state and
 * is copied straight into the record at state.currentStudent, which has to be set before the call.
 * Positions derive from drawing.unitX and unitY; readName changes unitX while it runs and puts
 * half the width back on both of its exits, which the greeting relies on.
 */
#include "options/new_student.h"

#include <cstdio>

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

// The last byte of a field is kept for the terminator. readName writes one after each character,
// at position + 1, so the 17th character brings the highest index to 17.
constexpr int NameMaxCharacters = NameFieldBytes - 1;  // 17

// Room for "The name " and both names at full length, with some to spare.
constexpr int MessageBytes = 64;

// Every sign-in screen works on half-screen columns and tenths of the height.
void setSignInUnits() {
    // Integer division drops the remainder: maxX 639 and maxY 479 give units of 319 and 47, and
    // ten units reach only row 470. The sign-in frames that end at the bottom edge therefore use
    // maxY itself.
    drawing.unitX = drawing.maxX / 2;
    drawing.unitY = drawing.maxY / 10;
}

void greetNewStudent() {
    int unitX = drawing.unitX;
    int unitY = drawing.unitY;
    drawColourFrame(drawing.maxX / 8, unitY * 3 + unitY / 8, drawing.maxX / 8 * 7, unitY * 6 + unitY / 2, 7,
                    58);
    for (int frequency = 440; frequency < 2000; frequency += 40) {
        beep(frequency, 15);
    }
    setTextScale(7);
    setColourIfColourMode(58);
    char greeting[MessageBytes];
    std::snprintf(greeting, sizeof greeting, "Hello %s !", state.studentFirst);
    drawBoldText(unitX, unitY * 4 + unitY / 2, 0, greeting);
    sayAfreshFormat("Hello %s!", state.studentFirst);
    pc::setcolor(drawing.foregroundColour);
    playTune(WelcomeTune);
}

}  // namespace

void enterNewStudent() {
    StudentRecord& record = state.records[state.currentStudent];
    for (;;) {
        setSignInUnits();
        int unitX = drawing.unitX;
        int unitY = drawing.unitY;
        pc::settextjustify(pc::CenterText, pc::VCenterText);
        drawColourFrame(unitX / 8, unitY * 7 - unitY / 8, unitX / 8 * 7 + unitX, drawing.maxY, 9, 58);
        setTextScale(3);
        pc::outtextxy(unitX, unitY * 8 - unitY / 4,
                      state.newNamePrompt == 1 ? "Type new FIRST name, and press <Enter>:"
                                               : "Type your FIRST name, and press <Enter>:");
        sayAfresh(state.newNamePrompt == 1 ? "Type the new first name, and press Enter."
                                           : "Type your first name, and press Enter.");
        beep(880, 100);
        setTextScale(4);
        pc::outtextxy(unitX / 3 + unitX / 5, unitY * 9 + unitY / 4, "? >");
        readName(state.studentFirst);
        // The record is filled before the confirmation. A no does not undo this, but the next
        // round overwrites both names, and only a yes ends the loop, so the confirmed pair is what
        // remains.
        copyField(record.firstName, NameFieldBytes, state.studentFirst, NameFieldBytes);

        clearBox(unitX / 9 * 2, unitY * 7 + unitY / 4, drawing.maxX / 24 * 21, unitY * 8 + unitY / 4);
        // Takes away the typed first name but starts to the right of the "? >", which is not drawn
        // again for the last name. With maxX 639 the mark is centred at 169, the box runs from 198
        // to 478 and the name starts at 213.
        clearBox(unitX / 2 + unitX / 8, unitY * 8, unitX / 2 + unitX, unitY * 10 - unitY / 8);
        pc::settextjustify(pc::CenterText, pc::VCenterText);
        setTextScale(3);
        if (state.newNamePrompt == 1) {
            pc::outtextxy(unitX, unitY * 8 - unitY / 4, "Type new LAST name, and press <Enter>:");
            sayAfresh("Type the new last name, and press Enter.");
            // Cleared only after both prompts have used it, so another round after a no asks for
            // "your" names.
            state.newNamePrompt = 0;
        } else {
            pc::outtextxy(unitX, unitY * 8 - unitY / 4, "Type your LAST name, and press <Enter>:");
            sayAfresh("Type your last name, and press Enter.");
        }
        beep(880, 80);
        setTextScale(4);
        readName(state.studentLast);
        copyField(record.lastName, NameFieldBytes, state.studentLast, NameFieldBytes);

        drawFrame(unitX / 16, unitY * 7 - unitY / 8, unitX / 8 * 7 + unitX, drawing.maxY, 9);
        // A name ended with Enter leaves the entry's left justification behind.
        pc::settextjustify(pc::CenterText, pc::VCenterText);
        setTextScale(3);
        char confirmation[MessageBytes];
        std::snprintf(confirmation, sizeof confirmation, "The name %s %s", state.studentFirst,
                      state.studentLast);
        pc::outtextxy(unitX, unitY * 8 - unitY / 4, confirmation);
        pc::outtextxy(unitX, unitY * 9, "will be used in the program. Are you sure? y/n");
        sayAfreshFormat(
            "The name %s %s will be used in the program. Are you sure? Press y for yes, or n for no.",
            state.studentFirst, state.studentLast);
        if (readYesNo()) {
            setTextScale(4);
            drawFrame(unitX / 16, unitY * 7 - unitY / 8, unitX / 8 * 7 + unitX, drawing.maxY, 9);
            break;
        }
    }
    greetNewStudent();
}

void readName(char* buffer) {
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    drawing.unitX = drawing.maxX / 3;
    int unitX = drawing.unitX;
    int unitY = drawing.unitY;
    int lineY = unitY * 9 + unitY / 4;
    int position = 0;
    // The 17th character ends the entry without Enter; the buffer is already terminated by then.
    // Enter as the first key gives an empty name.
    while (position < NameMaxCharacters) {
        int key = pc::getch();
        if (key == KeyEnter) {
            buffer[position] = '\0';
            drawing.unitX = drawing.maxX / 2;
            return;
        }
        if (key == KeyBackspace) {
            // Nothing typed yet: there is no character to take back, and nothing before the buffer.
            if (position == 0) {
                continue;
            }
            // The box is cut to the name line, but tall letters reach a row or two above it on every
            // adapter; drawing the name again in colour 0 first takes away exactly what was drawn.
            pc::setcolor(0);
            pc::outtextxy(drawing.maxX / 3, lineY, buffer);
            clearBox(unitX - unitX / 9, unitY * 9, unitX * 2, unitY * 10 - unitY / 8);
            // The space stands in for the removed character until the next key: "ANN" becomes "AN
            // " with position 2. Enter then writes the terminator at index 2 and leaves "AN",
            // while a letter overwrites the space.
            buffer[position - 1] = ' ';
            pc::outtextxy(drawing.maxX / 3, lineY, buffer);
            --position;
            continue;
        }
        buffer[position] = static_cast<char>(key);
        buffer[position + 1] = '\0';
        pc::outtextxy(drawing.maxX / 3, lineY, buffer);
        ++position;
    }
    drawing.unitX = drawing.maxX / 2;
    pc::settextjustify(pc::CenterText, pc::VCenterText);
}
