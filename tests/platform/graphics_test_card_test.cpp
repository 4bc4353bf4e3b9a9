// The test card runs on every adapter, plays its tune and ends on Esc only.
#include <gtest/gtest.h>

#include "platform/test_card.h"
#include "support/session.h"

// Runs the test card through scripted sessions, then judges each from what it left behind: exit
// status, key trace, final frame, speaker events and drawn texts. Without graphics hardware the
// card must give up with status 1.
TEST(GraphicsTestCard, DrawsOnEveryAdapterAndEndsOnEsc) {
    for (const char* adapter : {"vga", "ega", "ega-mono", "cga", "hercules", "ibm8514"}) {
        SCOPED_TRACE(adapter);
        testing_support::SessionOptions options;
        options.adapter = adapter;
        const auto result = testing_support::runSession("a <Enter> <Esc>", pc::runTestCard, options);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(testing_support::eventsOf(result, "key").size(), 3u) << "other keys do not end it";
        int lit = 0;
        for (uint8_t p : result.frame.pixels) lit += p != 0;
        // More than a twentieth of the screen must be lit: on vga, over 307200 / 20 = 15360
        // pixels.
        EXPECT_GT(lit, int(result.frame.pixels.size() / 20));
        int tones = 0;
        for (const pc::SpeakerEvent& e : result.speaker) tones += e.hertz > 0;
        EXPECT_EQ(tones, 4);
        EXPECT_FALSE(testing_support::textsDrawn(result).empty());
    }
    testing_support::SessionOptions none;
    none.adapter = "none";
    EXPECT_EQ(testing_support::runSession("<Esc>", pc::runTestCard, none).status, 1);
}
