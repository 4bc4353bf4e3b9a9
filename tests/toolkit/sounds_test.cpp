/*
 * Checks the timing and the tones of the sound routines. A session runs one or more of them, and
 * the test reads either the clock before and after the call or the log of speaker events when the
 * session is over. Time is counted in clock ticks, 18.2 to the second, and a length that is not a
 * whole number of ticks is cut down. In the log 0 hertz means that the speaker is switched off.
 * The helpers expectedNotes and notesPlayed bring a written tune and the speaker log into the same
 * text form, so that whole tunes can be compared.
 */
#include "toolkit/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit_screen.h"

using testing_support::runSession;
using testing_support::SessionResult;
using toolkit_test::nowMs;
using toolkit_test::setUpScreen;
using toolkit_test::tonesPlayed;

namespace {

// A pause and the number of ticks by which the clock should advance. The units may be fractions:
// 2.5 units are 4.55 ticks, cut to 4.
struct TickCase {
    double units;
    long ticks;
};

TEST(ToolkitSounds, PauseUnitsWaitForTheTickCountCutToAWholeTick) {
    // 1 unit is 1.82 ticks, 5 units 9.1, 10 units 18.2: always cut, never rounded.
    const TickCase cases[] = {{0, 0}, {1, 1}, {2.5, 4}, {5, 9}, {10, 18}};
    for (const TickCase& c : cases) {
        // Minus one is no valid result, so even the case of zero ticks fails if the session never
        // takes its measurement.
        long waited = -1;
        long long elapsedMs = -1;
        runSession("", [&] {
            setUpScreen();
            pc::delay(30);  // start part-way into a tick
            const long startTick = pc::clock();
            const long long startMs = nowMs();
            pauseUnits(c.units);
            waited = pc::clock() - startTick;
            elapsedMs = nowMs() - startMs;
            return 0;
        });
        EXPECT_EQ(waited, c.ticks) << c.units << " units";
        // The current tick was partly gone, so the wait is shorter than the whole ticks.
        EXPECT_LE(elapsedMs, c.ticks * 10000 / 182 + 1) << c.units << " units";
        // The wait may fall short by less than one tick. For 9 ticks it must be more than 439 ms
        // and at most 495 ms. With zero ticks the lower limit would be negative and prove nothing.
        if (c.ticks > 0) {
            EXPECT_GT(elapsedMs, (c.ticks - 1) * 10000 / 182) << c.units << " units";
        }
    }
}

TEST(ToolkitSounds, BeepSoundsForItsTimeAndLeavesTheSpeakerOff) {
    const SessionResult result = runSession("", [] {
        setUpScreen();
        beep(880, 80);
        return 0;
    });
    ASSERT_EQ(tonesPlayed(result), std::vector<int>{880});
    ASSERT_GE(result.speaker.size(), 2u);
    const pc::SpeakerEvent& last = result.speaker.back();
    EXPECT_EQ(last.hertz, 0);
    // The check on the tones above guarantees that an 880 hertz event exists, so the search cannot
    // end without a match.
    const auto on = std::find_if(result.speaker.begin(), result.speaker.end(),
                                 [](const pc::SpeakerEvent& e) { return e.hertz == 880; });
    EXPECT_EQ(last.timeMs - on->timeMs, 80);
}

TEST(ToolkitSounds, ErrorBuzzIsTwoLowTones) {
    const SessionResult result = runSession("", [] {
        setUpScreen();
        ErrorBuzz();
        return 0;
    });
    EXPECT_EQ(tonesPlayed(result), (std::vector<int>{187, 107}));
    EXPECT_EQ(result.speaker.back().hertz, 0);
    // The end time covers the whole session and not only the buzz, so it can serve only as a lower
    // limit.
    EXPECT_GE(result.endMs, 160);
}

TEST(ToolkitSounds, WithSoundOffBeepTakesNoTimeButPausesAndTunesKeepTheirs) {
    long long beepMs = -1;
    long pauseTicks = -1;
    long tuneTicks = -1;
    const SessionResult result = runSession("", [&] {
        setUpScreen();
        state.soundOn = 0;
        long long start = nowMs();
        beep(880, 80);
        ErrorBuzz();
        // One measurement covers both the beep and the buzz: with the sound off neither may take
        // even a millisecond.
        beepMs = nowMs() - start;
        long tick = pc::clock();
        pauseUnits(5);
        pauseTicks = pc::clock() - tick;
        tick = pc::clock();
        playTune(LevelUpTune);
        tuneTicks = pc::clock() - tick;
        return 0;
    });
    EXPECT_EQ(beepMs, 0);
    EXPECT_EQ(pauseTicks, 9);
    // The same 27 ticks as with the sound on: 2 + 4 + 4 + 4 + 2 + 2 + 9 for its seven notes.
    EXPECT_EQ(tuneTicks, 27);
    EXPECT_TRUE(tonesPlayed(result).empty());
}

TEST(ToolkitSounds, NoteDurationsBecomeWholeTicks) {
    struct NoteCase {
        double duration;
        long ticks;
    };
    // Durations are in 1/700 s, so the ticks are duration / 700 * 18.2, cut. 90 gives 2.34 and so
    // 2, 135 gives 3.51 and so 3, and 270 gives 7.02 and so 7.
    const NoteCase cases[] = {{90, 2}, {135, 3}, {180, 4}, {270, 7}, {360, 9}, {540, 14}, {0, 0}};
    for (const NoteCase& c : cases) {
        long waited = -1;
        runSession("", [&] {
            setUpScreen();
            const double frequency = 440;
            const long tick = pc::clock();
            // A single note needs no array: the addresses of two plain values serve as arrays of
            // length 1.
            playTune(&frequency, &c.duration, 1);
            waited = pc::clock() - tick;
            return 0;
        });
        EXPECT_EQ(waited, c.ticks) << "duration " << c.duration;
    }
}

TEST(ToolkitSounds, TheRestOfDurationZeroInTheTitleTuneTakesNoTime) {
    long long elapsedMs = -1;
    const SessionResult result = runSession("", [&] {
        setUpScreen();
        const long long start = nowMs();
        // Both arrays are moved on by the same 15 places, since a note is a frequency and a
        // duration at the same index. The sixteenth entry is the rest of duration zero.
        playTune(TitleTune.frequencies + 15, TitleTune.durations + 15, 1);
        elapsedMs = nowMs() - start;
        return 0;
    });
    EXPECT_EQ(elapsedMs, 0);
    EXPECT_TRUE(tonesPlayed(result).empty());
}

TEST(ToolkitSounds, TunesLastTheirWholeTicks) {
    struct TuneCase {
        const char* name;
        const Tune* tune;
        long ticks;
    };
    // Each note is cut to whole ticks by itself, and the total is the sum of the cut values.
    // WelcomeTune gives 43 this way; its durations add up to 1890, which cut only once at the end
    // would give 49.
    const TuneCase cases[] = {
        {"TitleTune", &TitleTune, 133},    {"WelcomeTune", &WelcomeTune, 43},
        {"LevelUpTune", &LevelUpTune, 27}, {"FanfareTune", &FanfareTune, 118},
        {"StreakTune", &StreakTune, 39},   {"ArpeggioTune", &ArpeggioTune, 64},
    };
    for (const TuneCase& c : cases) {
        long waited = -1;
        const SessionResult result = runSession("", [&] {
            setUpScreen();
            const long tick = pc::clock();
            playTune(*c.tune);
            waited = pc::clock() - tick;
            return 0;
        });
        EXPECT_EQ(waited, c.ticks) << c.name;
        EXPECT_EQ(result.speaker.back().hertz, 0) << c.name;
    }
}

// A tune written note by note as "hertz/duration", durations in 1/700 s and "rest" for silence, turned
// into what the speaker should do: "whole hertz/ticks", 0 hertz for a rest.
std::vector<std::string> expectedNotes(const std::string& written) {
    // A duration that is not in this table makes at() throw, so a mistyped note stops the test and
    // is not compared with a wrong length.
    static const std::map<std::string, int> TicksOfDuration = {{"0", 0},   {"90", 2},  {"135", 3}, {"180", 4},
                                                               {"270", 7}, {"360", 9}, {"540", 14}};
    std::vector<std::string> notes;
    std::istringstream in(written);
    std::string note;
    while (in >> note) {
        if (note.back() == ',')
            note.pop_back();
        const size_t slash = note.find('/');
        const std::string hertz = note.substr(0, slash);
        // Cuts the text at the decimal point and does not round, so "523.3/90," becomes "523/2".
        // Without a point, find returns npos and substr keeps the whole number.
        const std::string wholeHertz = hertz == "rest" ? "0" : hertz.substr(0, hertz.find('.'));
        notes.push_back(wholeHertz + "/" + std::to_string(TicksOfDuration.at(note.substr(slash + 1))));
    }
    return notes;
}

// The notes as the speaker log shows them: every note starts with the speaker off, then its tone
// (none for a rest); it lasts until the next note's start, the last until the final off.
std::vector<std::string> notesPlayed(const SessionResult& result) {
    // Turns a time into the number of the tick it falls in. A note's length must be the difference
    // of two such numbers: from 400 ms to 550 ms is tick 7 to tick 10, so 3, whereas converting
    // the 150 ms directly would give 2.
    const auto tick = [](int64_t ms) { return ms * 182 / 10000; };
    std::vector<std::string> notes;
    const auto& log = result.speaker;
    size_t k = 0;
    while (k < log.size()) {
        EXPECT_EQ(log[k].hertz, 0) << "event " << k;
        size_t next = k + 1;
        int hertz = 0;
        // A tone after the off belongs to the same note and must begin in the same millisecond. If
        // another off follows instead, the note is a rest and stays at 0 hertz.
        if (next < log.size() && log[next].hertz > 0) {
            EXPECT_EQ(log[next].timeMs, log[k].timeMs);
            hertz = log[next].hertz;
            ++next;
        }
        if (next >= log.size())
            break;  // the final off
        notes.push_back(std::to_string(hertz) + "/" +
                        std::to_string(tick(log[next].timeMs) - tick(log[k].timeMs)));
        // The event that ends this note also starts the next one, so it is read again as an off. A
        // sounding note moves on by two events, a rest by one.
        k = next;
    }
    return notes;
}

TEST(ToolkitSounds, EveryTunePlaysItsNotesInOrder) {
    struct TuneCase {
        const char* name;
        const Tune* tune;
        const char* notes;
    };
    const TuneCase cases[] = {
        {"TitleTune", &TitleTune,
         "392/135, 440/135, 523.3/135, 587.3/135, 659.3/135, 523.3/90, 587.3/360, rest/135, 392/135, "
         "440/135, 523.3/135, 880/135, 784/135, 523.3/90, 587.3/360, rest/0, 659.3/135, 698.5/135, "
         "784/135, 1046.7/135, rest/135, 1046.7/135, rest/135, 1046.7/135, 1175.8/135, 1046.7/135, "
         "1175.8/135, 1046.7/135, 659.3/135, 698.5/135, 784/135, 1046.7/135, rest/135, 1046.7/135, "
         "rest/135, 1046.7/135, 1175.8/135, 1046.7/135, 1175.8/135, 1321.3/360"},
        {"WelcomeTune", &WelcomeTune,
         "329.6/180, rest/90, 392/180, rest/90, 523.3/360, rest/90, 329.6/90, 392/90, 440/90, 392/90, "
         "523.3/90, 587.3/90, 659.3/90, 698.5/90, 784/180"},
        {"LevelUpTune", &LevelUpTune, "261.6/90, 349.2/180, 440/180, 523.3/180, rest/90, 440/90, 523.3/360"},
        {"FanfareTune", &FanfareTune,
         "349.2/90, 349.2/90, 349.2/90, rest/90, 392/90, rest/90, 440/90, 440/90, 440/90, rest/90, "
         "466.2/90, rest/90, 523.3/90, 523.3/90, 523.3/90, rest/90, 587.3/90, rest/90, 698.5/90, rest/90, "
         "587.3/90, rest/90, 698.5/90, rest/180, 466.2/90, 466.2/90, 466.2/90, rest/90, 523.3/90, "
         "rest/90, 587.3/90, 587.3/90, 587.3/90, rest/90, 622.3/90, rest/90, 698.5/90, 698.5/90, "
         "698.5/90, rest/90, 784/90, rest/90, 932.3/90, rest/90, 1175.8/90, rest/90, 932.3/180, rest/90, "
         "1400.8/540, rest/180"},
        {"StreakTune", &StreakTune, "261.6/270, 261.6/90, 392/180, 440/180, 466.2/180, 440/180, 523.3/540"},
        {"ArpeggioTune", &ArpeggioTune,
         "196/180, 220/180, 261.6/180, 293.7/180, 220/180, 261.6/180, 293.7/180, 329.6/180, 261.6/180, "
         "329.6/180, 392/180, 440/180, 329.6/180, 392/180, 440/180, 523.3/180"},
    };
    for (const TuneCase& c : cases) {
        const SessionResult result = runSession("", [&] {
            setUpScreen();
            playTune(*c.tune);
            return 0;
        });
        const std::vector<std::string> expected = expectedNotes(c.notes);
        // Compares the tune's stored count with the written list, so a note added to only one of
        // them is noticed.
        EXPECT_EQ(c.tune->count, static_cast<int>(expected.size())) << c.name;
        EXPECT_EQ(notesPlayed(result), expected) << c.name;
    }
}

TEST(ToolkitSounds, NotesAreCutToWholeHertzAndRestsStaySilent) {
    const SessionResult result = runSession("", [] {
        setUpScreen();
        playTune(LevelUpTune);
        return 0;
    });
    // Seven notes give six tones, as the rest adds none; 261.6 hertz is cut to 261 and 349.2 to
    // 349.
    EXPECT_EQ(tonesPlayed(result), (std::vector<int>{261, 349, 440, 523, 440, 523}));
    // Each note starts from silence, the rest included.
    int offs = 0;
    for (const pc::SpeakerEvent& e : result.speaker) offs += e.hertz == 0 ? 1 : 0;
    // One off before each of the seven notes and one at the end make eight.
    EXPECT_GE(offs, 8);
}

TEST(ToolkitSounds, ArpeggioForwardsStopsAtTheCountAndBackwardsRunsDownward) {
    const SessionResult forwards = runSession("", [] {
        setUpScreen();
        // The tune has 16 notes; a count of 8 must stop after the first half.
        playTune(ArpeggioTune.frequencies, ArpeggioTune.durations, 8);
        return 0;
    });
    EXPECT_EQ(tonesPlayed(forwards), (std::vector<int>{196, 220, 261, 293, 220, 261, 293, 329}));

    const SessionResult backwards = runSession("", [] {
        setUpScreen();
        // Given the full count, playing starts at the last note, 523.3 hertz, and ends at the
        // first, 196.
        playTuneBackwards(ArpeggioTune.frequencies, ArpeggioTune.durations, 16);
        return 0;
    });
    const std::vector<int> tones = tonesPlayed(backwards);
    EXPECT_EQ(tones, (std::vector<int>{523, 440, 392, 329, 440, 392, 329, 261, 329, 293, 261, 220, 293, 261,
                                       220, 196}));
    EXPECT_EQ(backwards.speaker.back().hertz, 0);
}

}  // namespace
