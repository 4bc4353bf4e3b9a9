// The exit question, saving the records on either answer, the critical-error handler that answers
// device errors while the records are written, the goodbye banner, and the quit routine.
#include "program/exit_question.h"

#include <cstdio>

#include "model/program_state.h"
#include "model/records.h"
#include "model/records_messages.h"
#include "model/word.h"
#include "platform/pc.h"
#include "program/exit_status.h"
#include "program/main_menu.h"
#include "program/sign_in.h"
#include "toolkit/drawing_state.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

// How long a failed save's message stays when no key is pressed.
constexpr double FailedSaveMessageMs = 10000;

constexpr const char* ErrorUpdatingText = "Error updating the records file.";
constexpr const char* CannotUpdateText = "Cannot update the records file.";
// Bit 15 of the device word: the error is not a disk error (no drive to name).
constexpr unsigned NotDiskErrorBit = 0x8000;

constexpr const char* BlankLine =
    "                                                                               \r\n";  // 79 blanks

}  // namespace

void exitQuestion() {
    for (;;) {
        drawing.unitX = word(drawing.maxX / 2);
        drawing.unitY = word(drawing.maxY / 10);
        const int unitX = drawing.unitX;
        const int unitY = drawing.unitY;
        pc::harderr(criticalErrorHandler);

        drawColourFrame(unitX / 8, unitY * 7, unitX / 8 * 7 + unitX, unitY * 10, pc::LineFill, 4);
        pc::setcolor(drawing.foregroundColour);
        pc::settextjustify(pc::CenterText, pc::BottomText);
        setTextScale(4);
        drawBoldText(unitX, unitY * 8 + unitY / 4, 0, "Exit Tallywhirl 1+2 ?");
        drawBoldText(unitX, unitY * 9 + unitY / 3, 0, "'y' = yes     'n'= no");
        sayAfresh("Exit Tallywhirl 1 plus 2? Press y for yes, or n for no.");

        const int key = pc::getch();
        if (key == 'n' || key == 'N') {
            if (!saveRecords()) {
                pc::cleardevice();
                setTextScale(3);
                pc::outtextxy(unitX, unitY * 3, ErrorUpdatingText);
                say(ErrorUpdatingText);
                beep(330, 40);
                // The window closes when the program ends: the message stays until it has been seen.
                reportSaveFailure(ErrorUpdatingText);
                pauseUntilKey(FailedSaveMessageMs);
                return;
            }
            state.currentStudent = 0;
            offerNextStudent();
            runMainMenu();
            continue;
        }

        pc::closegraph();
        pc::restorecrtmode();
        if (!saveRecords()) {
            pc::printf("%s\n", CannotUpdateText);
            reportSaveFailure(CannotUpdateText);
            pauseUntilKey(FailedSaveMessageMs);
            return;
        }
        // The records are safe now: closing the window during the banner just ends the run.
        pc::onQuitRequest(nullptr);
        pc::atexit(goodbyeBanner);
        pc::exit(NormalEndStatus);
    }
}

int criticalErrorHandler(unsigned deviceWord) {
    if ((deviceWord & NotDiskErrorBit) != 0) {
        pc::printString("device error$");
        return pc::HardReturn;
    }
    const char driveLetter = static_cast<char>('A' + (deviceWord & 0xFF));
    char prompt[120];
    std::snprintf(prompt, sizeof prompt,
                  " When using CD demo press ESC, or press <ENTER> with TW34 floppy disk in drive %c$",
                  driveLetter);
    pc::printString(prompt);
    return pc::getch() == KeyEsc ? pc::HardAbort : pc::HardRetry;
}

void goodbyeBanner() {
    pc::textbackground(0);
    for (int i = 0; i < 3; ++i) pc::cputs(BlankLine);
    if (drawing.colourMode == 1)
        pc::textcolor(14);  // yellow
    pc::cputs("                         Goodbye from ");
    pc::cputs("Tallywhirl 1+2");
    if (drawing.colourMode == 1)
        pc::textcolor(7);  // light grey
    pc::cputs(BlankLine);
    pc::cputs("                         Version 1.2\r\n");
    pc::cputs("                         Thank you for playing. See you soon!\r\n");
    say("Goodbye! See you soon!");
    for (int i = 0; i < 12; ++i) pc::cputs("\n");
    playTuneBackwards(ArpeggioTune.frequencies, ArpeggioTune.durations, 16);
    pc::nosound();
    pauseUnits(10);
}

void saveAndQuit() {
    if (saveRecords())
        pc::exit(NormalEndStatus);
    // The window is already going away; the terminal is where a grown-up can still read why.
    reportSaveFailure(CannotUpdateText);
    pc::exit(SaveFailureStatus);
}
