#include "activities/word_problem.h"

#include <cstdio>
#include <cstring>

#include "activities/praise_burst.h"
#include "activities/word_problem_table.h"
#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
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
Counts drawCounts(int level, const WordProblemKind& kind) {
    const int lastRow = kind.rowCount - 1;
    const int row = level < 1 ? 0 : level - 1 > lastRow ? lastRow : level - 1;
    Counts counts;
    counts.a = pc::rand() % kind.rows[row].aRange + kind.rows[row].aBase;
    counts.b = pc::rand() % kind.rows[row].bRange + kind.rows[row].bBase;
    return counts;
}

// What a story line's pattern stands for.
struct StoryParts {
    const char* firstName;
    const char* secondName;
    int a;
    int b;
    const char* object;
};

// The pattern with its names (read up to ProblemNameBytes), counts and object word (up to
// WordProblemObjectBytes) filled in.
template <int Bytes>
void tell(StoryText<Bytes>& line, const char* pattern, const StoryParts& parts) {
    for (const char* c = pattern; *c != '\0'; ++c) {
        if (*c != '%' || c[1] == '\0') {
            line.add(c, 1);
            continue;
        }
        ++c;
        switch (*c) {
            case '1':
                line.add(parts.firstName, ProblemNameBytes);
                break;
            case '2':
                line.add(parts.secondName, ProblemNameBytes);
                break;
            case 'a':
                line.add(parts.a);
                break;
            case 'b':
                line.add(parts.b);
                break;
            default:
                line.add(parts.object, WordProblemObjectBytes);
                break;
        }
    }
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

// One try: the blinking mark, up to three keys, one character only when the answer is 0. Both tries
// use the problem's one answer text: the second shows and erases what the first left, and Enter alone
// reads it again.
int readAnswer(const Screen& s, int answer, char (&typed)[AnswerBytes]) {
    blinkQuestionMark(s.entryX() - drawing.maxX / 100, s.entryY());
    readDigits(s.entryX(), s.entryY(), 0, AnswerMaxLen, typed);
    if (answer == 0)
        requireOneDigit(typed, s.entryX(), s.entryY(), 6);
    return entryValue(typed);
}

void praiseAnswer(const Screen& s, const char* typed) {
    beep(880, 40);
    drawBoldText(s.entryX(), s.entryY(), 0, typed);
    setColourIfColourMode(57 + pc::rand() % 7);
    setTextScale(6);
    pc::outtextxy(40 * s.u, s.entryY(), "Yes!");
    say("Yes!");
    praiseBurst(drawing.maxX / 2, drawing.maxY / 10 * 9, 5, 1 + pc::rand() % 3);
    pc::setcolor(drawing.foregroundColour);
}

}  // namespace

bool runWordProblem(int level, Operation operation, const char* firstName, const char* secondName,
                    const char* object) {
    state.praiseStep = 0;
    pc::clearviewport();
    pc::srand(static_cast<unsigned>(pc::time()));

    const WordProblemKind& kind = wordProblemKind(operation);
    Counts counts = drawCounts(level, kind);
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

    const StoryParts parts = {firstName, secondName, a, b, object};
    StoryText<Line1Bytes> line1;
    StoryText<Line2Bytes> line2;
    StoryText<Line3Bytes> line3;
    tell(line1, kind.story[0], parts);
    tell(line2, kind.story[1], parts);
    tell(line3, kind.story[2], parts);

    drawHeadingBanner(60);
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    setTextScale(4);
    drawing.unitY = word(drawing.maxY / 10);
    Screen s;
    s.u = drawing.maxX / 70;
    s.v = drawing.unitY;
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
        return true;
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
    pc::setcolor(drawing.foregroundColour);
    if (second == answer) {
        praiseAnswer(s, typed);
        return true;
    }

    beep(187, 40);
    if (std::strlen(typed) > AnswerMaxLen) {
        // Three keys end the entry without Enter, leaving it drawn: it gives way to the right answer.
        eraseText(s.entryX(), s.entryY(), typed);
        drawAnswerBox(s);
    }
    StoryText<SentenceBytes> sentence;
    sentence.add(a).add(kind.sign).add(b).add(" = ").add(answer);
    pc::settextjustify(pc::LeftText, pc::VCenterText);
    setTextScale(6);
    drawBoldText(3 * s.u, 8 * s.v, 0, sentence.text);
    sayFormat("%d %s %d equals %d.", a, spokenSign(kind.sign), b, answer);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    char answerText[8];
    pc::itoa(answer, answerText, 10);
    drawBoldText(s.entryX(), s.entryY(), 0, answerText);
    pressSpaceBar(3);
    return false;
}
