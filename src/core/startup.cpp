// The program's entry: initial values, graphics set-up for the adapter present, the records, and the
// stages of a run in their fixed order.
#include "core/startup.h"

#include <cstdio>

#include "core/exit_question.h"
#include "core/exit_status.h"
#include "core/main_menu.h"
#include "core/program_state.h"
#include "core/records.h"
#include "core/records_messages.h"
#include "core/sign_in.h"
#include "core/title.h"
#include "platform/pc.h"
#include "toolkit/sounds.h"
#include "toolkit/word.h"

namespace {

const char* const CannotOpenRecordsText = "Cannot open records file...";

// One row of the adapter table: what each supported adapter sets. maxXOverride -1 keeps the reported
// value; colourMode -1 keeps the value it had (0 at start-up).
struct AdapterSettings {
    int driver = 0;
    int foregroundColour = 0;
    int colourMode = -1;
    int maxXOverride = -1;
    int textWidthNumerator = 0;
    int textHeightNumerator = 0;
};

// The height numerator follows the line count (6 for 200 lines, 10 for 348 and 350, 13 for 480 and
// more) and the width numerator the pixel width (10 for the 720-pixel Hercules screen, 9 for 640).
// Layout on the 1024 x 768 adapter uses only its left 640 columns.
constexpr AdapterSettings AdapterTable[] = {
    {pc::Cga, 15, 2, -1, 9, 6},       {pc::Ega, 63, 1, 639, 9, 10},      {pc::EgaMono, 63, -1, 639, 9, 10},
    {pc::Ibm8514, 63, 1, 639, 9, 13}, {pc::HercMono, 1, -1, -1, 10, 10}, {pc::Vga, 63, 1, 639, 9, 13},
};

const AdapterSettings* findAdapterSettings(int driver) {
    for (const AdapterSettings& row : AdapterTable) {
        if (row.driver == driver)
            return &row;
    }
    return nullptr;
}

}  // namespace

int startupForegroundColour(int driver) {
    const AdapterSettings* row = findAdapterSettings(driver);
    return row == nullptr ? 0 : row->foregroundColour;
}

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
    state.graphDriver = word(driver);
    const int result = pc::graphresult();
    if (result != pc::GrOk) {
        pc::printf(" Graphics adapter error: %s\n", pc::grapherrormsg(result));
        pc::exit(StartupFailureStatus);
    }

    state.maxX = word(pc::getmaxx());
    state.maxY = word(pc::getmaxy());

    const AdapterSettings* row = findAdapterSettings(state.graphDriver);
    if (row == nullptr) {
        pc::printf("Graphics system error: %s\n", pc::grapherrormsg(pc::graphresult()));
        pc::printf("or unsupported graphics adapter.\n");
        pc::exit(StartupFailureStatus);
    }
    state.foregroundColour = word(row->foregroundColour);
    if (row->colourMode >= 0)
        state.colourMode = word(row->colourMode);
    if (row->maxXOverride >= 0)
        state.maxX = word(row->maxXOverride);
    state.textWidthNumerator = word(row->textWidthNumerator);
    state.textHeightNumerator = word(row->textHeightNumerator);
}

int runProgram() {
    state.colourMode = 0;
    state.detectedColourMode = 0;
    state.wordProblemMenu = 0;
    setupGraphics();
    state.detectedColourMode = state.colourMode;
    state.soundOn = 1;
    pc::delay(0);  // lets the platform calibrate its delay now rather than at the first tone
    state.speedFactor = 100.0;
    state.currentStudent = 0;
    state.newNamePrompt = 0;
    state.problemsPerSet = 4;
    state.unitX = word(state.maxX / 2);
    state.unitY = word(state.maxY / 10);
    state.praiseStep = 0;
    state.setCorrect = 0;
    state.lastSetPercent = 0;

    if (!loadRecords()) {
        // The kernel's initial text settings are still in force: default font, left and top.
        pc::outtextxy(state.unitX / 3, state.unitY * 4, CannotOpenRecordsText);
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
