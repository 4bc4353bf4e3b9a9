/*
 * Steps a clock dial through times of day, one per key, writing each in digits and in words and
 * reading the words aloud. runClockDemo owns the dial and both hands: it draws a hand, lets
 * showTime write, speak and wait, then takes the hand away by drawing it again in colour 0 with
 * the same arguments. showTime treats its two texts the same way, and its false result on Esc ends
 * the demonstration with the picture left standing. askClockDemo puts a yes-or-no question in
 * front of it all.
 */
#include "activities/clock_demo.h"

#include <cstdio>

#include "activities/clock_face.h"
#include "model/program_state.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

const char HourWords[12][7] = {"One",   "Two",   "Three", "Four", "Five",   "Six",
                               "Seven", "Eight", "Nine",  "Ten",  "Eleven", "Twelve"};
const char QuarterSuffixes[4][12] = {" O'clock", "-fifteen", "-thirty", "-forty-five"};

void formatTimeWords(int hour, int quarter, char (&words)[TimeWordsBytes]) {
    // Ended first, so the early return for an hour or quarter out of range leaves an empty text
    // and no table is indexed.
    words[0] = '\0';
    if (hour < 1 || hour > 12 || quarter < 0 || quarter > 3)
        return;
    // Each entry is read only up to its own width: six letters of an hour, eleven of a suffix.
    std::snprintf(words, sizeof words, "%.6s%.11s", HourWords[hour - 1], QuarterSuffixes[quarter]);
}

namespace {

constexpr int DialRadius = 150;
constexpr int DialScale = 4;
constexpr int DigitsScale = 7;
constexpr int WordsScale = 4;
constexpr int PromptScale = 3;

struct Dial {
    int x = 0;
    int y = 0;
};

Dial demoDial() {
    return Dial{drawing.maxX / 4, drawing.maxY / 2};
}

void drawTimeTexts(const char* digits, const char* words) {
    setTextScale(DigitsScale);
    pc::outtextxy(drawing.maxX / 4 * 3, drawing.maxY / 12 * 5, digits);
    setTextScale(WordsScale);
    pc::outtextxy(drawing.maxX / 4 * 3, drawing.maxY / 12 * 7, words);
}

// One time of the demonstration, already on the dial: the tone, the time in digits and in words, and
// the key. Returns false on Esc, with everything left standing; otherwise erases the two texts.
bool showTime(int hour, int quarter) {
    beep(440 + 40 * hour, 40);
    char digits[8];
    // The whole hour has its own branch because %d would print its minutes as a single 0; the
    // quarters give 15, 30 or 45, two digits as they are.
    if (quarter == 0) {
        std::snprintf(digits, sizeof digits, "%d:00", hour);
    } else {
        std::snprintf(digits, sizeof digits, "%d:%d", hour, 15 * quarter);
    }
    char words[TimeWordsBytes];
    formatTimeWords(hour, quarter, words);
    drawTimeTexts(digits, words);
    sayAfresh(words);
    if (pc::getch() == KeyEsc)
        return false;
    // Erasing is a second drawing in colour 0, so it needs the same strings; drawTimeTexts sets
    // both scales itself, which makes the second pass cover the first.
    pc::setcolor(0);
    drawTimeTexts(digits, words);
    pc::setcolor(drawing.foregroundColour);
    return true;
}

}  // namespace

void runClockDemo() {
    pc::clearviewport();
    drawHeadingBanner(3);
    const Dial dial = demoDial();
    drawClockFace(dial.x, dial.y, DialRadius, DialScale);
    drawMinuteHand(1, dial.x, dial.y, DialRadius, 12);
    setTextScale(PromptScale);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::outtextxy(drawing.maxX / 3 * 2, drawing.maxY / 12 * 11, "Press space-bar or Esc");
    say("Press the space bar, or Escape.");

    // The whole hours 1 to 11 under the minute hand standing at 12.
    for (int hour = 1; hour <= 11; ++hour) {
        // Stopping at 11 keeps the hour hand off the standing minute hand, which erasing it at 12
        // would wipe out. Erasing also blanks the centre circle, and the next hand drawn puts it
        // back.
        drawHourHand(1, dial.x, dial.y, DialRadius, hour, 0);
        if (!showTime(hour, 0))
            return;
        drawHourHand(0, dial.x, dial.y, DialRadius, hour, 0);
    }
    drawMinuteHand(0, dial.x, dial.y, DialRadius, 12);

    // Every quarter hour from 1:00 to 12:45, both hands moving.
    for (int hour = 1; hour <= 12; ++hour) {
        for (int quarter = 0; quarter <= 3; ++quarter) {
            // Quarters 0 to 3 become dial positions 0, 3, 6 and 9; position 0 points the same way
            // as 12.
            drawMinuteHand(1, dial.x, dial.y, DialRadius, 3 * quarter);
            drawHourHand(1, dial.x, dial.y, DialRadius, hour, 15 * quarter);
            if (!showTime(hour, quarter))
                return;
            // Both hands are erased with the arguments they were drawn with; a different minute
            // value would move the tip and leave part of the old hand behind.
            drawHourHand(0, dial.x, dial.y, DialRadius, hour, 15 * quarter);
            drawMinuteHand(0, dial.x, dial.y, DialRadius, 3 * quarter);
        }
    }
}

void askClockDemo() {
    pc::clearviewport();
    drawColourFrame(drawing.maxX / 4, drawing.maxY / 10 * 3, drawing.maxX / 4 * 3, drawing.maxY / 10 * 8, 9,
                    59);
    setTextScale(4);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 10 * 4 + drawing.maxY / 20, "See Clock Demo?");
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 5 * 3, "y = yes    n = no");
    say("See the clock demo? Press y for yes, or n for no.");
    const int key = pc::getch();
    if (key == 'y' || key == 'Y')
        runClockDemo();
}
