/*
 * Shows the menu screens and turns key presses into activities. Each loop expects its screen to be
 * drawn already, looks a key up in the dispatch tables, runs the routine found and then redraws,
 * since the routine leaves its own picture behind. Esc climbs one level: the second-level loop
 * redraws the main menu before returning, while the main loop returns to its caller. Positions are
 * worked out from drawing.maxX and drawing.maxY, and text scale, justification and colour are
 * shared graphics state that lasts until the next call changes it, so the order of the drawing
 * calls matters.
 */
#include "program/main_menu.h"

#include "activities/clock_face.h"
#include "activities/pie_pictures.h"
#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "program/menu_dispatch.h"
#include "toolkit/drawing_state.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

void pauseBetweenTones() {
    pauseUnits(2);
}

// The layout height of the menu screens: the screen less its bottom tenth, which holds the key line.
int menuHeight() {
    // Integer division drops the remainder: with maxY 479 the tenth is 47 and the height 432.
    return drawing.maxY - drawing.maxY / 10;
}

// The menu's line of keys at the bottom, and the same said in words when read-aloud is on.
void drawKeyLine(const char* text, const char* spoken) {
    // Scale 3 and the bottom justification stay in force after the return, so a caller that wants
    // its text centred vertically has to set that again. The colour is not set here; the line
    // takes whatever the caller set last.
    setTextScale(3);
    pc::settextjustify(pc::CenterText, pc::BottomText);
    pc::outtextxy(drawing.maxX / 2, drawing.maxY - drawing.maxY / 36, text);
    say(spoken);
}

// Declared ahead because drawSubMenu stands between here and the definitions. The unnamed
// namespace reopened below is the same one, so these declarations and those definitions match.
void drawOperationMenu(SubMenu menu);
void drawMoreTimeFractionsMenu();

// Reads keys for a second-level menu until Esc, which draws the main menu again.
void runSubMenu(SubMenu menu) {
    // The last branch takes whatever is neither of the first two, so a new SubMenu value would get
    // the word-problem items until it has a branch of its own.
    const MenuTable& items = menu == SubMenu::Operation           ? OperationMenuItems
                             : menu == SubMenu::MoreTimeFractions ? MoreTimeFractionsMenuItems
                                                                  : WordProblemMenuItems;
    for (;;) {
        int key = pc::getch();
        // Esc is tested before the table lookup, so a table entry for that key would not be
        // reached from here.
        if (key == KeyEsc) {
            drawMainMenu();
            return;
        }
        // The praise of the operation menu's sets starts afresh on every other key, even one that runs
        // nothing.
        if (menu == SubMenu::Operation) {
            state.praiseStep = 0;
        }
        MenuRoutine item = findMenuItem(items, key);
        // An unlisted key leaves the screen as it is: no redraw, no tones, just the next key.
        if (item == nullptr) {
            continue;
        }
        item();
        drawSubMenu(menu);
    }
}

}  // namespace

// Returns only on Esc. The exit question calls this again for the next student, so whatever the
// loop needs is set up at each entry.
void runMainMenu() {
    pc::srand(static_cast<unsigned>(pc::time()));
    pc::clearviewport();
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    drawMainMenu();
    // Set once per entry, after the first draw; drawMainMenu sets unitY but not unitX.
    drawing.unitX = drawing.maxX / 2;
    for (;;) {
        int key = pc::getch();
        switch (key) {
            case KeyEsc:
                return;
            case '1':
            case KeyOptions:
                // Both keys share one path, with the table deciding what runs; a key missing from
                // the table would be ignored without a redraw.
                if (MenuRoutine item = findMenuItem(MainMenuItems, key); item != nullptr) {
                    item();
                    drawMainMenu();
                }
                break;
            case '2':
                pc::clearviewport();
                // The first draw belongs here because runSubMenu draws only after an item has run.
                // No main menu draw follows the loop, as runSubMenu has done it on Esc.
                drawSubMenu(SubMenu::Operation);
                runSubMenu(SubMenu::Operation);
                break;
            case '3':
                pc::clearviewport();
                drawSubMenu(SubMenu::MoreTimeFractions);
                runSubMenu(SubMenu::MoreTimeFractions);
                break;
            case '4':
                pc::clearviewport();
                drawSubMenu(SubMenu::WordProblem);
                runSubMenu(SubMenu::WordProblem);
                break;
            default:
                break;
        }
    }
}

void drawMainMenu() {
    pc::srand(static_cast<unsigned>(pc::time()));
    pc::clearviewport();
    int maxX = drawing.maxX;
    int maxY = drawing.maxY;
    int height = menuHeight();
    drawing.unitY = word(height);

    // The four areas are staggered and overlap a little. With maxX 639 and height 432 this one
    // ends at x = 319 + 6 = 325, y = 216 - 21 = 195, while the second starts at x = 313, y = 21.
    drawColourFrame(0, 0, maxX / 2 + maxX / 100, height / 2 - height / 20, 7, 57);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(8);
    setColourIfColourMode(57);
    // Dividing first gives whole steps of a 36th: with maxY 479, 479 / 36 * 10 is 130, not 133.
    // Reordering the factors would shift the layout.
    drawHeavyText(maxX / 4, maxY / 36 * 10, 0, "1");
    setTextScale(6);
    pc::setcolor(drawing.foregroundColour);
    drawBoldText(maxX / 4, maxY / 9, 0, "Counting");
    say("1: Counting.");
    beep(740, 80);
    pauseBetweenTones();

    drawColourFrame(maxX / 2 - maxX / 100, height / 20, maxX, height / 2, 8, 58);
    setTextScale(8);
    setColourIfColourMode(58);
    drawHeavyText(maxX / 4 * 3, maxY / 36 * 12, 0, "2");
    setTextScale(8);
    pc::setcolor(drawing.foregroundColour);
    drawBoldText(maxX / 4 * 3, maxY / 9, 0, "+  =");
    drawBoldText(maxX / 4 * 3, maxY / 36 * 10, 0, "-     x");
    say("2: Add, subtract and multiply.");
    // The number of tones matches the area's number, one to four, and the pitch rises from area to
    // area.
    for (int i = 0; i < 2; ++i) {
        beep(920, 80);
        pauseBetweenTones();
    }

    drawColourFrame(0, height / 2, maxX / 2 + maxX / 100, height - height / 20, 9, 62);
    setTextScale(8);
    setColourIfColourMode(62);
    drawHeavyText(maxX / 24 * 7, maxY / 10 * 7, 0, "3");
    setTextScale(6);
    pc::setcolor(drawing.foregroundColour);
    drawBoldText(maxX / 4 + maxX / 34, maxY / 40 * 22, 0, "< >");
    // The face and both hands share this centre and the size 60, so they have to change together.
    int clockX = maxX / 8;
    int clockY = maxY / 20 * 13;
    drawClockFace(clockX, clockY, 60, 2);
    pc::setcolor(drawing.foregroundColour);
    drawMinuteHand(1, clockX, clockY, 60, 12);
    // The pie shows as many quarters as the clock shows quarter turns.
    int quarters = pc::rand() % 3;
    // The remainder is 0 to 2, giving 3, 6 or 9 o'clock. A remainder of 1 puts the hour hand at 6
    // and fills 2 of the pie's 4 parts; a full pie does not occur.
    drawHourHand(1, clockX, clockY, 60, (quarters + 1) * 3, 0);
    setColourIfColourMode(60);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    drawPie(maxX / 36 * 15, maxY / 10 * 7, 40, quarters + 1, 4);
    say("3: More or less, tell the time, and fractions.");
    pc::setcolor(drawing.foregroundColour);
    for (int i = 0; i < 3; ++i) {
        beep(1100, 80);
        pauseBetweenTones();
    }

    drawColourFrame(maxX / 2 - maxX / 100, height / 2 + height / 20, maxX, height, 6, 59);
    setTextScale(8);
    setColourIfColourMode(59);
    drawHeavyText(maxX / 8 * 7, maxY / 24 * 15, 0, "4");
    setTextScale(6);
    pc::setcolor(drawing.foregroundColour);
    // The trailing blanks count in the centred width and push the word left, clear of the "4"
    // drawn at the same height.
    drawBoldText(maxX / 4 * 3, maxY / 24 * 15, 0, "Word       ");
    drawBoldText(maxX / 4 * 3, maxY / 24 * 19, 0, "Problems");
    say("4: Word problems.");
    for (int i = 0; i < 4; ++i) {
        beep(1540, 80);
        pauseBetweenTones();
    }

    drawKeyLine("  Press 1, 2, 3, or 4   ( Esc = Exit    ALT-F9 = Options, Help )",
                "Press 1, 2, 3, or 4. Escape to exit.");
}

void drawSubMenu(SubMenu menu) {
    if (menu == SubMenu::MoreTimeFractions) {
        drawMoreTimeFractionsMenu();
    } else {
        drawOperationMenu(menu);
    }
}

namespace {

// The operation menu's screen, or the word-problem menu's in its own pattern and colour.
void drawOperationMenu(SubMenu menu) {
    // Pattern and colour repeat those of the main menu area that opens the menu: 8 and 58 for area
    // 2, 6 and 59 for area 4.
    const bool wordProblems = menu == SubMenu::WordProblem;
    int pattern = wordProblems ? 6 : 8;
    int colour = wordProblems ? 59 : 58;
    pc::clearviewport();
    int maxX = drawing.maxX;
    int maxY = drawing.maxY;
    int height = menuHeight();
    drawing.unitY = word(height);

    drawColourFrame(0, 0, maxX / 2 - maxX / 100, height / 2 + height / 20, pattern, colour);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(8);
    setColourIfColourMode(colour);
    drawHeavyText(maxX / 6, maxY / 36 * 8, 0, "1");
    pc::setcolor(drawing.foregroundColour);
    drawBoldText(maxX / 3, maxY / 36 * 12, 0, "+");
    setTextScale(4);
    drawBoldText(maxX / 3, maxY / 36 * 5, 0, "Add");
    say("1: Add.");
    // One tone per item here, falling from 1280 through 1100 to 920, unlike the main menu's rising
    // groups.
    beep(1280, 80);
    pauseBetweenTones();

    drawColourFrame(maxX / 2 + maxX / 100, 0, maxX, height / 2 + height / 20, pattern, colour);
    setTextScale(8);
    setColourIfColourMode(colour);
    drawHeavyText(maxX / 20 * 13, maxY / 36 * 8, 0, "2");
    pc::setcolor(drawing.foregroundColour);
    drawHeavyText(maxX / 20 * 17, maxY / 36 * 12, 0, "-");
    setTextScale(4);
    drawBoldText(maxX / 20 * 17, maxY / 36 * 5, 0, "Subtract");
    say("2: Subtract.");
    beep(1100, 80);
    pauseBetweenTones();

    // With maxY 479 the upper frames end at 216 + 21 = 237 and this one runs from 216 + 43 = 259
    // to 39 * 11 = 429, just inside the menu height of 432.
    drawColourFrame(maxX / 8, height / 2 + height / 10, maxX / 8 * 7, maxY / 12 * 11, pattern, colour);
    setTextScale(8);
    setColourIfColourMode(colour);
    drawHeavyText(maxX / 2, maxY / 10 * 7, 0, "3");
    pc::setcolor(drawing.foregroundColour);
    drawBoldText(maxX / 36 * 26, maxY / 40 * 29, 0, "x");
    setTextScale(4);
    drawBoldText(maxX / 36 * 11, maxY / 10 * 7, 0, "Multiply");
    say("3: Multiply.");
    beep(920, 80);

    drawKeyLine("Press 1, 2, or 3    ( Esc = Exit )", "Press 1, 2, or 3. Escape to go back.");
    // Undoes the bottom justification left by drawKeyLine.
    pc::settextjustify(pc::CenterText, pc::VCenterText);
}

void drawMoreTimeFractionsMenu() {
    pc::clearviewport();
    int maxX = drawing.maxX;
    int maxY = drawing.maxY;
    int height = menuHeight();
    drawing.unitY = word(height);

    drawColourFrame(2, 0, maxX / 3, height / 2 + height / 20, 9, 62);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(8);
    setColourIfColourMode(62);
    drawHeavyText(maxX / 6, maxY / 36 * 8, 0, "1");
    setTextScale(4);
    pc::setcolor(drawing.foregroundColour);
    drawBoldText(maxX / 6, maxY / 36 * 14, 0, "More or Less");
    drawBoldText(maxX / 6, maxY / 36 * 3, 0, "< or >");
    say("1: More or less.");
    beep(1280, 80);
    pauseBetweenTones();

    drawColourFrame(maxX / 3 + maxX / 50, 0, maxX - 2, height / 2 + height / 20, 9, 62);
    setTextScale(8);
    setColourIfColourMode(62);
    drawHeavyText(maxX / 20 * 10, maxY / 36 * 5, 0, "2");
    pc::setcolor(drawing.foregroundColour);
    int clockX = maxX / 20 * 16;
    int clockY = maxY / 36 * 9;
    drawClockFace(clockX, clockY, 80, 3);
    // The hands are fixed at three o'clock, so this screen needs no random draw.
    drawMinuteHand(1, clockX, clockY, 80, 12);
    drawHourHand(1, clockX, clockY, 80, 3, 0);
    setTextScale(4);
    drawBoldText(maxX / 20 * 10, maxY / 36 * 14, 0, "Tell Time");
    say("2: Tell the time.");
    beep(1100, 80);
    pauseBetweenTones();

    drawColourFrame(maxX / 8, height / 2 + height / 10, maxX / 8 * 7, maxY / 12 * 11, 9, 62);
    setTextScale(8);
    setColourIfColourMode(62);
    drawHeavyText(maxX / 40 * 19, maxY / 10 * 7, 0, "3");
    setTextScale(4);
    pc::setcolor(drawing.foregroundColour);
    // The foreground colour set just before stands for the pie if this call sets none.
    setColourIfColourMode(60);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    drawPie(maxX / 36 * 10, maxY / 40 * 31, 55, 1, 4);
    // Puts the foreground colour back after the pie, for the label and for the key line, which
    // sets no colour itself.
    pc::setcolor(drawing.foregroundColour);
    setTextScale(5);
    drawBoldText(maxX / 36 * 26, maxY / 10 * 7, 0, "Fractions");
    say("3: Fractions.");
    beep(920, 80);

    drawKeyLine("Press 1, 2, or 3    ( Esc = Exit )", "Press 1, 2, or 3. Escape to go back.");
    pc::settextjustify(pc::CenterText, pc::VCenterText);
}

}  // namespace
