// Source state on the silent output: positions run in real time, clips end, loops go on, pauses
// hold, deactivation stops, play on awake, and the voice pool's priority rules.
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/storage/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

// Checks what sources report about themselves (position, playing, paused, holding a voice) while
// the scene clock runs, without measuring any sound. Most tests build sources through
// makeSource(), which turns play on awake off so that the test decides when playback begins, then
// advance time with runFor() and compare positions within a small tolerance. The voice pool tests
// add an AudioSystem whose silent backend has just two voices, so a third source has to compete
// for one. Clips are synthesized at 8000 Hz, since only their length matters here.
std::shared_ptr<engine::AudioClip> clipOf(float seconds) {
    engine::ToneSpec spec;
    spec.duration = seconds;
    return engine::AudioSynth::tone("tone", spec, 8000);
}

class AudioSourceTest : public testing_support::SceneFixture {
protected:
    // Every call makes a new object with its own clip. The returned reference belongs to that
    // object and ends with it.
    engine::AudioSource& makeSource(float seconds, bool loop = false, const char* name = "speaker") {
        auto& object = scene->createObject(name);
        auto& source = object.addComponent<engine::AudioSource>(clipOf(seconds));
        source.setPlayOnAwake(false);
        source.setLoop(loop);
        return source;
    }
};

TEST(AudioDeviceTest, WithoutASoundDeviceTheOutputIsSilentAfterOneWarning) {
    std::string error;
    // The fallback can be seen only on a machine without a device, so finding one skips the test.
    if (auto device = engine::OpenAlBackend::openDevice(error))
        GTEST_SKIP() << "this machine has a sound device: " << device->name();
    // Must exist before the backend is opened, or the warning would be missed.
    LogCapture log;
    auto backend = engine::AudioBackend::openDefaultDevice();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->name(), "silent");
    const auto warnings = log.lines();
    ASSERT_EQ(warnings.size(), 1u);
    // rfind() with position 0 can match only at the start, which makes this a prefix test; the
    // rest of the line may vary by machine.
    EXPECT_EQ(warnings[0].rfind("no sound device: ", 0), 0u) << warnings[0];
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopPlaysForItsLength) {
    auto& source = makeSource(1.0f);
    source.play();
    runFor(0.95);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.95f, 0.02f);
    // 0.95 + 0.1 = 1.05 s passes the 1 s end. A finished source reports position 0, not its
    // length.
    runFor(0.1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchScalesHowFastTheClipRuns) {
    auto& source = makeSource(1.0f);
    source.setPitch(2.0f);
    source.play();
    // At pitch 2 the 1 s clip lasts 0.5 s, so it still plays at 0.45 s and is over at 0.55 s.
    runFor(0.45);
    EXPECT_TRUE(source.isPlaying());
    runFor(0.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAround) {
    auto& source = makeSource(0.5f, true);
    source.play();
    runFor(1.25);
    EXPECT_TRUE(source.isPlaying());
    // 1.25 s is two full rounds of 0.5 s plus 0.25 s.
    EXPECT_NEAR(source.time(), 0.25f, 0.02f);
}

TEST_F(AudioSourceTest, PausesHoldThePosition) {
    auto& source = makeSource(1.0f);
    source.play();
    runFor(0.3);
    source.pause();
    // Longer than the whole clip, so a position that kept running would have reached the end.
    runFor(2.0);
    // A source's own pause makes isPlaying() false, whereas the global pause leaves it true.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    EXPECT_NEAR(source.time(), 0.3f, 0.02f);
    source.unPause();
    runFor(0.3);
    EXPECT_NEAR(source.time(), 0.6f, 0.02f);
    // play() starts over, paused or not.
    source.play();
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, TheGlobalPauseFreezesEverySourceButLeavesThemPlaying) {
    auto& source = makeSource(1.0f);
    source.play();
    runFor(0.2);
    engine::AudioListener::setPause(true);
    runFor(5.0);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 0.02f);
    engine::AudioListener::setPause(false);
    // The held 0.2 s plus 0.9 s makes 1.1 s, past the end of the clip.
    runFor(0.9);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SoundRunsOnWhileTheGameTimeIsFrozen) {
    auto& source = makeSource(1.0f);
    source.play();
    // With the time scale at 0 game time stands still, yet the clip must still end after its 1 s.
    engine::Time::setTimeScale(0.0f);
    runFor(1.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingOrDisablingStopsTheSource) {
    auto& parent = scene->createObject("car");
    auto& source = makeSource(1.0f, true);
    source.transform().setParent(&parent.transform());
    source.play();
    parent.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    parent.setActive(true);
    // The deactivation stopped the source and play on awake is off, so it has to be started again
    // before the second half of the test.
    source.play();
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayingAnInactiveSourceLogsAndPlaysNothing) {
    auto& source = makeSource(1.0f);
    source.gameObject().setActive(false);
    // Capture starts after the deactivation, so the one counted line comes from play().
    LogCapture log;
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtStartAndOnEachActivation) {
    auto& object = scene->createObject("music");
    auto& source = object.addComponent<engine::AudioSource>(clipOf(10.0f));
    // Adding the component does not start it; playback begins in the first frame. Later
    // activations start it at once, with no frame between.
    EXPECT_FALSE(source.isPlaying());
    frame();
    EXPECT_TRUE(source.isPlaying());
    object.setActive(false);
    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, SourcesWithoutAClipIgnorePlay) {
    auto& object = scene->createObject("empty");
    auto& source = object.addComponent<engine::AudioSource>();
    source.play();
    // Play on awake keeps its default here, so the frame covers the automatic start without a clip
    // as well as the explicit play() above.
    frame();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SetTimeSeeksWithinTheClip) {
    auto& source = makeSource(1.0f);
    source.play();
    source.setTime(0.9f);
    runFor(0.15);
    EXPECT_FALSE(source.isPlaying());
    source.setTime(5.0f);
    // A seek beyond the end is clamped to the clip's length, also on a source that has finished.
    EXPECT_EQ(source.time(), 1.0f);
}

class AudioVoicePoolTest : public AudioSourceTest {
protected:
    void SetUp() override {
        // Runs first because the system below is added to the scene it creates.
        AudioSourceTest::SetUp();
        system =
            &scene->addSystem<engine::AudioSystem>(*scene, std::make_unique<engine::SilentAudioBackend>(2));
    }
    engine::AudioSystem* system = nullptr;
};

TEST_F(AudioVoicePoolTest, AMoreImportantSourceTakesTheVoiceOfTheLeastImportant) {
    auto& low = makeSource(5.0f, false, "low");
    auto& mid = makeSource(5.0f, false, "mid");
    auto& high = makeSource(5.0f, false, "high");
    // A lower number means more important: 0 ranks above 128, and 128 above 200. With two voices
    // taken, high.play() evicts low.
    low.setPriority(200);
    mid.setPriority(128);
    high.setPriority(0);
    low.play();
    mid.play();
    high.play();
    EXPECT_TRUE(high.hasVoice());
    EXPECT_TRUE(mid.hasVoice());
    EXPECT_FALSE(low.hasVoice());
    EXPECT_TRUE(low.isPlaying());  // still running, unheard
    // When a voice comes free the waiting source gets it back at its own position.
    runFor(0.5);
    mid.stop();
    // The freed voice is handed on during a frame, not inside stop().
    frame();
    EXPECT_TRUE(low.hasVoice());
    // The position ran on while the source was unheard, so it rejoins at 0.5 s instead of starting
    // over.
    EXPECT_NEAR(low.time(), 0.5f, 0.03f);
    EXPECT_EQ(system->voicesInUse(), 2);
}

TEST_F(AudioVoicePoolTest, ALessImportantSourceWaitsAndAmongEqualsTheOldestYields) {
    auto& first = makeSource(5.0f, false, "first");
    auto& second = makeSource(5.0f, false, "second");
    auto& unimportant = makeSource(5.0f, false, "unimportant");
    auto& third = makeSource(5.0f, false, "third");
    // The other three share the default priority. This one ranks below them, so it finds both
    // voices taken and gets none.
    unimportant.setPriority(256);
    first.play();
    second.play();
    unimportant.play();
    EXPECT_FALSE(unimportant.hasVoice());
    third.play();
    // Among equals the source that started first loses its voice to the newcomer.
    EXPECT_FALSE(first.hasVoice());
    EXPECT_TRUE(second.hasVoice());
    EXPECT_TRUE(third.hasVoice());
    // The waiting sources take no voice from an equal.
    frame();
    // If an equal could take a voice back, the sources would swap voices from frame to frame.
    EXPECT_FALSE(first.hasVoice());
}

TEST_F(AudioVoicePoolTest, APausedSourceGivesItsVoiceUpFirst) {
    auto& paused = makeSource(5.0f, false, "paused");
    auto& playing = makeSource(5.0f, false, "playing");
    auto& newcomer = makeSource(5.0f, false, "newcomer");
    paused.play();
    playing.play();
    paused.pause();
    newcomer.play();
    EXPECT_TRUE(newcomer.hasVoice());
    EXPECT_TRUE(playing.hasVoice());
    EXPECT_FALSE(paused.hasVoice());
}

TEST_F(AudioVoicePoolTest, DestroyedSourcesFreeTheirVoices) {
    auto& a = makeSource(5.0f, false, "a");
    a.play();
    scene->destroy(a.gameObject());
    // destroy() only marks the object; the frame removes it, and after that `a` must not be used.
    frame();
    EXPECT_EQ(system->voicesInUse(), 0);
    EXPECT_EQ(system->sourceCount(), 0u);
}

}  // namespace
