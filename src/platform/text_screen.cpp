// The 80 x 25 text screen: console output (cputs, cprintf) writes in the current colours; standard
// output (printf, the print-string service) goes through the teletype path, which keeps the colours
// already on the screen, turns '\n' into CR LF, and is also copied to the real standard output.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "platform/trace.h"

namespace pc {

namespace {

enum class Path { Console, Teletype };

uint8_t currentAttribute() {
    const TextScreen& t = machine().text;
    // Blink (bit 7 of the text colour) survives; the background has three bits, as on the adapter.
    return static_cast<uint8_t>((t.textColour & 0x80) | ((t.backgroundColour & 0x07) << 4) |
                                (t.textColour & 0x0F));
}

void scrollUp(TextScreen& t, uint8_t fill) {
    std::memmove(t.chars[0], t.chars[1], sizeof(t.chars[0]) * (TextScreen::Rows - 1));
    std::memmove(t.attrs[0], t.attrs[1], sizeof(t.attrs[0]) * (TextScreen::Rows - 1));
    std::memset(t.chars[TextScreen::Rows - 1], ' ', TextScreen::Columns);
    std::memset(t.attrs[TextScreen::Rows - 1], fill, TextScreen::Columns);
}

void lineFeed(TextScreen& t, uint8_t fill) {
    if (t.cursorRow < TextScreen::Rows - 1) {
        ++t.cursorRow;
    } else {
        scrollUp(t, fill);
    }
}

void put(const char* text, size_t length, Path path) {
    TextScreen& t = machine().text;
    const uint8_t attribute = currentAttribute();
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        // The teletype scrolls in blank lines in the colours of the cell under the cursor.
        const uint8_t fill = path == Path::Console ? attribute : t.attrs[t.cursorRow][t.cursorColumn];
        switch (c) {
            case '\r':
                t.cursorColumn = 0;
                break;
            case '\n':
                if (path == Path::Teletype)
                    t.cursorColumn = 0;
                lineFeed(t, fill);
                break;
            case '\b':
                if (t.cursorColumn > 0)
                    --t.cursorColumn;
                break;
            case '\a':
                break;  // the bell is not a character on the screen
            default:
                t.chars[t.cursorRow][t.cursorColumn] = c;
                if (path == Path::Console)
                    t.attrs[t.cursorRow][t.cursorColumn] = attribute;
                if (++t.cursorColumn == TextScreen::Columns) {
                    t.cursorColumn = 0;
                    lineFeed(t, fill);
                }
                break;
        }
    }
    ++t.generation;
    if (trace::active()) {
        trace::Field field = trace::str("s", "");
        field.text = text;
        field.textLength = length;
        trace::event("console", {field});
    }
}

void teletype(const char* text, size_t length) {
    put(text, length, Path::Teletype);
    if (length > 0) {
        std::fwrite(text, 1, length, stdout);
        std::fflush(stdout);
    }
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (needed < 0)
        return std::string();
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(needed));
    return out;
}

}  // namespace

void clrscr() {
    TextScreen& t = machine().text;
    const uint8_t attribute = currentAttribute();
    std::memset(t.chars, ' ', sizeof t.chars);
    std::memset(t.attrs, attribute, sizeof t.attrs);
    t.cursorColumn = 0;
    t.cursorRow = 0;
    ++t.generation;
    stopSpeaking();
}

void textcolor(int colour) {
    machine().text.textColour = colour & 0x8F;
}

void textbackground(int colour) {
    machine().text.backgroundColour = colour & 0x07;
}

void gotoxy(int column, int row) {
    // The console ignores a position off the screen.
    if (column < 1 || column > TextScreen::Columns || row < 1 || row > TextScreen::Rows)
        return;
    TextScreen& t = machine().text;
    t.cursorColumn = column - 1;
    t.cursorRow = row - 1;
    ++t.generation;
}

void cputs(const char* text) {
    if (text == nullptr)
        return;
    put(text, std::strlen(text), Path::Console);
}

int cprintf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = format(fmt, args);
    va_end(args);
    put(text.data(), text.size(), Path::Console);
    return static_cast<int>(text.size());
}

int printf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = format(fmt, args);
    va_end(args);
    teletype(text.data(), text.size());
    return static_cast<int>(text.size());
}

void printString(const char* dollarTerminated) {
    if (dollarTerminated == nullptr)
        return;
    // Stops at the NUL as well, so a string that lost its '$' cannot run off into memory.
    size_t length = 0;
    while (dollarTerminated[length] != '\0' && dollarTerminated[length] != '$') ++length;
    teletype(dollarTerminated, length);
}

}  // namespace pc
