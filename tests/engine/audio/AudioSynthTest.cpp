// Synthesized sounds: lengths, pitch, envelopes, deterministic noise, and bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSynth.h"
#include "engine/storage/LogCapture.h"

namespace {

// Examines synthesized samples directly, with no device or scene. Counting sign changes stands in
// for measuring pitch: a tone crosses zero twice per cycle, so 100 Hz over one second gives about
// 200. Other checks look at peaks, envelope gains, seeded noise and layer timing. Rejected input
// must give a null clip and a logged error.
int signChanges(const std::vector<float>& samples) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
    return crossings;
}

TEST(AudioSynthTest, EachWaveformHasItsFrequencyAndAmplitude) {
    struct Case {
        engine::Waveform waveform;
        float peak;
    };
    // The spec leaves amplitude unset, so a peak of 0.5 also pins down the default amplitude.
    for (const Case c : {Case{engine::Waveform::Sine, 0.5f}, Case{engine::Waveform::Square, 0.5f},
                         Case{engine::Waveform::Saw, 0.5f}, Case{engine::Waveform::Triangle, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.waveform));
        engine::ToneSpec spec;
        spec.waveform = c.waveform;
        spec.frequency = 100.0f;
        spec.duration = 1.0f;
        auto clip = engine::AudioSynth::tone("t", spec, 8000);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frameCount(), 8000);
        EXPECT_FLOAT_EQ(clip->length(), 1.0f);
        EXPECT_EQ(clip->channels(), 1);
        const auto& s = clip->floatSamples();
        EXPECT_NEAR(signChanges(s), 200, 2);
        EXPECT_NEAR(*std::max_element(s.begin(), s.end()), c.peak, 0.01f);
    }
}

TEST(AudioSynthTest, ASweepEndsAtItsLastFrequency) {
    engine::ToneSpec spec;
    spec.frequency = 100.0f;
    spec.frequencyEnd = 300.0f;
    spec.duration = 1.0f;
    auto clip = engine::AudioSynth::tone("sweep", spec, 8000);
    const auto& s = clip->floatSamples();
    // Average frequency 200 Hz: 400 sign changes; the last tenth runs near 290 Hz.
    EXPECT_NEAR(signChanges(s), 400, 3);
    // 800 samples at 8000 Hz are the last 0.1 s, where the sweep climbs from 280 to 300 Hz: 290 *
    // 2 * 0.1 = 58 changes.
    const std::vector<float> tail(s.end() - 800, s.end());
    EXPECT_NEAR(signChanges(tail), 58, 3);
}

TEST(AudioSynthTest, TheEnvelopeShapesTheTone) {
    const engine::Envelope adsr{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float t;
        float gain;
    };
    // For a 1 s tone the gain rises to 1 by 0.1 s and falls to 0.5 by 0.2 s, so 0.15 s gives 0.75.
    // The release starts at 1.0 - 0.2 = 0.8 s, and halfway through it, at 0.9 s, half of 0.5 is
    // left.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.15f, 0.75f},
                         Case{0.5f, 0.5f}, Case{0.9f, 0.25f}, Case{1.0f, 0.0f}, Case{1.5f, 0.0f}}) {
        EXPECT_NEAR(engine::AudioSynth::envelopeGain(adsr, 1.0f, c.t), c.gain, 1e-5f) << "t = " << c.t;
    }
}

TEST(AudioSynthTest, NoiseRepeatsForASeedAndDiffersAcrossSeeds) {
    engine::ToneSpec spec;
    spec.waveform = engine::Waveform::Noise;
    spec.duration = 0.1f;
    spec.seed = 7;
    // `auto` copies the samples, which is needed because the temporary clip may be gone after this
    // statement.
    const auto a = engine::AudioSynth::tone("n", spec)->floatSamples();
    const auto b = engine::AudioSynth::tone("n", spec)->floatSamples();
    spec.seed = 8;
    const auto c = engine::AudioSynth::tone("n", spec)->floatSamples();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_LE(*std::max_element(a.begin(), a.end()), 0.5f);
    EXPECT_GE(*std::min_element(a.begin(), a.end()), -0.5f);
}

TEST(AudioSynthTest, LayersMixFromTheirStartsAndClip) {
    engine::ToneSpec loud;
    loud.waveform = engine::Waveform::Square;
    loud.amplitude = 0.8f;
    loud.duration = 0.5f;
    auto clip = engine::AudioSynth::mix("two", {{loud, 0.0f}, {loud, 0.25f}}, 8000);
    ASSERT_NE(clip, nullptr);
    // The second layer starts at 0.25 s and lasts 0.5 s, so the mix ends at 0.75 s.
    EXPECT_FLOAT_EQ(clip->length(), 0.75f);
    const auto& s = clip->floatSamples();
    EXPECT_FLOAT_EQ(s[1], 0.8f);
    // The second layer begins at 0.25 * 8000 = sample 2000, so this is its second sample.
    EXPECT_FLOAT_EQ(s[2001], 1.0f);  // 0.8 + 0.8, clipped
}

TEST(AudioSynthTest, BadInputGivesNoClipAndOneLine) {
    LogCapture log;
    engine::ToneSpec spec;
    spec.duration = -1.0f;
    EXPECT_EQ(engine::AudioSynth::tone("bad", spec), nullptr);
    // Three samples cannot fill whole two-channel frames.
    EXPECT_EQ(engine::AudioClip::fromInt16("odd", 2, 44100, {1, 2, 3}), nullptr);
    EXPECT_EQ(engine::AudioClip::fromFloat("rate", 1, 0, {0.0f}), nullptr);
    EXPECT_EQ(engine::AudioClip::fromFloat("surround", 6, 44100, {}), nullptr);
    // Four rejected calls, one error line each.
    EXPECT_EQ(log.errors().size(), 4u);
}

}  // namespace
