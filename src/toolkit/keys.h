// Key codes as getch delivers them. An extended key (arrows, function keys) gives 0 first and then its
// scan code on the next call; the scan codes are the PC's own (pc::ExtendedScan in platform/pc.h).
#pragma once

#include "platform/pc.h"

constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr int KeyEsc = 27;
constexpr int KeySpace = 32;
// The first byte of every extended key.
constexpr int KeyExtendedPrefix = 0;
// Alt-F9 gives 0 then 112; a lower-case p gives 112 alone. Both open the options.
constexpr int KeyOptions = pc::ScanAltF9;
static_assert(KeyOptions == 'p');
