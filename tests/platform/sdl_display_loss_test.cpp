// The X server going away under a running tutor, at the title and in the middle of a problem set: a
// private X server on a free display is killed, and the tutor must end within a second or two through
// its quit path (the records saved, a line on standard error, a non-zero status), never hang.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "model/records.h"
#include "platform/hosts/sdl_audio.h"
#include "support/files.h"
#include "support/records_oracle.h"
#include "support/tutor_process.h"

namespace {

using testing_support::Bytes;
using testing_support::TutorProcess;

constexpr int StartMs = 20000;
// How long the tutor may take to end once its display is gone (it should take well under a second).
constexpr int DisplayLossEndMs = 2000;

// A private X server; display is empty when none could be started.
struct XServer {
    pid_t pid = -1;
    std::string display;
};

XServer startXServer() {
    XServer server;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return server;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], 3);  // -displayfd: the server picks a free display and writes its number here
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char buffer[32];
    while (number.find('\n') == std::string::npos && ::poll(&ready, 1, StartMs) > 0) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    server.pid = child;
    if (!number.empty() && number.find('\n') != std::string::npos)
        server.display = ":" + number.substr(0, number.find('\n'));
    return server;
}

void stopXServer(XServer& server) {
    if (server.pid <= 0)
        return;
    ::kill(server.pid, SIGKILL);
    ::waitpid(server.pid, nullptr, 0);
    server.pid = -1;
}

// Keys typed on the X server as a keyboard would (the XTEST extension, loaded as the tutor loads its
// libraries), so they reach the tutor's window through the window system.
struct Keyboard {
    void* display = nullptr;
    void* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    unsigned long (*stringToKeysym)(const char*) = nullptr;
    unsigned char (*keysymToKeycode)(void*, unsigned long) = nullptr;
    int (*flush)(void*) = nullptr;
    int (*fakeKey)(void*, unsigned, int, unsigned long) = nullptr;
    int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;

    bool open(const std::string& name) {
        void* xlib = dlopen("libX11.so.6", RTLD_NOW);
        void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
        if (xlib == nullptr || xtest == nullptr)
            return false;
        openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XCloseDisplay"));
        stringToKeysym = reinterpret_cast<unsigned long (*)(const char*)>(dlsym(xlib, "XStringToKeysym"));
        keysymToKeycode =
            reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(xlib, "XKeysymToKeycode"));
        flush = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XFlush"));
        fakeKey =
            reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtest, "XTestFakeKeyEvent"));
        fakeMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(xtest, "XTestFakeMotionEvent"));
        if (openDisplay == nullptr || fakeKey == nullptr || fakeMotion == nullptr)
            return false;
        display = openDisplay(name.c_str());
        if (display == nullptr)
            return false;
        fakeMotion(display, -1, 640, 512, 0);  // the pointer (and so the focus) on the centred window
        flush(display);
        return true;
    }

    void type(const char* keysymName) {
        const unsigned code = keysymToKeycode(display, stringToKeysym(keysymName));
        fakeKey(display, code, 1, 0);
        fakeKey(display, code, 0, 0);
        flush(display);
    }

    // The connection goes with the killed server; it is not closed (that would ask the server).
    void forget() { display = nullptr; }
};

Bytes startingFile(const char* first, const char* last) {
    resetProgramState();
    for (int slot = 0; slot < StudentSlotCount; ++slot) resetStudentRecord(slot);
    std::strcpy(state.records[0].firstName, first);
    std::strcpy(state.records[0].lastName, last);
    uint8_t image[RecordsImageBytes];
    encodeRecords(state.records, image);
    resetProgramState();
    return records_oracle::storedFileOf(Bytes(image, image + RecordsImageBytes));
}

class SdlDisplayLoss : public ::testing::Test {
protected:
    void SetUp() override {
        server = startXServer();
        if (server.display.empty()) {
            stopXServer(server);
            GTEST_SKIP() << "no Xvfb to start a private X server";
        }
        directory = testing_support::makeTempDirectory("tw-display");
        path = directory + "/TW12RECS.DAT";
        testing_support::writeBytes(path, startingFile("", ""));
    }
    void TearDown() override {
        stopXServer(server);
        std::error_code ignored;
        if (!directory.empty())
            std::filesystem::remove_all(directory, ignored);
    }

    TutorProcess startWindow() {
        // With sound: the audio worker must end safely too. The window's libraries keep their caches
        // to the end: no leak check of the tutor here.
        return testing_support::startTutor({"--records", path, "--trace", "/dev/stdout"}, directory,
                                           {"DISPLAY=" + server.display, "SDL_AUDIODRIVER=dummy",
                                            "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"});
    }

    // Kills the X server and times the tutor's end.
    int killServerAndFinish(TutorProcess& tutor, int64_t& endMs) {
        const auto killed = std::chrono::steady_clock::now();
        stopXServer(server);
        const int status = testing_support::finishTutor(tutor, DisplayLossEndMs + 3000);
        endMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed)
                .count();
        return status;
    }

    void expectEndedThroughTheQuitPath(const TutorProcess& tutor, int status, int64_t endMs) {
        EXPECT_EQ(status, 1) << tutor.errText;
        EXPECT_LT(endMs, DisplayLossEndMs);
        EXPECT_NE(
            tutor.errText.find("tallywhirl: the connection to the display " + server.display + " was lost"),
            std::string::npos)
            << tutor.errText;
        EXPECT_NE(tutor.outText.find("{\"ev\":\"end\""), std::string::npos);
        EXPECT_NE(tutor.outText.find("\"reason\":\"display\""), std::string::npos);
        EXPECT_NE(tutor.outText.find("\"op\":\"save\",\"ok\":1"), std::string::npos);
        std::vector<std::string> entries = testing_support::directoryEntries(directory);
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"TW12RECS.BAK", "TW12RECS.DAT"}));
    }

    XServer server;
    std::string directory;
    std::string path;
};

TEST_F(SdlDisplayLoss, AtTheTitleTheRunSavesAndEnds) {
    TutorProcess tutor = startWindow();
    ASSERT_TRUE(testing_support::readOutputUntil(tutor, "\"op\":\"load\",\"ok\":1", StartMs))
        << tutor.errText;
    ASSERT_TRUE(testing_support::readOutputUntil(tutor, "\"ev\":\"text\"", StartMs)) << tutor.errText;
    int64_t endMs = 0;
    const int status = killServerAndFinish(tutor, endMs);
    expectEndedThroughTheQuitPath(tutor, status, endMs);
    EXPECT_EQ(testing_support::readBytes(path), startingFile("", ""));
}

TEST_F(SdlDisplayLoss, InAProblemSetTheSignedInChildIsSaved) {
    Keyboard keyboard;
    if (!keyboard.open(server.display))
        GTEST_SKIP() << "no XTEST to type on the private X server";
    TutorProcess tutor = startWindow();
    ASSERT_TRUE(testing_support::readOutputUntil(tutor, "\"op\":\"load\",\"ok\":1", StartMs))
        << tutor.errText;
    // A new child signs up ("ann lee") and opens the Add set; one key at a time, each once the tutor
    // has taken the one before.
    const std::vector<const char*> keys = {"space", "a", "n",      "n", "Return", "l",
                                           "e",     "e", "Return", "y", "2",      "1"};
    for (size_t i = 0; i < keys.size(); ++i) {
        keyboard.type(keys[i]);
        ASSERT_TRUE(testing_support::readOutputUntil(tutor, "\"ev\":\"key\"", StartMs, i + 1))
            << "key " << keys[i] << "\n"
            << tutor.errText;
    }
    // The set's first problem is on the screen and waits for the answer.
    keyboard.forget();
    int64_t endMs = 0;
    const int status = killServerAndFinish(tutor, endMs);
    expectEndedThroughTheQuitPath(tutor, status, endMs);
    EXPECT_EQ(testing_support::readBytes(path), startingFile("ann", "lee"));
}

int64_t appNowMs() {
    return 0;
}

// The child's display and sound libraries keep what they allocated to the end of the process.
bool childSkipsLeakCheck = false;

}  // namespace

// LeakSanitizer asks this at the end of the process (in a sanitized build).
extern "C" int __lsan_is_turned_off() {
    return childSkipsLeakCheck ? 1 : 0;
}

namespace {

TEST(SdlAudioAtExit, AnExitWhileTheAudioWorkerWaitsEndsTheProcess) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        alarm(10);  // a hang ends the child by the alarm instead of the test
        childSkipsLeakCheck = true;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!pc::sdlAudioOpen(appNowMs))
            ::_exit(3);
        // A library's exit() (Xlib's, on a broken connection) while the worker waits for requests.
        std::exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 5);
}

}  // namespace
