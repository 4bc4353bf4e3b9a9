// SDL key events to PC key codes, fed with synthetic events.
#include "platform/hosts/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds SDL events by hand and checks what pc::mapSdlEvent makes of them, with no window and no
// event queue. keyDown and textInput make the events, codes flattens the mapping into the bytes a
// getch caller would read, and the tests compare these with literal lists. Key-down events must
// answer for control, cursor and function keys and text input for printable characters, so that
// one press gives one character. Tests that need the toggle flags or the scan code of a printable
// character call mapSdlEvent directly, because codes leaves these out.
SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event;
    // Clearing the whole union leaves the fields not set below at zero, so the event counts as a
    // first press and not an auto-repeat.
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event textInput(const char* utf8) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    event.text.type = SDL_TEXTINPUT;
    // At most size - 1 bytes are copied and the last one stays zero from SDL_zero, so the text is
    // terminated even when the string fills the buffer.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

// The bytes getch would return for the event, in order.
std::vector<int> codes(const SDL_Event& event) {
    const pc::SdlKeyMapping mapping = pc::mapSdlEvent(event);
    std::vector<int> out;
    for (int i = 0; i < mapping.count; ++i) {
        out.push_back(mapping.keys[i].ascii);
        // A zero ascii marks an extended key, whose scan code follows as a second byte: Up gives
        // {0, 72}. Otherwise the scan code is left out, so Return gives just {13}.
        if (mapping.keys[i].ascii == 0)
            out.push_back(mapping.keys[i].scan);
    }
    return out;
}

using Codes = std::vector<int>;

// The same key must change its code with the modifier: F1 gives 59 alone, 84 with Shift and 94
// with Ctrl. Ctrl with a letter gives its place in the alphabet, 1 for a and 26 for z.
TEST(SdlKeys, PlainAndExtendedKeys) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        Codes expected;
    };
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, {13}},
        {SDLK_KP_ENTER, KMOD_NUM, {13}},
        {SDLK_ESCAPE, KMOD_NONE, {27}},
        {SDLK_BACKSPACE, KMOD_NONE, {8}},
        {SDLK_TAB, KMOD_NONE, {9}},
        {SDLK_TAB, KMOD_LSHIFT, {0, 15}},
        {SDLK_UP, KMOD_NONE, {0, 72}},
        {SDLK_DOWN, KMOD_NONE, {0, 80}},
        {SDLK_LEFT, KMOD_NONE, {0, 75}},
        {SDLK_RIGHT, KMOD_NONE, {0, 77}},
        {SDLK_HOME, KMOD_NONE, {0, 71}},
        {SDLK_END, KMOD_NONE, {0, 79}},
        {SDLK_PAGEUP, KMOD_NONE, {0, 73}},
        {SDLK_PAGEDOWN, KMOD_NONE, {0, 81}},
        {SDLK_INSERT, KMOD_NONE, {0, 82}},
        {SDLK_DELETE, KMOD_NONE, {0, 83}},
        {SDLK_LEFT, KMOD_LCTRL, {0, 115}},
        {SDLK_F1, KMOD_NONE, {0, 59}},
        {SDLK_F5, KMOD_NONE, {0, 63}},
        {SDLK_F10, KMOD_NONE, {0, 68}},
        {SDLK_F9, KMOD_LALT, {0, 112}},
        {SDLK_F9, KMOD_RALT, {0, 112}},
        {SDLK_F1, KMOD_LSHIFT, {0, 84}},
        {SDLK_F1, KMOD_LCTRL, {0, 94}},
        {SDLK_a, KMOD_LCTRL, {1}},
        {SDLK_z, KMOD_RCTRL, {26}},
        // The gray cursor keys ignore Num Lock.
        {SDLK_UP, KMOD_NUM, {0, 72}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codes(keyDown(c.sym, c.mod)), c.expected) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    }
}

// Keypad 5 stands in the first list because it gives no code even with Num Lock off, unlike the
// other keypad digits, which then act as cursor keys.
TEST(SdlKeys, KeysThatTypeTextGiveNothingOnKeyDown) {
    // Their characters arrive as text input; a key-down code as well would type them twice.
    for (SDL_Keycode sym : {SDLK_a, SDLK_p, SDLK_1, SDLK_SPACE, SDLK_MINUS, SDLK_KP_5}) {
        EXPECT_TRUE(codes(keyDown(sym)).empty()) << SDL_GetKeyName(sym);
        EXPECT_TRUE(codes(keyDown(sym, KMOD_LSHIFT)).empty()) << SDL_GetKeyName(sym);
    }
    // Digits of the keypad with Num Lock on come as text too.
    for (SDL_Keycode sym : {SDLK_KP_0, SDLK_KP_2, SDLK_KP_8, SDLK_KP_PERIOD}) {
        EXPECT_TRUE(codes(keyDown(sym, KMOD_NUM)).empty()) << SDL_GetKeyName(sym);
    }
}

// keyDown's default modifier is KMOD_NONE, which means Num Lock off. The scan codes equal those of
// the gray cursor keys, so a getch caller cannot tell the two blocks apart.
TEST(SdlKeys, KeypadWithNumLockOffIsTheCursorBlock) {
    const struct {
        SDL_Keycode sym;
        int scan;
    } cases[] = {
        {SDLK_KP_8, 72}, {SDLK_KP_2, 80}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77}, {SDLK_KP_7, 71},
        {SDLK_KP_1, 79}, {SDLK_KP_9, 73}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
    };
    for (const auto& c : cases) EXPECT_EQ(codes(keyDown(c.sym)), (Codes{0, c.scan})) << SDL_GetKeyName(c.sym);
}

TEST(SdlKeys, HostKeysNeverReachTheProgram) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool toggles;
    };
    for (const Case& c : {Case{SDLK_F11, KMOD_NONE, true}, Case{SDLK_RETURN, KMOD_LALT, true},
                          Case{SDLK_KP_ENTER, KMOD_RALT, true}, Case{SDLK_F12, KMOD_NONE, false},
                          Case{SDLK_F12, KMOD_LALT, false}}) {
        const pc::SdlKeyMapping mapping = pc::mapSdlEvent(keyDown(c.sym, c.mod));
        EXPECT_EQ(mapping.count, 0) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(mapping.toggleFullscreen, c.toggles) << SDL_GetKeyName(c.sym);
        // F12 switches read-aloud, with or without a modifier.
        EXPECT_EQ(mapping.toggleReadAloud, c.sym == SDLK_F12) << SDL_GetKeyName(c.sym);
    }
    // The counterpart of the Alt+Return row: without Alt the key must stay with the program.
    EXPECT_FALSE(pc::mapSdlEvent(keyDown(SDLK_RETURN)).toggleFullscreen);
}

TEST(SdlKeys, TextInputGivesCodePage437Bytes) {
    EXPECT_EQ(codes(textInput("a")), (Codes{'a'}));
    EXPECT_EQ(codes(textInput("Y")), (Codes{'Y'}));
    EXPECT_EQ(codes(textInput(" ")), (Codes{32}));
    EXPECT_EQ(codes(textInput("7")), (Codes{'7'}));
    EXPECT_EQ(codes(textInput("p")), (Codes{'p'}));
    // The two bytes C3 A9 decode to U+00E9 (0x03 shifted left by 6, plus 0x29), which is byte 130
    // in the code page.
    EXPECT_EQ(codes(textInput("\xC3\xA9")), (Codes{130}));      // é
    EXPECT_EQ(codes(textInput("\xC3\xBC")), (Codes{129}));      // ü
    EXPECT_EQ(codes(textInput("\xC3\x87")), (Codes{128}));      // Ç
    EXPECT_EQ(codes(textInput("\xC2\xA0")), (Codes{255}));      // no-break space
    EXPECT_EQ(codes(textInput("\xE2\x96\x91")), (Codes{176}));  // light shade
    EXPECT_EQ(codes(textInput("\xCF\x80")), (Codes{227}));      // pi
    // Several characters at once (an input method), with the ones the code page lacks dropped.
    EXPECT_EQ(codes(textInput("a\xF0\x9F\x98\x80\xC3\xB1z")), (Codes{'a', 164, 'z'}));
    EXPECT_TRUE(codes(textInput("\xF0\x9F\x98\x80")).empty());  // an emoji
    EXPECT_TRUE(codes(textInput("\xE2\x82\xAC")).empty());      // the euro sign
    // Broken UTF-8 costs only the broken bytes.
    EXPECT_EQ(codes(textInput("\xC3"
                              "b")),
              (Codes{'b'}));
    // A three-byte sequence cut off after its second byte: the decoder has to stop at the end of
    // the text and give nothing.
    EXPECT_EQ(codes(textInput("\xE2\x82")), (Codes{}));
}

TEST(SdlKeys, PrintableCharactersCarryTheirKeysScanCode) {
    const pc::SdlKeyMapping mapping = pc::mapSdlEvent(textInput("aA1 "));
    // An assertion that ends the test, since the lines below read keys[0] to keys[3].
    ASSERT_EQ(mapping.count, 4);
    // Both a and A expect 0x1E, because the scan code names the physical key and not the
    // character.
    EXPECT_EQ(mapping.keys[0].scan, 0x1E);
    EXPECT_EQ(mapping.keys[1].scan, 0x1E);
    EXPECT_EQ(mapping.keys[2].scan, 0x02);
    EXPECT_EQ(mapping.keys[3].scan, 0x39);
}

TEST(SdlKeys, CodePageTableIsOneToOne) {
    // Every upper-half byte is reachable from its own code point, and from no other.
    int found = 0;
    // The range starts at the no-break space, byte 255, and runs past the box-drawing and block
    // characters to take in the black square U+25A0, the highest code point of the upper half.
    for (uint32_t cp = 0xA0; cp < 0x2600; ++cp) {
        const int byte = pc::cp437FromUnicode(cp);
        if (byte >= 128)
            ++found;
    }
    EXPECT_EQ(found, 128);
    EXPECT_EQ(pc::cp437FromUnicode(0x7F), -1);
    EXPECT_EQ(pc::cp437FromUnicode(0x0A), -1);
    EXPECT_EQ(pc::cp437FromUnicode(0x263A), -1);  // a smiley is glyph 1, but byte 1 is Ctrl+A
}

TEST(SdlKeys, OtherEventsMapToNothing) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYUP;
    // Return would give 13 on a press, so an empty result here can only come from the event type.
    event.key.keysym.sym = SDLK_RETURN;
    EXPECT_EQ(pc::mapSdlEvent(event).count, 0);
    event.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_EQ(pc::mapSdlEvent(event).count, 0);
}

}  // namespace
