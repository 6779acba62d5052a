// The sound manager heard through an OpenAL loopback device: each slot plays a sine of its own
// pitch, the mix is rendered frame by frame on the virtual clock, and the tests tell from the
// samples which slots sound. Channel exclusivity, delayed sounds dropped by a head-on hit, the
// fade-in, the score sequence and the sound switch are checked on what comes out.
#include "game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "../../engine/storage/TempDir.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "support/AudioMeasure.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::rmsOf;
using testing_support::toneLevel;

constexpr int mixRate = 48000;
// One frame is 48000 / 60 = 800 samples of the mix.
constexpr double frameSeconds = 1.0 / 60.0;
// Measured levels read as amplitudes, so a slot counts as silent below about a sixth of full
// volume (0.05 / 0.3). The engine loop at volume 0.8 gives 0.24, well above it.
constexpr double heardLevel = 0.05;  // a slot at volume 1 plays a sine of amplitude 0.3

// makeSource gives each slot a sine of its own and notes its pitch in pitchOf; play() advances the
// scene and appends the rendered mix to heard; sounds() and engineHeard() then look for those
// pitches at the end of the recording. A check therefore describes the last stretch played, so a
// test has to call play() after an event before it listens.
class SoundManagerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameplayData::reset();
        ASSERT_TRUE(store.open(dir.path() / "store.db"));
        engine::KeyValueStore::setInstance(&store);
        std::string error;
        auto backend = engine::OpenAlBackend::openLoopback(error, mixRate);
        // Skipping here leaves SetUp at once and the test body does not run, but TearDown still
        // does, which is why it touches neither loopback nor sound.
        if (!backend) GTEST_SKIP() << "no loopback device: " << error;
        // The plain pointer is taken before the backend is moved into the audio system, which owns
        // it from then on.
        loopback = backend.get();
        scene->addSystem<engine::AudioSystem>(*scene, std::move(backend));

        engine::GameObject& object = scene->createObject("SoundManager");
        // The object stays inactive while the slots are filled, so the manager is enabled only
        // once they are in place.
        object.setActive(false);
        sound = &object.addComponent<SoundManager>();
        // Whole cycles in a 1-second clip keep the loops seamless; one pitch per slot.
        const std::pair<SoundManager::Slot*, float> slots[] = {
            {&sound->idle, 200},           {&sound->idleSlipsteam, 300}, {&sound->startTurbo, 400},
            {&sound->idleTurbo, 500},      {&sound->idleTurbo2, 650},    {&sound->endTurbo, 750},
            {&sound->hitPlayerFront, 900}, {&sound->endRace, 1100},      {&sound->music, 1300},
            {&sound->hitSide, 1500},       {&sound->score, 1700},        {&sound->resultText1, 1900},
            {&sound->resultText2, 2100},   {&sound->resultText3, 2300},  {&sound->resultText4, 2500},
            {&sound->resultText5, 2700},   {&sound->combo, 2900},        {&sound->startSlipsteam, 3100}};
        for (const auto& [slot, hz] : slots)
            *slot = &makeSource(hz);
        for (float hz : {3300.0f, 3500.0f, 3700.0f})
            sound->explosion.push_back(&makeSource(hz));
        const std::pair<SoundManager::Slot*, float> oneShots[] = {
            {&sound->checkpoint, 4300}, {&sound->item, 4500},    {&sound->coin, 4700},
            {&sound->countDown, 4900},  {&sound->saveMe, 5100},  {&sound->rampStart, 5300},
            {&sound->rampIdle, 5500},   {&sound->rampEnd, 5700}, {&sound->buy, 5900},
            {&sound->hitFront, 6100}};
        for (const auto& [slot, hz] : oneShots)
            *slot = &makeSource(hz);
        // Set before the manager is enabled: this is the volume the fade-in test expects the
        // engine loop to return to.
        sound->idle->setVolume(0.8f);
        object.setActive(true);
    }

    void TearDown() override {
        // The scene goes first, while the store its components may still use is installed.
        SceneFixture::TearDown();
        engine::KeyValueStore::setInstance(nullptr);
        GameplayData::reset();
    }

    engine::AudioSource& makeSource(float hz) {
        engine::ToneSpec spec;
        spec.frequency = hz;
        spec.duration = 1.0f;
        spec.amplitude = 0.3f;
        auto& object = scene->createObject("slot" + std::to_string(static_cast<int>(hz)));
        auto& source = object.addComponent<engine::AudioSource>(engine::AudioSynth::tone("tone", spec));
        source.setPlayOnAwake(false);
        // A looping source does not run out by itself, so one found stopped was stopped by the
        // manager, not by the end of its clip. Tests that need a sound to end turn the loop off.
        source.setLoop(true);
        // The table holds the pitch as generated; a slot's own pitch factor is applied when
        // listening.
        pitchOf[&source] = hz;
        return source;
    }

    // Runs frames for `seconds`, rendering each frame's share of the mix.
    void play(double seconds) {
        // Rounds to the nearest frame, so that a quotient just under a whole number does not lose
        // one: 0.15 s is 9 frames and 0.05 s is 3.
        const int count = static_cast<int>(seconds / frameSeconds + 0.5);
        for (int i = 0; i < count; ++i) {
            // The frame runs before its samples are rendered, so a sound started in it is already
            // in its share of the mix.
            frame(frameSeconds);
            const size_t start = heard.size();
            heard.resize(start + static_cast<size_t>(mixRate * frameSeconds));
            // The span is made after the resize, which may move the buffer, and covers only the
            // 800 new samples.
            loopback->render(std::span<float>(heard).subspan(start));
        }
    }
    // The last `seconds` of what was heard.
    std::span<const float> lastHeard(double seconds = 0.1) const {
        // Early in a test less may have been rendered than asked for, so the window shrinks to
        // what exists. The span points into the recording and is stale after the next play().
        const auto n = std::min(heard.size(), static_cast<size_t>(seconds * mixRate));
        return std::span<const float>(heard).last(n);
    }
    bool sounds(SoundManager::Slot slot, double seconds = 0.1) const {
        // The slot's current pitch factor shifts the tone to look for: the combo slot at 1.6 is
        // found at 2900 * 1.6 = 4640 Hz. A source not made by makeSource has no entry and makes
        // at() throw.
        return toneLevel(lastHeard(seconds), pitchOf.at(slot) * slot->pitch(), mixRate) > heardLevel;
    }
    // The engine slots heard now, by their field names.
    std::vector<std::string> engineHeard() const {
        std::vector<std::string> names;
        // Names come out in the order of this table, so results compare directly with an expected
        // list. The second turbo layer is left out because it sounds on top of the channel, and an
        // empty list means the channel is silent.
        const std::pair<SoundManager::Slot, const char*> channel[] = {
            {sound->idle, "idle"},
            {sound->idleSlipsteam, "idleSlipsteam"},
            {sound->startTurbo, "startTurbo"},
            {sound->idleTurbo, "idleTurbo"},
            {sound->endTurbo, "endTurbo"},
            {sound->hitPlayerFront, "hitPlayerFront"},
            {sound->endRace, "endRace"}};
        for (const auto& [slot, name] : channel)
            if (sounds(slot)) names.emplace_back(name);
        return names;
    }

    TempDir dir;
    engine::KeyValueStore store;
    engine::OpenAlBackend* loopback = nullptr;
    SoundManager* sound = nullptr;
    std::map<const engine::AudioSource*, float> pitchOf;
    // Samples since the start of the test; nothing clears them, so a window longer than the last
    // play() also hears what came before.
    std::vector<float> heard;
};

using Names = std::vector<std::string>;

TEST_F(SoundManagerTest, TheTurboSequencePlaysOnOneEngineChannel) {
    EventManager::OnEnableSlipSteam();
    play(0.3);
    EXPECT_EQ(engineHeard(), Names{"idleSlipsteam"});
    EXPECT_TRUE(sounds(sound->startSlipsteam));

    EventManager::OnEnableTurbo();
    // The flag is set by hand after the raise, so the handlers of OnEnableTurbo run before this
    // write.
    GameplayData::IsTurboEnabled = true;
    play(0.15);
    EXPECT_EQ(engineHeard(), Names{"startTurbo"});
    EXPECT_FALSE(sounds(sound->idleTurbo2));
    EXPECT_FLOAT_EQ(sound->music->pitch(), sound->pitchInTurbo);
    play(0.3);  // 0.45 s in: the second turbo layer has joined
    EXPECT_EQ(engineHeard(), Names{"startTurbo"});
    EXPECT_TRUE(sounds(sound->idleTurbo2));
    play(0.75);  // 1.2 s in: the turbo loop took over the channel
    EXPECT_EQ(engineHeard(), Names{"idleTurbo"});

    EventManager::OnDisableTurbo();
    GameplayData::IsTurboEnabled = false;
    play(0.3);
    EXPECT_EQ(engineHeard(), Names{"endTurbo"});
    EXPECT_FALSE(sounds(sound->idleTurbo2));
    EXPECT_FLOAT_EQ(sound->music->pitch(), 1.0f);
    // By 1.3 s after the turbo ended, the engine loop has replaced the end sound, which loops here
    // and so had to be stopped.
    play(1.0);
    EXPECT_EQ(engineHeard(), Names{"idle"});
}

// After a head-on hit the engine coughs for three seconds; then the engine loop returns, unless
// a turbo or a combo has its own engine sound, in which case only the hit sound goes.
TEST_F(SoundManagerTest, AHeadOnHitReturnsToTheEngineLoopAfterThreeSeconds) {
    struct Case {
        const char* name;
        bool turbo;
        int combo;
        Names afterHit;
    };
    // An empty list means that the hit sound stops and no engine loop takes its place.
    const Case cases[] = {
        {"plain", false, 0, {"idle"}}, {"in turbo", true, 0, {}}, {"in a combo", false, 2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayData::IsTurboEnabled = c.turbo;
        GameplayData::ComboAmount = c.combo;
        EventManager::OnPlayerHit(true, false, glm::vec3(0.0f), nullptr);
        play(0.2);
        EXPECT_EQ(engineHeard(), Names{"hitPlayerFront"});
        // 2.8 s after the hit it still holds the channel; the next step reaches 3.2 s, past the
        // limit of three seconds.
        play(2.6);
        EXPECT_EQ(engineHeard(), Names{"hitPlayerFront"});
        play(0.4);
        EXPECT_EQ(engineHeard(), c.afterHit);
        // Clears the channel, and the 0.2 s that follow push this case's tail out of the next
        // case's 0.1 s window.
        sound->stopGameplayEffects();
        play(0.2);
    }
}

TEST_F(SoundManagerTest, AHeadOnHitDuringTheTurboStartDropsTheDelayedTurboLoop) {
    EventManager::OnEnableTurbo();
    GameplayData::IsTurboEnabled = true;
    play(0.5);
    EventManager::OnPlayerHit(true, false, glm::vec3(0.0f), nullptr);
    play(1.0);  // 1.5 s after the turbo began: idleTurbo, due at 1 s, stayed silent
    EXPECT_EQ(engineHeard(), Names{"hitPlayerFront"});
    // The source itself is checked as well as the mix: the delayed start was dropped, not merely
    // drowned out.
    EXPECT_FALSE(sound->idleTurbo->isPlaying());
}

TEST_F(SoundManagerTest, ASideHitIsNotAHeadOnHit) {
    // Nothing has started the engine loop in this test, so a hit with the first flag off must
    // leave the channel empty.
    EventManager::OnPlayerHit(false, true, glm::vec3(0.0f), nullptr);
    play(0.2);
    EXPECT_EQ(engineHeard(), Names{});
}

TEST_F(SoundManagerTest, TheEngineLoopFadesInTwoSecondsAfterTheRacerIsChosen) {
    EventManager::OnSelectToPlay(0, 1.5f);
    play(1.9);
    EXPECT_FALSE(sound->idle->isPlaying());
    // The window reaches back over the last second before the start, with a limit five times
    // stricter than heardLevel.
    EXPECT_LT(toneLevel(lastHeard(1.0), 200, mixRate), 0.01);
    play(0.4);  // some 20 frames into an 80-frame fade
    ASSERT_TRUE(sound->idle->isPlaying());
    const double early = toneLevel(lastHeard(0.1), 200, mixRate);
    // About 20 of 80 frames into the fade, an even rise to 0.8 would stand near 0.2, between these
    // two bounds.
    EXPECT_GT(sound->idle->volume(), 0.05f);
    EXPECT_LT(sound->idle->volume(), 0.4f);
    // Now 1.6 s after the start, while 80 frames take about 1.33 s.
    play(1.3);  // past the fade
    const double full = toneLevel(lastHeard(0.1), 200, mixRate);
    EXPECT_FLOAT_EQ(sound->idle->volume(), 0.8f);
    EXPECT_GT(early, 0.0);
    EXPECT_NEAR(full, 0.3 * 0.8, 0.05);
    EXPECT_LT(early, full * 0.5);
}

TEST_F(SoundManagerTest, WithTheSoundSwitchedOffNothingStartsAndSwitchingOnStartsTheMusic) {
    play(0.2);
    EXPECT_TRUE(sounds(sound->music));  // enabled with the switch on: the music runs
    EventManager::OnSwitchSound();
    EXPECT_FALSE(Database::LoadSound());
    EXPECT_TRUE(engine::AudioListener::pause());
    // Stopped by hand so that the check on each source below covers the music too, and switching
    // back on has to start it anew.
    sound->music->stop();
    EventManager::OnEnableTurbo();
    EventManager::OnPlayerHit(true, false, glm::vec3(0.0f), nullptr);
    EventManager::OnOpponentExplosion(nullptr, false);
    EventManager::OnAddCombo(1);
    EventManager::OnDeadEnd();
    // An advertisement ending must not bring the sound back while the switch is off.
    EventManager::OnPauseAudioListener();
    EventManager::OnUnpauseAudioListener();
    // Two seconds outlast the delayed sounds these events would queue, such as the turbo loop due
    // after 1 s and the last result line after 1.1 s.
    play(2.0);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_LT(rmsOf(lastHeard(2.0)), 1e-4);
    // A paused listener alone would make the mix silent, so each source is checked for not having
    // started at all.
    for (const auto& [source, hz] : pitchOf)
        EXPECT_FALSE(source->isPlaying()) << hz << " Hz";

    EventManager::OnSwitchSound();
    EXPECT_TRUE(Database::LoadSound());
    play(0.3);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(sounds(sound->music));
}

TEST_F(SoundManagerTest, AFourthExplosionRestartsTheLastOfThreeSources) {
    // Starts 0.1 s apart leave the three sources at about 0.3, 0.2 and 0.1 s, which tells them
    // apart below.
    for (int i = 0; i < 3; ++i) {
        EventManager::OnOpponentExplosion(nullptr, false);
        play(0.1);
    }
    for (auto* source : sound->explosion)
        EXPECT_TRUE(source->isPlaying());
    const float lastBefore = sound->explosion[2]->time();
    EventManager::OnOpponentExplosion(nullptr, false);
    EXPECT_LT(sound->explosion[2]->time(), lastBefore);
    // The first source plays on from 0.3 s, so the restart took the last one and not the oldest.
    EXPECT_NEAR(sound->explosion[0]->time(), 0.3f, 0.05f);
}

TEST_F(SoundManagerTest, SideHitsSoundOncePerOpponentAndTouch) {
    engine::Transform& first = scene->createObject("first").transform();
    engine::Transform& second = scene->createObject("second").transform();
    struct Case {
        const char* name;
        engine::Transform* other;
        double gap;
        bool replayed;
    };
    // The gaps of 0.05 s and 0.2 s lie on either side of the time in which a repeated hit by the
    // same opponent counts as one touch.
    const Case cases[] = {{"same opponent 0.05 s later", &first, 0.05, false},
                          {"another opponent", &second, 0.05, true},
                          {"same opponent 0.2 s later", &first, 0.2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half a second of quiet keeps the previous case's hits from counting as the same touch.
        play(0.5);
        EventManager::OnOpponentHit(false, glm::vec3(0.0f), &first);
        play(c.gap);
        const float before = sound->hitSide->time();
        EventManager::OnOpponentHit(false, glm::vec3(0.0f), c.other);
        // No frame runs between the two readings, so the position falls only if the clip was
        // restarted; otherwise both are equal.
        EXPECT_EQ(sound->hitSide->time() < before, c.replayed);
        sound->hitSide->stop();
    }
}

TEST_F(SoundManagerTest, ComboStepsRiseInPitchOutsideTurbo) {
    GameplayData::ComboAmount = 5;
    EventManager::OnAddCombo(1);
    EXPECT_FLOAT_EQ(sound->combo->pitch(), 1.6f);
    play(0.1);
    EXPECT_TRUE(sounds(sound->combo));
    sound->combo->stop();
    GameplayData::IsTurboEnabled = true;
    // The amount drops from 5 to 1, so a handler that still set the pitch during a turbo would
    // show up in the last check.
    GameplayData::ComboAmount = 1;
    EventManager::OnAddCombo(1);
    EXPECT_FALSE(sound->combo->isPlaying());
    EXPECT_FLOAT_EQ(sound->combo->pitch(), 1.6f);
}

TEST_F(SoundManagerTest, LeavingTheScoreEarlyCancelsTheResultLinesStillDue) {
    EventManager::OnDeadEnd();
    // At 0.4 s the score sound (due at 0.2 s) and the first line (0.3 s) have started, while the
    // other four are still waiting.
    play(0.4);
    EXPECT_TRUE(sound->score->isPlaying());
    EXPECT_TRUE(sound->resultText1->isPlaying());
    EventManager::OnEndRace();
    play(1.5);
    for (auto* slot : {sound->score, sound->resultText1, sound->resultText2, sound->resultText3,
                       sound->resultText4, sound->resultText5})
        EXPECT_FALSE(sounds(slot, 1.4)) << pitchOf.at(slot) << " Hz";
    EXPECT_TRUE(sound->scoreRoutines.empty());
}

TEST_F(SoundManagerTest, TheScoreLinesComeInTheirOrder) {
    EventManager::OnDeadEnd();
    const std::pair<SoundManager::Slot, double> due[] = {
        {sound->score, 0.2},       {sound->resultText1, 0.3}, {sound->resultText2, 0.5},
        {sound->resultText3, 0.7}, {sound->resultText4, 0.9}, {sound->resultText5, 1.1}};
    // Each sound is checked 0.05 s before and after its due time, and now holds the time already
    // played. After the score sound it is 0.25, so the first line, due at 0.3, needs no further
    // frames before its first check.
    double now = 0.0;
    for (const auto& [slot, at] : due) {
        play(at - 0.05 - now);
        EXPECT_FALSE(slot->isPlaying()) << "before " << at;
        play(0.1);
        now = at + 0.05;
        EXPECT_TRUE(slot->isPlaying()) << "after " << at;
    }
    // The end of the counting stops the looping score sound.
    EventManager::OnEndScoreCounting();
    EXPECT_FALSE(sound->score->isPlaying());
    EventManager::OnEndRace();
}

TEST_F(SoundManagerTest, ATurboEndingInTheTimeOutOnlyResetsTheMusicAndTheLayer) {
    sound->endRace->setLoop(false);  // the time-out sound winds down once
    EventManager::OnEnableTurbo();
    GameplayData::IsTurboEnabled = true;
    play(0.5);
    EventManager::OnRaceTimeOut();
    EXPECT_TRUE(sound->raceTimeOut);
    // The turbo ends while the time-out sound holds the channel, so its end sound must not take
    // over.
    EventManager::OnDisableTurbo();
    GameplayData::IsTurboEnabled = false;
    play(0.5);
    EXPECT_EQ(engineHeard(), Names{"endRace"});
    // The time-out clip lasts one second and is now 1.5 s old, so an empty channel shows that
    // nothing followed it.
    play(1.0);  // neither the turbo's end nor the engine loop after it
    EXPECT_EQ(engineHeard(), Names{});
    EXPECT_FALSE(sound->idleTurbo2->isPlaying());
    EXPECT_FLOAT_EQ(sound->music->pitch(), 1.0f);
    // A continue brings the engine back with a fade.
    EventManager::OnSaveMe();
    EXPECT_FALSE(sound->raceTimeOut);
    play(1.0);
    EXPECT_EQ(engineHeard(), Names{"idle"});
}

// The one-shot reactions of the table: each event plays its slot and only that (the music runs on).
TEST_F(SoundManagerTest, EachRaceEventPlaysItsOwnSlot) {
    struct Case {
        const char* name;
        void (*raise)();
        // Pointers to members let the table name slots apart from the manager object; they are
        // resolved through sound when a row is checked.
        std::vector<SoundManager::Slot SoundManager::*> heard;
    };
    const Case cases[] = {
        {"checkpoint", [] { EventManager::OnCheckpointCrossing(); }, {&SoundManager::checkpoint}},
        {"turbo item", [] { EventManager::OnTakeTurbo(nullptr); }, {&SoundManager::item}},
        {"coin", [] { EventManager::OnTakeCoin(nullptr); }, {&SoundManager::coin}},
        {"tutorial countdown", [] { EventManager::OnTutorialCowntDown(3.0f); }, {&SoundManager::countDown}},
        {"back from a suspension", [] { EventManager::OnUnSuspend(); }, {&SoundManager::countDown}},
        {"dead: the continue offer", [] { EventManager::OnRaceDead(4.0f); }, {&SoundManager::saveMe}},
        {"ramp take-off",
         [] { EventManager::OnRampStart(); },
         {&SoundManager::rampStart, &SoundManager::rampIdle}},
        {"opponent hit from behind",
         [] { EventManager::OnOpponentHit(true, glm::vec3(0.0f), nullptr); },
         {&SoundManager::hitFront}},
        {"a racer bought while loading", [] { EventManager::OnUnlockPlayer(2); }, {}},
        {"a racer bought",
         [] {
             // This row has to come after the silent purchase: once OnLoading has been raised, the
             // same unlock is heard.
             EventManager::OnLoading(1.0f);
             EventManager::OnUnlockPlayer(2);
         },
         {&SoundManager::buy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise();
        play(0.1);
        std::vector<float> playing;
        for (const auto& [source, hz] : pitchOf)
            if (source->isPlaying() && source != sound->music) playing.push_back(hz);
        std::vector<float> expected;
        for (auto slot : c.heard)
            expected.push_back(pitchOf.at(sound->*slot));
        // The map is ordered by source address, not by pitch, so both lists are sorted before they
        // are compared.
        std::sort(playing.begin(), playing.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(playing, expected);
        for (auto slot : c.heard)
            EXPECT_TRUE(sounds(sound->*slot));
        // The sources loop and would carry over into the next row, so each is stopped. The cast is
        // legal because makeSource created them as non-const objects.
        for (const auto& [source, hz] : pitchOf)
            if (source != sound->music) const_cast<engine::AudioSource*>(source)->stop();
    }
    // The landing plays its own sound and ends the air loop.
    EventManager::OnRampStart();
    play(0.1);
    EventManager::OnRampEnd();
    play(0.1);
    EXPECT_TRUE(sound->rampEnd->isPlaying());
    EXPECT_FALSE(sound->rampIdle->isPlaying());
}

// In the countdown's last five seconds a beep sounds each second; a turbo, which cannot run out
// of time, keeps it quiet.
TEST_F(SoundManagerTest, TheLastSecondsOfTheCountdownBeep) {
    sound->timeWarning = &makeSource(4100);
    // Without a loop the source moves back to its start only when the manager plays it again,
    // which is what the count relies on.
    sound->timeWarning->setLoop(false);
    GameplayData::GameplayState = RaceState::Racing;
    GameplayData::RaceTime = 0.0f;
    // With the race clock at 0 this leaves eight seconds, so the first three pass before any beep
    // is due.
    GameplayData::CheckpointTime = 8.0f;
    struct Case {
        bool turbo;
        int beeps;
    };
    for (const Case c : {Case{false, 5}, Case{true, 0}}) {
        SCOPED_TRACE(c.turbo);
        GameplayData::IsTurboEnabled = c.turbo;
        GameplayData::RaceTime = 0.0f;
        int beeps = 0;
        float lastTime = 1.0f;
        // Nine seconds of frames run one second past the end of the countdown, so a beep too many
        // would be counted as well.
        for (int i = 0; i < 9 * 60; ++i) {
            GameplayData::RaceTime += 1.0f / 60.0f;
            play(1.0 / 60.0);
            // A beep counts as started when the play position falls below that of the previous
            // frame. A silent source is remembered as 1.0, the length of the clip, so a start from
            // silence counts too.
            const bool started = sound->timeWarning->isPlaying() && sound->timeWarning->time() < lastTime;
            beeps += started;
            lastTime = sound->timeWarning->isPlaying() ? sound->timeWarning->time() : 1.0f;
        }
        EXPECT_EQ(beeps, c.beeps);
    }
}

}  // namespace

namespace {

// Every press of a button with an action clicks through the uiClick slot; a disabled button, one
// without an action (a blocker behind a panel) and a press with the sound switched off stay quiet.
TEST_F(SoundManagerTest, EveryButtonPressWithAnActionClicks) {
    sound->uiClick = &makeSource(6300);
    sound->uiClick->setLoop(false);
    auto& object = scene->createObject("Button");
    object.addComponent<engine::UISprite>();
    auto& button = object.addComponent<engine::UIButton>();
    int actions = 0;
    button.onClick = [&actions] { ++actions; };
    auto& blocker = scene->createObject("Blocker").addComponent<engine::UIButton>();
    blocker.gameObject().addComponent<engine::UISprite>();
    play(0.1);

    struct Case {
        const char* what;
        // The presses capture the buttons by reference, so they need std::function rather than a
        // plain function pointer.
        std::function<bool()> press;
        bool clicks;
    };
    const Case cases[] = {
        {"a press", [&] { return button.click(); }, true},
        {"a blocker without an action", [&] { return blocker.click(); }, false},
        {"a disabled button",
         [&] {
             // Disabled for this one press only; the later rows need the button working again.
             button.isEnabled = false;
             const bool r = button.click();
             button.isEnabled = true;
             return r;
         },
         false},
        {"the sound switched off",
         [&] {
             // The switch stays off after this row and the next row turns it back on, so the order
             // of the two matters.
             EventManager::OnSwitchSound();
             return button.click();
         },
         false},
        {"the sound back on",
         [&] {
             EventManager::OnSwitchSound();
             return button.click();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stopped before each press, so a playing source can only come from this one.
        sound->uiClick->stop();
        c.press();
        EXPECT_EQ(sound->uiClick->isPlaying(), c.clicks);
        play(0.05);
        // The window is exactly as long as the play() before it, so no click from an earlier row
        // is heard.
        EXPECT_EQ(sounds(sound->uiClick, 0.05), c.clicks);
    }
    // The plain press and the two around the sound switch run the action: muting a click does not
    // block the button. The disabled press does not run it, and the blocker has none.
    EXPECT_EQ(actions, 3);

    // A sound manager gone leaves presses silent rather than calling into it.
    sound->gameObject().setActive(false);
    sound->uiClick->stop();
    // The button still does its work with the manager inactive; only the click sound is gone.
    EXPECT_TRUE(button.click());
    EXPECT_FALSE(sound->uiClick->isPlaying());
}

}  // namespace
