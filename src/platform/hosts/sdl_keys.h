// SDL keyboard events as the codes a PC keyboard gives: a pure mapping, so it can be tested with
// synthetic events.
//
// Printable characters arrive as text input (UTF-8, after the keyboard layout and Num Lock have been
// applied) and become their code page 437 byte; characters without one are dropped. Key-down events
// give only the keys that produce no text: Enter, Esc, Backspace, Tab, the cursor and editing keys,
// F1 to F10 (also with Shift, Ctrl and Alt), Ctrl+letter, and the keypad's cursor keys with Num Lock
// off. Alt+Enter and F11 toggle fullscreen; F12 switches read-aloud; neither reaches the program.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/key_codes.h"

namespace pc {

struct SdlKeyMapping {
    static constexpr int Capacity = SDL_TEXTINPUTEVENT_TEXT_SIZE;
    PcKey keys[Capacity];
    int count = 0;
    bool toggleFullscreen = false;
    bool toggleReadAloud = false;
};

// The keys (and host actions) one SDL event stands for; events other than key-down and text input
// map to nothing.
SdlKeyMapping mapSdlEvent(const SDL_Event& event);
SdlKeyMapping mapKeyDown(const SDL_KeyboardEvent& key);
SdlKeyMapping mapTextInput(const SDL_TextInputEvent& text);

}  // namespace pc
