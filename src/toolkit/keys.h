// Key codes as getch delivers them. An extended key (arrows, function keys) gives 0 first and then its
// scan code on the next call; the scan codes below are the second byte.
#pragma once

constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr int KeyEsc = 27;
constexpr int KeySpace = 32;
// The first byte of every extended key.
constexpr int KeyExtendedPrefix = 0;
// Alt-F9 gives 0 then 112; a lower-case p gives 112 alone. Both open the options.
constexpr int KeyOptions = 112;
constexpr int ScanF1 = 59;
constexpr int ScanF10 = 68;
constexpr int ScanHome = 71;
constexpr int ScanUp = 72;
constexpr int ScanPgUp = 73;
constexpr int ScanLeft = 75;
constexpr int ScanRight = 77;
constexpr int ScanEnd = 79;
constexpr int ScanDown = 80;
constexpr int ScanPgDn = 81;
constexpr int ScanIns = 82;
constexpr int ScanDel = 83;
constexpr int ScanAltF9 = 112;
