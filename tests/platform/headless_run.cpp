// The headless host: key scripts through getch and kbhit, virtual time, the spent script, shots, the
// WAV file, quit signals and the session helper itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/hosts/headless.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/trace.h"
#include "support/files.h"
#include "support/session.h"

namespace {

using testing_support::eventsOf;
using testing_support::runSession;
using testing_support::SessionResult;

// Runs small programs under the headless host and checks what they read, drew or played, and how
// they ended. Most tests hand a script and a program to runSession and inspect the result; the
// others set up the host's options themselves and call runHeadless. The status shows the way out:
// the program's own value, 3 for a spent script, 64 for a refused script or option. What a plain
// function has to pass back, such as codesRead, travels in variables of this namespace, which must
// be reset for each run.
std::vector<int> codesRead;

// Reads keys until the script runs out; the codes land in codesRead.
int readForever() {
    codesRead.clear();
    // The loop has no exit: the host ends the run from inside getch when the script is spent or
    // broken. Codes already stored stay in codesRead for the test to read.
    for (;;) codesRead.push_back(pc::getch());
}

std::string makeTempDir() {
    return testing_support::makeTempDirectory("tw-headless");
}

// Read in binary so that bytes such as those of a WAV file arrive unchanged. A file that cannot be
// opened gives an empty string, so callers check the content or size.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(HeadlessKeys, EveryTokenGivesItsCodesThroughGetch) {
    struct Case {
        const char* script;
        std::vector<int> codes;
    };
    // Keys without a character arrive as two codes, 0 and then a second number, so <Up> takes two
    // calls of getch. <code 0> likewise gives 0, 0, while <code 200> gives one. <F11> and <F12>
    // give none, # drops the rest of its line, and < and > standing alone are ordinary keys.
    const Case cases[] = {
        {"a", {'a'}},
        {"abc 7", {'a', 'b', 'c', '7'}},
        {"\"y N\"", {'y', ' ', 'N'}},
        {"\"\\\"\\\\\"", {'"', '\\'}},
        {"<Enter> <Esc> <Space> <Backspace> <Tab>", {13, 27, 32, 8, 9}},
        {"<Up> <Down> <Left> <Right>", {0, 72, 0, 80, 0, 75, 0, 77}},
        {"<Home> <End> <PgUp> <PgDn> <Ins> <Del>", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
        {"<F1> <F2> <F3> <F4> <F5>", {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
        {"<F6> <F7> <F8> <F9> <F10>", {0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
        {"<F11> x <F12>", {'x'}},
        {"<Alt-F9> p", {0, 112, 'p'}},
        {"<code 0> <code 200> <code 255>", {0, 0, 200, 255}},
        {"1 # 2 3\n4", {'1', '4'}},
        {"< >", {'<', '>'}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const SessionResult r = runSession(c.script, readForever);
        EXPECT_EQ(r.status, 3) << c.script;
        EXPECT_EQ(codesRead, c.codes) << c.script;
        // The trace shows each byte handed over, in order.
        std::vector<int> traced;
        for (const auto& e : eventsOf(r, "key")) traced.push_back(static_cast<int>(e.number.at("code")));
        EXPECT_EQ(traced, c.codes) << c.script;
    }
}

bool atExitRan = false;
void noteAtExit() {
    atExitRan = true;
}

TEST(HeadlessKeys, ASpentScriptEndsTheRunWithStatus3AndNoAtExitRoutines) {
    for (const bool viaKbhit : {false, true}) {
        atExitRan = false;
        bool passedTheEnd = false;
        const SessionResult r = runSession("x", [&] {
            pc::atexit(noteAtExit);
            pc::getch();
            // The script's one key is gone by now, so either call finds nothing left and must end
            // the run without returning.
            if (viaKbhit) {
                pc::kbhit();
            } else {
                pc::getch();
            }
            passedTheEnd = true;
            return 0;
        });
        EXPECT_EQ(r.status, 3);
        EXPECT_FALSE(passedTheEnd);
        EXPECT_FALSE(atExitRan);
        ASSERT_GE(r.trace.size(), 2u);
        // The last two records are end, which carries the reason, and then exit with the status;
        // the size check above keeps this index from wrapping below zero.
        const auto& end = r.trace[r.trace.size() - 2];
        EXPECT_EQ(end.ev, "end");
        EXPECT_EQ(end.text.at("reason"), "keys");
        EXPECT_EQ(r.trace.back().ev, "exit");
        EXPECT_EQ(r.trace.back().number.at("status"), 3);
    }
}

TEST(HeadlessKeys, TheProgramsOwnEndRunsItsAtExitRoutines) {
    atExitRan = false;
    SessionResult r = runSession("", [] {
        pc::atexit(noteAtExit);
        return 1;
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(atExitRan);
    ASSERT_EQ(eventsOf(r, "exit").size(), 1u);
    EXPECT_TRUE(eventsOf(r, "end").empty());

    atExitRan = false;
    r = runSession("", []() -> int {
        pc::atexit(noteAtExit);
        pc::exit(5);
    });
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(atExitRan);
    ASSERT_EQ(eventsOf(r, "exit").size(), 1u);
    EXPECT_EQ(eventsOf(r, "exit")[0].number.at("status"), 5);
}

TEST(HeadlessKeys, ABadScriptStopsTheRunBeforeTheProgramStarts) {
    bool started = false;
    const SessionResult r = runSession("a\n<Nope>", [&] {
        started = true;
        return 0;
    });
    EXPECT_EQ(r.status, 64);
    EXPECT_FALSE(started);
}

TEST(HeadlessTime, PausesCostVirtualTimeOnly) {
    const SessionResult r = runSession("", [] {
        const long before = pc::time();
        pc::delay(90'000);
        pc::waitForTick(pc::clock() + 182);  // ten seconds of ticks
        // The status carries the seconds that passed: 90 from the delay and 182 / 18.2 = 10 from
        // the ticks make 100.
        return static_cast<int>(pc::time() - before);
    });
    EXPECT_EQ(r.status, 100);
    EXPECT_EQ(r.endMs, 100'000);
}

TEST(HeadlessTime, StartTimeSetsTheCalendar) {
    testing_support::SessionOptions options;
    options.startTime = 1'000'000;
    const SessionResult r = runSession(
        "", [] { return static_cast<int>(pc::time() - 1'000'000); }, options);
    EXPECT_EQ(r.status, 0);
}

TEST(HeadlessTime, AWaitHoldsTheNextKeyBackForKbhitAndMovesGetch) {
    // kbhit never moves time; the key arrives during a pause once its wait has elapsed.
    std::vector<int64_t> seen;
    SessionResult r = runSession("a <wait 500> b", [&] {
        pc::getch();
        int polls = 0;
        // The wait counts from the a at time 0. Polls at 0, 100, 200, 300 and 400 ms find nothing
        // and the one at 500 succeeds, which gives five polls.
        while (!pc::kbhit()) {
            ++polls;
            pc::delay(100);
        }
        seen.push_back(polls);
        seen.push_back(pc::machine().keys.count);
        pc::getch();
        return 0;
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(seen, (std::vector<int64_t>{5, 1}));
    ASSERT_EQ(eventsOf(r, "key").size(), 2u);
    EXPECT_EQ(eventsOf(r, "key")[1].t, 500);

    // getch waits for it; the wait counts from the previous key, and waits add up.
    r = runSession("a <wait 300> <wait 200> b c", [&] {
        pc::getch();
        pc::delay(100);
        pc::getch();
        pc::getch();
        return 0;
    });
    const auto keys = eventsOf(r, "key");
    ASSERT_EQ(keys.size(), 3u);
    // 300 + 200 = 500 ms after the first key; the pause of 100 is part of that time, not added to
    // it. The c has no wait of its own and arrives at the same moment.
    EXPECT_EQ(keys[1].t, 500);
    EXPECT_EQ(keys[2].t, 500);

    // A wait that elapsed during a pause costs nothing more.
    r = runSession("<wait 50> z", [&] {
        pc::delay(1000);
        pc::getch();
        return 0;
    });
    EXPECT_EQ(r.endMs, 1000);
}

TEST(HeadlessTime, KeysTypedAheadArriveOnlyWhenAsked) {
    std::vector<int> counts;
    const SessionResult r = runSession("abcdefghijklmnopqrstuvwxyz", [&] {
        pc::delay(5000);
        // Still 0 after five seconds: a pause alone moves no key into the buffer. kbhit then
        // brings in one, not all 26.
        counts.push_back(pc::machine().keys.count);
        counts.push_back(pc::kbhit());
        counts.push_back(pc::machine().keys.count);
        for (int i = 0; i < 26; ++i) pc::getch();
        return 0;
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1}));
}

TEST(HeadlessTime, AProgramThatPollsWithoutPausingStillSeesTheKey) {
    const SessionResult r = runSession("<wait 40> q", [] {
        long polls = 0;
        while (!pc::kbhit()) ++polls;
        return pc::getch() == 'q' && polls > 0 ? 0 : 1;
    });
    EXPECT_EQ(r.status, 0);
    // The loop calls nothing but kbhit, so these 40 ms must come from the polling itself; with a
    // clock that stood still the loop would never end.
    EXPECT_EQ(r.endMs, 40);
}

TEST(HeadlessShots, AShotIsThePngOfTheScreenWhenTheProgramAsksForAKey) {
    const std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    testing_support::SessionOptions options;
    options.shotsDir = dir;
    const SessionResult r = runSession(
        "<shot before> <wait 100> <shot after> x",
        [] {
            int driver = pc::Detect;
            int mode = 0;
            pc::initgraph(&driver, &mode, "");
            pc::kbhit();  // the first shot is taken here; the second waits for its wait
            pc::setfillstyle(pc::SolidFill, 4);
            pc::bar(0, 0, 9, 9);
            pc::delay(200);
            pc::getch();
            return 0;
        },
        options);
    EXPECT_EQ(r.status, 0);
    const auto shots = eventsOf(r, "shot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].text.at("name"), "before");
    EXPECT_EQ(shots[0].text.at("file"), dir + "/before.png");
    EXPECT_EQ(shots[0].number.at("ok"), 1);
    // The wait was over at 100, but a shot is taken only when the program next asks for a key, and
    // that is after the pause of 200.
    EXPECT_EQ(shots[1].t, 200);

    // The second shot is taken at the getch after the pause, so it shows the red bar.
    pc::RgbImage before;
    pc::RgbImage after;
    ASSERT_TRUE(pc::readPng((dir + "/before.png").c_str(), before));
    ASSERT_TRUE(pc::readPng((dir + "/after.png").c_str(), after));
    ASSERT_EQ(after.width, 640);
    ASSERT_EQ(after.height, 480);
    EXPECT_EQ(before.pixels[0] & 0xFFFFFF, pc::Palette16[0] & 0xFFFFFF);
    EXPECT_EQ(after.pixels[0] & 0xFFFFFF, pc::Palette16[4] & 0xFFFFFF);
    // The bar covers columns 0 to 9, so index 10 is the first pixel of the top row outside it.
    EXPECT_EQ(after.pixels[10] & 0xFFFFFF, pc::Palette16[0] & 0xFFFFFF);
    std::remove((dir + "/before.png").c_str());
    std::remove((dir + "/after.png").c_str());
    ::rmdir(dir.c_str());
}

TEST(HeadlessShots, WithoutADirectoryShotsAreOnlyTraced) {
    const SessionResult r = runSession("<shot menu>", [] {
        pc::getch();
        return 0;
    });
    EXPECT_EQ(r.status, 3);
    const auto shots = eventsOf(r, "shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].text.at("file"), "");
}

TEST(HeadlessShots, ABadNameIsRefusedBeforeAnythingIsWritten) {
    const std::string dir = makeTempDir();
    testing_support::SessionOptions options;
    options.shotsDir = dir;
    const SessionResult r = runSession(
        "<shot ../escape>", [] { return pc::getch(); }, options);
    EXPECT_EQ(r.status, 64);
    struct stat info {};
    EXPECT_NE(::stat("/tmp/escape.png", &info), 0);
    ::rmdir(dir.c_str());
}

// 250 ms in all: a tone from 0 to 100, silence to 200, a second tone to 250. The audio test relies
// on these times for the file's length and for the spans it measures.
int playTwoTones() {
    pc::sound(1000);
    pc::delay(100);
    pc::nosound();
    pc::delay(100);
    pc::sound(250);
    pc::delay(50);
    pc::nosound();
    return 0;
}

// Reads a little-endian number by starting at its last byte and multiplying by 256 on the way
// down. The bytes 68, 172, 0, 0 give 172 * 256 + 68 = 44100. The cast to uint8_t matters where
// char is signed, as bytes above 127 would count as negative.
uint32_t le(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v * 256 + static_cast<uint8_t>(s[at + i]);
    return v;
}

TEST(HeadlessAudio, TheSpeakerBecomesAWavFileOfTheWholeRun) {
    const std::string dir = makeTempDir();
    pc::HeadlessOptions options;
    options.audioOutPath = dir + "/run.wav";
    ASSERT_EQ(pc::runHeadless({}, options, playTwoTones), 0);
    const std::string wav = readWhole(options.audioOutPath);
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(le(wav, 22, 2), 1u);  // mono
    EXPECT_EQ(le(wav, 24, 4), 44100u);
    EXPECT_EQ(le(wav, 34, 2), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    const uint32_t dataBytes = le(wav, 40, 4);
    // At 44100 samples a second 250 ms make 250 * 441 / 10 = 11025 samples, of two bytes each:
    // 22050.
    EXPECT_EQ(dataBytes, 250u * 441u / 10u * 2u);  // 250 ms
    EXPECT_EQ(wav.size(), 44u + dataBytes);
    // The RIFF size leaves out the first 8 bytes, so it is 44 + 22050 - 8 = 22086.
    EXPECT_EQ(le(wav, 4, 4), 36u + dataBytes);

    // Sound in the first 100 ms, silence in the gap after the fade-out.
    auto peak = [&](int fromMs, int toMs) {
        int best = 0;
        for (int i = fromMs * 441 / 10; i < toMs * 441 / 10; ++i) {
            // le returns the 16 bits unsigned; the cast to int16_t brings back the sign, so 65535
            // becomes -1.
            const int v = static_cast<int16_t>(le(wav, 44 + 2 * static_cast<size_t>(i), 2));
            best = std::max(best, std::abs(v));
        }
        return best;
    };
    EXPECT_GT(peak(10, 90), 3000);
    EXPECT_EQ(peak(120, 190), 0);
    EXPECT_GT(peak(210, 240), 3000);
    std::remove(options.audioOutPath.c_str());
    ::rmdir(dir.c_str());
}

void quitWithSeven() {
    pc::exit(7);
}

TEST(HeadlessQuit, AQuitSignalEndsTheRunThroughTheQuitRoutine) {
    SessionResult r = runSession("", [] {
        ::raise(SIGTERM);
        pc::delay(10);
        // Reached only if the signal went unnoticed, so 9 in the status would give that away.
        return 9;
    });
    EXPECT_EQ(r.status, 0);

    r = runSession("", [] {
        pc::onQuitRequest(quitWithSeven);
        ::raise(SIGINT);
        pc::kbhit();
        return 9;
    });
    EXPECT_EQ(r.status, 7);
}

TEST(HeadlessStream, KeysFromAPipeAndAnErrorReachedLate) {
    // A script that is not a regular file is read as the keys are needed; a bad token ends the run
    // with 64 only when it is reached.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string script = "a b\n<Bogus>\n";
    // Written before the run because nothing else feeds the pipe meanwhile; the few bytes fit its
    // buffer, so write does not block. Closing the write end afterwards lets the reader meet the
    // end of the script.
    ASSERT_EQ(::write(fds[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(fds[1]);
    pc::HeadlessOptions options;
    options.keysPath = "/dev/fd/" + std::to_string(fds[0]);
    options.traceInMemory = true;
    const int status = pc::runHeadless({}, options, readForever);
    ::close(fds[0]);
    EXPECT_EQ(status, 64);
    EXPECT_EQ(codesRead, (std::vector<int>{'a', 'b'}));
    const auto trace = testing_support::parseTrace(pc::trace::capturedLines());
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2].ev, "end");
    EXPECT_EQ(trace[trace.size() - 2].text.at("reason"), "script");
    EXPECT_NE(trace[trace.size() - 2].text.at("message").find("line 2"), std::string::npos);
}

// What the trace file held at each poll of a prompt that blinks (kbhit, no getch).
std::vector<std::string> traceAtPolls;
std::string pollingTracePath;

// Reads the trace file from inside the run, after each poll. Whatever the host still held back at
// that moment would be missing from the copy, which is what the test looks for.
int drawThenPoll() {
    traceAtPolls.clear();
    pc::outtextxy(10, 10, "What number comes next?");
    pc::kbhit();
    traceAtPolls.push_back(readWhole(pollingTracePath));
    pc::kbhit();  // nothing new: the file stays as it was
    traceAtPolls.push_back(readWhole(pollingTracePath));
    pc::outtextxy(10, 30, "?");
    pc::kbhit();
    traceAtPolls.push_back(readWhole(pollingTracePath));
    return 0;
}

TEST(HeadlessStream, TheTraceFileIsCompleteWheneverTheProgramPollsForAKey) {
    // A program that watches the trace while it drives the tutor sees the question it is waiting at,
    // although a blinking prompt polls and never calls getch.
    const std::string dir = makeTempDir();
    pollingTracePath = dir + "/trace.jsonl";
    pc::RunOptions run;
    run.tracePath = pollingTracePath;
    pc::HeadlessOptions options;
    // The distant key keeps the script unspent; with an empty one the first kbhit would end the
    // run with 3.
    options.keys = "<wait 5000> x";
    ASSERT_EQ(pc::runHeadless(run, options, drawThenPoll), 0);
    ASSERT_EQ(traceAtPolls.size(), 3u);
    EXPECT_NE(traceAtPolls[0].find("What number comes next?"), std::string::npos);
    EXPECT_EQ(traceAtPolls[1], traceAtPolls[0]);
    EXPECT_NE(traceAtPolls[2].find("\"s\":\"?\""), std::string::npos);
}

TEST(HeadlessSession, RunsAreIndependentAndTheTraceDecodesBytes) {
    const SessionResult first = runSession("x", [] {
        pc::delay(700);
        pc::sound(440);
        pc::getch();
        return 0;
    });
    const SessionResult second = runSession("", [] { return 2; });
    EXPECT_EQ(first.endMs, 700);
    EXPECT_EQ(second.endMs, 0);
    EXPECT_TRUE(second.speaker.empty());
    EXPECT_TRUE(eventsOf(second, "key").empty());
    EXPECT_EQ(second.status, 2);

    const auto events =
        testing_support::parseTrace({R"({"ev":"text","t":12,"s":"a\u00e9\u0001\"\\b","x":-3,"ok":true})",
                                     R"({"ev":"exit","t":0,"status":1})"});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].ev, "text");
    EXPECT_EQ(events[0].t, 12);
    EXPECT_EQ(events[0].text.at("s"), std::string("a\xe9\x01\"\\b"));
    EXPECT_EQ(events[0].number.at("x"), -3);
    EXPECT_EQ(events[0].number.at("ok"), 1);
    EXPECT_EQ(events[1].number.at("status"), 1);
}

}  // namespace

namespace {

TEST(HeadlessStartErrors, ARunThatCannotStartProperlyEndsWith64BeforeTheProgram) {
    struct Case {
        const char* what;
        pc::RunOptions run;
        pc::HeadlessOptions options;
    };
    // Each case spoils one setting and leaves the others at their defaults, so the status can have
    // one cause.
    std::vector<Case> cases(4);
    cases[0].what = "unknown adapter";
    cases[0].run.adapter = "svga";
    cases[1].what = "missing key script";
    cases[1].options.keysPath = "/nonexistent/keys.txt";
    cases[2].what = "missing shots directory";
    cases[2].options.shotsDir = "/nonexistent/shots";
    cases[3].what = "unwritable trace";
    cases[3].run.tracePath = "/nonexistent/dir/trace.jsonl";
    for (const Case& c : cases) {
        // Static so that the lambda can use it without a capture; it is initialised once, hence
        // the assignment on each pass.
        static bool started = false;
        started = false;
        const int status = pc::runHeadless(c.run, c.options, [] {
            started = true;
            return 0;
        });
        EXPECT_EQ(status, 64) << c.what;
        EXPECT_FALSE(started) << c.what;
    }
}

}  // namespace
