// The browser host. The program's blocking waits become sleeps that hand the thread back to the
// browser's event loop (Asyncify unwinds the program's stack and rewinds it when the sleep ends), so
// the page stays responsive and an idle tutor costs next to nothing. Keys arrive as page events during
// those sleeps; a key wakes a sleep that waits for one. The frame is handed to the page only at a
// wait and only when it has changed.
//
// Files: the working directory is an in-memory file system that the page fills from IndexedDB before
// start-up. The crash-safe whole-file write works on it unchanged; its last step, flushing the
// directory, is where this host stores the directory's files in IndexedDB in one transaction (so a
// tab closed meanwhile keeps the old files or the new, never half of them) and waits for the answer.
#include "platform/hosts/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/hosts/web_keys.h"
#include "platform/key_codes.h"
#include "platform/machine.h"
#include "platform/present.h"
#include "platform/trace.h"

// The host's JavaScript half is Module.tallywhirl (web/host_pre.js).
// clang-format off
EM_ASYNC_JS(void, twSleep, (int ms), { await Module.tallywhirl.sleep(ms); });
EM_JS(void, twWake, (), { Module.tallywhirl.wake(); });
// The part of the width x height frame from (left, top), columns wide and rows high, changed; rgba
// holds that part's pixels.
EM_JS(void, twShowFrame, (const uint8_t* rgba, int width, int height, int left, int top, int columns, int rows),
      { Module.tallywhirl.showFrame(HEAPU8.subarray(rgba, rgba + columns * rows * 4), width, height, left, top, columns); });
EM_JS(void, twSpeaker, (double ms, int hertz), { Module.tallywhirl.speaker(ms, hertz); });
// Tells the page (and the browser test) that the program is waiting for a key.
EM_JS(void, twWaitingForKey, (int waiting), { Module.tallywhirl.waitingForKey = waiting !== 0; });
EM_JS(void, twStarted, (), { Module.tallywhirl.running = true; });
EM_JS(void, twEnded, (int status), { Module.tallywhirl.ended(status); });
EM_JS(void, twToggleFullscreen, (), { Module.tallywhirl.toggleFullscreen(); });
// Read-aloud: the page's voice (UTF-8 text), its stop, and the switch the page's button shows.
EM_JS(void, twSpeak, (const char* utf8), { Module.tallywhirl.speak(UTF8ToString(utf8)); });
EM_JS(void, twStopSpeech, (), { Module.tallywhirl.stopSpeech(); });
EM_JS(void, twReadAloudSwitched, (int on), { Module.tallywhirl.readAloudSwitched(on !== 0); });
EM_JS(int, twStorageAvailable, (), { return Module.tallywhirl.storageAvailable ? 1 : 0; });
// Stores the records directory and waits for IndexedDB's answer: 1 stored, 0 refused.
EM_ASYNC_JS(int, twStore, (), { return (await Module.tallywhirl.store(false)) ? 1 : 0; });
// Starts storing without waiting (a page event cannot wait); closing commits at once.
EM_JS(void, twStoreSoon, (int closing), { Module.tallywhirl.store(closing !== 0); });
EM_JS(int, twPageClosing, (), { return Module.tallywhirl.closing ? 1 : 0; });
// Holds the program's stack for good: the run has ended, and nothing of it may run on.
EM_ASYNC_JS(void, twSleepForever, (), { await new Promise(() => {}); });
// clang-format on

namespace pc {

namespace {

struct Shown {
    bool valid = false;
    bool textMode = false;
    uint64_t frameGeneration = 0;
    uint64_t textGeneration = 0;
};

struct WebHost {
    double startMs = 0;
    int timeScale = 1;
    int64_t calendarStart = 0;
    Shown shown;
    RgbImage image;  // the text screen's pixels
    // The changed part as a canvas image's pixels: words whose bytes are R, G, B, A in memory.
    std::vector<uint32_t> canvasPixels;
    // What the canvas shows, to send only the rows that changed: the framebuffer's bytes in graphics
    // mode, the pixels in text mode.
    std::vector<uint8_t> shownIndexed;
    std::vector<uint32_t> shownText;
    int shownWidth = 0;
    int shownHeight = 0;
    int64_t lastPollMs = -1;
    bool running = false;
    bool ended = false;
    int pageEventDepth = 0;
};

WebHost host;

int64_t nowMs() {
    return static_cast<int64_t>((emscripten_get_now() - host.startMs) * host.timeScale);
}

int64_t calendarStartSeconds() {
    return host.calendarStart;
}

// The first and one past the last row in which now and shown differ (of rows of rowSize elements);
// top == bottom when none does.
template <class Element>
void changedRows(const Element* now, const Element* shown, size_t rowSize, int rows, int& top, int& bottom) {
    top = 0;
    while (top < rows && std::memcmp(now + size_t(top) * rowSize, shown + size_t(top) * rowSize,
                                     rowSize * sizeof(Element)) == 0)
        ++top;
    bottom = rows;
    while (bottom > top && std::memcmp(now + size_t(bottom - 1) * rowSize,
                                       shown + size_t(bottom - 1) * rowSize, rowSize * sizeof(Element)) == 0)
        --bottom;
}

// The first and one past the last column in which rows top to bottom - 1 of now and shown differ.
void changedColumns(const uint8_t* now, const uint8_t* shown, size_t width, int top, int bottom, int& left,
                    int& right) {
    left = int(width);
    right = 0;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* a = now + size_t(y) * width;
        const uint8_t* b = shown + size_t(y) * width;
        int x = 0;
        while (x < left && a[x] == b[x]) ++x;
        left = std::min(left, x);
        int end = int(width);
        while (end > right && a[end - 1] == b[end - 1]) --end;
        right = std::max(right, end);
    }
    if (right < left)
        right = left;
}

// A 0xFFRRGGBB colour as a canvas image's pixel: the word whose bytes are R, G, B, A in memory (the
// WebAssembly memory is little-endian).
uint32_t canvasPixel(uint32_t colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// Hands the page the part of the screen that changed since the last frame (all of it when the mode or
// the size did): a blinking mark then costs its own few pixels twice a second, not the whole screen.
void present() {
    const Machine& m = machine();
    Shown now;
    now.valid = true;
    now.textMode = m.textMode;
    now.frameGeneration = m.frame.generation;
    now.textGeneration = m.text.generation;
    const Shown& was = host.shown;
    const bool changed = !was.valid || was.textMode != now.textMode ||
                         (now.textMode ? was.textGeneration != now.textGeneration
                                       : was.frameGeneration != now.frameGeneration);
    if (!changed)
        return;
    const bool indexed = !m.textMode && m.frame.width > 0 && m.frame.height > 0 &&
                         m.frame.pixels.size() >= size_t(m.frame.width) * size_t(m.frame.height);
    int width = 0;
    int height = 0;
    if (indexed) {
        width = m.frame.width;
        height = m.frame.height;
    } else {
        renderScreen(m, host.image);
        width = host.image.width;
        height = host.image.height;
    }
    if (width <= 0 || height <= 0)
        return;
    const size_t rowPixels = size_t(width);
    const size_t pixels = rowPixels * size_t(height);
    const bool whole =
        !was.valid || was.textMode != now.textMode || host.shownWidth != width || host.shownHeight != height;
    int top = 0;
    int bottom = height;
    int left = 0;
    int right = width;
    if (indexed) {
        const uint8_t* frame = m.frame.pixels.data();
        if (whole) {
            host.shownIndexed.assign(frame, frame + pixels);
        } else {
            changedRows(frame, host.shownIndexed.data(), rowPixels, height, top, bottom);
            changedColumns(frame, host.shownIndexed.data(), rowPixels, top, bottom, left, right);
            std::memcpy(host.shownIndexed.data() + size_t(top) * rowPixels, frame + size_t(top) * rowPixels,
                        size_t(bottom - top) * rowPixels);
        }
    } else {
        if (whole)
            host.shownText.assign(pixels, 0);
        else
            changedRows(host.image.pixels.data(), host.shownText.data(), rowPixels, height, top, bottom);
        std::memcpy(host.shownText.data() + size_t(top) * rowPixels,
                    host.image.pixels.data() + size_t(top) * rowPixels, size_t(bottom - top) * rowPixels * 4);
    }
    host.shown = now;
    host.shownWidth = width;
    host.shownHeight = height;
    if (top >= bottom || left >= right)
        return;  // drawn over with the same pixels
    // Only the changed part is converted, straight from what the program drew (the stored bytes through
    // the adapter's colours, or the text screen's pixels).
    const size_t columns = size_t(right - left);
    const size_t rows = size_t(bottom - top);
    host.canvasPixels.resize(columns * rows);
    uint32_t* out = host.canvasPixels.data();
    if (indexed) {
        uint32_t colours[256];
        framebufferColours(m.adapter, colours);
        for (uint32_t& colour : colours) colour = canvasPixel(colour);
        for (size_t y = 0; y < rows; ++y) {
            const uint8_t* in = m.frame.pixels.data() + (size_t(top) + y) * rowPixels + size_t(left);
            for (size_t x = 0; x < columns; ++x) *out++ = colours[in[x]];
        }
    } else {
        for (size_t y = 0; y < rows; ++y) {
            const uint32_t* in = host.image.pixels.data() + (size_t(top) + y) * rowPixels + size_t(left);
            for (size_t x = 0; x < columns; ++x) *out++ = canvasPixel(in[x]);
        }
    }
    twShowFrame(reinterpret_cast<const uint8_t*>(host.canvasPixels.data()), width, height, left, top,
                int(columns), int(rows));
}

// A page event may end the run while the program sleeps; the program then never wakes.
void haltIfEnded() {
    if (host.ended)
        twSleepForever();
}

[[noreturn]] void endRun(int status) {
    if (host.pageEventDepth == 0)
        present();
    host.ended = true;
    host.running = false;
    trace::close();
    twEnded(status);
    // A page event unwinds to the page's handler (the runtime stays up: the page still reads the
    // files); the program's own stack stays asleep for good.
    if (host.pageEventDepth > 0)
        emscripten_exit_with_live_runtime();
    for (;;) twSleepForever();
}

void waitUntil(int64_t ms) {
    // A page event cannot sleep; its pauses pass at once.
    if (host.pageEventDepth > 0)
        return;
    for (;;) {
        present();
        const int64_t remaining = ms - nowMs();
        if (remaining <= 0)
            return;
        const int64_t sleepMs = (remaining + host.timeScale - 1) / host.timeScale;
        twSleep(static_cast<int>(sleepMs > 1000000 ? 1000000 : sleepMs));
        haltIfEnded();
    }
}

void waitForKey() {
    if (machine().keys.count > 0)
        return;
    // Nobody will type into a closing tab: a page event that asks for a key ends the run.
    if (host.pageEventDepth > 0)
        endRun(0);
    for (;;) {
        present();
        if (machine().keys.count > 0)
            return;
        twWaitingForKey(1);
        twSleep(-1);
        twWaitingForKey(0);
        haltIfEnded();
    }
}

void pollKeys() {
    if (host.pageEventDepth > 0)
        return;
    present();
    // Keys only arrive while the browser has the thread: a program that asks again within a
    // millisecond gives it a millisecond.
    const int64_t now = nowMs();
    if (machine().keys.count == 0 && host.lastPollMs >= 0 && now - host.lastPollMs < 1) {
        twSleep(1);
        haltIfEnded();
    }
    host.lastPollMs = nowMs();
}

void speaker(int64_t ms, int hertz) {
    twSpeaker(static_cast<double>(ms), hertz);
}

void speak(int64_t, const char* text) {
    twSpeak(utf8FromCp437(text).c_str());
}

void stopSpeech(int64_t) {
    twStopSpeech();
}

void readAloudSwitched(bool on) {
    twReadAloudSwitched(on ? 1 : 0);
}

[[noreturn]] void terminate(int status) {
    endRun(status);
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    // Once the run has ended the keys are the page's again ("Start again" takes Enter).
    if (!host.running)
        return EM_FALSE;
    DomKeyEvent key;
    key.key = event->key;
    key.ctrl = event->ctrlKey != 0;
    key.alt = event->altKey != 0;
    key.shift = event->shiftKey != 0;
    key.meta = event->metaKey != 0;
    const WebKeyMapping mapping = mapDomKey(key);
    if (mapping.toggleFullscreen)
        twToggleFullscreen();
    if (mapping.toggleReadAloud)
        setReadAloud(!machine().readAloud, true);
    if (mapping.hasKey) {
        pushKey(mapping.key.ascii, mapping.key.scan);  // a full buffer drops the key, as the BIOS does
        twWake();
    }
    return mapping.suppressDefault ? EM_TRUE : EM_FALSE;
}

// The in-memory file system has no hard links. One page runs one program on one thread, so "link
// unless the name is taken" is a check followed by a rename, with nothing that could come between.
int linkByRename(const char* from, const char* to) {
    struct stat info {};
    if (::stat(to, &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

bool storeWithoutWaiting = false;  // outside the host's state: files are written before a run starts

int flushDirectoryToStorage(const char* directory) {
    if (files::systemFileOps().fsyncDirectory(directory) < 0)
        return -1;
    if (!webStorageAvailable())
        return 0;  // the page said so before start-up; nothing to keep it in
    if (host.pageEventDepth > 0 || storeWithoutWaiting) {
        twStoreSoon(twPageClosing());
        return 0;
    }
    if (twStore() != 0)
        return 0;
    errno = EIO;  // the browser refused (storage full, or cleared under the page)
    return -1;
}

// The settings of the run being started (runWeb).
WebOptions& settings() {
    static WebOptions theSettings;
    return theSettings;
}

int hostBegin() {
    host = WebHost{};
    host.startMs = emscripten_get_now();
    const int timeScale = settings().timeScale;
    host.timeScale = timeScale < 1 ? 1 : timeScale > 100 ? 100 : timeScale;
    host.calendarStart = static_cast<int64_t>(std::time(nullptr));
    return 0;
}

int hostOpen(const Adapter&) {
    webPrepareFiles();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    host.running = true;
    twStarted();
    // Nothing is shown yet: the first frame the page gets is the first the program draws, at its first
    // wait (an empty screen first would only cost the first frame's time twice).
    return 0;
}

// The end of a run is the page's to tell: the program's stack stays asleep for good.
[[noreturn]] int hostRun(int (*program)()) {
    endRun(runToEnd(program));
}

const Host WebHostTable = [] {
    Host h;
    h.nowMs = nowMs;
    h.calendarStartSeconds = calendarStartSeconds;
    h.waitUntil = waitUntil;
    h.waitForKey = waitForKey;
    h.pollKeys = pollKeys;
    h.speaker = speaker;
    h.speak = speak;
    h.stopSpeech = stopSpeech;
    h.readAloudSwitched = readAloudSwitched;
    h.terminate = terminate;
    h.begin = hostBegin;
    h.open = hostOpen;
    h.run = hostRun;
    return h;
}();

}  // namespace

void webPrepareFiles() {
    // This runtime starts with a umask of 0777, which would make every new file unreadable.
    ::umask(022);
    if (::chdir(WebRecordsDirectory) != 0) {
        std::fprintf(stderr, "tallywhirl: no records directory %s in the page\n", WebRecordsDirectory);
    }
    files::fileOps().link = linkByRename;
    files::fileOps().fsyncDirectory = flushDirectoryToStorage;
}

void webStoreWithoutWaiting(bool on) {
    storeWithoutWaiting = on;
}

bool webStorageAvailable() {
    return twStorageAvailable() != 0;
}

bool webInPageEvent() {
    return host.pageEventDepth > 0;
}

void webRunPageEvent(void (*routine)()) {
    ++host.pageEventDepth;
    routine();

    --host.pageEventDepth;
}

int runWeb(const RunOptions& run, const WebOptions& options, int (*program)()) {
    settings() = options;
    // Only a run that could not start comes back here.
    const int status = startUp(WebHostTable, run, program);
    twEnded(status);
    return status;
}

}  // namespace pc

// The page's "Read aloud" button: switches read-aloud as F12 does (and says so). Nothing here waits.
extern "C" EMSCRIPTEN_KEEPALIVE void tallywhirlSetReadAloud(int on) {
    if (pc::host.running)
        pc::setReadAloud(on != 0, true);
}

// The page calls this when the tab is closed or reloaded: the program's quit routine saves the records
// as closing the window does, and the run ends.
extern "C" EMSCRIPTEN_KEEPALIVE void tallywhirlPageClosing() {
    if (!pc::host.running)
        return;
    pc::webRunPageEvent(pc::handleQuitRequest);
}
