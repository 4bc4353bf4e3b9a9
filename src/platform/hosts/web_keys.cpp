// DOM key-down events to PC key codes.
#include "platform/hosts/web_keys.h"

#include <cstring>

namespace pc {

namespace {

struct NamedKey {
    const char* name;
    PcKey key;
    bool cursorBlock;  // Ctrl changes its scan code
};

// Names are compared whole and case-sensitively, so a key known under two spellings, such as
// "Escape" and "Esc", needs a row for each. Rows with character 0 are extended keys.
constexpr NamedKey NamedKeys[] = {
    {"Enter", EnterKey, false},
    {"Escape", EscKey, false},
    {"Esc", EscKey, false},
    {"Backspace", BackspaceKey, false},
    {"ArrowUp", {0, ScanUp}, true},
    {"Up", {0, ScanUp}, true},
    {"ArrowDown", {0, ScanDown}, true},
    {"Down", {0, ScanDown}, true},
    {"ArrowLeft", {0, ScanLeft}, true},
    {"Left", {0, ScanLeft}, true},
    {"ArrowRight", {0, ScanRight}, true},
    {"Right", {0, ScanRight}, true},
    {"Home", {0, ScanHome}, true},
    {"End", {0, ScanEnd}, true},
    {"PageUp", {0, ScanPgUp}, true},
    {"PageDown", {0, ScanPgDn}, true},
    {"Insert", {0, ScanIns}, true},
    {"Delete", {0, ScanDel}, true},
    {"Del", {0, ScanDel}, true},
};

// Builds the result for a key that goes into the buffer, which also keeps the browser from acting
// on it.
WebKeyMapping taken(PcKey key) {
    WebKeyMapping mapping;
    mapping.key = key;
    mapping.hasKey = true;
    mapping.suppressDefault = true;
    return mapping;
}

// F1 to F10 as 1 to 10; 0 for any other key.
int functionKeyNumber(const char* key) {
    // The tests run left to right and stop at the first mismatch, so a short string such as "F" is
    // never read past its NUL.
    if (key[0] != 'F' || key[1] < '1' || key[1] > '9')
        return 0;
    if (key[2] == '\0')
        return key[1] - '0';
    if (key[1] == '1' && key[2] == '0' && key[3] == '\0')
        return 10;
    return 0;
}

}  // namespace

WebKeyMapping mapDomKey(const DomKeyEvent& event) {
    const char* key = event.key != nullptr ? event.key : "";
    if (event.meta || key[0] == '\0')
        return WebKeyMapping{};

    // Handled before the table, whose Alt check would otherwise turn Alt+Enter away.
    if (std::strcmp(key, "Enter") == 0 && event.alt) {
        WebKeyMapping mapping;
        mapping.toggleFullscreen = true;
        mapping.suppressDefault = true;
        return mapping;
    }
    // With a modifier F12 falls through: functionKeyNumber gives 0 for it, and the one-character
    // test below rejects it, leaving the key to the browser.
    if (std::strcmp(key, "F12") == 0 && !event.ctrl && !event.alt && !event.shift) {
        WebKeyMapping mapping;
        mapping.toggleReadAloud = true;
        mapping.suppressDefault = true;
        return mapping;
    }
    if (const int number = functionKeyNumber(key); number != 0) {
        // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift. Alt+F9 gives 104 +
        // 9 - 1 = 112, which is ScanAltF9.
        const int first = event.alt     ? ScanAltF1
                          : event.ctrl  ? ScanCtrlF1
                          : event.shift ? ScanShiftF1
                                        : ScanF1;
        return taken(PcKey{0, static_cast<uint8_t>(first + number - 1)});
    }
    if (std::strcmp(key, "Tab") == 0) {
        if (event.ctrl || event.alt)
            return WebKeyMapping{};  // switching tabs and windows
        return taken(event.shift ? PcKey{0, ScanShiftTab} : TabKey);
    }
    for (const NamedKey& named : NamedKeys) {
        if (std::strcmp(key, named.name) != 0)
            continue;
        if (event.alt)
            return WebKeyMapping{};  // Alt+Left is the browser's Back
        // Shift is not looked at for named keys, so Shift+Left gives the same code as Left.
        if (named.cursorBlock) {
            return taken(PcKey{0, event.ctrl ? withCtrl(named.key.scan) : named.key.scan});
        }
        if (event.ctrl)
            return WebKeyMapping{};
        return taken(named.key);
    }

    // A key that types one character. Ctrl and Alt together are AltGr on some systems, which types.
    if ((event.ctrl || event.alt) && !(event.ctrl && event.alt))
        return WebKeyMapping{};
    const size_t size = std::strlen(key);
    size_t i = 0;
    // Decoding moves i past one character, so i reaches size only when the string holds exactly
    // one: "é" is two bytes and ends at 2, while "Shift" stops at 1 of 5.
    const uint32_t codePoint = nextCodePoint(key, size, i);
    if (i != size)
        return WebKeyMapping{};  // a named key ("Shift", "Dead", "CapsLock", ...)
    const int code = cp437FromUnicode(codePoint);
    if (code < 0)
        return WebKeyMapping{};
    // Characters outside ASCII get scan code 0: "é" becomes character 130 with scan 0. The
    // character itself is never 0 here, so getch cannot take it for an extended key.
    return taken(PcKey{static_cast<uint8_t>(code), scanOfAscii(code)});
}

}  // namespace pc
