// The emulated PC: every service the program calls, as free functions in namespace pc.
//
// The names are the ones the program calls them by (a BGI-style graphics kernel, the console,
// the speaker, the 18.2 Hz tick clock, the C library's example random generator). Names that clash
// with the C library live only inside the namespace. Nothing here knows the tutor, and nothing above
// the platform includes a host header.
//
// Every wait (getch, kbhit, delay, waitForTick) is a point where the host may present the frame and
// handle window events; keys pressed meanwhile are queued in the 15-key buffer, never lost unless the
// buffer is full (as on the PC).
#pragma once

#include <cstdint>

namespace pc {

// ---- Graphics drivers and modes -------------------------------------------------------------------

// Driver numbers as auto-detection reports them.
enum GraphicsDriver : int {
    Detect = 0,
    Cga = 1,
    Mcga = 2,
    Ega = 3,
    Ega64 = 4,
    EgaMono = 5,
    Ibm8514 = 6,
    HercMono = 7,
    Att400 = 8,
    Vga = 9,
    Pc3270 = 10,
};

// graphresult() codes.
enum GraphicsResult : int {
    GrOk = 0,
    GrNoInitGraph = -1,
    GrNotDetected = -2,
    GrFileNotFound = -3,
    GrInvalidDriver = -4,
    GrNoLoadMem = -5,
    GrInvalidMode = -10,
    GrError = -11,
    GrInvalidFont = -13,
};

// Fill patterns for setfillstyle.
enum FillPattern : int {
    EmptyFill = 0,
    SolidFill = 1,
    LineFill = 2,
    LtSlashFill = 3,
    SlashFill = 4,
    BkSlashFill = 5,
    LtBkSlashFill = 6,
    HatchFill = 7,
    XHatchFill = 8,
    InterleaveFill = 9,
    WideDotFill = 10,
    CloseDotFill = 11,
    UserFill = 12,
};

// Line styles and thicknesses for setlinestyle.
enum LineStyle : int { SolidLine = 0, DottedLine = 1, CenterLine = 2, DashedLine = 3, UserBitLine = 4 };
enum LineThickness : int { NormWidth = 1, ThickWidth = 3 };

// Fonts, direction and justification for the text routines.
enum Font : int { DefaultFont = 0, TriplexFont = 1 };
enum TextDirection : int { HorizDir = 0 };
enum HorizJustify : int { LeftText = 0, CenterText = 1, RightText = 2 };
enum VertJustify : int { BottomText = 0, VCenterText = 1, TopText = 2 };

// putimage operations, numbered as the program passes them: exclusive or is 2 and the inverse 4.
enum PutOp : int { CopyPut = 0, OrPut = 1, XorPut = 2, AndPut = 3, NotPut = 4 };

struct ArcCoords {
    int x = 0;  // centre
    int y = 0;
    int xstart = 0;  // start point of the arc
    int ystart = 0;
    int xend = 0;  // end point of the arc
    int yend = 0;
};

// Makes one of the built-in drivers (Cga, HercMono, Ega for the EGA/VGA driver, Ibm8514) available;
// returns the driver number, or a negative GraphicsResult for one the kernel does not hold.
int registerbgidriver(int driver);
// Makes the built-in stroked font available; returns the font number, or GrInvalidFont.
int registerbgifont(int font);
// With *driver Detect picks the configured adapter and its highest mode, clears the screen, resets the
// drawing state and stores the driver and mode back; otherwise initialises that driver and mode.
void initgraph(int* driver, int* mode, const char* path);
// Result of the last graphics operation that can fail; reading it resets it to GrOk.
int graphresult();
// The message text for a graphresult() code.
const char* grapherrormsg(int code);
// Highest x and y pixel coordinate of the mode.
int getmaxx();
int getmaxy();
// Highest colour number of the mode (1 on the two-colour adapters, 15 on the 16-colour ones).
int getmaxcolor();
// The two aspect factors of the mode: pixel width over height is xasp / yasp.
void getaspectratio(int* xasp, int* yasp);
// Leaves graphics and returns to the text screen.
void closegraph();
void restorecrtmode();
// Current graphics mode number, and return to graphics (screen cleared, drawing state reset).
int getgraphmode();
void setgraphmode(int mode);
// Clear the whole screen to colour 0 and move the current position to (0, 0).
void cleardevice();
void clearviewport();

// ---- Drawing --------------------------------------------------------------------------------------

void setcolor(int colour);
int getcolor();
void setlinestyle(int style, unsigned pattern, int thickness);
void setfillstyle(int pattern, int colour);
void setfillpattern(const char* pattern8x8, int colour);
void moveto(int x, int y);
void lineto(int x, int y);
void linerel(int dx, int dy);
int getx();
int gety();
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void bar3d(int left, int top, int right, int bottom, int depth, int topFlag);
void circle(int x, int y, int radius);
void arc(int x, int y, int startAngle, int endAngle, int radius);
void getarccoords(ArcCoords* coords);
void pieslice(int x, int y, int startAngle, int endAngle, int radius);
void putpixel(int x, int y, int colour);
int getpixel(int x, int y);
// Bytes needed to hold the rectangle (both corners included) for getimage.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* image);
void putimage(int left, int top, const void* image, int op);

// ---- Text on the graphics screen ------------------------------------------------------------------

void settextstyle(int font, int direction, int charSize);
void setusercharsize(int multX, int divX, int multY, int divY);
void settextjustify(int horiz, int vert);
void outtextxy(int x, int y, const char* text);
// outtextxy at (x + offsets[i][0], y + offsets[i][1]) for each of the count offsets, in order, traced
// as those calls are; the passes of bold and heavy text, drawn at once where the string is kept.
void outtextxyOffsets(int x, int y, const char* text, const int (*offsets)[2], int count);
void outtext(const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// ---- Keyboard -------------------------------------------------------------------------------------

// Waits for a key and returns one byte; an extended key gives 0, then its scan code on the next call.
int getch();
// Non-zero when a key is waiting; takes nothing.
int kbhit();

// Scan codes of the keys the BIOS reports as extended: getch gives 0, then one of these.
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
    ScanAltF1 = 104,   // 104 to 113
    ScanAltF9 = 112,
    ScanShiftTab = 15,
    ScanCtrlLeft = 115,
    ScanCtrlRight = 116,
    ScanCtrlEnd = 117,
    ScanCtrlPgDn = 118,
    ScanCtrlHome = 119,
    ScanCtrlPgUp = 132,
};

// ---- Text screen (80 x 25) and standard output ----------------------------------------------------

void clrscr();
void textcolor(int colour);
void textbackground(int colour);
void gotoxy(int column, int row);  // 1-based, like the console's
// Writes text at the cursor in the current colours; "\n" moves down a line, "\r" to column 1.
void cputs(const char* text);
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formatted output through standard output: shown on the text screen and copied to the real stdout.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The operating system's print-string service: prints up to (not including) the first '$'.
void printString(const char* dollarTerminated);

// ---- Clock, pauses, speaker ----------------------------------------------------------------------

// Ticks since the program started, 18.2 per second.
long clock();
// Waits until clock() has reached the tick (returns at once when it already has).
void waitForTick(long tick);
// Waits the given milliseconds (0 waits nothing).
void delay(unsigned milliseconds);
// Calendar time in seconds.
long time();
// Starts a continuous tone; 18 Hz or less is ignored.
void sound(unsigned hertz);
void nosound();

// ---- Read-aloud ----------------------------------------------------------------------------------

// Says text (code page 437) after whatever is still being said, when read-aloud is on (the host's
// switch: --read-aloud, F12, the page's button) and speech is not muted. Never waits for the speech.
void speak(const char* text);
// Stops what is being said and what waits to be said. Clearing the screen and switching between text
// and graphics do it too.
void stopSpeaking();
// The program's sound switch: muted, speak says nothing (as beeps sound nothing with sound off).
void muteSpeech(bool muted);
// True when read-aloud is on, so a caller can skip building what would not be said.
bool readAloudOn();

// ---- Random numbers (the C standard's example generator) ------------------------------------------

void srand(unsigned seed);
int rand();  // 0 to 32767

// ---- Numbers --------------------------------------------------------------------------------------

// Decimal (or other radix) text of a 16-bit signed value.
char* itoa(int value, char* text, int radix);
// Leading blanks, optional sign, decimal digits; no digits gives 0. The program keeps the low 16 bits.
long atol(const char* text);

// ---- Operating system -----------------------------------------------------------------------------

// Answers of a critical-error handler.
enum HardErrorAnswer : int { HardIgnore = 0, HardRetry = 1, HardAbort = 2, HardReturn = 3 };
// A critical-error handler receives the device word (bit 15: not a disk error; else the low byte is
// the drive, 0 = A) and returns one of the answers; HardReturn makes the failing call return -1.
using HardErrorHandler = int (*)(unsigned deviceWord);
void harderr(HardErrorHandler handler);
// Called by the file layer on a device error; returns the handler's answer (HardReturn when none).
int raiseHardError(unsigned deviceWord);

// Registers a routine run by exit(), most recent first.
void atexit(void (*routine)());
// Runs the at-exit routines and ends the program with the status.
[[noreturn]] void exit(int status);

// A routine the host calls when the window is closed or SIGINT/SIGTERM arrives, at the next wait;
// it must end the program with exit(). Without one, the program ends with status 0.
void onQuitRequest(void (*routine)());

}  // namespace pc
