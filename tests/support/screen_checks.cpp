/*
 * Gives screen tests a prepared machine to draw on and ways to check the outcome. runOnScreen
 * produces a session result, whose recorded texts and speaker events the other functions then
 * search, count or filter.
 */
#include "support/screen_checks.h"

#include <gtest/gtest.h>

#include "model/program_state.h"
#include "platform/pc.h"
#include "program/startup.h"
#include "toolkit/drawing_state.h"

namespace testing_support {

// Moves one cursor forward through the texts, so each expected text is sought only after the
// strokes of the one before. Texts nobody listed are skipped.
void expectPlacedTexts(const std::vector<TraceEvent>& texts, const std::vector<PlacedText>& expected,
                       int widthNumerator, int heightNumerator) {
    size_t next = 0;
    for (const PlacedText& want : expected) {
        SCOPED_TRACE(want.s);
        size_t at = next;
        // The scale is part of the match: at scale 4 with the default numerator, mx must be 36.
        // The same words at another size are passed over.
        auto matches = [&](const TraceEvent& e) {
            return e.text.count("s") != 0 && e.text.at("s") == want.s &&
                   e.number.at("mx") == want.scale * widthNumerator;
        };
        while (at < texts.size() && !matches(texts[at])) ++at;
        // The fatal check leaves the function here, so texts[at] below is never read past the end.
        ASSERT_LT(at, texts.size()) << "missing, or out of order";
        const TraceEvent& first = texts[at];
        EXPECT_EQ(first.number.at("x"), want.x);
        EXPECT_EQ(first.number.at("y"), want.y);
        EXPECT_EQ(first.number.at("colour"), want.colour);
        EXPECT_EQ(first.number.at("my"), want.scale * heightNumerator);
        EXPECT_EQ(first.number.at("dx"), 40);
        EXPECT_EQ(first.number.at("hj"), want.hj);
        EXPECT_EQ(first.number.at("vj"), want.vj);
        int strokes = 0;
        // Strokes are counted as a run of matches. The same text drawn twice in a row at one scale
        // therefore counts as one entry with the strokes of both.
        while (at < texts.size() && matches(texts[at])) {
            ++strokes;
            ++at;
        }
        EXPECT_EQ(strokes, want.strokes);
        next = at;
    }
}

int countText(const SessionResult& result, const std::string& text) {
    int count = 0;
    for (const std::string& drawn : textsDrawn(result)) count += drawn == text ? 1 : 0;
    return count;
}

std::vector<int> tonesPlayed(const SessionResult& result) {
    std::vector<int> tones;
    // Events without a positive frequency start no tone and are left out.
    for (const pc::SpeakerEvent& e : result.speaker)
        if (e.hertz > 0)
            tones.push_back(e.hertz);
    return tones;
}

SessionResult runOnScreen(const std::string& keys, const std::function<void()>& body,
                          const ScreenSetup& setup) {
    SessionOptions options;
    options.adapter = setup.adapter;
    options.startTime = setup.startTime;
    options.shotsDir = setup.shotsDir;
    return runSession(
        keys,
        [&]() {
            // The resets come before setupGraphics so that they cannot undo what it sets up; a
            // forced colour mode comes after it for the same reason.
            resetProgramState();
            resetDrawingState();
            setupGraphics();
            if (setup.colourMode >= 0)
                drawing.colourMode = static_cast<int16_t>(setup.colourMode);
            // The grid is taken from the screen size, so 639 x 479 gives units of 63 and 39.
            drawing.unitX = static_cast<int16_t>(drawing.maxX / 10);
            drawing.unitY = static_cast<int16_t>(drawing.maxY / 12);
            pc::settextjustify(pc::CenterText, pc::VCenterText);
            pc::setcolor(drawing.foregroundColour);
            body();
            return 0;
        },
        options);
}

}  // namespace testing_support
