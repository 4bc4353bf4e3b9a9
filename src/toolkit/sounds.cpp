/*
 * Plays tones and tunes on the speaker and times pauses, blocking the caller until each is over.
 * Tunes are paired tables of frequencies and durations that playNote steps through on the clock's
 * ticks, while beep is timed in milliseconds by pc::delay. state.soundOn silences both, but only
 * tunes keep their timing then; state.speedFactor scales pauseUnits alone.
 */
#include "toolkit/sounds.h"

#include "model/program_state.h"
#include "platform/pc.h"

namespace {

// The clock runs at 18.2 ticks per second; tune durations are in 1/700 second.
constexpr double TicksPerSecond = 18.2;
constexpr double TuneUnitsPerSecond = 700.0;

constexpr double Rest = 0.0;

// Entry i here sounds for entry i of the durations, so both tables must change together. The fixed
// size does not catch a missing entry: it would be filled with 0, a rest.
constexpr double TitleFrequencies[40] = {
    392,   440,   523.3, 587.3,  659.3, 523.3,  587.3, Rest,   392,    440,    523.3,  880,    784,    523.3,
    587.3, Rest,  659.3, 698.5,  784,   1046.7, Rest,  1046.7, Rest,   1046.7, 1175.8, 1046.7, 1175.8, 1046.7,
    659.3, 698.5, 784,   1046.7, Rest,  1046.7, Rest,  1046.7, 1175.8, 1046.7, 1175.8, 1321.3,
};
constexpr double TitleDurations[40] = {
    135, 135, 135, 135, 135, 90,  360, 135, 135, 135, 135, 135, 135, 90,  360, 0,   135, 135, 135, 135,
    135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 360,
};

constexpr double WelcomeFrequencies[15] = {
    329.6, Rest, 392, Rest, 523.3, Rest, 329.6, 392, 440, 392, 523.3, 587.3, 659.3, 698.5, 784,
};
constexpr double WelcomeDurations[15] = {
    180, 90, 180, 90, 360, 90, 90, 90, 90, 90, 90, 90, 90, 90, 180,
};

constexpr double LevelUpFrequencies[7] = {261.6, 349.2, 440, 523.3, Rest, 440, 523.3};
constexpr double LevelUpDurations[7] = {90, 180, 180, 180, 90, 90, 360};

constexpr double FanfareFrequencies[50] = {
    349.2, 349.2, 349.2, Rest,  392,   Rest,   440,   440,   440,   Rest,   466.2, Rest,  523.3,
    523.3, 523.3, Rest,  587.3, Rest,  698.5,  Rest,  587.3, Rest,  698.5,  Rest,  466.2, 466.2,
    466.2, Rest,  523.3, Rest,  587.3, 587.3,  587.3, Rest,  622.3, Rest,   698.5, 698.5, 698.5,
    Rest,  784,   Rest,  932.3, Rest,  1175.8, Rest,  932.3, Rest,  1400.8, Rest,
};
constexpr double FanfareDurations[50] = {
    90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90,  90, 180, 90,
    90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 180, 90, 540, 180,
};

constexpr double StreakFrequencies[7] = {261.6, 261.6, 392, 440, 466.2, 440, 523.3};
constexpr double StreakDurations[7] = {270, 90, 180, 180, 180, 180, 540};

constexpr double ArpeggioFrequencies[16] = {
    196, 220, 261.6, 293.7, 220, 261.6, 293.7, 329.6, 261.6, 329.6, 392, 440, 329.6, 392, 440, 523.3,
};
constexpr double ArpeggioDurations[16] = {
    180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180,
};

// Each note is cut to whole ticks by itself: 90 gives 90 / 700 x 18.2 = 2.34, so 2 ticks, and 180
// gives 4. The wait runs with sound off too. The tone is still on at return; the next note or the
// end of the tune stops it.
void playNote(double frequencyHz, double duration) {
    pc::nosound();
    // Cut to whole hertz; a rest (0) is below what the speaker sounds, so it stays off.
    if (state.soundOn == 1)
        pc::sound(static_cast<unsigned>(frequencyHz));
    const long target = pc::clock() + static_cast<long>(duration / TuneUnitsPerSecond * TicksPerSecond);
    pc::waitForTick(target);
}

}  // namespace

// The extern declarations in sounds.h give these constants external linkage. Each count must not
// exceed its tables' length, since playTune has no other bound.
const Tune TitleTune{TitleFrequencies, TitleDurations, 40};
const Tune WelcomeTune{WelcomeFrequencies, WelcomeDurations, 15};
const Tune LevelUpTune{LevelUpFrequencies, LevelUpDurations, 7};
const Tune FanfareTune{FanfareFrequencies, FanfareDurations, 50};
const Tune StreakTune{StreakFrequencies, StreakDurations, 7};
const Tune ArpeggioTune{ArpeggioFrequencies, ArpeggioDurations, 16};

void beep(int frequencyHz, int durationMs) {
    if (state.soundOn != 1)
        return;
    pc::delay(0);  // keeps the platform's delay calibrated before every tone
    pc::nosound();
    pc::sound(static_cast<unsigned>(frequencyHz));
    // Milliseconds, not ticks: 80 ms would be cut to one tick, about 55 ms.
    pc::delay(static_cast<unsigned>(durationMs));
    pc::nosound();
}

void pause(double milliseconds) {
    // A wait shorter than one tick, such as 50 ms (0.91), is cut to 0 ticks.
    const long target = pc::clock() + static_cast<long>(milliseconds / 1000 * TicksPerSecond);
    pc::waitForTick(target);
}

void pauseUnits(double units) {
    // With speedFactor 100, 40 units are 4000 ms, which pause cuts from 72.8 to 72 ticks.
    pause(state.speedFactor * units);
}

bool pauseUntilKey(double milliseconds) {
    const long target = pc::clock() + static_cast<long>(milliseconds / 1000 * TicksPerSecond);
    for (;;) {
        // Looked at before the clock, so a key already waiting ends even a pause of 0. The second
        // kbhit keeps getch from blocking when a 0 arrives alone.
        if (pc::kbhit() != 0) {
            // An extended key comes as 0 and its scan code; both are taken.
            if (pc::getch() == 0 && pc::kbhit() != 0)
                pc::getch();
            return true;
        }
        const long now = pc::clock();
        if (now >= target)
            return false;
        // now is below target here, so waiting for one more tick cannot overshoot it.
        pc::waitForTick(now + 1);
    }
}

void playTune(const double* frequencies, const double* durations, int count) {
    for (int i = 0; i < count; ++i) playNote(frequencies[i], durations[i]);
    // Needed because playNote leaves the last tone sounding; with a count of 0 this is all that
    // happens.
    pc::nosound();
}

void playTuneBackwards(const double* frequencies, const double* durations, int count) {
    // Each note keeps its own duration; only the order turns round, so a closing rest is heard
    // first.
    for (int i = count - 1; i >= 0; --i) playNote(frequencies[i], durations[i]);
    pc::nosound();
}

void ErrorBuzz() {  // NOLINT(readability-identifier-naming): see sounds.h
    // Blocks for about 160 ms in all, or not at all with sound off, as beep then returns at once.
    beep(187, 80);
    beep(107, 80);
}
