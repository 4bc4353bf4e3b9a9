/*
 * Poses one column addition and checks it digit by digit. runColumnAddition picks the numbers,
 * fills a Column and draws it, then askOnes and, for a sum of two digits, askTens each allow two
 * tries through readOneDigit. A second miss goes to countUpSum, which counts the whole sum out in
 * squares, and no further digit is asked. The grid units in the shared drawing state are changed
 * on the way and set back at the end, so code between those points must not assume the standard
 * grid.
 */
#include "activities/column_addition.h"

#include <cstring>

#include "activities/tens_and_ones.h"
#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

// Up to 3 typed characters and the terminator.
constexpr int AnswerBytes = 4;
constexpr int AnswerMaxLen = 2;

// The tone of each addend's row of squares in the count-out, a0 first.
constexpr int AddendTones[4] = {1130, 930, 730, 530};

// One problem, filled in by runColumnAddition and read-only from then on. addends[0] holds a
// random number even when three addends are shown, so it may be used only after checking
// addendCount; sum already leaves it out in that case.
struct Column {
    int addendCount = 3;
    int addends[4] = {};  // a0 (shown with four addends only) to a3
    int sum = 0;
    int x = 0;  // centre of the column
    int w = 0;  // the column's line unit, maxY / 24
};

int messageX() {
    return drawing.maxX / 5;
}
int messageY() {
    return drawing.maxY / 12 * 11;
}
// The height at which digits are typed and redrawn, inside the box that spans 15w to 19w: with w =
// 20 that is 330, in a box from 300 to 380.
int entryY(const Column& c) {
    return word(16 * c.w + c.w / 2);
}

// The blinking mark, up to three keys, then at most one character: the value of what was typed.
// The problem has one answer text, kept between the tries and the digits: the entry shows what it
// holds and erases it at the first key, and Enter alone reads it again.
int readOneDigit(int x, int y, char (&answer)[AnswerBytes]) {
    blinkQuestionMark(x, y);
    readDigits(x, y, 0, AnswerMaxLen, answer);
    requireOneDigit(answer, x, y, 6);
    return entryValue(answer);
}

void drawDigit(int x, int y, int value) {
    char text[8];
    pc::itoa(value, text, 10);
    drawBoldText(x, y, 0, text);
}

void sayYes(int colour) {
    setColourIfColourMode(colour);
    setTextScale(6);
    pc::outtextxy(messageX(), messageY(), "Yes!");
    say("Yes!");
    beep(880, 40);
    pauseUnits(10);
    eraseText(messageX(), messageY(), "Yes!");
}

void sayTryAgain() {
    beep(187, 40);
    setTextScale(3);
    pc::outtextxy(messageX(), messageY(), "Please try again.");
    say("Please try again.");
    setTextScale(6);
}

// Goes back to scale 3 because the erasure has to match the size the message was drawn in, then
// returns to the 6 that the digits use.
void eraseTryAgain() {
    setTextScale(3);
    eraseText(messageX(), messageY(), "Please try again.");
    setTextScale(6);
}

// Passes 0 for a hidden first addend; its stored random value would otherwise be counted into the
// total.
void countOut(const Column& c) {
    countUpSum(c.addendCount == 4 ? c.addends[0] : 0, c.addends[1], c.addends[2], c.addends[3]);
}

void drawColumn(const Column& c) {
    const int maxX = drawing.maxX;
    const int x = c.x;
    const int w = c.w;
    // The rows are fixed at 3w, 6w, 9w and 12w, so a column of three leaves the top row empty and
    // the line, the plus sign and the boxes stay where they are.
    if (c.addendCount == 4)
        drawDigit(x, 3 * w, c.addends[0]);
    drawDigit(x, 6 * w, c.addends[1]);
    drawDigit(x, 9 * w, c.addends[2]);
    drawDigit(x, 12 * w, c.addends[3]);

    setTextScale(4);
    setColourIfColourMode(2);
    pc::rectangle(x - maxX / 24, 15 * w, x + maxX / 24, 19 * w);
    // The tens box appears only for sums from 10 up, the same test that later decides whether
    // askTens runs; the two must agree.
    if (c.sum >= 10)
        pc::rectangle(x - maxX / 6 + maxX / 25, 15 * w, x - maxX / 12 + maxX / 30, 19 * w);
    pc::setcolor(drawing.foregroundColour);
    pc::outtextxy(maxX / 40 * 9, entryY(c), c.sum >= 10 ? "Fill in the boxes..." : "Fill in the box...");
    const char* lead = c.sum >= 10 ? "Fill in the boxes." : "Fill in the box.";
    if (c.addendCount == 4) {
        sayFormat("%s %d plus %d plus %d plus %d equals what?", lead, c.addends[0], c.addends[1],
                  c.addends[2], c.addends[3]);
    } else {
        sayFormat("%s %d plus %d plus %d equals what?", lead, c.addends[1], c.addends[2], c.addends[3]);
    }

    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    pc::moveto(x - 7 * (maxX / 48), 14 * w + w / 4);
    pc::lineto(x + maxX / 24, 14 * w + w / 4);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);

    setTextScale(6);
    drawBoldText(x - 3 * (maxX / 24), 12 * w + w / 10, 0, "+");
}

// The ones digit, one or two tries; false when it was missed twice (the sum has then been counted out).
bool askOnes(const Column& c, char (&answer)[AnswerBytes]) {
    // For a sum of 17 this is 7, and askTens asks for the remaining 1.
    const int ones = c.sum % 10;
    const int y = entryY(c);
    if (readOneDigit(c.x, y, answer) == ones) {
        drawDigit(c.x, y, ones);
        sayYes(58 + pc::rand() % 6);
        return true;
    }
    sayTryAgain();
    const int second = readOneDigit(c.x, y, answer);
    eraseTryAgain();
    if (second == ones) {
        drawDigit(c.x, y, ones);
        sayYes(57 + pc::rand() % 6);
        return true;
    }
    // The count-out clears the boxes and shows the complete sum, so the false result also makes
    // the caller skip the tens question.
    countOut(c);
    beep(2000, 40);
    return false;
}

// Writes the tens digit beside the ones, then again at scale 3 half a line unit above the first
// number shown: with w = 20 that is y = 50 for four addends and 110 for three. The message is not
// erased afterwards.
void acceptTens(const Column& c, int tens) {
    const int maxX = drawing.maxX;
    const int tensX = c.x - 2 * (maxX / 24);
    drawDigit(tensX, entryY(c), tens);
    setTextScale(3);
    // The carried figure, small above the first number shown.
    drawDigit(tensX, c.addendCount == 4 ? 3 * c.w - c.w / 2 : 6 * c.w - c.w / 2, tens);
    setTextScale(4);
    setColourIfColourMode(57 + pc::rand() % 6);
    pc::outtextxy(messageX(), messageY(), "You got it!");
    say("You got it!");
    pauseUnits(30);
    pc::setcolor(drawing.foregroundColour);
}

void askTens(const Column& c, char (&answer)[AnswerBytes]) {
    const int maxX = drawing.maxX;
    const int tens = c.sum / 10;
    const int y = entryY(c);
    setTextScale(6);
    if (readOneDigit(c.x - 3 * (maxX / 24) + maxX / 25, y, answer) == tens) {
        acceptTens(c, tens);
        return;
    }
    sayTryAgain();
    const int second = readOneDigit(c.x - 2 * (maxX / 24), y, answer);
    eraseTryAgain();
    if (second == tens) {
        acceptTens(c, tens);
        return;
    }
    countOut(c);
    beep(2000, 20);
}

}  // namespace

void runColumnAddition(int addendCount) {
    drawing.unitY = word(drawing.maxY / 12);
    pc::clearviewport();
    pc::srand(static_cast<unsigned>(pc::time()));

    Column c;
    c.addendCount = addendCount;
    // Each addend is 1 to 9, then the middle one of the three is drawn again as 0 to 9, so it
    // alone can be zero. Sums run from 2 to 27 with three addends and from 3 to 36 with four,
    // which keeps the tens digit at 3 or less.
    for (int& addend : c.addends) addend = pc::rand() % 9 + 1;
    c.addends[2] = pc::rand() % 10;
    c.sum = c.addends[1] + c.addends[2] + c.addends[3] + (addendCount == 4 ? c.addends[0] : 0);

    drawHeadingBanner(58);
    c.x = drawing.maxX / 10 * 6;
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(6);
    drawing.unitY = word(drawing.maxY / 24);
    // A copy, so that countUpSum's changes to unitY do not move the column's rows.
    c.w = drawing.unitY;
    drawColumn(c);

    char answer[AnswerBytes] = {};
    if (askOnes(c, answer) && c.sum >= 10)
        askTens(c, answer);

    drawing.unitX = word(drawing.maxX / 10);
    drawing.unitY = word(drawing.maxY / 12);
}

// Three counters run together: total is the true count, o the figure for the ones box, and r part
// of the x position in the lower row of squares. Since o and r both grow by one step per unit, the
// squares lie 2u apart, from 48u for the first to 66u for the tenth.
void countUpSum(int a0, int a1, int a2, int a3) {
    const int maxX = drawing.maxX;
    const int maxY = drawing.maxY;
    drawing.unitX = word(maxX / 70);
    drawing.unitY = word(maxY / 34);
    const int u = drawing.unitX;
    const int v = drawing.unitY;
    clearBox(0, 15 * (maxY / 24), maxX / 20 * 18, 19 * (maxY / 24));
    setTextScale(6);

    // These three repeat the column's centre, entryY and the tensX of acceptTens, so the running
    // count appears where the digits were typed. Change them together.
    const int onesX = maxX / 10 * 6;
    const int pointY = 16 * (maxY / 24) + (maxY / 24) / 2;
    const int tensX = onesX - 2 * (maxX / 24);

    int o = 1;
    int total = 0;
    int r = 46 * u;
    const int accumulatorY = 23 * v;
    char onesText[8] = "";
    char tensText[8] = "";
    // Erases the old tens figure only when the new one differs; tensText remembers what is on the
    // screen and is empty until the first ten.
    auto showTens = [&](int tens) {
        char text[8];
        pc::itoa(tens, text, 10);
        if (tensText[0] != '\0' && std::strcmp(text, tensText) != 0)
            eraseText(tensX, pointY, tensText);
        std::strcpy(tensText, text);
        pc::outtextxy(tensX, pointY, tensText);
    };

    const int addends[4] = {a0, a1, a2, a3};
    for (int k = 0; k < 4; ++k) {
        for (int unit = 0; unit < addends[k]; ++unit) {
            invertCell(47 * u + 2 * u * unit, (5 + 4 * k) * v);
            total = word(total + 1);
            beep(AddendTones[k], 40);
            pauseUnits(3);

            // o reaches 10 at totals 10, 20 and 30: the ones box shows 0 and the tens figure goes
            // up, while the full row of squares stays.
            if (o == 10) {
                std::strcpy(onesText, "0");
                showTens(total / 10);
            } else if (o == 11) {
                // The eleventh unit starts a new row: o returns to 1 and r drops by ten steps,
                // from 56u to 46u, which puts the square back at 48u. The rod is made here and not
                // at ten, so a sum of exactly 20 ends with one rod and a full row.
                o = 1;
                std::strcpy(onesText, "1");
                r -= 10 * u;
                if (total == 11 || total == 21 || total == 31) {
                    // The full row of ten is carried off to the tens while the count stands at ten.
                    pc::outtextxy(onesX, pointY, "0");
                    makeTenRod(total / 10, 40 * u, 16 * v);
                    eraseText(onesX, pointY, "0");
                }
                showTens(total / 10);
            } else {
                pc::itoa(o, onesText, 10);
            }

            pc::outtextxy(onesX, pointY, onesText);
            invertCell((o + 1) * u + r, accumulatorY);
            beep(330, k == 0 ? 80 : 40);
            pauseUnits(5);
            ++o;
            r += u;
            eraseText(onesX, pointY, onesText);
        }
    }

    // Each pass erases the ones figure but keeps its text, so the final one has to be written once
    // more.
    pc::outtextxy(onesX, pointY, onesText);
    drawing.unitX = word(maxX / 10);
    drawing.unitY = word(maxY / 12);
    pressSpaceBar(3);
}
