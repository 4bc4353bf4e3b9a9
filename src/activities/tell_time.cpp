#include "activities/tell_time.h"

#include <cstdio>
#include <cstring>

#include "activities/clock_demo.h"
#include "activities/clock_face.h"
#include "activities/praise_burst.h"
#include "model/program_state.h"
#include "model/scoring.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/layout.h"
#include "toolkit/level_praise.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

const int TellTimeHours[13] = {3, 5, 1, 4, 6, 2, 3, 5, 6, 12, 8, 10, 7};

namespace {

// How a level walks the hours: where its random start lies (base + rand % 6), the last entry before
// the walk goes back to entry 0, and whether the minutes are quarters or o'clock.
struct TellTimeLevel {
    int firstIndexBase = 0;
    int lastIndex = 0;
    bool quarters = false;
};
constexpr TellTimeLevel TellTimeLevels[4] = {
    {0, 4, false},
    {7, 11, false},
    {0, 5, true},
    {7, 11, true},
};

constexpr int DialRadius = 150;
constexpr int DialScale = 4;
constexpr int EntryScale = 8;
constexpr int WordsScale = 5;
constexpr int EntryMaxLength = 2;
constexpr int FanfareNotes = 24;

// Where the screen's parts stand on its grid of twelfths.
struct TellTimeScreen {
    int dialX = 0;
    int dialY = 0;
    int hourX = 0;     // the anchor of the hour entry
    int minutesX = 0;  // the anchor of the minutes entry
    int entryY = 0;
};

TellTimeScreen layOutScreen() {
    drawing.unitX = word(drawing.maxX / 12);
    drawing.unitY = word(drawing.maxY / 12);
    const int ux = drawing.unitX;
    const int uy = drawing.unitY;
    TellTimeScreen screen;
    screen.dialX = drawing.maxX / 4;
    screen.dialY = drawing.maxY / 2;
    screen.hourX = word(ux * 8 + ux / 6);
    screen.minutesX = word(ux * 10 - ux / 4);
    screen.entryY = word(uy * 5);
    return screen;
}

// The hour box and the minutes box, in the line style in force (thick). The entries' echo and erase
// cut into them, so they are drawn again after each entry.
void drawAnswerBoxes() {
    const int ux = drawing.unitX;
    const int uy = drawing.unitY;
    pc::rectangle(ux * 7 + ux / 2, uy * 4, ux * 9 - ux / 4, uy * 6 + uy / 4);
    pc::rectangle(ux * 9 + ux / 8, uy * 4, ux * 10 + ux / 2 - ux / 8, uy * 6 + uy / 4);
}

void enterAt(int anchor, int y, char* entry) {
    blinkQuestionMark(anchor, y);
    readDigits(anchor, y, 0, EntryMaxLength, entry);
}

bool minutesRight(const char* entry, int minutes, size_t shortest) {
    const size_t length = std::strlen(entry);
    return entryValue(entry) == minutes && length >= shortest && length <= 2;
}

void wrongTry() {
    beep(187, 40);
}

// The minutes as the answer shows them: "00" for o'clock.
void formatMinutes(int quarter, char (&text)[4]) {
    if (quarter == 0) {
        std::snprintf(text, sizeof text, "00");
    } else {
        std::snprintf(text, sizeof text, "%d", 15 * quarter);
    }
}

// The right time said once it has been shown.
void sayTimeAnswer(int hour, int quarter) {
    char words[TimeWordsBytes];
    formatTimeWords(hour, quarter, words);
    sayFormat("It is %s.", words);
}

void showCorrectTime(const TellTimeScreen& screen, const char* entry, int hour, int quarter) {
    drawBoldText(screen.minutesX, screen.entryY, 0, entry);
    beep(880, 40);
    setTextScale(WordsScale);
    char words[TimeWordsBytes];
    formatTimeWords(hour, quarter, words);
    drawBoldText(drawing.unitX * 9, drawing.unitY * 8, 0, words);
    say(words);
}

// A time told right at the first try of both parts: a burst of praise, the smile over the dial and
// the first bars of the fanfare.
void rewardFirstTry(const TellTimeScreen& screen) {
    setColourIfColourMode(57 + pc::rand() % 6);
    const int repeats = 1 + pc::rand() % 3;
    praiseBurst(drawing.unitX * 6, drawing.unitY * 11, WordsScale, repeats);
    drawClockSmile(screen.dialX, screen.dialY, DialRadius);
    pc::setcolor(drawing.foregroundColour);
    playTune(FanfareTune.frequencies, FanfareTune.durations, FanfareNotes);
    pauseUnits(20);
}

void yesEnding(int colour) {
    setColourIfColourMode(colour);
    drawBoldText(drawing.unitX * 9, drawing.unitY * 11, 0, "Yes!");
    say("Yes!");
    pc::setcolor(drawing.foregroundColour);
    beep(1280, 40);
    pauseUnits(20);
}

// The minutes missed twice: what was typed makes way for the right minutes.
void showMinutesAnswer(const TellTimeScreen& screen, const char* entry, int hour, int quarter) {
    wrongTry();
    pc::setcolor(0);
    drawBoldText(screen.minutesX, screen.entryY, 0, entry);
    pc::setcolor(drawing.foregroundColour);
    char answer[4];
    formatMinutes(quarter, answer);
    drawBoldText(screen.minutesX, screen.entryY, 0, answer);
    sayTimeAnswer(hour, quarter);
    pressSpaceBar(3);
}

// The hour missed twice: the right hour and minutes are shown and no minutes are asked.
void showTimeAnswer(const TellTimeScreen& screen, const char* entry, int hour, int quarter) {
    wrongTry();
    pc::setcolor(0);
    drawBoldText(screen.hourX, screen.entryY, 0, entry);
    pc::setcolor(drawing.foregroundColour);
    char hourText[8];
    std::snprintf(hourText, sizeof hourText, "%d", hour);
    drawBoldText(screen.hourX, screen.entryY, 0, hourText);
    char answer[4];
    formatMinutes(quarter, answer);
    drawBoldText(screen.minutesX, screen.entryY, 0, answer);
    sayTimeAnswer(hour, quarter);
    pressSpaceBar(3);
}

// After the hour right at the first try: minutes must be typed in two characters; the boxes are
// drawn again after each try.
bool askMinutesAfterFirstHour(const TellTimeScreen& screen, char* entry, int hour, int quarter) {
    const int minutes = 15 * quarter;
    drawBoldText(screen.hourX, screen.entryY, 0, entry);
    beep(880, 40);
    enterAt(screen.minutesX, screen.entryY, entry);
    drawAnswerBoxes();
    if (minutesRight(entry, minutes, 2)) {
        showCorrectTime(screen, entry, hour, quarter);
        rewardFirstTry(screen);
        return true;
    }
    wrongTry();
    enterAt(screen.minutesX, screen.entryY, entry);
    drawAnswerBoxes();
    if (minutesRight(entry, minutes, 2)) {
        showCorrectTime(screen, entry, hour, quarter);
        yesEnding(57 + pc::rand() % 6);
        return true;
    }
    showMinutesAnswer(screen, entry, hour, quarter);
    return false;
}

// After the hour right at the second try: one or two characters count, and the boxes stay as they are.
bool askMinutesAfterSecondHour(const TellTimeScreen& screen, char* entry, int hour, int quarter) {
    const int minutes = 15 * quarter;
    drawBoldText(screen.hourX, screen.entryY, 0, entry);
    beep(880, 40);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1)
            wrongTry();
        enterAt(screen.minutesX, screen.entryY, entry);
        if (minutesRight(entry, minutes, 1)) {
            showCorrectTime(screen, entry, hour, quarter);
            yesEnding(57 + pc::rand() % 7);
            return true;
        }
    }
    showMinutesAnswer(screen, entry, hour, quarter);
    return false;
}

}  // namespace

bool runTellTimeProblem(int hour, int quarter) {
    pc::clearviewport();
    pc::srand(static_cast<unsigned>(pc::time()));
    const TellTimeScreen screen = layOutScreen();

    drawHeadingBanner(3);
    setTextScale(DialScale);
    drawClockFace(screen.dialX, screen.dialY, DialRadius, DialScale);
    drawHourHand(1, screen.dialX, screen.dialY, DialRadius, hour, 15 * quarter);
    drawMinuteHand(1, screen.dialX, screen.dialY, DialRadius, 3 * quarter);
    pc::outtextxy(drawing.unitX * 9, drawing.unitY * 2, "Tell the Time");
    say("Tell the time. What time is it?");
    setTextScale(EntryScale);
    drawBoldText(drawing.unitX * 9, drawing.unitY * 5 - drawing.unitY / 6, 0, ":");
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    drawAnswerBoxes();

    // One buffer for every entry of the problem: each entry's first key erases what the last one
    // left drawn.
    char entry[EntryMaxLength + 2] = "";
    enterAt(screen.hourX, screen.entryY, entry);
    drawAnswerBoxes();
    bool right = false;
    if (entryValue(entry) == hour) {
        right = askMinutesAfterFirstHour(screen, entry, hour, quarter);
    } else {
        wrongTry();
        enterAt(screen.hourX, screen.entryY, entry);
        drawAnswerBoxes();
        if (entryValue(entry) == hour) {
            right = askMinutesAfterSecondHour(screen, entry, hour, quarter);
        } else {
            showTimeAnswer(screen, entry, hour, quarter);
        }
    }

    drawing.unitX = word(drawing.maxX / 10);
    drawing.unitY = word(drawing.maxY / 12);
    return right;
}

std::optional<SetOutcome> runTellTimeSet(int level) {
    if (level == 1) {
        runClockDemo();
    } else {
        askClockDemo();
    }
    if (level < 1 || level > 4)
        return std::nullopt;

    SetOutcome set = newProblemSet();
    const TellTimeLevel& walk = TellTimeLevels[level - 1];
    int index = walk.firstIndexBase + pc::rand() % 6;
    for (int problem = 0; problem < state.problemsPerSet; ++problem) {
        const int quarter = walk.quarters ? 1 + pc::rand() % 3 : 0;
        countAnswer(set, runTellTimeProblem(TellTimeHours[index], quarter));
        ++index;
        if (index > walk.lastIndex)
            index = 0;
    }
    return set;
}
