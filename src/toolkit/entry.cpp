#include "toolkit/entry.h"

#include <cstring>

#include "model/program_state.h"
#include "model/word.h"
#include "platform/pc.h"
#include "toolkit/drawing_state.h"
#include "toolkit/keys.h"
#include "toolkit/layout.h"
#include "toolkit/read_aloud.h"
#include "toolkit/sounds.h"

namespace {

constexpr int HighestNonLetter = 64;  // '@': every code above it is refused by digit entry

enum class Ending { Enter, Length };

void eraseEntry(int x, int y, const char* buffer) {
    pc::setcolor(0);
    pc::outtextxy(x, y, buffer);
    pc::setcolor(drawing.foregroundColour);
}

// The echo loop shared by the entry routines: up to maxLen + 1 characters, redrawn after every key.
Ending readEntry(int x, int y, int maxLen, char* buffer, bool digitsOnly) {
    int i = 0;
    while (i < maxLen + 1) {
        int key = pc::getch();
        eraseEntry(x, y, buffer);
        while (digitsOnly && key > HighestNonLetter) {
            ErrorBuzz();
            eraseEntry(x, y, buffer);
            key = pc::getch();
        }
        if (key == KeyEnter)
            return Ending::Enter;
        if (key == KeyBackspace) {
            // Nothing typed yet: there is no character before the first position to blank.
            if (i == 0)
                continue;
            eraseEntry(x, y, buffer);
            buffer[i - 1] = ' ';
            --i;
            pc::outtextxy(x, y, buffer);
            continue;
        }
        buffer[i] = static_cast<char>(key);
        buffer[i + 1] = '\0';
        pc::outtextxy(x, y, buffer);
        ++i;
    }
    return Ending::Length;
}

}  // namespace

void readDigits(int x, int y, int size, int maxLen, char* buffer) {
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, size);
    readEntry(x, y, maxLen, buffer, true);
}

void readText(int x, int y, int size, int maxLen, char* buffer) {
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, size);
    readEntry(x, y, maxLen, buffer, false);
}

void readTextRight(int x, int y, int size, int maxLen, char* buffer) {
    pc::settextjustify(pc::RightText, pc::VCenterText);
    pc::settextstyle(pc::TriplexFont, pc::HorizDir, size);
    // On Enter the right justification stays in force for the caller.
    if (readEntry(x, y, maxLen, buffer, false) == Ending::Length)
        pc::settextjustify(pc::CenterText, pc::VCenterText);
}

void requireOneDigit(char* buffer, int x, int y, int scale) {
    while (std::strlen(buffer) > 1) {
        ErrorBuzz();
        // The justification is the one the entry just made left in force (centred after readDigits),
        // so the erase below lands exactly where the entry was drawn.
        setTextScale(3);
        pc::outtextxy(drawing.maxX / 2, drawing.maxY / 10 * 9, "Enter one digit only!");
        say("Enter one digit only!");
        setTextScale(scale);
        eraseEntry(x, y, buffer);
        blinkQuestionMark(x, y);
        readDigits(x, y, 0, 1, buffer);
    }
}

void pressSpaceBar(int scale) {
    const int left = drawing.maxX / 3;
    const int top = drawing.maxY / 10 * 9 + drawing.maxY / 50;
    const int right = drawing.maxX / 3 * 2;
    clearBox(left, top, right, drawing.maxY);
    pc::setlinestyle(pc::SolidLine, 0, pc::NormWidth);
    pc::rectangle(left, top, right, drawing.maxY - drawing.maxY / 50);
    pc::settextjustify(pc::CenterText, pc::VCenterText);
    setTextScale(scale);
    setColourIfColourMode(60);
    pc::outtextxy(drawing.maxX / 2, drawing.maxY - drawing.maxY / 14, "Press space-bar");
    say("Press the space bar");
    pc::setcolor(drawing.foregroundColour);
    beep(880, 80);
    pauseUnits(5);
    beep(1400, 80);
    pc::getch();  // any key continues; it is not looked at
}

int16_t entryValue(const char* text) {
    return word(static_cast<int>(pc::atol(text)));
}

bool readYesNo() {
    for (;;) {
        int key = pc::getch();
        if (key == 'y' || key == 'Y') {
            return true;
        }
        if (key == 'n' || key == 'N') {
            return false;
        }
    }
}
