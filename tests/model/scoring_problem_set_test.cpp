// Scoring a finished problem set: counts, percentage, level, the praise box, the tune and the pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/program_state.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "program/startup.h"
#include "support/session.h"
#include "toolkit/drawing_state.h"
#include "toolkit/layout.h"
#include "toolkit/level_praise.h"
#include "toolkit/sounds.h"

namespace {

using testing_support::SessionResult;

// Reads the clock of the machine's host, which runs in virtual time, so the durations below can be
// compared exactly.
int64_t nowMs() {
    return pc::machine().host->nowMs();
}

// The speaker log from its first event, times relative to it.
std::vector<std::pair<int64_t, int>> relativeLog(const std::vector<pc::SpeakerEvent>& log) {
    // An empty log gives an empty result, since front() is reached only inside the loop. Events at
    // 100 and 150 ms become 0 and 50, which lets a tune played during scoring be compared with the
    // same tune played alone.
    std::vector<std::pair<int64_t, int>> out;
    for (const pc::SpeakerEvent& e : log) out.emplace_back(e.timeMs - log.front().timeMs, e.hertz);
    return out;
}

// One scoring seen from both sides: the counts given and the counts found afterwards, with the
// session's trace, speaker log and last frame. Nothing that takes time follows the scoring, so
// session.endMs less msAtScoring is the time it took.
struct ScoredRun {
    SessionResult session;
    long timeAtScoring = 0;   // calendar seconds when the scoring began
    int64_t msAtScoring = 0;  // virtual milliseconds when the scoring began
    SkillCategory before;
    SkillCategory after;
    int16_t lastSetPercent = 0;
    bool raised = false;  // what scoreProblemSet returned
};

// The defaults describe a passed set, 3 of 4 or 75 percent. The counts are level, correct and
// attempted, in that order.
struct SetScenario {
    int category = 1;
    int correct = 3;  // of a set of four
    SkillCategory counts{3, 10, 20};
    const char* firstName = "Ann";
    int soundOn = 1;
    long long startTime = 1767225600;
};

// Runs a single scoring in a session of its own. The resets come first because they would wipe the
// student, counts and sound setting put in afterwards. Both clocks are read directly before the
// call, so drawing the empty screen is not counted as scoring time.
ScoredRun scoreOnce(const SetScenario& setup) {
    ScoredRun run;
    run.before = setup.counts;
    testing_support::SessionOptions options;
    options.startTime = setup.startTime;
    run.session = testing_support::runSession(
        "",
        [&] {
            resetProgramState();
            resetDrawingState();
            setupGraphics();
            pc::cleardevice();
            state.currentStudent = 1;  // the signed-in student's record, not slot 0
            std::strcpy(state.studentFirst, setup.firstName);
            state.records[1].categories[setup.category] = setup.counts;
            state.soundOn = static_cast<int16_t>(setup.soundOn);
            run.timeAtScoring = pc::time();
            run.msAtScoring = nowMs();
            // The set's size comes first, then the number correct.
            run.raised = scoreProblemSet(setup.category, SetOutcome{4, setup.correct});
            run.after = state.records[1].categories[setup.category];
            run.lastSetPercent = state.lastSetPercent;
            // Slot 0 is not the signed-in student.
            EXPECT_EQ(state.records[0].categories[setup.category].attempted, 0);
            return 0;
        },
        options);
    return run;
}

// What playing the tune alone sounds like, and how long it takes.
struct TuneReference {
    std::vector<std::pair<int64_t, int>> log;
    int64_t durationMs = 0;
};

// Plays the tune in a fresh session, with the clock started after the graphics set-up so that
// durationMs covers the tune alone.
TuneReference reference(const Tune& tune, int soundOn = 1) {
    TuneReference ref;
    int64_t start = 0;
    SessionResult r = testing_support::runSession("", [&] {
        resetProgramState();
        resetDrawingState();
        setupGraphics();
        state.soundOn = static_cast<int16_t>(soundOn);
        start = nowMs();
        playTune(tune);
        ref.durationMs = nowMs() - start;
        return 0;
    });
    ref.log = relativeLog(r.speaker);
    return ref;
}

// Picks the praise out of the texts drawn by its opening words. The prefix ends at the space
// before the name, so an empty first name is found too.
std::vector<testing_support::TraceEvent> praiseTexts(const SessionResult& session) {
    std::vector<testing_support::TraceEvent> found;
    for (const auto& e : testing_support::eventsOf(session, "text")) {
        if (e.text.at("s").rfind("Very good, ", 0) == 0)
            found.push_back(e);
    }
    return found;
}

TEST(ScoringProblemSet, PassedSetRaisesTheLevelPraisesPlaysATuneAndPauses) {
    const TuneReference fanfare = reference(FanfareTune);
    const TuneReference levelUp = reference(LevelUpTune);
    ASSERT_FALSE(fanfare.log.empty());
    // If the two tunes sounded alike, the comparison in the loop could not tell which one was
    // chosen.
    ASSERT_NE(fanfare.log, levelUp.log);

    // Start times in turn until both tunes have been chosen at least once.
    bool sawFanfare = false;
    bool sawLevelUp = false;
    // Each start second gives the generator another seed. The loop ends once both tunes have been
    // heard, or after 60 starts, when the checks at the end report the one that never came.
    for (long long start = 1767225600; start < 1767225600 + 60 && !(sawFanfare && sawLevelUp); ++start) {
        SCOPED_TRACE(start);
        SetScenario setup;
        setup.startTime = start;
        const ScoredRun run = scoreOnce(setup);

        // From {3, 10, 20} the counts become level 4, 13 correct and 24 attempted.
        EXPECT_EQ(run.after.correct, run.before.correct + 3);
        EXPECT_EQ(run.after.attempted, run.before.attempted + 4);
        EXPECT_EQ(run.after.level, run.before.level + 1);
        // The percentage belongs to this set alone, 3 of 4; the running totals, 13 of 24, would
        // give 54.
        EXPECT_EQ(run.lastSetPercent, 75);

        const auto praise = praiseTexts(run.session);
        ASSERT_EQ(praise.size(), 1u);
        EXPECT_EQ(praise[0].text.at("s"), "Very good, Ann");
        // Centred both ways at (maxX / 2, unitY * 10 + unitY / 2) with unitY = 479 / 12.
        EXPECT_EQ(praise[0].number.at("x"), 319);
        EXPECT_EQ(praise[0].number.at("y"), 39 * 10 + 39 / 2);
        EXPECT_EQ(praise[0].number.at("hj"), pc::CenterText);
        EXPECT_EQ(praise[0].number.at("vj"), pc::VCenterText);

        // The generator seeded with the time: a draw of 0 gets the fanfare.
        pc::srand(static_cast<unsigned>(run.timeAtScoring));
        const bool fanfareDrawn = pc::rand() % 4 == 0;
        const TuneReference& expected = fanfareDrawn ? fanfare : levelUp;
        EXPECT_EQ(relativeLog(run.session.speaker), expected.log);
        (fanfareDrawn ? sawFanfare : sawLevelUp) = true;

        // Then 40 speed units: 4 seconds, measured in whole 18.2 Hz ticks.
        const int64_t pauseMs = run.session.endMs - run.msAtScoring - expected.durationMs;
        // A tick is about 55 ms, so the limits leave nearly two ticks below 4000 ms and just over
        // one above.
        EXPECT_GE(pauseMs, 3900);
        EXPECT_LE(pauseMs, 4060);
    }
    EXPECT_TRUE(sawFanfare);
    EXPECT_TRUE(sawLevelUp);
}

TEST(ScoringProblemSet, CountsPercentAndLevelForEveryResult) {
    struct Case {
        const char* name;
        int category;
        int correct;
        SkillCategory before;
        SkillCategory after;
        int percent;
    };
    // In the last case each field wraps by itself as a 16-bit word: level 65535 + 1 is 0, correct
    // 65534 + 3 is 1, and attempted 65533 + 4 is 1.
    const Case cases[] = {
        {"four of four", 0, 4, {1, 0, 0}, {2, 4, 4}, 100},
        {"two of four", 2, 2, {3, 10, 20}, {3, 12, 24}, 50},
        {"none of four still attempted", 1, 0, {5, 7, 9}, {5, 7, 13}, 0},
        {"one of four", 5, 1, {2, 0, 0}, {2, 1, 4}, 25},
        {"level past the maximum still rises", 3, 3, {7, 0, 0}, {8, 3, 4}, 75},
        {"counts wrap at 65536", 8, 3, {65535, 65534, 65533}, {0, 1, 1}, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScenario setup;
        setup.category = c.category;
        setup.correct = c.correct;
        setup.counts = c.before;
        const ScoredRun run = scoreOnce(setup);
        EXPECT_EQ(run.after.level, c.after.level);
        EXPECT_EQ(run.after.correct, c.after.correct);
        EXPECT_EQ(run.after.attempted, c.after.attempted);
        EXPECT_EQ(run.lastSetPercent, c.percent);
        // A set of four can only give 0, 25, 50, 75 or 100, so these cases show that 75 passes and
        // 50 does not, but not where between them the limit lies.
        const bool passed = c.percent >= 74;
        EXPECT_EQ(run.raised, passed);
        EXPECT_EQ(praiseTexts(run.session).size(), passed ? 1u : 0u);
        if (!passed) {
            // No praise, no tune, no pause: the caller's screen follows at once.
            EXPECT_TRUE(run.session.speaker.empty());
            EXPECT_EQ(run.session.endMs, run.msAtScoring);
        }
    }
}

// The columns (min, max) of the praise box's border on its top rows.
std::pair<int, int> boxColumns(const pc::Framebuffer& frame, int top) {
    // Starting values outside the frame, so that any lit pixel replaces them. Rows that are all
    // black give {width, -1}.
    int left = frame.width;
    int right = -1;
    for (int y = top; y < top + 3; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.pixels[static_cast<size_t>(y) * frame.width + x] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return {left, right};
}

TEST(ScoringProblemSet, PraiseBoxIsAsWideAsTheMessage) {
    struct Case {
        const char* firstName;
        const char* message;
    };
    const Case cases[] = {
        {"", "Very good, "},
        {"Al", "Very good, Al"},
        {"Maximilianopolous", "Very good, Maximilianopolous"},
    };
    int previousWidth = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstName);
        SetScenario setup;
        setup.firstName = c.firstName;
        const ScoredRun run = scoreOnce(setup);
        const auto praise = praiseTexts(run.session);
        ASSERT_EQ(praise.size(), 1u);
        EXPECT_EQ(praise[0].text.at("s"), c.message);

        int textWidth = 0;
        // Measures the message in a second session. The width depends on the font and scale in
        // force, so graphics and scale 4 are set before asking.
        testing_support::runSession("", [&] {
            resetProgramState();
            resetDrawingState();
            setupGraphics();
            setTextScale(4);
            textWidth = pc::textwidth(c.message);
            return 0;
        });
        // The box leaves 20 pixels on either side of the text. Both halves of w are rounded down,
        // so an odd width still lies evenly about 319.
        const int w = textWidth + 40;
        const int top = 39 * 9 + 39 / 2;  // unitY * 9 + unitY / 2
        const auto [left, right] = boxColumns(run.session.frame, top);
        EXPECT_EQ(left, 319 - w / 2);
        EXPECT_EQ(right, 319 + w / 2);
        // The cases run from the shortest name to the longest, so each box must be wider than the
        // one before.
        EXPECT_GT(right - left, previousWidth);
        previousWidth = right - left;
        // Solid light green (58), outlined in the colour in force, down to maxY - unitY / 4 = 470.
        const auto at = [&](int x, int y) {
            return run.session.frame.pixels[static_cast<size_t>(y) * 640 + x];
        };
        // Three pixels in from the corner is past the outline but still left of the text. Colour
        // 58 is stored in the frame as 10.
        EXPECT_EQ(at(left + 3, top + 3), 10);
        EXPECT_EQ(at(right - 3, 470 - 3), 10);
        EXPECT_EQ(at(left + 3, 470), 15);
        EXPECT_EQ(at(left + 3, 471), 0);
    }
}

// Both runs keep the default start time and so draw the same tune; with different tunes the equal
// durations checked below would mean nothing.
TEST(ScoringProblemSet, SilentTuneTakesItsFullTime) {
    SetScenario loud;
    SetScenario silent;
    silent.soundOn = 0;
    const ScoredRun withSound = scoreOnce(loud);
    const ScoredRun without = scoreOnce(silent);
    ASSERT_FALSE(withSound.session.speaker.empty());
    EXPECT_TRUE(testing_support::eventsOf(without.session, "sound").empty());
    // The speaker log may still hold events with the sound off, but each must be silence, 0 hertz.
    for (const auto& e : without.session.speaker) EXPECT_EQ(e.hertz, 0);
    EXPECT_EQ(without.session.endMs - without.msAtScoring, withSound.session.endMs - withSound.msAtScoring);
    EXPECT_EQ(without.after.level, 4);
    EXPECT_EQ(praiseTexts(without.session).size(), 1u);
}

}  // namespace
