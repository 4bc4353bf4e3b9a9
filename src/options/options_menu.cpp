#include "options/options_menu.h"

#include "model/program_state.h"
#include "model/word.h"
#include "options/activity_graph.h"
#include "options/instructions.h"
#include "options/list_editors.h"
#include "platform/pc.h"
#include "toolkit/adapter_settings.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

// The six entries of a colour adapter; the other adapters show the first four and "5) Instructions".
const char* const ColourMenuEntries[] = {
    "1) Activity Graph", "2) Change Word Problem Names", "3) Delete Student Names",
    "4) Sound On/Off",   "5) Color/Mono Switch",         "6) Instructions",
};
const char* const OtherInstructionsEntry = "5) Instructions";

bool colourAdapter() {
    return state.detectedColourMode == 1;
}

// The entries stand one and a half units apart from unitY x 2 on.
int entryY(int index) {
    int unitY = state.unitY;
    const int rows[] = {unitY * 2, unitY * 3 + unitY / 2, unitY * 5, unitY * 6 + unitY / 2,
                        unitY * 8, unitY * 9 + unitY / 2};
    return rows[index];
}

void drawOptionsMenu() {
    int maxX = state.maxX;
    int maxY = state.maxY;
    pc::cleardevice();
    drawColourFrame(maxX / 10, maxY / 12, maxX / 10 * 9, maxY / 12 * 11, 9, 60);
    state.unitX = word(maxX / 2);
    state.unitY = word(maxY / 12);
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    setTextScale(4);
    int entries = colourAdapter() ? 6 : 5;
    for (int i = 0; i < entries; ++i) {
        const char* entry = (!colourAdapter() && i == 4) ? OtherInstructionsEntry : ColourMenuEntries[i];
        pc::outtextxy(maxX / 7, entryY(i), entry);
        // "1) Activity Graph" is said "1: Activity Graph".
        sayFormat("%c: %s.", entry[0], entry + 3);
    }
    setTextScale(3);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::outtextxy(maxX / 2, state.unitY * 12 - state.unitY / 3, "(Choose a number or <Esc>)");
    say("Choose a number, or Escape.");
}

// The instruction pages live on the text screen; the graphics mode in force comes back afterwards.
void runInstructions(int graphicsMode) {
    pc::restorecrtmode();
    showInstructions();
    pc::setgraphmode(graphicsMode);
}

// The frame and the first line of both switch screens.
void drawSwitchScreen(const char* heading) {
    int maxX = state.maxX;
    int maxY = state.maxY;
    pc::clearviewport();
    drawColourFrame(maxX / 6, maxY / 5, maxX / 6 * 5, maxY / 5 * 4, 7, 62);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(4);
    pc::outtextxy(maxX / 2, maxY / 3, heading);
}

void drawSwitchHint() {
    setTextScale(3);
    pc::outtextxy(state.maxX / 2, state.maxY / 10 * 7, "(Space-bar to switch, ESC to exit)");
}

void drawStateWord(const char* text) {
    drawBoldText(state.maxX / 2, state.maxY / 2, 0, text);
}

void eraseStateWord(const char* text) {
    pc::setcolor(0);
    drawStateWord(text);
    pc::setcolor(state.foregroundColour);
}

const char* soundWord() {
    return state.soundOn == 1 ? "ON" : "OFF";
}

// The screens leave the words' colours behind; the screen that follows draws in foregroundColour.
void leaveSwitch() {
    pc::setcolor(state.foregroundColour);
}

}  // namespace

void runOptionsMenu() {
    const int graphicsMode = pc::getgraphmode();
    drawOptionsMenu();
    const int key = pc::getch() & 0xFF;
    switch (key) {
        case KeyEsc:
            pauseUnits(1);
            break;
        case '1':
            runActivityGraph();
            break;
        case '2':
            editWordProblemNames();
            break;
        case '3':
            deleteStudents();
            break;
        case '4':
            runSoundSwitch();
            break;
        case '5':
            if (colourAdapter()) {
                runColourSwitch();
            } else {
                runInstructions(graphicsMode);
            }
            break;
        case '6':
            if (colourAdapter())
                runInstructions(graphicsMode);
            break;
        default:
            break;
    }
}

void runSoundSwitch() {
    drawSwitchScreen("Sound is:");
    setTextScale(5);
    if (state.soundOn == 1) {
        setColourIfColourMode(60);
        drawStateWord("ON");
        pc::setcolor(state.foregroundColour);
    } else {
        pc::setcolor(state.foregroundColour);
        setColourIfColourMode(63);
        drawStateWord("OFF");
    }
    drawSwitchHint();
    for (;;) {
        if (pc::getch() == KeyEsc) {
            leaveSwitch();
            return;
        }
        const char* oldWord = soundWord();
        state.soundOn = state.soundOn == 1 ? 0 : 1;
        // The sound switch silences the speech too.
        pc::muteSpeech(state.soundOn == 0);
        setTextScale(5);
        eraseStateWord(oldWord);
        setColourIfColourMode(state.soundOn == 1 ? 60 : 63);
        drawStateWord(soundWord());
    }
}

void runColourSwitch() {
    drawSwitchScreen("Video is set to:");
    setTextScale(5);
    if (state.colourMode == 1) {
        pc::setcolor(59);
        drawStateWord("Color");
        pc::setcolor(state.foregroundColour);
    } else {
        pc::setcolor(state.foregroundColour);
        drawStateWord("MONO");
    }
    drawSwitchHint();
    for (;;) {
        if (pc::getch() == KeyEsc) {
            leaveSwitch();
            return;
        }
        setTextScale(5);
        if (state.colourMode == 1) {
            state.colourMode = 0;
            state.foregroundColour = word(startupForegroundColour(state.graphDriver));
            eraseStateWord("Color");
            drawStateWord("MONO");
        } else {
            state.colourMode = 1;
            eraseStateWord("MONO");
            pc::setcolor(59);
            drawStateWord("Color");
        }
    }
}
