// The SDL host running for real (under the virtual X display the test command provides, or SDL's
// dummy video driver without one). Each run happens in a child process: the host owns the process's
// SDL state and its quit path ends the process.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hosts/sdl.h"
#include "platform/hosts/sdl_audio.h"
#include "platform/hosts/sdl_window.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

// The write end of the report pipe; set only in the child.
int reportFd = -1;

// Writes a line of the child's report to the parent.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes straight to the pipe instead of through stdio, because the child leaves by _exit, which
// would discard buffered text.
void report(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would need, so a line cut at 511 characters is
    // capped to what the buffer holds. An empty or failed format writes nothing.
    if (length > 0 &&
        write(reportFd, line, static_cast<size_t>(std::min<int>(length, sizeof line - 1))) < 0) {
        _exit(99);
    }
}

struct ChildRun {
    int status = -1;  // the child's exit status; -1 when a signal ended it
    std::string report;
};

// Runs the program on the SDL host in a child process and collects what it reported.
ChildRun runOnSdlHost(int (*program)(), const pc::WindowOptions& options = {},
                      const pc::RunOptions& common = {}) {
    int fds[2];
    // Status stays -1 and the report empty, so a run that could not start fails the caller's
    // checks.
    if (pipe(fds) != 0)
        return {};
    // Text still buffered here would be copied into the child by fork and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        reportFd = fds[1];
        alarm(30);  // a host that never returns fails the test instead of hanging it
        // The final 0 keeps a value already in the environment, so the test command's own choice
        // of driver wins.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        if (std::getenv("DISPLAY") == nullptr)
            setenv("SDL_VIDEODRIVER", "dummy", 0);
        const int status = pc::runSdl(common, options, program);
        // No at-exit leak check in the child: the display libraries keep their caches to the end.
        _exit(status);
    }
    // As long as the parent held a write end too, read would never see the end of the report and
    // the loop below would hang.
    close(fds[1]);
    ChildRun run;
    char buffer[1024];
    // The report is drained before waitpid: a child blocked on a full pipe would never exit, and
    // the parent would wait for it for ever.
    for (;;) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        run.report.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    // A child ended by a signal, the alarm included, keeps the initial -1.
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

// Call it only from a program running on the host, as the event goes into this process's SDL
// queue. SDL copies the event, so the local may go out of scope.
void pushKeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void pushText(const char* utf8) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    // The last byte is never written and stays zero, so even a text that is too long ends
    // properly.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

int typeAndRead() {
    const pc::SdlHostStats& stats = pc::sdlHostStats();
    report("title %s\n", stats.window != nullptr ? SDL_GetWindowTitle(stats.window) : "(none)");
    pushKeyDown(SDLK_UP);
    pushText("\xC3\xA9");          // é
    pushKeyDown(SDLK_F11);         // fullscreen: the host's, not the program's
    pushText("\xF0\x9F\x98\x80");  // an emoji: dropped
    pushKeyDown(SDLK_F9, KMOD_LALT);
    pushKeyDown(SDLK_RETURN);
    report("codes");
    // Six reads take everything: Up gives 0 and 72, é gives 130 (its code page 437 byte), Alt-F9
    // gives 0 and 112, Return gives 13. F11 and the emoji give no code, so one that leaked through
    // would shift the list.
    for (int i = 0; i < 6; ++i) report(" %d", pc::getch());
    report("\nwaiting %d fullscreen %d\n", pc::kbhit(), stats.fullscreen ? 1 : 0);
    return 7;
}

TEST(SdlHost, KeysPushedIntoTheRunningHostReachGetch) {
    const ChildRun run = runOnSdlHost(typeAndRead);
    EXPECT_EQ(run.status, 7) << run.report;
    EXPECT_NE(run.report.find("title Tallywhirl 1+2\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("codes 0 72 130 0 112 13\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("waiting 0 fullscreen 1\n"), std::string::npos) << run.report;
}

int fillTheBuffer() {
    for (int i = 0; i < 20; ++i) pushText("x");
    // The wait lets the host move SDL's events into the program's key buffer. No key is read, so
    // the first 15 of the 20 stay there and 5 are dropped.
    pc::delay(1);
    const pc::SdlHostStats& stats = pc::sdlHostStats();
    report("queued %llu dropped %llu buffered %d\n", static_cast<unsigned long long>(stats.keysQueued),
           static_cast<unsigned long long>(stats.keysDropped), pc::machine().keys.count);
    return 0;
}

TEST(SdlHost, KeysBeyondTheFifteenKeyBufferAreDropped) {
    const ChildRun run = runOnSdlHost(fillTheBuffer);
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_NE(run.report.find("queued 15 dropped 5 buffered 15\n"), std::string::npos) << run.report;
}

unsigned long long presents() {
    return static_cast<unsigned long long>(pc::sdlHostStats().framesConverted);
}

// The host shows the screen at waits, so each change is followed by a delay before the counter is
// read. Reading it straight after drawing would miss the frame.
int drawAndWait() {
    int driver = pc::Detect;
    int mode = 0;
    pc::initgraph(&driver, &mode, "");
    // The first wait shows the new graphics screen; the count taken after it is the baseline for
    // the later steps.
    pc::delay(1);
    const unsigned long long drawn = presents();
    pc::delay(1);
    pc::waitForTick(pc::clock());  // already reached: no wait at all
    const unsigned long long idle = presents();
    pc::putpixel(10, 10, 14);
    pc::delay(1);
    const unsigned long long changed = presents();
    pc::restorecrtmode();
    pc::delay(1);
    const unsigned long long text = presents();
    pc::cputs("hello");
    pc::delay(1);
    // The second delay has nothing new to show: a frame here would make the last difference 2
    // instead of 1.
    pc::delay(1);
    const unsigned long long written = presents();
    // Differences are reported because the number of frames shown while starting up does not
    // matter.
    report("presents %llu %llu %llu %llu\n", idle - drawn, changed - idle, text - changed, written - text);
    return 0;
}

TEST(SdlHost, PresentsAtAWaitOnlyWhenTheScreenChanged) {
    const ChildRun run = runOnSdlHost(drawAndWait);
    EXPECT_EQ(run.status, 0) << run.report;
    // Nothing new, a pixel, the switch to text mode, a text write.
    EXPECT_NE(run.report.find("presents 0 1 1 1\n"), std::string::npos) << run.report;
}

// Leaves by _exit, so the wait that called it never returns to the program. Status 42 tells this
// end apart from a normal return of 0.
void quitRoutine() {
    report("quit routine\n");
    _exit(42);
}

int quitByWindow() {
    pc::onQuitRequest(quitRoutine);
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // The close request sits in SDL's queue until this wait takes it. The line after it is
    // reported only if the quit routine did not run.
    pc::getch();
    report("getch returned\n");
    return 0;
}

int quitBySignal() {
    pc::onQuitRequest(quitRoutine);
    // The host has to catch the signal: its default action would end the child here, with no
    // report and status -1. The routine then runs at the delay.
    raise(SIGTERM);
    pc::delay(1);
    report("delay returned\n");
    return 0;
}

TEST(SdlHost, ClosingTheWindowOrAQuitSignalRunsTheQuitRoutineAtTheWait) {
    for (int (*program)() : {quitByWindow, quitBySignal}) {
        const ChildRun run = runOnSdlHost(program);
        EXPECT_EQ(run.status, 42) << run.report;
        // An exact match, so the routine ran once and neither wait returned.
        EXPECT_EQ(run.report, "quit routine\n");
    }
}

int atExitMark() {
    // Registered with pc::atexit, not the C library's, whose routines the child's _exit would
    // skip. The line can therefore only come from the host's own way out.
    pc::atexit([] { report("at exit\n"); });
    return 5;
}

TEST(SdlHost, ReturningFromTheProgramRunsTheAtExitRoutines) {
    pc::WindowOptions options;
    options.mute = true;
    pc::RunOptions cga;
    cga.adapter = "cga";
    const ChildRun run = runOnSdlHost(atExitMark, options, cga);
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.report, "at exit\n");
}

int playAndReportAudio() {
    pc::sound(440);
    pc::delay(2);
    pc::nosound();
    pc::delay(1);
    const pc::SdlAudioInfo info = pc::sdlAudioInfo();
    // The time the device's buffer holds, rounded down: 512 frames at 44100 a second would be 11
    // ms. With no device the rate may be 0, which must not be divided by.
    const int bufferMs = info.sampleRate > 0 ? info.bufferFrames * 1000 / info.sampleRate : 0;
    report("open %d latency %d speaker log %zu\n", info.open ? 1 : 0,
           info.open ? info.latencyMs + bufferMs : 0, pc::machine().speakerLog.size());
    return 0;
}

TEST(SdlHost, AudioDeviceUnlessMutedWithTheSpeakerRecordedEitherWay) {
    // The test command's dummy audio driver always opens.
    const ChildRun playing = runOnSdlHost(playAndReportAudio);
    EXPECT_EQ(playing.status, 0) << playing.report;
    int open = -1;
    int latencyMs = -1;
    size_t logged = 0;
    // Parsed instead of compared as text, because the latency depends on the buffer the device
    // grants.
    ASSERT_EQ(
        std::sscanf(playing.report.c_str(), "open %d latency %d speaker log %zu", &open, &latencyMs, &logged),
        3)
        << playing.report;
    EXPECT_EQ(open, 1);
    EXPECT_GT(latencyMs, 0);
    EXPECT_LT(latencyMs, 30);  // from an event to its sound leaving the device's buffer
    EXPECT_EQ(logged, 2u);

    pc::WindowOptions muted;
    muted.mute = true;
    const ChildRun silent = runOnSdlHost(playAndReportAudio, muted);
    EXPECT_EQ(silent.status, 0) << silent.report;
    // Muting leaves the device closed, yet both speaker events, the tone and its end, are still
    // logged.
    EXPECT_EQ(silent.report, "open 0 latency 0 speaker log 2\n");
}

// Speech on the audio device: made off the program's thread and mixed in while the program goes on;
// clearing the screen stops it.
int speakAndReport() {
    const auto played = [] { return pc::sdlAudioInfo().speechSamplesPlayed; };
    int driver = pc::Detect;
    int mode = 0;
    pc::initgraph(&driver, &mode, "");
    pc::speak("Two plus two equals what?");
    int waitedMs = 0;
    // Speech is prepared on another thread, so its first sample comes at no fixed time. The loop
    // gives up after 500 steps of 10 ms, and a silent run then reports "heard 0" instead of
    // hanging.
    while (played() == 0 && waitedMs < 5000) {
        pc::delay(10);
        waitedMs += 10;
    }
    const bool heard = played() > 0;
    pc::delay(100);
    // Needs a sentence that lasts well over 100 ms; a shorter one would already be finished here.
    const bool going = played() > 0 && pc::sdlAudioInfo().speaking;
    pc::cleardevice();
    pc::delay(30);  // the fade after a stop, and a block in flight
    // Taken once the fade is over. The count must be the same 300 ms later, which shows that the
    // speech ended and was not merely turned down.
    const int64_t atStop = played();
    pc::delay(300);
    report("heard %d going %d stopped %d speaking %d\n", heard ? 1 : 0, going ? 1 : 0,
           played() == atStop ? 1 : 0, pc::sdlAudioInfo().speaking ? 1 : 0);
    return 0;
}

TEST(SdlHost, SpeechIsMixedIntoTheAudioAndStopsWithTheScreen) {
    pc::WindowOptions options;
    pc::RunOptions speaking;
    // Stays on for both runs, so the silence of the second comes from muting alone.
    speaking.readAloud = true;
    const ChildRun run = runOnSdlHost(speakAndReport, options, speaking);
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_EQ(run.report, "heard 1 going 1 stopped 1 speaking 0\n");
    // Muted, nothing is made or played (and the engine is never loaded).
    options.mute = true;
    const ChildRun muted = runOnSdlHost(speakAndReport, options, speaking);
    // "stopped 1" holds here because both counts are 0. This run waits out the full five seconds
    // first.
    EXPECT_EQ(muted.report, "heard 0 going 0 stopped 1 speaking 0\n");
}

TEST(SdlWindow, DisplayAreaIsTheLargestCentredFourByThree) {
    struct Case {
        int width, height;
        SDL_Rect area;
    };
    // In 1920x1080 the height is the limit: 1080 * 4 / 3 = 1440 wide, with (1920 - 1440) / 2 = 240
    // left on each side. In 800x1000 the width is, giving 600 high and 200 above. 1281x961 rounds
    // 960.75 down to 960, and an empty window gives an empty area.
    for (const Case& c : {Case{640, 480, {0, 0, 640, 480}}, Case{1920, 1080, {240, 0, 1440, 1080}},
                          Case{800, 1000, {0, 200, 800, 600}}, Case{1281, 961, {0, 0, 1281, 960}},
                          Case{0, 480, {0, 0, 0, 0}}}) {
        const SDL_Rect area = pc::sdlDisplayArea(c.width, c.height);
        EXPECT_EQ(area.x, c.area.x) << c.width << "x" << c.height;
        EXPECT_EQ(area.y, c.area.y) << c.width << "x" << c.height;
        EXPECT_EQ(area.w, c.area.w) << c.width << "x" << c.height;
        EXPECT_EQ(area.h, c.area.h) << c.width << "x" << c.height;
    }
}

TEST(SdlWindow, OffscreenAndDummyDriversOnlyWhenAskedForByName) {
    struct Case {
        const char* chosen;
        const char* requested;
        bool refused;
    };
    // A null or empty request counts as not asking. Names are compared whole and without regard to
    // case, and one match in a comma-separated list is enough, so "offscreens" does not allow
    // "offscreen". Drivers that show a real window pass without being asked for.
    for (const Case& c : {
             Case{"x11", nullptr, false},
             Case{"wayland", "", false},
             Case{"kmsdrm", nullptr, false},
             Case{"offscreen", nullptr, true},
             Case{"offscreen", "", true},
             Case{"dummy", nullptr, true},
             Case{"offscreen", "offscreen", false},
             Case{"dummy", "DUMMY", false},
             Case{"offscreen", "x11,offscreen", false},
             Case{"offscreen", "x11,wayland", true},
             Case{"offscreen", "offscreens", true},
             Case{"dummy", "offscreen", true},
             Case{nullptr, nullptr, false},
         }) {
        EXPECT_EQ(pc::sdlVideoDriverRefused(c.chosen, c.requested), c.refused)
            << (c.chosen ? c.chosen : "(none)") << " asked " << (c.requested ? c.requested : "(unset)");
    }
}

TEST(SdlWindow, InitialSizeFollowsTheScaleOrFitsTheDisplay) {
    struct Case {
        int adapterWidth, scale, usableWidth, usableHeight, width, height;
    };
    // The height is three quarters of the width. A scale of 0 takes the largest whole multiple
    // that fits: 720 doubled is 1440x1080, which just fits 1080 lines but not 1050, so that case
    // falls back to 720x540. When not even one fits, the window is the largest 4:3 area instead:
    // 600 lines allow 800x600.
    for (const Case& c : {
             // With a scale given, the unknown usable area of 0 by 0 plays no part: 640 * 2 =
             // 1280, and 1280 * 3 / 4 = 960.
             Case{640, 2, 0, 0, 1280, 960},  // --scale 2
             Case{720, 1, 0, 0, 720, 540},   // Hercules is wider
             // The largest multiple that fits the usable area of common desktops, panels left out.
             Case{640, 0, 1920, 1080, 1280, 960},
             Case{640, 0, 1920, 1053, 1280, 960},
             Case{640, 0, 1280, 994, 1280, 960},
             Case{640, 0, 1280, 1024, 1280, 960},
             Case{640, 0, 1366, 740, 640, 480},
             Case{640, 0, 1024, 740, 640, 480},
             Case{640, 0, 2560, 1410, 1280, 960},
             Case{640, 0, 3840, 2120, 2560, 1920},
             Case{720, 0, 1920, 1080, 1440, 1080},
             Case{720, 0, 1920, 1050, 720, 540},
             Case{1024, 0, 1920, 1080, 1024, 768},
             Case{640, 0, 0, 0, 640, 480},        // display unknown
             Case{1024, 0, 1024, 600, 800, 600},  // too small even for one: a 4:3 part of it
             Case{640, 0, 800, 570, 640, 480},
             Case{640, 0, 600, 460, 600, 450},
             Case{640, 0, 1919, 1080, 1280, 960},
             Case{640, 0, 1920, 1440, 1920, 1440},
         }) {
        int width = 0;
        int height = 0;
        pc::sdlInitialWindowSize(c.adapterWidth, c.scale, c.usableWidth, c.usableHeight, width, height);
        EXPECT_EQ(width, c.width) << c.adapterWidth << " scale " << c.scale << " in " << c.usableWidth;
        EXPECT_EQ(height, c.height) << c.adapterWidth << " scale " << c.scale << " in " << c.usableWidth;
    }
}

}  // namespace
