/*
 * Shows the options menu, waits for one key, runs the action behind it and returns, so a second
 * choice needs a second call. The sound and colour switches do loop: they show the current setting
 * in a frame and flip it at each key until Esc. What the menu offers depends on
 * detectedColourMode, while the colour switch changes colourMode, so turning to monochrome does
 * not take the switch off the menu.
 */
#include "options/options_menu.h"

#include "model/program_state.h"
#include "model/word.h"
#include "options/activity_graph.h"
#include "options/instructions.h"
#include "options/list_editors.h"
#include "platform/pc.h"
#include "toolkit/adapter_settings.h"
#include "toolkit/drawing_state.h"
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
// Needs the same digit, bracket and space as the other entries, because the speech takes entry[0]
// as the number and starts the words at entry + 3.
const char* const OtherInstructionsEntry = "5) Instructions";

bool colourAdapter() {
    return drawing.detectedColourMode == 1;
}

// The entries stand one and a half units apart from unitY x 2 on.
int entryY(int index) {
    // Relies on the unitY that drawOptionsMenu sets and on an index from 0 to 5. With maxY 479
    // unitY is 39, which gives rows 78, 136, 195, 253, 312 and 370.
    int unitY = drawing.unitY;
    const int rows[] = {unitY * 2, unitY * 3 + unitY / 2, unitY * 5, unitY * 6 + unitY / 2,
                        unitY * 8, unitY * 9 + unitY / 2};
    return rows[index];
}

void drawOptionsMenu() {
    int maxX = drawing.maxX;
    int maxY = drawing.maxY;
    pc::cleardevice();
    drawColourFrame(maxX / 10, maxY / 12, maxX / 10 * 9, maxY / 12 * 11, 9, 60);
    drawing.unitX = word(maxX / 2);
    drawing.unitY = word(maxY / 12);
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    setTextScale(4);
    int entries = colourAdapter() ? 6 : 5;
    for (int i = 0; i < entries; ++i) {
        // Without a colour adapter, index 4 shows the instructions in place of the colour switch
        // and is the last entry. runOptionsMenu makes the same test for keys 5 and 6, so the two
        // have to change together.
        const char* entry = (!colourAdapter() && i == 4) ? OtherInstructionsEntry : ColourMenuEntries[i];
        pc::outtextxy(maxX / 7, entryY(i), entry);
        // "1) Activity Graph" is said "1: Activity Graph".
        sayFormat("%c: %s.", entry[0], entry + 3);
    }
    setTextScale(3);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::outtextxy(maxX / 2, drawing.unitY * 12 - drawing.unitY / 3, "(Choose a number or <Esc>)");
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
    int maxX = drawing.maxX;
    int maxY = drawing.maxY;
    pc::clearviewport();
    drawColourFrame(maxX / 6, maxY / 5, maxX / 6 * 5, maxY / 5 * 4, 7, 62);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(4);
    pc::outtextxy(maxX / 2, maxY / 3, heading);
}

void drawSwitchHint() {
    setTextScale(3);
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 10 * 7, "(Space-bar to switch, ESC to exit)");
}

void drawStateWord(const char* text) {
    drawBoldText(drawing.maxX / 2, drawing.maxY / 2, 0, text);
}

// Draws the word again in colour 0 at the same place, which covers it only if the text scale is
// the one it was drawn with. The foreground colour is in force afterwards.
void eraseStateWord(const char* text) {
    pc::setcolor(0);
    drawStateWord(text);
    pc::setcolor(drawing.foregroundColour);
}

const char* soundWord() {
    return state.soundOn == 1 ? "ON" : "OFF";
}

}  // namespace

void runOptionsMenu() {
    // Read before any action can leave graphics mode, since runInstructions has to set this mode
    // again after restorecrtmode.
    const int graphicsMode = pc::getgraphmode();
    drawOptionsMenu();
    const int key = pc::getch() & 0xFF;
    switch (key) {
        // Esc pauses before the return; a key outside the menu returns at once.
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
        pc::setcolor(drawing.foregroundColour);
    } else {
        pc::setcolor(drawing.foregroundColour);
        setColourIfColourMode(63);
        drawStateWord("OFF");
    }
    drawSwitchHint();
    for (;;) {
        // Esc leaves the last word's colour in force (60 after ON, 59 after Color) for the next screen.
        if (pc::getch() == KeyEsc)
            return;
        // Taken before the flip, because soundWord reads soundOn and the screen still shows the
        // old word.
        const char* oldWord = soundWord();
        state.soundOn = state.soundOn == 1 ? 0 : 1;
        // The sound switch silences the speech too.
        pc::muteSpeech(state.soundOn == 0);
        // drawSwitchHint left scale 3 in force, and the first word was drawn at 5.
        setTextScale(5);
        eraseStateWord(oldWord);
        setColourIfColourMode(state.soundOn == 1 ? 60 : 63);
        drawStateWord(soundWord());
    }
}

void runColourSwitch() {
    drawSwitchScreen("Video is set to:");
    setTextScale(5);
    if (drawing.colourMode == 1) {
        pc::setcolor(59);
        drawStateWord("Color");
        pc::setcolor(drawing.foregroundColour);
    } else {
        pc::setcolor(drawing.foregroundColour);
        drawStateWord("MONO");
    }
    drawSwitchHint();
    for (;;) {
        // Esc leaves the last word's colour in force (60 after ON, 59 after Color) for the next screen.
        if (pc::getch() == KeyEsc)
            return;
        setTextScale(5);
        if (drawing.colourMode == 1) {
            drawing.colourMode = 0;
            // Has to come before eraseStateWord, which ends by setting this colour; MONO is then
            // drawn in the new value.
            drawing.foregroundColour = word(startupForegroundColour(drawing.graphDriver));
            eraseStateWord("Color");
            drawStateWord("MONO");
        } else {
            drawing.colourMode = 1;
            eraseStateWord("MONO");
            // Set after the erasing, which would otherwise replace it with the foreground colour.
            // foregroundColour itself keeps its value in this direction.
            pc::setcolor(59);
            drawStateWord("Color");
        }
    }
}
