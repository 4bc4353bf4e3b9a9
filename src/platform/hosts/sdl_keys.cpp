// SDL key events to PC key codes (character, scan code) as the BIOS keyboard handler gives them.
#include "platform/hosts/sdl_keys.h"

namespace pc {

namespace {

// The upper half of code page 437 (bytes 128 to 255) as Unicode code points.
constexpr uint16_t Cp437Upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Scan codes of the US keyboard for the printable ASCII characters (32 to 126); a shifted character
// shares the scan code of its key.
constexpr uint8_t AsciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33,
    0x0C, 0x34, 0x35,                                                              //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                    // 0-9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                      // :;<=>?@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                            // [\]^_`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // a-m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // n-z
    0x1A, 0x2B, 0x1B, 0x29,                                                        // {|}~
};

// Scan codes of the keys the BIOS reports as extended (character 0).
enum ExtendedScan : uint8_t {
    ScanHome = 71,
    ScanUp = 72,
    ScanPgUp = 73,
    ScanLeft = 75,
    ScanRight = 77,
    ScanEnd = 79,
    ScanDown = 80,
    ScanPgDn = 81,
    ScanIns = 82,
    ScanDel = 83,
    ScanF1 = 59,       // F1 to F10: 59 to 68
    ScanShiftF1 = 84,  // 84 to 93
    ScanCtrlF1 = 94,   // 94 to 103
    ScanAltF1 = 104,   // 104 to 113 (Alt-F9 is 112)
    ScanShiftTab = 15,
    ScanCtrlLeft = 115,
    ScanCtrlRight = 116,
    ScanCtrlEnd = 117,
    ScanCtrlPgDn = 118,
    ScanCtrlHome = 119,
    ScanCtrlPgUp = 132,
};

void add(SdlKeyMapping& mapping, uint8_t ascii, uint8_t scan) {
    if (mapping.count >= SdlKeyMapping::Capacity)
        return;
    mapping.keys[mapping.count].ascii = ascii;
    mapping.keys[mapping.count].scan = scan;
    ++mapping.count;
}

uint8_t scanOfAscii(int code) {
    return (code >= 32 && code <= 126) ? AsciiScan[code - 32] : 0;
}

// The cursor-block key a key stands for (the gray keys always, the keypad with Num Lock off); 0 if none.
uint8_t cursorScan(SDL_Keycode sym, bool numLock) {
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

uint8_t withCtrl(uint8_t scan) {
    switch (scan) {
        case ScanLeft:
            return ScanCtrlLeft;
        case ScanRight:
            return ScanCtrlRight;
        case ScanHome:
            return ScanCtrlHome;
        case ScanEnd:
            return ScanCtrlEnd;
        case ScanPgUp:
            return ScanCtrlPgUp;
        case ScanPgDn:
            return ScanCtrlPgDn;
        default:
            return scan;
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed bytes decode to U+FFFD one at a time.
uint32_t nextCodePoint(const char* text, size_t size, size_t& i) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    int length = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(length) > size) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const uint8_t next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(length);
    return code;
}

}  // namespace

int cp437FromUnicode(uint32_t codePoint) {
    if (codePoint >= 32 && codePoint <= 126)
        return static_cast<int>(codePoint);
    for (int i = 0; i < 128; ++i) {
        if (Cp437Upper[i] == codePoint)
            return 128 + i;
    }
    return -1;
}

SdlKeyMapping mapKeyDown(const SDL_KeyboardEvent& key) {
    SdlKeyMapping mapping;
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool numLock = (mod & KMOD_NUM) != 0;

    if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) {
        mapping.toggleFullscreen = true;
        return mapping;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        const int index = static_cast<int>(sym - SDLK_F1);
        const int first = alt ? ScanAltF1 : ctrl ? ScanCtrlF1 : shift ? ScanShiftF1 : ScanF1;
        add(mapping, 0, static_cast<uint8_t>(first + index));
        return mapping;
    }
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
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
                add(mapping, 0, ScanShiftTab);
            } else {
                add(mapping, 9, 0x0F);
            }
            return mapping;
        default:
            break;
    }
    if (const uint8_t scan = cursorScan(sym, numLock); scan != 0) {
        add(mapping, 0, ctrl ? withCtrl(scan) : scan);
        return mapping;
    }
    // Ctrl+letter gives the control code; the text input that would follow carries nothing printable.
    if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
        const int code = static_cast<int>(sym - SDLK_a) + 1;
        add(mapping, static_cast<uint8_t>(code), scanOfAscii('a' + code - 1));
    }
    return mapping;
}

SdlKeyMapping mapTextInput(const SDL_TextInputEvent& text) {
    SdlKeyMapping mapping;
    size_t size = 0;
    while (size < sizeof text.text && text.text[size] != '\0') ++size;
    size_t i = 0;
    while (i < size) {
        const int code = cp437FromUnicode(nextCodePoint(text.text, size, i));
        if (code < 0)
            continue;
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
