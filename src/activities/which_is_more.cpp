/*
 * Asks which of two numbers is larger, allows two typed tries, and after a second miss shows both
 * numbers as groups of bars. runWhichIsMoreProblem draws the question and the first question mark,
 * then leaves reading and judging to checkWhichIsMore, which either praises or calls showMoreBars.
 * The praise grows with state.praiseStep, which is raised by one for each right answer on either
 * try and is not reset here. Text scale 8 and the foreground colour are put back between steps
 * because the next entry depends on them.
 */
#include "activities/which_is_more.h"

#include <cstdio>

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

constexpr int BannerColour = 3;
constexpr int BoxColour = 58;
constexpr int BarColour = 59;
constexpr int EntryMaxLen = 3;
constexpr int StreakPraiseStep = 3;  // the fourth right answer of a set
constexpr int HighStartAbove = 57;   // bar groups of more than this start higher on the screen
constexpr int BarsPerRow = 5;
constexpr const char* TryAgain = "Please try again.";

// The praise of the n-th right answer (praiseStep n), first and second try; the fourth ends with the
// child's first name.
constexpr const char* FirstTryPraise[StreakPraiseStep] = {"Yes!", "Yes! Yes!", "Yes! Yes!"};
constexpr const char* SecondTryPraise[StreakPraiseStep] = {"Yes!", "Yes! Yes!", "Yes! Yes! Yes!"};
constexpr const char* FirstTryStreak = "Yes! Yes! ";
constexpr const char* SecondTryStreak = "Yes! Yes! Yes! ";

struct Point {
    int x = 0;
    int y = 0;
};

Point entryPoint() {
    return {drawing.maxX / 20 * 13, drawing.maxY / 40 * 26};
}
// Slightly lower than the entry point: with maxX = 639 and maxY = 479 the entry is at (403, 286)
// and the answer at (403, 290).
Point answerPoint() {
    return {drawing.maxX / 20 * 13, word(drawing.maxY / 40 * 26 + drawing.maxY / 100)};
}

// The praise of a right answer; secondTry picks the message column and raises praiseStep before the
// pause rather than after it.
void praise(const char* typed, bool secondTry) {
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    const Point at = answerPoint();
    drawBoldText(at.x, at.y, 0, typed);

    // Steps 0 to 2 index the praise tables, and 3 or more takes the message with the name. A
    // negative step is read as 0, so the index stays inside the three entries.
    const bool streak = state.praiseStep >= StreakPraiseStep;
    char message[64];
    if (streak) {
        char first[NameFieldBytes + 1];
        copyField(first, sizeof first, state.studentFirst, NameFieldBytes);
        std::snprintf(message, sizeof message, "%s%s !", secondTry ? SecondTryStreak : FirstTryStreak, first);
    } else {
        const int step = state.praiseStep < 0 ? 0 : state.praiseStep;
        std::snprintf(message, sizeof message, "%s",
                      secondTry ? SecondTryPraise[step] : FirstTryPraise[step]);
    }

    setTextScale(5);
    // Picks one of the six colours 58 to 63.
    setColourIfColourMode(58 + pc::rand() % 6);
    const int x = drawing.maxX / 2;
    const int y = drawing.maxY / 7 * 6;
    pc::outtextxy(x, y, message);
    say(message);
    if (streak) {
        playTune(StreakTune);
    } else {
        beep(880, 80);
        pauseUnits(3);
        beep(1080, 80);
    }
    if (secondTry)
        state.praiseStep = word(state.praiseStep + 1);
    pauseUnits(20);
    // The message is erased while scale 5, in which it was drawn, is still set; scale 8 returns
    // only afterwards.
    eraseText(x, y, message);
    if (secondTry) {
        setTextScale(8);
        pc::setcolor(drawing.foregroundColour);
        return;
    }
    pc::setcolor(drawing.foregroundColour);
    state.praiseStep = word(state.praiseStep + 1);
    setTextScale(8);
}

// One group of bars from (x, y): five to a row, the rows twice the horizontal cell apart.
void drawBarGroup(int count, int x, int y, int cellW, int cellH) {
    pc::setfillstyle(pc::SolidFill, drawing.colourMode == 1 ? BarColour : drawing.foregroundColour);
    for (int i = 1; i <= count; ++i) {
        pc::bar(x, y, word(x + cellW), word(y + cellH));
        x = word(x + cellW * 2);
        // After the fifth bar x has moved ten cells, so it goes back by ten and y moves down. A
        // count of 12 gives rows of 5, 5 and 2.
        if (i % BarsPerRow == 0) {
            x = word(x - cellW * 10);
            y = word(y + cellW * 2);
        }
    }
}

}  // namespace

// In every branch a's range ends below the start of b's, so the two numbers can never be equal and
// there is always one right answer. Levels below 1 are treated as 1, and those above 4 share the
// last branch.
WhichIsMorePair drawWhichIsMorePair(int level) {
    WhichIsMorePair pair;
    if (level <= 1) {
        pair.a = 1 + pc::rand() % 5;
        pair.b = 6 + pc::rand() % 4;
    } else if (level == 2) {
        pair.a = 6 + pc::rand() % 4;
        pair.b = 11 + pc::rand() % 4;
    } else if (level == 3) {
        pair.a = 16 + pc::rand() % 4;
        pair.b = 21 + pc::rand() % 4;
    } else if (level == 4) {
        // One t shifts both numbers by the same tens, keeping them on either side of a multiple of
        // ten: with t = 2 the pair comes from 46 to 49 and 51 to 54.
        const int t = pc::rand() % 3;
        pair.a = 26 + 10 * t + pc::rand() % 4;
        pair.b = 31 + 10 * t + pc::rand() % 4;
    } else {
        const int t = pc::rand() % 4;
        pair.a = 36 + 10 * t + pc::rand() % 4;
        pair.b = 41 + 10 * t + pc::rand() % 4;
    }
    // Until here the larger number is always b; swapping in about half the cases keeps its place
    // from giving away the answer.
    if (pc::rand() % 2 == 1) {
        const int first = pair.a;
        pair.a = pair.b;
        pair.b = first;
    }
    return pair;
}

bool runWhichIsMoreProblem(int level) {
    pc::clearviewport();
    pc::srand(static_cast<unsigned>(pc::time()));
    drawHeadingBanner(BannerColour);
    setTextScale(5);
    pc::settextjustify(pc::CenterText, pc::VCenterText);

    const WhichIsMorePair pair = drawWhichIsMorePair(level);
    const int answer = pair.a > pair.b ? pair.a : pair.b;
    char question[24];
    std::snprintf(question, sizeof question, "%d  or  %d", pair.a, pair.b);

    const int maxX = drawing.maxX;
    const int maxY = drawing.maxY;
    pc::outtextxy(maxX / 2, maxY / 8, "Which is more?");
    pc::outtextxy(maxX / 2, maxY / 20 * 13, "Answer =     ");
    setTextScale(8);
    drawBoldText(maxX / 2, maxY / 3, 0, question);
    sayFormat("Which is more, %d or %d?", pair.a, pair.b);

    setColourIfColourMode(BoxColour);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::rectangle(word(maxX / 10 * 6 - maxX / 40), word(maxY / 40 * 24 - maxY / 60), maxX / 10 * 7,
                  maxY / 40 * 31);
    pc::setcolor(drawing.foregroundColour);

    const Point e = entryPoint();
    // The first question mark belongs to this function; checkWhichIsMore starts reading at once
    // and blinks one itself only for the second try.
    blinkQuestionMark(e.x, e.y);
    return checkWhichIsMore(answer, pair.a, pair.b);
}

// Needs the question screen already drawn, with text scale 8 in force. The result is true for
// either try, so the caller cannot tell a first-try answer from a second-try one.
bool checkWhichIsMore(int answer, int a, int b) {
    pc::srand(static_cast<unsigned>(pc::time()));
    char answerText[8];
    std::snprintf(answerText, sizeof answerText, "%d", answer);

    const Point e = entryPoint();
    char entry[EntryMaxLen + 2] = {};
    readText(e.x, e.y, 0, EntryMaxLen, entry);
    if (entryValue(entry) == answer) {
        praise(entry, false);
        return true;
    }

    const int x = drawing.maxX / 2;
    const int y = drawing.maxY / 7 * 6;
    setTextScale(4);
    pc::outtextxy(x, y, TryAgain);
    say(TryAgain);
    beep(230, 40);
    pauseUnits(3);
    beep(150, 40);
    setTextScale(8);
    blinkQuestionMark(e.x, e.y);
    // The blinking needed scale 8, so scale 4 has to come back to erase the message at the size it
    // was drawn, and scale 8 once more for the entry.
    setTextScale(4);
    eraseText(x, y, TryAgain);
    setTextScale(8);
    pc::setcolor(drawing.foregroundColour);
    readText(e.x, e.y, 0, EntryMaxLen, entry);
    if (entryValue(entry) == answer) {
        praise(entry, true);
        return true;
    }

    const Point at = answerPoint();
    drawBoldText(at.x, at.y, 0, answerText);
    sayFormat("%d is more.", answer);
    // The numbers go over in the order they were asked, so the left group of bars belongs to the
    // left number.
    showMoreBars(a, b);
    return false;
}

void showMoreBars(int a, int b) {
    const int cellW = drawing.maxX / 70;
    const int cellH = drawing.maxY / 34;
    drawing.unitX = word(cellW);
    drawing.unitY = word(cellH);
    // Both groups share one top edge, so the larger number reaches at least as far down. Level 4
    // stops at 54 and keeps the lower start; 74 bars fill 15 rows and get the higher one.
    const int top = a > HighStartAbove || b > HighStartAbove ? cellH * 5 : cellH * 8;
    drawBarGroup(a, cellW * 8, top, cellW, cellH);
    // Five bars with their gaps are 9 cells wide, so the groups cover cells 8 to 17 and 54 to 63
    // of the 70 across.
    drawBarGroup(b, cellW * 54, top, cellW, cellH);
    drawing.unitX = word(drawing.maxX / 10);
    drawing.unitY = word(drawing.maxY / 12);
    pressSpaceBar(3);
}
