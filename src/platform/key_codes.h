// The codes a PC keyboard gives, shared by the hosts that turn their own key events into them: the
// scan codes of the US layout, the extended keys (character 0 and a scan code, pc::ExtendedScan in
// pc.h), and code page 437.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pc.h"

namespace pc {

struct PcKey {
    uint8_t ascii = 0;  // 0 for an extended key
    uint8_t scan = 0;   // the keyboard's scan code (the second code getch gives for an extended key)
};

// The plain keys' codes: character and scan code.
constexpr PcKey EnterKey = {13, 0x1C};
constexpr PcKey EscKey = {27, 0x01};
constexpr PcKey BackspaceKey = {8, 0x0E};
constexpr PcKey TabKey = {9, 0x0F};

// The scan code of the key that types a printable ASCII character (32 to 126) on the US layout; a
// shifted character shares the scan code of its key. 0 for other codes.
uint8_t scanOfAscii(int code);

// The scan code a cursor-block key has with Ctrl held (Ctrl+Left, Ctrl+Home, ...); others unchanged.
uint8_t withCtrl(uint8_t scan);

// The code page 437 byte for a Unicode code point; -1 when the code page has none. Only the printable
// ASCII range and the upper half of the code page are considered: the control codes are keys of their
// own, not characters one can type.
int cp437FromUnicode(uint32_t codePoint);

// The UTF-8 form of a code page 437 text (up to its NUL); control codes become spaces.
std::string utf8FromCp437(const char* text);

// Decodes one UTF-8 sequence at text[i] and advances i past it. Malformed bytes decode to U+FFFD one
// at a time.
uint32_t nextCodePoint(const char* text, size_t size, size_t& i);

}  // namespace pc
