// Listens to the mix: sources play through an OpenAL loopback device that renders into memory,
// and the samples are measured (loudness and pitch) while the scene runs on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "support/SceneFixture.h"

namespace {

// Plays sources through an OpenAL loopback backend and judges the rendered samples by RMS for
// loudness and by sign changes for pitch. SetUp gives the backend to an AudioSystem and keeps a
// plain pointer to it, which listen() uses to render. Two clocks are involved: frame() and
// runFor() move the scene, while listen() moves only the rendered audio. A test therefore changes
// some state, runs a frame where the scene has to act on it, and then listens.
constexpr int mixRate = 48000;

engine::ToneSpec sine(float frequency, float duration) {
    engine::ToneSpec spec;
    spec.frequency = frequency;
    spec.duration = duration;
    spec.amplitude = 0.5f;
    return spec;
}

// Sums in double so that thousands of small squares keep their precision. An empty buffer gives 0
// instead of a division by zero.
float rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Sign changes per second: twice the frequency of a pure tone.
double zeroCrossingRate(const std::vector<float>& samples) {
    // Zero counts as positive here, so a sample of exactly 0 adds no extra crossing. A 440 Hz tone
    // over 24000 samples changes sign about 440 times, and 440 * 48000 / 24000 = 880. The buffer
    // must not be empty.
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++crossings;
    return crossings * static_cast<double>(mixRate) / static_cast<double>(samples.size());
}

class AudioLoopbackTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::string error;
        auto backend = engine::OpenAlBackend::openLoopback(error, mixRate);
        // Skipping inside SetUp also skips the test body, so no test runs with a null `loopback`.
        if (!backend) GTEST_SKIP() << "no loopback device: " << error;
        // Taken before the move below, which leaves `backend` empty. The pointer does not own the
        // backend and is good only as long as the audio system keeps it.
        loopback = backend.get();
        scene->addSystem<engine::AudioSystem>(*scene, std::move(backend));
        // 440 whole cycles in one second, so the loop is seamless.
        tone = engine::AudioSynth::tone("a440", sine(440.0f, 1.0f));
        auto& object = scene->createObject("speaker");
        source = &object.addComponent<engine::AudioSource>(tone);
        source->setLoop(true);
        // Each test starts the source itself, so that pitch or volume can be set before the first
        // sound.
        source->setPlayOnAwake(false);
    }

    // Renders the next `seconds` of the mix, after letting a few milliseconds of any change settle.
    std::vector<float> listen(double seconds) {
        // 512 samples at 48000 per second are about 10.7 ms; they are rendered and thrown away, so
        // they count as elapsed audio too.
        std::vector<float> settle(512);
        loopback->render(settle);
        std::vector<float> samples(static_cast<size_t>(seconds * mixRate));
        loopback->render(samples);
        return samples;
    }

    engine::OpenAlBackend* loopback = nullptr;
    std::shared_ptr<engine::AudioClip> tone;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioLoopbackTest, APlayingToneIsHeardAtItsPitch) {
    source->play();
    frame();
    const auto samples = listen(0.5);
    // A sine of amplitude 0.5 has an RMS of 0.354.
    EXPECT_NEAR(rms(samples), 0.354f, 0.05f);
    EXPECT_NEAR(zeroCrossingRate(samples), 880.0, 880.0 * 0.05);
}

TEST_F(AudioLoopbackTest, VolumeScalesTheLoudness) {
    source->play();
    frame();
    // Comparing against a measured full level cancels whatever fixed gain the mix applies.
    const float full = rms(listen(0.25));
    source->setVolume(0.5f);
    // No frame runs between setVolume() and listening, so the new volume has to reach the backend
    // directly.
    const float half = rms(listen(0.25));
    source->setVolume(0.0f);
    const float none = rms(listen(0.25));
    EXPECT_NEAR(half / full, 0.5f, 0.03f);
    EXPECT_LT(none, 1e-4f);
}

TEST_F(AudioLoopbackTest, MasterVolumeScalesEverySource) {
    source->play();
    frame();
    const float full = rms(listen(0.25));
    engine::AudioListener::setVolume(0.25f);
    EXPECT_NEAR(rms(listen(0.25)) / full, 0.25f, 0.03f);
}

TEST_F(AudioLoopbackTest, PitchTwoPlaysAnOctaveHigher) {
    source->setPitch(2.0f);
    source->play();
    frame();
    // 440 Hz at pitch 2 is 880 Hz, which crosses zero 1760 times a second.
    EXPECT_NEAR(zeroCrossingRate(listen(0.5)), 1760.0, 1760.0 * 0.05);
}

TEST_F(AudioLoopbackTest, StopAndPausesSilenceTheMix) {
    struct Case {
        const char* name;
        void (*silence)(engine::AudioSource&);
        void (*restore)(engine::AudioSource&);
    };
    // The cases share one source and run in order, so each restore must leave it sounding for the
    // next case.
    const Case cases[] = {
        {"stop", [](engine::AudioSource& s) { s.stop(); }, [](engine::AudioSource& s) { s.play(); }},
        {"source pause", [](engine::AudioSource& s) { s.pause(); },
         [](engine::AudioSource& s) { s.unPause(); }},
        {"global pause", [](engine::AudioSource&) { engine::AudioListener::setPause(true); },
         [](engine::AudioSource&) { engine::AudioListener::setPause(false); }},
        {"deactivation", [](engine::AudioSource& s) { s.gameObject().setActive(false); },
         [](engine::AudioSource& s) {
             s.gameObject().setActive(true);
             // Activation alone would not bring the sound back, because play on awake is off.
             s.play();
         }},
    };
    source->play();
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.silence(*source);
        frame();
        EXPECT_LT(rms(listen(0.2)), 1e-4f);
        c.restore(*source);
        frame();
        EXPECT_GT(rms(listen(0.2)), 0.3f);
    }
}

TEST_F(AudioLoopbackTest, GlobalPauseKeepsSourcesPlayingAndHoldsTheirPlace) {
    source->play();
    runFor(0.25);
    const float before = source->time();
    engine::AudioListener::setPause(true);
    runFor(1.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), before);
    EXPECT_TRUE(engine::AudioListener::pause());
}

TEST_F(AudioLoopbackTest, AClipThatDoesNotLoopFallsSilentAtItsEnd) {
    auto blip = engine::AudioSynth::tone("blip", sine(440.0f, 0.1f));
    auto& object = scene->createObject("blip");
    auto& once = object.addComponent<engine::AudioSource>(blip);
    once.setPlayOnAwake(false);
    once.play();
    frame();
    EXPECT_GT(rms(listen(0.05)), 0.2f);
    // The first listen rendered about 0.06 s including its settling part; this one carries the
    // audio past the 0.1 s end, so the next must be silent.
    listen(0.1);
    EXPECT_LT(rms(listen(0.1)), 1e-4f);
    // Rendering did not move the scene, which has run a single frame so far. This takes it past
    // the end of the clip as well.
    runFor(0.2);
    EXPECT_FALSE(once.isPlaying());
}

TEST_F(AudioLoopbackTest, AClipIsUploadedOnceAndDroppedWhenNoSourceHoldsIt) {
    auto& second = scene->createObject("second").addComponent<engine::AudioSource>(tone);
    source->play();
    second.play();
    source->stop();
    source->play();
    EXPECT_EQ(loopback->uploadedClipCount(), 1u);
    auto other = engine::AudioSynth::tone("other", sine(220.0f, 0.5f));
    source->setClip(other);
    second.setClip(other);
    // Drops the test's own reference. Both sources have moved to "other", so nothing here holds
    // the first clip when play() uploads the new one.
    tone.reset();
    source->play();
    EXPECT_EQ(loopback->uploadedClipCount(), 1u);  // only "other" is left
}

}  // namespace
