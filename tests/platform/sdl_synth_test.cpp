// The speaker synthesiser: pitch, level, silence, click-free starts and stops, phase across changes,
// and block-by-block streaming.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/synth.h"

namespace {

constexpr int Rate = 48000;

std::vector<float> render(std::vector<pc::SpeakerEvent> events, size_t frames) {
    pc::SynthState synth;
    synth.sampleRate = Rate;
    std::vector<float> out(frames, 1.0f);
    const size_t used = pc::synthRender(synth, events.data(), events.size(), out.data(), frames);
    EXPECT_LE(used, events.size());
    return out;
}

int risingCrossings(const std::vector<float>& wave, size_t from, size_t to) {
    int count = 0;
    for (size_t i = from + 1; i < to; ++i) count += wave[i - 1] < 0.0f && wave[i] >= 0.0f;
    return count;
}

float largestStep(const std::vector<float>& wave, size_t from, size_t to) {
    float step = 0;
    for (size_t i = from + 1; i < to; ++i) step = std::fmax(step, std::fabs(wave[i] - wave[i - 1]));
    return step;
}

TEST(SdlSynth, SquareWaveHasTheRequestedPitchAndAGentleLevel) {
    for (int hertz : {110, 440, 1047, 2500, 6000}) {
        const std::vector<float> wave = render({{0, hertz}}, Rate);  // one second
        EXPECT_NEAR(risingCrossings(wave, 0, wave.size()), hertz, 1) << hertz;
        float peak = 0;
        for (float s : wave) peak = std::fmax(peak, std::fabs(s));
        // Well below full scale, and steady.
        EXPECT_LT(peak, 0.5f) << hertz;
        EXPECT_LE(peak, pc::SynthLevel + 1e-6f) << hertz;
        EXPECT_GT(peak, pc::SynthLevel * 0.9f) << hertz;
    }
}

TEST(SdlSynth, EdgesAreSpreadRatherThanHard) {
    // A hard square wave jumps by twice its level in one sample at every edge.
    const std::vector<float> wave = render({{0, 3000}}, Rate / 10);
    EXPECT_LT(largestStep(wave, Rate / 100, wave.size()), 1.5f * pc::SynthLevel);
}

TEST(SdlSynth, SilentBeforeTheFirstToneAndAfterNosound) {
    const std::vector<float> wave = render({{20, 440}, {120, 0}}, Rate / 2);
    const size_t start = 20 * Rate / 1000;
    const size_t stop = 120 * Rate / 1000;
    const size_t ramp = static_cast<size_t>(pc::SynthRampMs * Rate / 1000) + 1;
    for (size_t i = 0; i < start; ++i) ASSERT_EQ(wave[i], 0.0f) << i;
    EXPECT_NEAR(risingCrossings(wave, start, stop), 44, 1);
    for (size_t i = stop + ramp; i < wave.size(); ++i) ASSERT_EQ(wave[i], 0.0f) << i;
}

TEST(SdlSynth, StartsAndStopsWithoutClicks) {
    const size_t start = 10 * Rate / 1000;
    const size_t stop = 60 * Rate / 1000;
    const size_t ramp = static_cast<size_t>(pc::SynthRampMs * Rate / 1000);
    for (int hertz : {220, 880, 3000}) {
        const std::vector<float> wave = render({{10, hertz}, {60, 0}}, Rate / 10);
        // Around the start and the end of the stop's fade the wave moves by tiny steps only.
        EXPECT_LT(largestStep(wave, start - 2, start + 8), 0.02f) << hertz;
        EXPECT_LT(largestStep(wave, stop + ramp - 8, stop + ramp + 4), 0.02f) << hertz;
        // The level rises and falls along the fade, never ahead of it.
        for (size_t k = 0; k < ramp; ++k) {
            const float fadeIn = pc::SynthLevel * static_cast<float>(k + 1) / static_cast<float>(ramp);
            ASSERT_LE(std::fabs(wave[start + k]), fadeIn + 1e-4f) << hertz << " in " << k;
            const float fadeOut = pc::SynthLevel * static_cast<float>(ramp - k) / static_cast<float>(ramp);
            ASSERT_LE(std::fabs(wave[stop + k]), fadeOut + 1e-4f) << hertz << " out " << k;
        }
    }
}

TEST(SdlSynth, FrequencyChangeKeepsThePhase) {
    // 1600 Hz has a period of 30 samples; at 11 ms (sample 528) it has run 17.6 periods and is in its
    // low half. At 400 Hz (120 samples a period) the remaining 0.4 period is 48 samples of low wave, so
    // the next rise comes at sample 576. Restarting the phase would rise at once.
    const std::vector<float> wave = render({{0, 1600}, {11, 400}}, 1200);
    for (size_t i = 528; i < 572; ++i) ASSERT_LT(wave[i], 0.0f) << i;
    EXPECT_EQ(risingCrossings(wave, 570, 582), 1);
    // And no step at the change beyond what a steady wave has.
    EXPECT_LT(largestStep(wave, 527, 540), 0.01f);
}

TEST(SdlSynth, BlockByBlockEqualsOneBlock) {
    const std::vector<pc::SpeakerEvent> events = {{3, 523},  {40, 659}, {41, 0},
                                                  {47, 784}, {90, 0},   {95, 1047}};
    const size_t frames = Rate / 8;
    const std::vector<float> whole = render(events, frames);

    pc::SynthState synth;
    synth.sampleRate = Rate;
    std::vector<float> streamed;
    size_t next = 0;
    for (size_t done = 0; done < frames;) {
        const size_t block = std::min<size_t>(256, frames - done);
        std::vector<float> out(block);
        next += pc::synthRender(synth, events.data() + next, events.size() - next, out.data(), block);
        streamed.insert(streamed.end(), out.begin(), out.end());
        done += block;
    }
    EXPECT_EQ(next, events.size());
    EXPECT_EQ(synth.position, static_cast<int64_t>(frames));
    EXPECT_EQ(streamed, whole);
}

TEST(SdlSynth, EventsMapThroughTheOriginAndLateOnesApplyAtOnce) {
    pc::SynthState synth;
    synth.sampleRate = Rate;
    synth.originMs = 1000;  // the stream began at 1 s on the caller's clock
    EXPECT_EQ(pc::synthSampleOf(synth, 1010), 480);
    synth.position = 4800;  // 100 ms into the stream
    const pc::SpeakerEvent late[] = {{1050, 440}};
    float out[64];
    EXPECT_EQ(pc::synthRender(synth, late, 1, out, 64), 1u);
    EXPECT_NE(out[1], 0.0f);
    const pc::SpeakerEvent early[] = {{1500, 0}};
    EXPECT_EQ(pc::synthRender(synth, early, 1, out, 64), 0u);  // belongs to a later block
}

TEST(SdlSynth, UnplayablyHighTonesAreSilent) {
    const std::vector<float> wave = render({{0, 30000}}, Rate / 10);
    for (float s : wave) ASSERT_EQ(s, 0.0f);
}

}  // namespace
