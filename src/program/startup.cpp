// The program's entry: initial values, graphics set-up for the adapter present, the records, and the
// stages of a run in their fixed order.
#include "program/startup.h"

#include <cstdio>

#include "model/program_state.h"
#include "model/records.h"
#include "model/records_lock.h"
#include "model/records_messages.h"
#include "model/word.h"
#include "platform/pc.h"
#include "platform/trace.h"
#include "program/exit_question.h"
#include "program/exit_status.h"
#include "program/main_menu.h"
#include "program/sign_in.h"
#include "program/title.h"
#include "toolkit/adapter_settings.h"
#include "toolkit/drawing_state.h"
#include "toolkit/sounds.h"

namespace {

const char* const CannotOpenRecordsText = "Cannot open records file...";
const char* const RecordsInUseText = "These records are in use by another Tallywhirl window.";
const char* const CloseTheOtherText = "Close that one first, then start again.";
// How long the message of records in use stays when no key is pressed.
constexpr double RecordsInUseMessageMs = 10000;

// A second tutor on records another one holds: it ends before the load, so it can never save over
// what the first one saves.
void refuseRecordsInUse() {
    pc::trace::event("records", {pc::trace::str("op", "lock"), pc::trace::num("ok", 0)});
    pc::outtextxy(drawing.unitX / 3, drawing.unitY * 4, RecordsInUseText);
    pc::outtextxy(drawing.unitX / 3, drawing.unitY * 5, CloseTheOtherText);
    reportRecordsInUse(recordsLockHolder());
    beep(280, 40);
    pauseUntilKey(RecordsInUseMessageMs);
    pc::exit(StartupFailureStatus);
}

}  // namespace

void setupGraphics() {
    const int drivers[] = {pc::Cga, pc::HercMono, pc::Ega, pc::Ibm8514};
    for (int driver : drivers) {
        if (pc::registerbgidriver(driver) < 0)
            pc::exit(StartupFailureStatus);
    }
    if (pc::registerbgifont(pc::TriplexFont) < 0)
        pc::exit(StartupFailureStatus);

    int driver = pc::Detect;
    int mode = 0;
    pc::initgraph(&driver, &mode, "");
    drawing.graphDriver = word(driver);
    const int result = pc::graphresult();
    if (result != pc::GrOk) {
        pc::printf(" Graphics adapter error: %s\n", pc::grapherrormsg(result));
        pc::exit(StartupFailureStatus);
    }

    drawing.maxX = word(pc::getmaxx());
    drawing.maxY = word(pc::getmaxy());

    const AdapterSettings* row = findAdapterSettings(drawing.graphDriver);
    if (row == nullptr) {
        pc::printf("Graphics system error: %s\n", pc::grapherrormsg(pc::graphresult()));
        pc::printf("or unsupported graphics adapter.\n");
        pc::exit(StartupFailureStatus);
    }
    drawing.foregroundColour = word(row->foregroundColour);
    if (row->colourMode >= 0)
        drawing.colourMode = word(row->colourMode);
    if (row->maxXOverride >= 0)
        drawing.maxX = word(row->maxXOverride);
    drawing.textWidthNumerator = word(row->textWidthNumerator);
    drawing.textHeightNumerator = word(row->textHeightNumerator);
}

int runProgram() {
    drawing.colourMode = 0;
    drawing.detectedColourMode = 0;
    setupGraphics();
    drawing.detectedColourMode = drawing.colourMode;
    state.soundOn = 1;
    pc::delay(0);  // lets the platform calibrate its delay now rather than at the first tone
    state.speedFactor = 100.0;
    state.currentStudent = 0;
    state.newNamePrompt = 0;
    state.problemsPerSet = 4;
    drawing.unitX = word(drawing.maxX / 2);
    drawing.unitY = word(drawing.maxY / 10);
    state.praiseStep = 0;
    state.lastSetPercent = 0;

    // The lock is held from before the load to the end of the run. Holding it, the run is the only one
    // that can be saving this file, so what a killed save left beside it can go.
    const RecordsLock lock = lockRecords();
    if (lock == RecordsLock::InUse)
        refuseRecordsInUse();
    if (lock == RecordsLock::Locked)
        removeLeftoverSaveFiles();
    if (!loadRecords()) {
        // The kernel's initial text settings are still in force: default font, left and top.
        pc::outtextxy(drawing.unitX / 3, drawing.unitY * 4, CannotOpenRecordsText);
        // The graphics screen is all a child sees; the terminal tells a grown-up why the run ended.
        std::fputs(CannotOpenRecordsText, stderr);
        std::fputs("\n", stderr);
        reportLoadFailure();
        beep(280, 40);
        pauseUnits(50);
        pc::exit(StartupFailureStatus);
    }
    // Only now do the in-memory records hold something worth saving when the window is closed.
    pc::onQuitRequest(saveAndQuit);

    showTitleScreen();
    startSignIn();
    runMainMenu();
    exitQuestion();
    return SaveFailureStatus;
}
