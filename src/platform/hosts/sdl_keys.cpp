// SDL key events to PC key codes (character, scan code) as the BIOS keyboard handler gives them.
#include "platform/hosts/sdl_keys.h"

namespace pc {

namespace {

// A full mapping drops further keys silently. One event cannot reach that point, because Capacity
// equals the byte size of SDL's text buffer and a character takes at least one byte.
void add(SdlKeyMapping& mapping, uint8_t ascii, uint8_t scan) {
    if (mapping.count >= SdlKeyMapping::Capacity)
        return;
    mapping.keys[mapping.count].ascii = ascii;
    mapping.keys[mapping.count].scan = scan;
    ++mapping.count;
}

// The cursor-block key a key stands for (the gray keys always, the keypad with Num Lock off); 0 if none.
uint8_t cursorScan(SDL_Keycode sym, bool numLock) {
    // These keys are matched before Num Lock is looked at, so the gray cursor block works the same
    // whatever its state.
    switch (sym) {
        case SDLK_UP:
            return ScanUp;
        case SDLK_DOWN:
            return ScanDown;
        case SDLK_LEFT:
            return ScanLeft;
        case SDLK_RIGHT:
            return ScanRight;
        case SDLK_HOME:
            return ScanHome;
        case SDLK_END:
            return ScanEnd;
        case SDLK_PAGEUP:
            return ScanPgUp;
        case SDLK_PAGEDOWN:
            return ScanPgDn;
        case SDLK_INSERT:
            return ScanIns;
        case SDLK_DELETE:
            return ScanDel;
        default:
            break;
    }
    if (numLock)
        return 0;  // the keypad types digits, which arrive as text
    switch (sym) {
        case SDLK_KP_8:
            return ScanUp;
        case SDLK_KP_2:
            return ScanDown;
        case SDLK_KP_4:
            return ScanLeft;
        case SDLK_KP_6:
            return ScanRight;
        case SDLK_KP_7:
            return ScanHome;
        case SDLK_KP_1:
            return ScanEnd;
        case SDLK_KP_9:
            return ScanPgUp;
        case SDLK_KP_3:
            return ScanPgDn;
        case SDLK_KP_0:
            return ScanIns;
        case SDLK_KP_PERIOD:
            return ScanDel;
        default:
            return 0;
    }
}

}  // namespace

SdlKeyMapping mapKeyDown(const SDL_KeyboardEvent& key) {
    SdlKeyMapping mapping;
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool numLock = (mod & KMOD_NUM) != 0;

    // Tested before the plain Enter case below, so Alt+Enter returns with a flag and no key;
    // otherwise the program would also receive a 13.
    if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) {
        mapping.toggleFullscreen = true;
        return mapping;
    }
    if (sym == SDLK_F12) {
        mapping.toggleReadAloud = true;
        return mapping;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        const int index = static_cast<int>(sym - SDLK_F1);
        // Alt wins over Ctrl, and Ctrl over Shift, when several are held. SDL numbers F1 to F10
        // consecutively, so Shift+F3 gives index 2 and the code ScanShiftF1 + 2.
        const int first = alt ? ScanAltF1 : ctrl ? ScanCtrlF1 : shift ? ScanShiftF1 : ScanF1;
        add(mapping, 0, static_cast<uint8_t>(first + index));
        return mapping;
    }
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // The modifiers are not looked at here, so Ctrl+Enter and Shift+Enter give the same 13
            // as Enter alone.
            add(mapping, 13, 0x1C);
            return mapping;
        case SDLK_ESCAPE:
            add(mapping, 27, 0x01);
            return mapping;
        case SDLK_BACKSPACE:
            add(mapping, 8, 0x0E);
            return mapping;
        case SDLK_TAB:
            if (shift) {
                // Character 0 marks a key known only by its scan code, which is how Shift+Tab
                // differs from Tab's 9.
                add(mapping, 0, ScanShiftTab);
            } else {
                add(mapping, 9, 0x0F);
            }
            return mapping;
        default:
            break;
    }
    if (const uint8_t scan = cursorScan(sym, numLock); scan != 0) {
        // Only Ctrl changes the code of a cursor key; with Shift or Alt held it stays the plain
        // one.
        add(mapping, 0, ctrl ? withCtrl(scan) : scan);
        return mapping;
    }
    // Ctrl+letter gives the control code; the text input that would follow carries nothing printable.
    if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
        // Ctrl+C gives 2 + 1 = 3, and the scan code is looked up for 'a' + 3 - 1, the letter 'c'
        // itself.
        const int code = static_cast<int>(sym - SDLK_a) + 1;
        add(mapping, static_cast<uint8_t>(code), scanOfAscii('a' + code - 1));
    }
    // Still empty for a plain letter or digit, which comes as a text input event instead; adding
    // it here would type it twice.
    return mapping;
}

SdlKeyMapping mapTextInput(const SDL_TextInputEvent& text) {
    SdlKeyMapping mapping;
    size_t size = 0;
    while (size < sizeof text.text && text.text[size] != '\0') ++size;
    size_t i = 0;
    while (i < size) {
        // The loop has no step of its own: nextCodePoint must move i forward, on malformed bytes
        // too, or it would not end.
        const int code = cp437FromUnicode(nextCodePoint(text.text, size, i));
        if (code < 0)
            continue;
        // One event can carry several characters; they are added in the order they were typed.
        add(mapping, static_cast<uint8_t>(code), scanOfAscii(code));
    }
    return mapping;
}

SdlKeyMapping mapSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN)
        return mapKeyDown(event.key);
    if (event.type == SDL_TEXTINPUT)
        return mapTextInput(event.text);
    return SdlKeyMapping{};
}

}  // namespace pc
