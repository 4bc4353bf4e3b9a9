/*
 * Checks the key buffer and its two readers. Keys enter through pushKey, either straight from a
 * test or from the fake host, which hands over one typed key for each waitForKey or pollKeys call.
 * getch turns to the host when nothing is waiting, and kbhit polls it in the same case, so the
 * host's call counts show which path was taken.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pc.h"
#include "platform/runtime_fake_host.h"
#include "platform/trace.h"

namespace {

using runtime_test::fake;

class RuntimeKeyboard : public ::testing::Test {
protected:
    void SetUp() override { runtime_test::resetOnFakeHost(); }
    void TearDown() override { pc::trace::close(); }
};

TEST_F(RuntimeKeyboard, BufferKeepsFifteenKeysAndDropsTheSixteenth) {
    // Twice round, so the second fill starts at a head that is not slot 0.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 15; ++i) EXPECT_TRUE(pc::pushKey(static_cast<uint8_t>('a' + i), 0)) << i;
        EXPECT_FALSE(pc::pushKey('z', 0));
        for (int i = 0; i < 15; ++i) EXPECT_EQ(pc::getch(), 'a' + i) << "round " << round;
        EXPECT_EQ(pc::kbhit(), 0);
        EXPECT_TRUE(pc::pushKey('0', 0));
        EXPECT_EQ(pc::getch(), '0');
    }
}

TEST_F(RuntimeKeyboard, ExtendedKeyGivesZeroThenItsScanCode) {
    pc::pushKey(0, 72);  // up arrow
    pc::pushKey('x', 45);
    EXPECT_EQ(pc::getch(), 0);
    EXPECT_EQ(pc::kbhit(), 1) << "the pending second byte counts as a key waiting";
    EXPECT_EQ(pc::getch(), 72);
    EXPECT_EQ(pc::getch(), 'x');
    EXPECT_EQ(fake().waitForKeyCalls, 0);

    const auto& lines = pc::trace::capturedLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"ev":"key","t":0,"code":0})");
    EXPECT_EQ(lines[1], R"({"ev":"key","t":0,"code":72})");
    // 120 is 'x'. An ordinary key gives one byte, and its scan code 45 is not traced.
    EXPECT_EQ(lines[2], R"({"ev":"key","t":0,"code":120})");
}

TEST_F(RuntimeKeyboard, GetchWaitsOnTheHostWhenTheBufferIsEmpty) {
    fake().typed = {{'7', 8}, {0, 112}};
    EXPECT_EQ(pc::getch(), '7');
    EXPECT_EQ(pc::getch(), 0);
    EXPECT_EQ(pc::getch(), 112);
    // Three bytes but two waits: the extended key arrives whole, and its scan code is kept for the
    // next getch.
    EXPECT_EQ(fake().waitForKeyCalls, 2);
    // With no typed keys left the fake host throws, where a real wait would go on.
    EXPECT_THROW(pc::getch(), runtime_test::NoMoreKeys);
}

TEST_F(RuntimeKeyboard, KbhitAnswersWithoutTakingTheKey) {
    EXPECT_EQ(pc::kbhit(), 0);
    EXPECT_EQ(fake().pollCalls, 1);
    fake().typed = {{'q', 16}};
    EXPECT_EQ(pc::kbhit(), 1);
    EXPECT_EQ(pc::kbhit(), 1);
    EXPECT_EQ(fake().pollCalls, 2) << "no poll while a key is already waiting";
    EXPECT_EQ(pc::getch(), 'q');
    EXPECT_EQ(pc::kbhit(), 0);
    EXPECT_TRUE(pc::trace::capturedLines().size() == 1u) << "only the getch is a key handed over";
}

}  // namespace
