/*
 * Runs a column problem from random numbers to feedback, and supplies the operand generator and
 * the sliding text to other activities. runStackedProblem seeds, draws two of the three numbers
 * and hands the hidden one to checkStackedAnswer, which ends in praiseFirstTry, praiseSecondTry or
 * drawCounterRows. The praise is chosen by state.praiseStep, which goes up only after a right
 * answer. Positions depend on the units in the shared drawing state, which drawCounterRows
 * replaces with smaller ones, so a value needed in the old units must be worked out before that
 * call.
 */
#include "activities/stacked_problem.h"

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

// The answer takes up to four keys and its terminator.
constexpr int AnswerMaxLen = 3;
// AnswerMaxLen is the last key's index, not a count: keys fill indexes 0 to 3 and the terminator
// takes index 4.
constexpr int AnswerBytes = AnswerMaxLen + 2;
// The decimal text of any 16-bit value.
constexpr int NumberTextBytes = 8;
// "Go " + a first name of up to 17 characters + " !".
constexpr int MessageBytes = 40;
// The first-try praise of a set's fourth right answer plays the rising start of the arpeggio.
constexpr int ArpeggioPraiseNotes = 8;
constexpr int CountersPerRow = 10;

const char* operationSign(Operation operation) {
    return operation == Operation::Subtraction ? "-" : operation == Operation::Multiplication ? "x" : "+";
}

// Levels below 1 play as 1 and levels above highest as highest, so with highest 4 a level of 0
// gives 1 and 9 gives 4.
int clampLevel(int level, int highest) {
    return level < 1 ? 1 : level > highest ? highest : level;
}

// The precision limits how much of studentFirst is copied, and snprintf cuts the text to the
// buffer and terminates it.
void buildGoMessage(char (&message)[MessageBytes]) {
    std::snprintf(message, sizeof message, "Go %.*s !", fieldLength(state.studentFirst, NameFieldBytes),
                  state.studentFirst);
}

void slideAtPraiseHeight(const char* text) {
    say(text);
    slideTextRight(drawing.maxX / 2, drawing.maxY / 12 * 11, drawing.maxX, text);
}

void praiseTones() {
    beep(880, 80);
    pauseUnits(3);
    beep(1080, 80);
}

void playArpeggioPraise() {
    playTune(ArpeggioTune.frequencies, ArpeggioTune.durations, ArpeggioPraiseNotes);
}

// The typed answer stays in the box, bold and right-justified at the entry point.
void redrawAnswer(int x, int y, const char* answerText) {
    pc::settextjustify(pc::RightText, pc::VCenterText);
    drawBoldText(x, y, 0, answerText);
}

// Steps 0 to 2 show a fixed cheer and then two tones. From step 3 on the switch only builds the
// message, and the second half slides it, adds a large "Yes!" and plays the arpeggio. Nothing here
// sets praiseStep back, so later right answers keep getting the message with the name.
void praiseFirstTry(int x, int y, const char* answerText) {
    redrawAnswer(x, y, answerText);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(5);
    char message[MessageBytes] = {};
    switch (state.praiseStep) {
        case 0:
            setColourIfColourMode(58 + pc::rand() % 6);
            slideAtPraiseHeight("Yes!");
            break;
        case 1:
            setColourIfColourMode(57 + pc::rand() % 6);
            pc::outtextxy(drawing.maxX / 2, drawing.maxY / 10 * 9, "Yes! Yes!");
            say("Yes! Yes!");
            break;
        case 2:
            setColourIfColourMode(57 + pc::rand() % 6);
            slideAtPraiseHeight("Go! Go!");
            break;
        default:
            buildGoMessage(message);
            break;
    }
    pc::setcolor(drawing.foregroundColour);
    if (state.praiseStep < 3) {
        praiseTones();
        pauseUnits(30);
    } else {
        setTextScale(5);
        // The colour is chosen here and not in the switch, because foregroundColour has been put
        // back in between.
        setColourIfColourMode(58 + pc::rand() % 6);
        say(message);
        slideTextRight(drawing.maxX / 2, drawing.maxY / 10 * 9, drawing.maxX, message);
        setTextScale(7);
        drawBoldText(drawing.maxX / 4, drawing.maxY / 2, 0, "Yes!");
        say("Yes!");
        playArpeggioPraise();
        pc::setcolor(drawing.foregroundColour);
    }
    state.praiseStep = word(state.praiseStep + 1);
    setTextScale(8);
}

// Follows the steps of praiseFirstTry with less show: from step 3 on the message stands still and
// there is no large "Yes!".
void praiseSecondTry(int x, int y, const char* answerText) {
    // The justification is what the second entry left: right after Enter, centred after four keys.
    drawBoldText(x, y, 0, answerText);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(5);
    switch (state.praiseStep) {
        case 0:
            setColourIfColourMode(57 + pc::rand() % 6);
            slideAtPraiseHeight("Yes!");
            break;
        case 1:
            setColourIfColourMode(57 + pc::rand() % 6);
            pc::outtextxy(drawing.maxX / 2, drawing.maxY / 10 * 9, "Yes! Yes!");
            say("Yes! Yes!");
            break;
        case 2:
            // The second try's third praise slides "Yes! Yes!" again, not "Go! Go!".
            setColourIfColourMode(57 + pc::rand() % 6);
            slideAtPraiseHeight("Yes! Yes!");
            break;
        default: {
            char message[MessageBytes] = {};
            buildGoMessage(message);
            setTextScale(5);
            setColourIfColourMode(58 + pc::rand() % 6);
            pc::outtextxy(drawing.maxX / 2, drawing.maxY / 10 * 9, message);
            say(message);
            break;
        }
    }
    pc::setcolor(drawing.foregroundColour);
    // Tested before praiseStep goes up, so the sound belongs to the cheer just shown; after the
    // increment, step 2 would already play the arpeggio.
    if (state.praiseStep < 3) {
        praiseTones();
    } else {
        playArpeggioPraise();
    }
    state.praiseStep = word(state.praiseStep + 1);
    pauseUnits(30);
    setTextScale(8);
    pc::setcolor(drawing.foregroundColour);
}

// One number's counters: bars growing leftwards from (x, y), a new row under the first every ten.
void drawCounterRow(int count, int x, int y) {
    const int u = drawing.unitX;
    const int v = drawing.unitY;
    // With maxX 639 the step is 9 * 2 = 18 pixels. A count of 23 makes rows of 10, 10 and 3, the
    // last one 36 pixels below the first.
    const int rowStep = drawing.maxX / 70 * 2;  // the horizontal unit sets the row step
    int barX = x;
    int barY = y;
    for (int n = 0; n < count; ++n) {
        // The test for n > 0 keeps the first bar in the first row, since 0 % 10 is 0 too.
        if (n > 0 && n % CountersPerRow == 0) {
            barX = x;
            barY = word(barY + rowStep);
        }
        pc::bar(barX, barY, word(barX + u), word(barY + v));
        // Moving by two units leaves a gap one bar wide between neighbours.
        barX = word(barX - 2 * u);
    }
}

}  // namespace

Operands generateOperands(Operation operation, int level, bool firstLevelNarrow) {
    Operands operands;
    if (operation == Operation::Multiplication) {
        // The coin is drawn first although it is used last. The order of the draws decides which
        // problem a seed gives, so moving a draw changes the problems.
        const int coin = pc::rand() % 2;
        int small = 0;
        int factor = 0;
        if (clampLevel(level, 2) == 1) {
            small = pc::rand() % 2 + 1;
            // The larger small factor gets the shorter range, which keeps level 1 products to 2 x
            // 6 = 12 at most. Level 2 reaches 5 x 4 = 20.
            factor = small == 2 ? pc::rand() % 6 + 1 : pc::rand() % 9 + 1;
        } else {
            small = pc::rand() % 3 + 3;
            factor = pc::rand() % 4 + 1;
        }
        // The coin only swaps the order: small 4 and factor 3 give 4 x 3 on 1 and 3 x 4 on 0, both
        // with the result 12.
        operands.first = coin == 1 ? small : factor;
        operands.second = coin == 1 ? factor : small;
        operands.result = small * factor;
        return operands;
    }
    int total = 0;
    int part = 0;
    switch (clampLevel(level, 4)) {
        case 1:
            if (firstLevelNarrow) {
                total = pc::rand() % 5 + 3;
                // The total is at least 3, so the modulus is at least 2 and never zero; part runs
                // from 1 to total - 1, which leaves at least 1 for the other number.
                part = pc::rand() % (total - 1) + 1;
            } else {
                total = pc::rand() % 6 + 3;
                // Here part can be 0, so a total of 8 may give 0 + 8 or 8 - 0. It stays below
                // total, so the other number is at least 1.
                part = pc::rand() % total;
            }
            break;
        case 2:
            total = pc::rand() % 9 + 3;
            part = pc::rand() % (total - 1) + 1;
            break;
        case 3:
            total = pc::rand() % 19 + 3;
            part = pc::rand() % (total - 1) + 1;
            break;
        default:
            total = pc::rand() % 25 + 3;
            part = pc::rand() % (total - 1) + 1;
            break;
    }
    // One draw serves both operations: total 9 and part 4 give 9 - 4 = 5 or 4 + 5 = 9. As part is
    // below total, a difference is never negative.
    if (operation == Operation::Subtraction) {
        operands = {total, part, total - part};
    } else {
        operands = {part, total - part, total};
    }
    return operands;
}

bool runStackedProblem(HiddenNumber hiddenNumber, Operation operation, int level) {
    pc::cleardevice();
    pc::srand(static_cast<unsigned>(pc::time()));
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    drawHeadingBanner(58);
    setTextScale(4);
    drawing.unitX = word(drawing.maxX / 12);
    drawing.unitY = word(drawing.maxY / 12);
    const int u = drawing.unitX;
    const int v = drawing.unitY;
    pc::outtextxy(drawing.maxX / 2, drawing.maxY / 9, "Fill in the box...");
    say("Fill in the box.");
    setTextScale(8);
    const Operands operands = generateOperands(operation, level, false);

    drawHeavyText(8 * u - u / 4, 6 * v, 0, operationSign(operation));
    pc::settextjustify(pc::RightText, pc::VCenterText);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    // The rule runs between the second and third boxes. With v = 39 it lies at 312 - 9 = 303, the
    // second box would end at 292 and the third starts at 312.
    pc::moveto(8 * u - u / 8, 8 * v - v / 4);
    pc::lineto(10 * u, 8 * v - v / 4);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    // The enumerator's value indexes boxTops, boxBottoms, rows and values, so these arrays must
    // keep the order first, second, result.
    const int hidden = static_cast<int>(hiddenNumber);
    const int boxTops[3] = {2 * v, 5 * v, 8 * v};
    const int boxBottoms[3] = {4 * v + v / 2, 7 * v + v / 2, 10 * v + v / 2};
    pc::rectangle(8 * u + u / 5, boxTops[hidden], 10 * u - u / 4, boxBottoms[hidden]);

    // A quarter unit inside the box's right edge, which is at 10 * u - u / 4; the numbers end here
    // and so line up by their last digits.
    const int numbersX = 9 * u + u / 2;
    const int rows[3] = {3 * v, 6 * v, 9 * v};
    const int values[3] = {operands.first, operands.second, operands.result};
    char text[NumberTextBytes] = {};
    for (int i = 0; i < 3; ++i) {
        if (i == hidden)
            continue;
        pc::itoa(values[i], text, 10);
        drawBoldText(numbersX, rows[i], 0, text);
    }
    sayNumberSentence(values[0], operationSign(operation), values[1], values[2], hidden);
    blinkQuestionMarkRight(numbersX, rows[hidden]);
    const bool right = checkStackedAnswer(values[hidden], operands.first, operands.second, operands.result,
                                          numbersX, rows[hidden]);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    return right;
}

// Returns at the first right entry. Each wrong one falls through, the first to the message and a
// new entry, the second to the solution and the counters.
bool checkStackedAnswer(int answer, int first, int second, int result, int x, int y) {
    char answerText[AnswerBytes] = {};
    readTextRight(x, y, 0, AnswerMaxLen, answerText);
    pc::settextjustify(pc::RightText, pc::VCenterText);
    if (entryValue(answerText) == answer) {
        praiseFirstTry(x, y, answerText);
        return true;
    }
    const int messageX = drawing.maxX / 10 * 6;
    const int messageY = drawing.maxY / 5 * 4;
    setTextScale(4);
    pc::outtextxy(messageX, messageY, "Please try again.");
    say("Please try again.");
    beep(230, 40);
    pauseUnits(3);
    beep(150, 40);
    // The "?" is drawn at the size of the numbers, while the message around it uses scale 4, hence
    // the changes back and forth.
    setTextScale(8);
    blinkQuestionMarkRight(x, y);
    setTextScale(4);
    // The message is erased by drawing it again in colour 0, which works only with the
    // justification, scale and position it was written with.
    pc::settextjustify(pc::RightText, pc::VCenterText);
    pc::setcolor(0);
    pc::outtextxy(messageX, messageY, "Please try again.");
    setTextScale(8);
    pc::setcolor(drawing.foregroundColour);
    readTextRight(x, y, 0, AnswerMaxLen, answerText);
    pauseUnits(10);
    if (entryValue(answerText) == answer) {
        praiseSecondTry(x, y, answerText);
        return true;
    }
    beep(187, 40);
    char correctText[NumberTextBytes] = {};
    pc::itoa(answer, correctText, 10);
    pc::settextjustify(pc::RightText, pc::VCenterText);
    drawBoldText(x, y, 0, correctText);
    sayFormat("The answer is %s.", correctText);
    pauseUnits(20);
    drawCounterRows(first, second, result);
    return false;
}

void drawCounterRows(int first, int second, int result) {
    // Must be set before drawCounterRow, which takes the size and spacing of its bars from the
    // drawing state.
    drawing.unitX = word(drawing.maxX / 70);
    drawing.unitY = word(drawing.maxY / 34);
    const int u = drawing.unitX;
    const int v = drawing.unitY;
    const int counts[3] = {first, second, result};
    // The tops lie at least 8 units apart, which leaves room for the three rows that the largest
    // number, 27, needs.
    const int tops[3] = {7 * v, 15 * v, 24 * v};
    for (int i = 0; i < 3; ++i) {
        pc::setfillstyle(pc::SolidFill, drawing.colourMode == 1 ? 59 : drawing.foregroundColour);
        drawCounterRow(counts[i], 39 * u, tops[i]);
    }
    pressSpaceBar(3);
}

void slideTextRight(int xStart, int y, int xEnd, const char* text) {
    // Kept because erasing switches to colour 0; each pass and the final text need the caller's
    // colour again.
    const int colour = pc::getcolor();
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    // A seventh of the distance; at least a pixel, so a short slide still ends.
    int step = (xEnd - xStart) / 7;
    if (step < 1)
        step = 1;
    int x = xStart;
    int i = 0;
    // The body runs at least once, even when xEnd lies left of xStart. From 319 to 639 the step is
    // 320 / 7 = 45, and nine passes draw at 319 to 679 with tones from 800 to 960, until x = 724
    // is past the limit of 694.
    do {
        pc::outtextxy(x, y, text);
        beep(800 + 20 * i, 40);
        pauseUnits(3);
        pc::setcolor(0);
        pc::outtextxy(x, y, text);
        pc::setcolor(colour);
        x = word(x + step);
        ++i;
    } while (x < xEnd + 55);
    pc::outtextxy(xEnd, y, text);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
}
