// Tones, tunes and timed pauses. One speed unit is state.speedFactor (100) milliseconds.
#pragma once

// A tune: note frequencies in hertz (0 a rest) and durations in 1/700 second.
struct Tune {
    const double* frequencies = nullptr;
    const double* durations = nullptr;
    int count = 0;
};

extern const Tune TitleTune;     // 40 notes
extern const Tune WelcomeTune;   // 15 notes
extern const Tune LevelUpTune;   // 7 notes
extern const Tune FanfareTune;   // 50 notes
extern const Tune StreakTune;    // 7 notes
extern const Tune ArpeggioTune;  // 16 notes

// None of these draws or changes drawing state; the speaker is always left off.
// A tone when soundOn is 1; returns at once otherwise.
void beep(int frequencyHz, int durationMs);
// Waits milliseconds / 1000 x 18.2 ticks, cut to a whole tick, on the clock.
void pause(double milliseconds);
// A pause of k speed units.
void pauseUnits(double units);
// Waits like pause, but a key ends the wait early and is taken (both codes of an extended key);
// true when a key ended it. Sleeps a tick at a time between looks at the keyboard.
bool pauseUntilKey(double milliseconds);
// Plays the first count notes (silent but timed with sound off).
void playTune(const double* frequencies, const double* durations, int count);
void playTuneBackwards(const double* frequencies, const double* durations, int count);
inline void playTune(const Tune& tune) {
    playTune(tune.frequencies, tune.durations, tune.count);
}
// 187 Hz then 107 Hz, 80 ms each: the refused-key sound. It is named like the tunes, as the sound
// it is, and every screen that refuses a key calls it by that name.
void ErrorBuzz();  // NOLINT(readability-identifier-naming)
