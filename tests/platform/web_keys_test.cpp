// The browser host's key mapping: DOM key-down fields to the codes a PC keyboard gives, the same codes
// as the window host, and which keys stay the browser's.
#include "platform/hosts/web_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/hosts/sdl_keys.h"

namespace {

struct Case {
    const char* key;
    bool ctrl, alt, shift, meta;
    bool hasKey;
    int ascii, scan;
    bool suppressed;
};

constexpr bool N = false;
constexpr bool Y = true;

const Case Cases[] = {
    // Characters as typed: the layout and Shift are already applied; the scan code is the US key's.
    {"a", N, N, N, N, Y, 'a', 0x1E, Y},
    {"A", N, N, Y, N, Y, 'A', 0x1E, Y},
    {"7", N, N, N, N, Y, '7', 0x08, Y},
    {" ", N, N, N, N, Y, ' ', 0x39, Y},
    {"?", N, N, Y, N, Y, '?', 0x35, Y},
    {"\xC3\xA9", N, N, N, N, Y, 0x82, 0, Y},   // é is byte 130 of code page 437
    {"\xC3\xB1", N, N, N, N, Y, 0xA4, 0, Y},   // ñ
    {"@", Y, Y, N, N, Y, '@', 0x03, Y},        // AltGr arrives as Ctrl+Alt and types
    {"\xE2\x82\xAC", N, N, N, N, N, 0, 0, N},  // the euro sign has no code page 437 byte
    // The plain keys.
    {"Enter", N, N, N, N, Y, 13, 0x1C, Y},
    {"Escape", N, N, N, N, Y, 27, 0x01, Y},
    {"Backspace", N, N, N, N, Y, 8, 0x0E, Y},
    {"Tab", N, N, N, N, Y, 9, 0x0F, Y},
    {"Tab", N, N, Y, N, Y, 0, 15, Y},
    // Extended keys: character 0 and the scan code.
    {"ArrowUp", N, N, N, N, Y, 0, 72, Y},
    {"ArrowDown", N, N, N, N, Y, 0, 80, Y},
    {"ArrowLeft", Y, N, N, N, Y, 0, 115, Y},
    {"Home", N, N, N, N, Y, 0, 71, Y},
    {"PageDown", Y, N, N, N, Y, 0, 118, Y},
    {"Delete", N, N, N, N, Y, 0, 83, Y},
    {"F1", N, N, N, N, Y, 0, 59, Y},
    {"F5", N, N, N, N, Y, 0, 63, Y},  // not the browser's reload
    {"F10", N, N, N, N, Y, 0, 68, Y},
    {"F9", N, Y, N, N, Y, 0, 112, Y},  // Alt-F9 opens the options
    {"F1", N, N, Y, N, Y, 0, 84, Y},
    {"F2", Y, N, N, N, Y, 0, 95, Y},
    // The browser's own: fullscreen, developer tools, shortcuts, Back, Meta, bare modifiers.
    {"F11", N, N, N, N, N, 0, 0, N},
    {"F12", N, N, Y, N, N, 0, 0, N},
    {"F13", N, N, N, N, N, 0, 0, N},
    {"r", Y, N, N, N, N, 0, 0, N},
    {"w", Y, N, N, N, N, 0, 0, N},
    {"f", N, Y, N, N, N, 0, 0, N},
    {"ArrowLeft", N, Y, N, N, N, 0, 0, N},
    {"Tab", Y, N, N, N, N, 0, 0, N},
    {"Escape", Y, N, N, N, N, 0, 0, N},
    {"a", N, N, N, Y, N, 0, 0, N},
    {"Shift", N, N, Y, N, N, 0, 0, N},
    {"Dead", N, N, N, N, N, 0, 0, N},
    {"Unidentified", N, N, N, N, N, 0, 0, N},
    {"", N, N, N, N, N, 0, 0, N},
};

TEST(WebKeys, DomKeysGiveThePcCodesAndLeaveTheBrowsersKeysAlone) {
    for (const Case& c : Cases) {
        pc::DomKeyEvent event;
        event.key = c.key;
        event.ctrl = c.ctrl;
        event.alt = c.alt;
        event.shift = c.shift;
        event.meta = c.meta;
        const pc::WebKeyMapping mapping = pc::mapDomKey(event);
        SCOPED_TRACE(testing::Message() << "key '" << c.key << "' ctrl " << c.ctrl << " alt " << c.alt
                                        << " shift " << c.shift << " meta " << c.meta);
        EXPECT_EQ(mapping.hasKey, c.hasKey);
        EXPECT_EQ(mapping.suppressDefault, c.suppressed);
        EXPECT_FALSE(mapping.toggleFullscreen);
        if (c.hasKey) {
            EXPECT_EQ(mapping.key.ascii, c.ascii);
            EXPECT_EQ(mapping.key.scan, c.scan);
        }
    }
}

TEST(WebKeys, AltEnterAsksForFullscreenAndTypesNothing) {
    pc::DomKeyEvent event;
    event.key = "Enter";
    event.alt = true;
    const pc::WebKeyMapping mapping = pc::mapDomKey(event);
    EXPECT_TRUE(mapping.toggleFullscreen);
    EXPECT_TRUE(mapping.suppressDefault);
    EXPECT_FALSE(mapping.hasKey);
}

TEST(WebKeys, F12SwitchesReadAloudAndTypesNothing) {
    pc::DomKeyEvent event;
    event.key = "F12";
    const pc::WebKeyMapping mapping = pc::mapDomKey(event);
    EXPECT_TRUE(mapping.toggleReadAloud);
    EXPECT_TRUE(mapping.suppressDefault);
    EXPECT_FALSE(mapping.hasKey);
    // Only the plain key: with a modifier it stays the browser's.
    event.shift = true;
    EXPECT_FALSE(pc::mapDomKey(event).toggleReadAloud);
}

TEST(WebKeys, MalformedKeyTextIsNoKey) {
    for (const char* key : {"\xC3", "\xFF", "ab", "\xC3\xA9x"}) {
        pc::DomKeyEvent event;
        event.key = key;
        EXPECT_FALSE(pc::mapDomKey(event).hasKey) << key;
    }
    pc::DomKeyEvent none;
    none.key = nullptr;
    EXPECT_FALSE(pc::mapDomKey(none).hasKey);
}

// The two hosts give the same codes: every printable character (the window host gets it as text
// input) and every named key the tutor uses, with each modifier the window host knows.
TEST(WebKeys, TheSameCodesAsTheWindowHost) {
    for (int code = 32; code <= 126; ++code) {
        const char text[2] = {static_cast<char>(code), '\0'};
        SDL_TextInputEvent input{};
        input.type = SDL_TEXTINPUT;
        input.text[0] = text[0];
        const pc::SdlKeyMapping window = pc::mapTextInput(input);
        pc::DomKeyEvent event;
        event.key = text;
        event.shift = code >= 'A' && code <= 'Z';
        const pc::WebKeyMapping browser = pc::mapDomKey(event);
        ASSERT_EQ(window.count, 1) << code;
        ASSERT_TRUE(browser.hasKey) << code;
        EXPECT_EQ(browser.key.ascii, window.keys[0].ascii) << code;
        EXPECT_EQ(browser.key.scan, window.keys[0].scan) << code;
    }
    struct Named {
        const char* dom;
        SDL_Keycode sym;
    };
    const Named named[] = {
        {"Enter", SDLK_RETURN},
        {"Escape", SDLK_ESCAPE},
        {"Backspace", SDLK_BACKSPACE},
        {"Tab", SDLK_TAB},
        {"ArrowUp", SDLK_UP},
        {"ArrowDown", SDLK_DOWN},
        {"ArrowLeft", SDLK_LEFT},
        {"ArrowRight", SDLK_RIGHT},
        {"Home", SDLK_HOME},
        {"End", SDLK_END},
        {"PageUp", SDLK_PAGEUP},
        {"PageDown", SDLK_PAGEDOWN},
        {"Insert", SDLK_INSERT},
        {"Delete", SDLK_DELETE},
        {"F1", SDLK_F1},
        {"F2", SDLK_F2},
        {"F3", SDLK_F3},
        {"F4", SDLK_F4},
        {"F5", SDLK_F5},
        {"F6", SDLK_F6},
        {"F7", SDLK_F7},
        {"F8", SDLK_F8},
        {"F9", SDLK_F9},
        {"F10", SDLK_F10},
    };
    const Uint16 modifiers[] = {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT};
    int compared = 0;
    for (const Named& key : named) {
        for (const Uint16 mod : modifiers) {
            SDL_KeyboardEvent down{};
            down.type = SDL_KEYDOWN;
            down.keysym.sym = key.sym;
            down.keysym.mod = mod;
            const pc::SdlKeyMapping window = pc::mapKeyDown(down);
            pc::DomKeyEvent event;
            event.key = key.dom;
            event.shift = mod == KMOD_LSHIFT;
            event.ctrl = mod == KMOD_LCTRL;
            event.alt = mod == KMOD_LALT;
            const pc::WebKeyMapping browser = pc::mapDomKey(event);
            SCOPED_TRACE(std::string(key.dom) + " modifier " + std::to_string(mod));
            // The browser keeps a few combinations for itself (Alt+Left is Back, Ctrl+Tab the next
            // tab, Alt+Enter fullscreen in both); every key it passes on has the window host's code.
            if (!browser.hasKey)
                continue;
            ++compared;
            ASSERT_EQ(window.count, 1);
            EXPECT_EQ(browser.key.ascii, window.keys[0].ascii);
            EXPECT_EQ(browser.key.scan, window.keys[0].scan);
        }
    }
    // Of the 96 combinations only the browser's own few (Alt and Ctrl with the plain and cursor
    // keys) are left out.
    EXPECT_EQ(compared, 78);
}

}  // namespace
