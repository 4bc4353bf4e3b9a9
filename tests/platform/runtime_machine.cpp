/*
 * Disturbs the keyboard, speaker, random numbers, handlers and screen, then resets the machine
 * once and checks that each is back at its starting state.
 */
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "platform/runtime_fake_host.h"

namespace {

TEST(RuntimeMachine, ResetReturnsEveryServiceToPowerOn) {
    runtime_test::resetOnFakeHost();
    pc::pushKey('a', 30);
    pc::pushKey(0, 72);
    pc::getch();
    pc::getch();  // leaves the scan code pending
    pc::sound(440);
    pc::srand(99);
    pc::harderr([](unsigned) { return int(pc::HardAbort); });
    pc::atexit([] {});
    pc::onQuitRequest([] {});
    pc::textcolor(14);
    pc::cputs("dirty");
    pc::machine().textMode = false;
    // Taken after the text was written and before the reset, so that the last check compares
    // against the dirty screen.
    const uint64_t textGeneration = pc::machine().text.generation;

    pc::Adapter cga;
    cga.driver = pc::Cga;
    cga.width = 640;
    cga.height = 200;
    pc::resetMachine(cga, nullptr);
    const pc::Machine& m = pc::machine();
    EXPECT_EQ(m.adapter.driver, pc::Cga);
    EXPECT_EQ(m.host, nullptr);
    EXPECT_EQ(m.keys.count, 0);
    EXPECT_EQ(m.keys.pendingScan, -1);
    // There is no host to poll now, so the emptied buffer alone gives the answer.
    EXPECT_EQ(pc::kbhit(), 0);
    EXPECT_EQ(m.speakerHertz, 0);
    EXPECT_TRUE(m.speakerLog.empty());
    // The first draw from seed 1, so the seed 99 is gone.
    EXPECT_EQ(pc::rand(), 16838);
    // The handler set above would have answered HardAbort.
    EXPECT_EQ(pc::raiseHardError(0), pc::HardReturn);
    EXPECT_TRUE(m.atExit.empty());
    EXPECT_EQ(m.quitRoutine, nullptr);
    EXPECT_TRUE(m.textMode);
    EXPECT_FALSE(m.graphicsInitialised);
    EXPECT_EQ(m.frame.width, 0);
    EXPECT_TRUE(m.frame.pixels.empty());
    EXPECT_EQ(m.text.chars[0][0], ' ');
    EXPECT_EQ(m.text.attrs[0][0], 0x07);
    EXPECT_EQ(m.text.cursorColumn, 0);
    EXPECT_EQ(m.text.textColour, 7);
    // A host comparing generations must see the reset screen as new.
    EXPECT_GT(m.text.generation, textGeneration);
}

}  // namespace
