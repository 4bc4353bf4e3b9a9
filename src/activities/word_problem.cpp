#include "activities/word_problem.h"

#include <cstdio>
#include <cstring>

#include "activities/praise_burst.h"
#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/entry.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

// The story lines hold the longest texts two names of a full 12-byte field and the longest object
// word can give (a subtraction's third line: 46 characters).
constexpr int Line1Bytes = 40;
constexpr int Line2Bytes = 46;
constexpr int Line3Bytes = 50;
constexpr int SentenceBytes = 16;
// Up to 3 typed characters and the terminator.
constexpr int AnswerBytes = 4;
constexpr int AnswerMaxLen = 2;

enum Operation { Addition = 0, Subtraction = 1, Multiplication = 2 };

// A text built piece by piece inside a fixed buffer; a piece that does not fit is cut at the end.
template <int Bytes>
struct StoryText {
    char text[Bytes] = {};
    int length = 0;

    StoryText& add(const char* piece, int pieceBytes = Bytes) {
        for (int i = 0; i < pieceBytes && piece[i] != '\0' && length < Bytes - 1; ++i)
            text[length++] = piece[i];
        text[length] = '\0';
        return *this;
    }
    StoryText& add(int number) {
        char digits[8];
        pc::itoa(number, digits, 10);
        return add(digits);
    }
};

struct Counts {
    int a = 0;
    int b = 0;
};

// a then b, by the operation's row for the level; levels past the last row use that row, and levels
// below the first (a damaged record's 0) the first.
Counts drawCounts(int level, int operation) {
    struct Row {
        int aRange, aBase, bRange, bBase;
    };
    static constexpr Row Addition[4] = {{3, 2, 3, 2}, {5, 2, 5, 2}, {8, 2, 8, 2}, {14, 2, 13, 2}};
    static constexpr Row Subtraction[4] = {{5, 2, 5, 2}, {8, 2, 8, 2}, {14, 2, 14, 2}, {24, 2, 24, 2}};
    static constexpr Row Multiplication[3] = {{3, 2, 2, 2}, {4, 1, 4, 2}, {5, 1, 5, 2}};
    const Row* rows = operation == Operation::Subtraction      ? Subtraction
                      : operation == Operation::Multiplication ? Multiplication
                                                               : Addition;
    const int lastRow = operation == Operation::Multiplication ? 2 : 3;
    const int row = level < 1 ? 0 : level - 1 > lastRow ? lastRow : level - 1;
    Counts counts;
    counts.a = pc::rand() % rows[row].aRange + rows[row].aBase;
    counts.b = pc::rand() % rows[row].bRange + rows[row].bBase;
    return counts;
}

struct Screen {
    int u = 0;  // maxX / 70
    int v = 0;  // maxY / 10
    int entryX() const { return 20 * u; }
    int entryY() const { return 6 * v - v / 8; }
};

void drawAnswerBox(const Screen& s) {
    pc::rectangle(16 * s.u, 5 * s.v + s.v / 3, 24 * s.u, 7 * s.v - s.v / 4);
}

// One try: the blinking mark, up to three keys, one character only when the answer is 0. Every try
// starts from an empty entry, so Enter alone reads as 0.
int readAnswer(const Screen& s, int answer, char (&typed)[AnswerBytes]) {
    typed[0] = '\0';
    blinkQuestionMark(s.entryX() - state.maxX / 100, s.entryY());
    readDigits(s.entryX(), s.entryY(), 0, AnswerMaxLen, typed);
    if (answer == 0)
        requireOneDigit(typed, s.entryX(), s.entryY(), 6);
    return entryValue(typed);
}

void praiseAnswer(const Screen& s, const char* typed) {
    beep(880, 40);
    state.setCorrect = word(state.setCorrect + 1);
    drawBoldText(s.entryX(), s.entryY(), 0, typed);
    setColourIfColourMode(57 + pc::rand() % 7);
    setTextScale(6);
    pc::outtextxy(40 * s.u, s.entryY(), "Yes!");
    say("Yes!");
    praiseBurst(state.maxX / 2, state.maxY / 10 * 9, 5, 1 + pc::rand() % 3);
    pc::setcolor(state.foregroundColour);
}

}  // namespace

void runWordProblem(int level, int operation, const char* firstName, const char* secondName,
                    const char* object) {
    state.praiseStep = 0;
    pc::clearviewport();
    pc::srand(static_cast<unsigned>(pc::time()));

    Counts counts = drawCounts(level, operation);
    if (operation == Operation::Subtraction && counts.a < counts.b) {
        const int smaller = counts.a;
        counts.a = counts.b;
        counts.b = smaller;
    }
    const int a = counts.a;
    const int b = counts.b;
    const int answer = operation == Operation::Subtraction      ? word(a - b)
                       : operation == Operation::Multiplication ? word(a * b)
                                                                : word(a + b);

    constexpr int NameBytes = ProblemNameBytes;
    constexpr int ObjectBytes = WordProblemObjectBytes;
    StoryText<Line1Bytes> line1;
    StoryText<Line2Bytes> line2;
    StoryText<Line3Bytes> line3;
    const char* sign = " + ";
    switch (operation) {
        case Operation::Subtraction:
            line1.add(firstName, NameBytes).add(" had ").add(a).add(" ").add(object, ObjectBytes).add(".");
            line2.add(firstName, NameBytes)
                .add(" gave ")
                .add(b)
                .add(" ")
                .add(object, ObjectBytes)
                .add(" to ");
            line2.add(secondName, NameBytes);
            line3.add("How many ").add(object, ObjectBytes).add(" does ").add(firstName, NameBytes);
            line3.add(" have left?");
            sign = " - ";
            break;
        case Operation::Multiplication:
            line1.add(firstName, NameBytes).add(" has ").add(a).add(" ").add(object, ObjectBytes).add(".");
            line2.add(secondName, NameBytes).add(" has ").add(b).add(" times as many.");
            line3.add("How many ").add(object, ObjectBytes).add(" does ").add(secondName, NameBytes);
            line3.add(" have?");
            sign = " x ";
            break;
        default:
            line1.add(firstName, NameBytes).add(" has ").add(a).add(" ").add(object, ObjectBytes).add(".");
            line2.add(secondName, NameBytes).add(" has ").add(b).add(" ").add(object, ObjectBytes).add(".");
            line3.add("How many ").add(object, ObjectBytes).add(" do they have together?");
            break;
    }

    drawHeadingBanner(60);
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    setTextScale(4);
    state.unitY = word(state.maxY / 10);
    Screen s;
    s.u = state.maxX / 70;
    s.v = state.unitY;
    pc::outtextxy(1, 2 * s.v, line1.text);
    pc::outtextxy(1, 3 * s.v, line2.text);
    pc::outtextxy(1, 4 * s.v, line3.text);
    pc::outtextxy(1, 6 * s.v, "Answer =");
    sayFormat("%s %s %s", line1.text, line2.text, line3.text);
    pc::setlinestyle(pc::SolidLine, 0, pc::ThickWidth);
    drawAnswerBox(s);
    setTextScale(6);

    char typed[AnswerBytes] = {};
    if (readAnswer(s, answer, typed) == answer) {
        praiseAnswer(s, typed);
        return;
    }

    beep(187, 40);
    eraseText(s.entryX(), s.entryY(), typed);
    setTextScale(4);
    pc::outtextxy(40 * s.u, s.entryY(), "Try again.");
    say("Try again.");
    drawAnswerBox(s);
    setTextScale(6);
    const int second = readAnswer(s, answer, typed);
    pc::setcolor(0);
    setTextScale(4);
    pc::outtextxy(40 * s.u, s.entryY(), "Try again.");
    setTextScale(6);
    pc::setcolor(state.foregroundColour);
    if (second == answer) {
        praiseAnswer(s, typed);
        return;
    }

    beep(187, 40);
    if (std::strlen(typed) > AnswerMaxLen) {
        // Three keys end the entry without Enter, leaving it drawn: it gives way to the right answer.
        eraseText(s.entryX(), s.entryY(), typed);
        drawAnswerBox(s);
    }
    StoryText<SentenceBytes> sentence;
    sentence.add(a).add(sign).add(b).add(" = ").add(answer);
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    setTextScale(6);
    drawBoldText(3 * s.u, 8 * s.v, 0, sentence.text);
    sayFormat("%d %s %d equals %d.", a, spokenSign(sign), b, answer);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    char answerText[8];
    pc::itoa(answer, answerText, 10);
    drawBoldText(s.entryX(), s.entryY(), 0, answerText);
    pressSpaceBar(3);
}
