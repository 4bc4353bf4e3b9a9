// The page's key events as the codes a PC keyboard gives: a pure mapping from the DOM's key-down
// fields, so it can be tested without a browser.
//
// The DOM's `key` already has the keyboard layout, Shift and Num Lock applied: a key that types one
// character gives that character, which becomes its code page 437 byte (characters without one give
// nothing). Named keys give the same codes as the window host: Enter, Esc, Backspace, Tab and
// Shift+Tab, the cursor and editing keys (with Ctrl), and F1 to F10 with Shift, Ctrl or Alt, Alt-F9
// among them. Alt+Enter asks for fullscreen, F12 switches read-aloud (as in the window; Shift+Ctrl+I
// still opens the developer tools). Keys with Ctrl (other than the cursor keys), Alt+letter, the Meta
// key and F11 stay the browser's own (reload, close, fullscreen).
#pragma once

#include "platform/key_codes.h"

namespace pc {

struct DomKeyEvent {
    const char* key = "";  // KeyboardEvent.key, UTF-8
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;
};

struct WebKeyMapping {
    PcKey key;
    bool hasKey = false;            // key goes into the buffer
    bool toggleFullscreen = false;  // Alt+Enter
    bool toggleReadAloud = false;   // F12
    // The browser's default action is suppressed: true for every key the tutor takes (Space would
    // scroll, Backspace go back, F5 reload, Tab move the focus).
    bool suppressDefault = false;
};

WebKeyMapping mapDomKey(const DomKeyEvent& event);

}  // namespace pc
