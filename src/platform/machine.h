// The state of the emulated PC, shared by the platform's modules, its hosts and the tests.
// The program above the platform never includes this header: it talks to pc.h only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace pc {

struct Host;

// One adapter the machine can be configured with (--adapter).
struct Adapter {
    int driver = Vga;  // the number auto-detection reports
    int mode = 2;      // its highest mode
    int width = 640;   // pixels
    int height = 480;
    int colours = 16;     // 2 or 16
    int xAspect = 10000;  // getaspectratio: pixel width / height = xAspect / yAspect
    int yAspect = 10000;
    bool initFails = false;  // "none": initgraph reports GrNotDetected
    const char* name = "vga";
};

// The adapters by their --adapter names; nullptr for an unknown name.
const Adapter* findAdapter(const char* name);

// Indexed framebuffer at the adapter's resolution, one byte per pixel (colour 0 to 15, or 0/1).
struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;              // width * height, row by row
    uint64_t generation = 0;                  // raised by every change, so hosts present only changed frames
    uint64_t clearGeneration = ~uint64_t{0};  // the generation at which every pixel was last 0
};

struct GraphicsState {
    int colour = 15;
    int lineStyle = SolidLine;
    unsigned linePattern = 0xFFFF;
    int lineThickness = NormWidth;
    int fillPattern = SolidFill;
    int fillColour = 15;
    uint8_t userFill[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int font = DefaultFont;
    int direction = HorizDir;
    int charSize = 1;
    int userMultX = 1;
    int userDivX = 1;
    int userMultY = 1;
    int userDivY = 1;
    int justifyH = LeftText;
    int justifyV = TopText;
    int currentX = 0;
    int currentY = 0;
    ArcCoords lastArc;
};

// The 80 x 25 text screen: a character (code page 437) and an attribute (background << 4 | text colour).
struct TextScreen {
    static constexpr int Columns = 80;
    static constexpr int Rows = 25;
    uint8_t chars[Rows][Columns] = {};
    uint8_t attrs[Rows][Columns] = {};
    int cursorColumn = 0;  // 0-based
    int cursorRow = 0;
    int textColour = 7;
    int backgroundColour = 0;
    uint64_t generation = 0;
};

// The BIOS key buffer: 15 entries of (character, scan code); an extended key has character 0.
struct KeyBuffer {
    static constexpr int Capacity = 15;
    struct Entry {
        uint8_t ascii = 0;
        uint8_t scan = 0;
    };
    Entry entries[Capacity];
    int head = 0;
    int count = 0;
    int pendingScan = -1;  // the second byte of an extended key, returned by the next getch
};

struct SpeakerEvent {
    int64_t timeMs = 0;
    int hertz = 0;  // 0: speaker off
};

// 8192 changes (128 KiB): a whole tune or activity many times over.
constexpr size_t SpeakerLogCapacity = 8192;

struct Machine {
    Adapter adapter;
    bool graphicsInitialised = false;
    bool textMode =
        true;  // the text screen is shown (before initgraph and between restorecrtmode and setgraphmode)
    int graphResult = GrOk;
    bool driverRegistered[11] = {};
    bool triplexRegistered = false;
    Framebuffer frame;
    GraphicsState graphics;
    TextScreen text;
    KeyBuffer keys;
    // The changes of the speaker, in order: all of them in a short run; in a long one the most recent
    // SpeakerLogCapacity / 2 or more (the oldest half goes when it is full), so a run of any length
    // needs the same memory.
    std::vector<SpeakerEvent> speakerLog;
    int speakerHertz = 0;
    // Read-aloud: on (the host's switch), muted by the program's sound switch, and something said
    // since speech last stopped.
    bool readAloud = false;
    bool speechMuted = false;
    bool speechPending = false;
    uint32_t randNext = 1;
    HardErrorHandler hardErrorHandler = nullptr;
    std::vector<void (*)()> atExit;
    void (*quitRoutine)() = nullptr;
    const Host* host = nullptr;
};

// The one machine. Inline, because every pixel a drawing routine writes goes through it; made on first
// use, so it is ready whenever another static object might use it.
inline Machine& machine() {
    static Machine theMachine;
    return theMachine;
}

// Puts the machine back to its power-on state with the adapter and host (tests call it before each run).
void resetMachine(const Adapter& adapter, const Host* host);

// Puts a key into the buffer as the keyboard would; returns false when the buffer was full and the key
// was dropped.
bool pushKey(uint8_t ascii, uint8_t scan);

// Catches SIGINT, SIGTERM and SIGHUP (unless SIGHUP is ignored, as under nohup); the hosts look at
// quitSignalled() at every wait.
void installQuitSignals();
bool quitSignalled();
// What the hosts do when the window is closed or a quit signal arrived: runs the program's quit
// routine (which ends the program), or ends the program with status 0 when it has none.
[[noreturn]] void handleQuitRequest();

// What ending the program does before the host lets go: runs the at-exit routines (most recent
// first, each once) and traces the exit status. exit() calls it, and runToEnd (platform/start_up.h)
// when the program returns.
void finishProgram(int status);

// Switches read-aloud on or off (the hosts call it for --read-aloud, F12 and the page's button). With
// announce, says "Read aloud on" or "Read aloud off" (the latter after what was being said has
// stopped, and before it goes quiet), unless speech is muted.
void setReadAloud(bool on, bool announce);

// Marks the frame changed (drawing routines call it once per operation).
inline void frameChanged() {
    ++machine().frame.generation;
}

}  // namespace pc
