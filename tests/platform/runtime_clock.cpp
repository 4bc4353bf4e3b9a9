/*
 * Checks the clock, the waits and the speaker against a fake host whose time moves when a test
 * sets nowMs or the code under test calls waitUntil. No real time passes, so every expected
 * millisecond is exact. Waits are judged by the targets the host received, and tones by the
 * machine's log, the trace and the host's own list, which must agree. Each test starts from a
 * freshly reset machine and host.
 */
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "platform/runtime_fake_host.h"
#include "platform/trace.h"

namespace {

using runtime_test::fake;

class RuntimeClock : public ::testing::Test {
protected:
    void SetUp() override { runtime_test::resetOnFakeHost(); }
    void TearDown() override { pc::trace::close(); }
};

TEST_F(RuntimeClock, TicksAtEighteenPointTwoPerSecond) {
    struct Case {
        int64_t ms;
        long tick;
    };
    // The tick is ms * 182 / 10000, cut to a whole number. 54 gives 9828 / 10000 = 0 and 55 gives
    // 10010 / 10000 = 1; the other pairs sit on either side of ticks 9 and 10 in the same way.
    const Case cases[] = {{0, 0},   {54, 0},   {55, 1},    {494, 8},     {495, 9},
                          {549, 9}, {550, 10}, {1000, 18}, {10000, 182}, {3600000, 65520}};
    for (const Case& c : cases) {
        fake().nowMs = c.ms;
        EXPECT_EQ(pc::clock(), c.tick) << c.ms << " ms";
    }
}

TEST_F(RuntimeClock, WaitForTickSleepsToTheTicksFirstMillisecond) {
    fake().nowMs = 30;
    pc::waitForTick(9);
    ASSERT_EQ(fake().waitTargets.size(), 1u);
    // Tick 9 begins at 90000 / 182 = 494.5 ms, rounded up to 495. Rounding down would wake the
    // caller while the clock still reads 8.
    EXPECT_EQ(fake().waitTargets[0], 495);
    EXPECT_EQ(pc::clock(), 9);

    pc::waitForTick(9);
    pc::waitForTick(3);
    EXPECT_EQ(fake().waitTargets.size(), 1u) << "a tick already reached returns at once";
}

// A pause as the toolkit writes it: target = clock() + ms / 1000 * 18.2, cut to a whole tick.
TEST_F(RuntimeClock, FiveHundredMillisecondPauseAddsNineTicks) {
    for (int64_t startMs : {0, 30, 100, 549, 12345}) {
        fake().nowMs = startMs;
        const long start = pc::clock();
        // 0.5 * 18.2 = 9.1, cut to 9.
        const long target = start + static_cast<long>(500.0 / 1000.0 * 18.2);
        while (pc::clock() < target) pc::waitForTick(target);
        EXPECT_EQ(pc::clock() - start, 9) << "from " << startMs << " ms";
        // Between n - 1 and n ticks of real time, because the first tick may be partly gone.
        EXPECT_GT(fake().nowMs - startMs, 8 * 10000 / 182) << "from " << startMs << " ms";
        // Integer division gives 494, and the 1 allows for rounding up. A start at 0 ms waits the
        // full 495, while one at 549, the last millisecond of tick 9, waits just 441.
        EXPECT_LE(fake().nowMs - startMs, 9 * 10000 / 182 + 1) << "from " << startMs << " ms";
    }
}

TEST_F(RuntimeClock, DelayWaitsItsMillisecondsAndZeroWaitsNothing) {
    fake().nowMs = 40;
    pc::delay(0);
    EXPECT_TRUE(fake().waitTargets.empty());
    pc::delay(250);
    ASSERT_EQ(fake().waitTargets.size(), 1u);
    // The host is given a point in time, not a length: 40 + 250.
    EXPECT_EQ(fake().waitTargets[0], 290);
    EXPECT_EQ(fake().nowMs, 290);
}

TEST_F(RuntimeClock, TimeIsTheCalendarStartPlusWholeElapsedSeconds) {
    fake().nowMs = 2999;
    EXPECT_EQ(pc::time(), fake().calendarStart + 2);
    fake().nowMs = 3000;
    EXPECT_EQ(pc::time(), fake().calendarStart + 3);
}

TEST_F(RuntimeClock, TonesOfEighteenHertzOrLessAreIgnored) {
    // 18 is the highest pitch ignored and 19, below, the first that sounds.
    for (unsigned hz : {0u, 1u, 18u}) pc::sound(hz);
    EXPECT_TRUE(pc::machine().speakerLog.empty());
    EXPECT_TRUE(fake().speakerCalls.empty());
    EXPECT_TRUE(pc::trace::capturedLines().empty());
    EXPECT_EQ(pc::machine().speakerHertz, 0);

    pc::sound(19);
    EXPECT_EQ(pc::machine().speakerHertz, 19);
    pc::sound(5);  // a rest leaves the tone that is playing alone
    EXPECT_EQ(pc::machine().speakerHertz, 19);
}

TEST_F(RuntimeClock, SpeakerChangesAreLoggedTracedAndSentToTheHost) {
    pc::sound(523);
    // The delays move the virtual clock, which gives the three changes the times 0, 100 and 120.
    pc::delay(100);
    pc::nosound();
    pc::delay(20);
    pc::sound(196);
    EXPECT_EQ(pc::machine().speakerHertz, 196);

    const auto& log = pc::machine().speakerLog;
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].timeMs, 0);
    EXPECT_EQ(log[0].hertz, 523);
    EXPECT_EQ(log[1].timeMs, 100);
    EXPECT_EQ(log[1].hertz, 0);
    EXPECT_EQ(log[2].timeMs, 120);
    EXPECT_EQ(log[2].hertz, 196);

    // Silence reaches the host as a tone of 0 hertz.
    const std::vector<std::pair<int64_t, int>> expectedHost = {{0, 523}, {100, 0}, {120, 196}};
    EXPECT_EQ(fake().speakerCalls, expectedHost);

    const std::vector<std::string> expectedTrace = {
        R"({"ev":"sound","t":0,"hz":523})",
        R"({"ev":"nosound","t":100})",
        R"({"ev":"sound","t":120,"hz":196})",
    };
    EXPECT_EQ(pc::trace::capturedLines(), expectedTrace);
}

}  // namespace

// A run of any length keeps a bounded log: the most recent changes, in order, ending with the last.
TEST_F(RuntimeClock, TheSpeakerLogKeepsTheMostRecentChangesOfALongRun) {
    pc::trace::captureInMemory(false);
    // More than three times the capacity, so old entries must be dropped whatever the capacity is.
    const int changes = static_cast<int>(pc::SpeakerLogCapacity) * 3 + 5;
    for (int i = 0; i < changes; ++i) {
        pc::sound(100 + static_cast<unsigned>(i));
        // One millisecond for each change makes the time of change i equal to i.
        pc::delay(1);
    }
    const auto& log = pc::machine().speakerLog;
    EXPECT_LE(log.size(), pc::SpeakerLogCapacity);
    // The lower bound lets the log drop old entries in blocks, provided at least half its capacity
    // remains.
    EXPECT_GE(log.size(), pc::SpeakerLogCapacity / 2);
    EXPECT_EQ(log.back().hertz, 100 + changes - 1);
    EXPECT_EQ(log.back().timeMs, changes - 1);
    // Pitches rise by one per change, so a gap or a swap breaks the chain.
    for (size_t i = 1; i < log.size(); ++i) EXPECT_EQ(log[i].hertz, log[i - 1].hertz + 1) << i;
    EXPECT_EQ(fake().speakerCalls.size(), static_cast<size_t>(changes))
        << "the host still hears every change";
}
