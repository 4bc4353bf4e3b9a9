/*
 * Asks one number sentence, such as 3 + 4 = 7, with one of its three numbers replaced by an empty
 * box, and allows two tries. Control runs from laying out the sentence, through reading and
 * judging the entry, to praise or, after a second miss, to the correct number and rows of
 * counters. The praise depends on state.praiseStep, which outlives a single problem and is raised
 * only once the praise has been given. The steps also share the text scale: 8 for the sentence and
 * the digits, smaller for messages, so it is set back to 8 before digits are read again.
 */
#include "activities/sentence_problem.h"

#include <cstdio>

#include "activities/stacked_problem.h"
#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/entry.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

// The answer takes up to four keys and its terminator.
constexpr int AnswerMaxLen = 3;
constexpr int AnswerBytes = AnswerMaxLen + 2;
// The decimal text of any 16-bit value.
constexpr int NumberTextBytes = 8;
// "Yes! Yes! Yes! " + a first name of up to 17 characters + " !".
constexpr int MessageBytes = 40;
constexpr int CountersPerRow = 5;

const char* operationSign(Operation operation) {
    return operation == Operation::Subtraction ? "-" : operation == Operation::Multiplication ? "x" : "+";
}

// The praise grows with the right answers already praised in the set.
void praiseMessage(char (&message)[MessageBytes]) {
    // A step of 0 gives one "Yes!" and 2 gives three; from 3 on the student's first name joins
    // them. The precision limits how much of the name field is read, and snprintf cuts whatever
    // would not fit the message.
    switch (state.praiseStep) {
        case 0:
            std::snprintf(message, sizeof message, "Yes!");
            break;
        case 1:
            std::snprintf(message, sizeof message, "Yes! Yes!");
            break;
        case 2:
            std::snprintf(message, sizeof message, "Yes! Yes! Yes!");
            break;
        default:
            std::snprintf(message, sizeof message, "Yes! Yes! Yes! %.*s !",
                          fieldLength(state.studentFirst, NameFieldBytes), state.studentFirst);
            break;
    }
}

// Must run before praiseStep is raised. It changes over at the same step as praiseMessage, so the
// tune first plays along with the name, on the fourth right answer.
void praiseTonesOrStreak() {
    if (state.praiseStep < 3) {
        beep(880, 80);
        pauseUnits(3);
        beep(1080, 80);
    } else {
        playTune(StreakTune);
    }
}

// The inside of the box, sized from the entry point's y itself.
void clearAnswerBox(int x, int y) {
    // Since y is both position and measure, these fractions suit only the height of the sentence
    // line. With maxY 479 that line is at 235 and the cleared band runs from 212 to 274, inside
    // the frame drawn from 203 to 293.
    clearBox(x - drawing.maxX / 48, y - y / 10, x + drawing.maxX / 48, y + y / 6);
}

void praiseFirstTry(int x, int y, const char* answerText) {
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    drawBoldText(x, y, 0, answerText);
    char message[MessageBytes] = {};
    praiseMessage(message);
    setTextScale(5);
    const int messageX = drawing.maxX / 2;
    const int messageY = drawing.maxY / 6 * 5;
    pc::outtextxy(messageX, messageY, message);
    say(message);
    praiseTonesOrStreak();
    pauseUnits(20);
    // Erase before changing the scale: the message has to be removed at the size it was drawn.
    eraseText(messageX, messageY, message);
    if (state.praiseStep >= 3) {
        // "Yes! Yes!" stays while the name floats away up and to the right.
        pc::outtextxy(messageX, messageY, "Yes! Yes!");
        // Picks 58 to 63 for the floating name alone; the foreground colour is restored after it.
        setColourIfColourMode(58 + pc::rand() % 6);
        char name[NameFieldBytes + 1] = {};
        copyField(name, sizeof name, state.studentFirst, NameFieldBytes);
        floatTextAway(drawing.maxX / 2 + drawing.maxX / 5, messageY, name);
        pc::setcolor(drawing.foregroundColour);
    }
    setTextScale(8);
    state.praiseStep = word(state.praiseStep + 1);
}

// A right second try advances praiseStep just as a first try does. The message sits higher on the
// screen here, and a name in it is erased with the rest instead of floating away.
void praiseSecondTry(int x, int y, const char* answerText) {
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    drawBoldText(x, y, 0, answerText);
    char message[MessageBytes] = {};
    praiseMessage(message);
    setTextScale(5);
    const int messageX = drawing.maxX / 2;
    const int messageY = drawing.maxY / 4 * 3;
    pc::outtextxy(messageX, messageY, message);
    say(message);
    praiseTonesOrStreak();
    state.praiseStep = word(state.praiseStep + 1);
    pauseUnits(20);
    eraseText(messageX, messageY, message);
    setTextScale(8);
    pc::setcolor(drawing.foregroundColour);
}

// One number's counters: bars growing rightwards from (x, y), a new row under the first every five.
void drawCounterGroup(int count, int x, int y, int colour) {
    const int u = drawing.unitX;
    const int v = drawing.unitY;
    const int rowStep = drawing.maxX / 70 * 2;  // the horizontal unit sets the row step
    pc::setfillstyle(pc::SolidFill, drawing.colourMode == 1 ? colour : drawing.foregroundColour);
    int barX = x;
    int barY = y;
    for (int n = 0; n < count; ++n) {
        // The test on n > 0 keeps the first bar on the starting row. Seven counters give five
        // bars, then two below. A count of zero draws nothing.
        if (n > 0 && n % CountersPerRow == 0) {
            barX = x;
            barY = word(barY + rowStep);
        }
        pc::bar(barX, barY, word(barX + u), word(barY + v));
        barX = word(barX + 2 * u);
    }
}

}  // namespace

bool runSentenceProblem(HiddenNumber hiddenNumber, Operation operation, int level) {
    pc::cleardevice();
    drawHeadingBanner(58);
    pc::srand(static_cast<unsigned>(pc::time()));
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(4);
    drawing.unitX = word(drawing.maxX / 12);
    drawing.unitY = word(drawing.maxY / 10);
    const int u = drawing.unitX;
    const int v = drawing.unitY;
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 8, "Fill in the box...");
    say("Fill in the box.");
    setTextScale(8);
    const Operands operands = generateOperands(operation, level, true);

    const int lineY = 5 * v;
    drawBoldText(4 * u + u / 5, lineY, 0, operationSign(operation));
    drawBoldText(8 * u + u / 5, lineY, 0, "=");
    // Used as an index into the arrays below, so the enum's values must be 0, 1 and 2 in the order
    // first, second, result.
    const int hidden = static_cast<int>(hiddenNumber);
    // With maxX 639, u is 53: the first box spans 70 to 151 and its number is centred at 116.
    const int boxLefts[3] = {u + u / 3, 5 * u + u / 2, 9 * u + u / 4};
    const int boxRights[3] = {3 * u - u / 6, 7 * u - u / 5, 11 * u - u / 4};
    pc::rectangle(boxLefts[hidden], 4 * v + v / 3, boxRights[hidden], 6 * v + v / 4);
    const int numberXs[3] = {2 * u + u / 5, 6 * u + u / 5, 10 * u};
    const int markXs[3] = {2 * u + u / 5, 6 * u + u / 6, 10 * u + u / 7};
    const int values[3] = {operands.first, operands.second, operands.result};
    char text[NumberTextBytes] = {};
    for (int i = 0; i < 3; ++i) {
        if (i == hidden)
            continue;
        pc::itoa(values[i], text, 10);
        drawBoldText(numberXs[i], lineY, 0, text);
    }
    sayNumberSentence(values[0], operationSign(operation), values[1], values[2], hidden);
    blinkQuestionMark(markXs[hidden], lineY);
    return checkSentenceAnswer(values[hidden], operands.first, operands.second, operands.result,
                               numberXs[hidden], lineY);
}

// Expects scale 8 and the box already drawn, with x and y at the centre of the hidden number.
// Returns true on either try; a second miss shows the answer and returns false, leaving praiseStep
// unchanged.
bool checkSentenceAnswer(int answer, int first, int second, int result, int x, int y) {
    char answerText[AnswerBytes] = {};
    readDigits(x, y, 0, AnswerMaxLen, answerText);
    if (entryValue(answerText) == answer) {
        praiseFirstTry(x, y, answerText);
        return true;
    }
    clearAnswerBox(x, y);
    const int messageX = drawing.maxX / 2;
    const int messageY = drawing.maxY / 5 * 4;
    setTextScale(4);
    pc::outtextxy(messageX, messageY, "Please try again.");
    say("Please try again.");
    beep(230, 40);
    pauseUnits(3);
    beep(150, 40);
    setTextScale(8);
    blinkQuestionMark(x, y);
    // Back to the message's own scale for the erase, as the question mark blinked at 8.
    setTextScale(4);
    eraseText(messageX, messageY, "Please try again.");
    setTextScale(8);
    pc::setcolor(drawing.foregroundColour);
    readDigits(x, y, 0, AnswerMaxLen, answerText);
    pauseUnits(10);
    if (entryValue(answerText) == answer) {
        praiseSecondTry(x, y, answerText);
        return true;
    }
    beep(187, 40);
    clearAnswerBox(x, y);
    char correctText[NumberTextBytes] = {};
    pc::itoa(answer, correctText, 10);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    drawBoldText(x, y, 0, correctText);
    sayFormat("The answer is %s.", correctText);
    pauseUnits(20);
    drawCounterGroups(first, second, result);
    return false;
}

// Replaces the grid units set by runSentenceProblem, and must do so before drawCounterGroup, which
// takes its bar size from them. Five bars and their gaps cover nine units, so the groups span
// columns 8 to 17, 32 to 41 and 54 to 63 of 70 and stay apart.
void drawCounterGroups(int first, int second, int result) {
    drawing.unitX = word(drawing.maxX / 70);
    drawing.unitY = word(drawing.maxY / 34);
    const int u = drawing.unitX;
    const int v = drawing.unitY;
    drawCounterGroup(first, 8 * u, 22 * v, 57);
    drawCounterGroup(second, 32 * u, 22 * v, 59);
    drawCounterGroup(result, 54 * u, 22 * v, 59);
    pressSpaceBar(3);
}
