// The racer registry: start-up, the delayed race start, routing the race events to the chosen
// racer only, the StartRace snapshot, and the end of the race.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "game/race/Core.h"
#include "game/race/CoreConfigComponent.h"
#include "tests/game/race/RaceFixture.h"

namespace {

using race_test::EventRecorder;
using race_test::StoreFixture;

// A racer that counts the runs it was told to start and end, and sees the race state at its start.
class ProbePlayer : public Player {
public:
    int starts = 0;
    int ends = 0;
    RaceState stateAtStart = RaceState::Offgame;
    void StartRunningHandler(void*, StartRaceEventArgs&) override {
        ++starts;
        stateAtStart = GameplayData::GameplayState;
    }
    void EndRunningHandler(void*, EventArgs&) override { ++ends; }
};

// Every event the registry routes to the racing Player.
std::array<EventBase*, 13> routedEvents() {
    return {&EventManager::StartRace,
            &EventManager::EndRace,
            &EventManager::RaceTimeOut,
            &EventManager::AbortRaceTimeOut,
            &EventManager::SaveMe,
            &EventManager::PlayerChangeLane,
            &EventManager::Pause,
            &EventManager::Resume,
            &EventManager::StartTutorialStep,
            &EventManager::StartTutorial,
            &EventManager::EndTutorial,
            &EventManager::ShotHitPlayer,
            &EventManager::JumpRamp};
}

class CoreRegistry : public StoreFixture {
protected:
    static constexpr int racers = 3;

    void SetUp() override {
        StoreFixture::SetUp();
        Database::SaveTutorialDone(true);
        config.checkpointTimes_ShotsOff = {30.0f, 25.0f, 20.0f};
        config.checkpointTimes_ShotsOn = {40.0f};
        config.players.resize(racers);
        for (int i = 0; i < racers; ++i) {
            engine::GameObject& object = scene->createObject("Racer" + std::to_string(i));
            probes[i] = &object.addComponent<ProbePlayer>();
            config.players[static_cast<size_t>(i)].playerGameplay = &object;
            config.players[static_cast<size_t>(i)].iniGameplayPosition = {0.0f, 0.0f, -16.0f - i};
        }
        CoreConfigComponent::registerAndLoadLevels(config);
        gameplay = &scene->createObject("Gameplay").addComponent<Gameplay>();
        recorder = &scene->createObject("Recorder").addComponent<EventRecorder>();
        core = &scene->createObject("Core").addComponent<Core>();
        core->seedFromClock = false;
        frame();  // start-up
    }

    void choose(int racer) {
        EventManager::OnSelectToPlay(racer, 1.5f);
        runFor(1.6);
    }
    int visibleRacers() const {
        int n = 0;
        for (const auto& racer : config.players)
            n += racer.playerGameplay->activeSelf() ? 1 : 0;
        return n;
    }
    // Subscriptions of routed events held by the given Player, counted by raising nothing: the
    // registry is the only one that subscribes Players, so subtract the scene components' own.
    static size_t routedSubscriptions() {
        size_t n = 0;
        for (EventBase* event : routedEvents())
            n += event->subscriberCount();
        return n;
    }

    CoreConfig config;
    std::array<ProbePlayer*, racers> probes{};
    Gameplay* gameplay = nullptr;
    EventRecorder* recorder = nullptr;
    Core* core = nullptr;
};

TEST_F(CoreRegistry, StartUpLinksEveryRacerAndHidesThem) {
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    for (int i = 0; i < racers; ++i) {
        EXPECT_EQ(config.players[static_cast<size_t>(i)].player, probes[i]);
        EXPECT_FALSE(config.players[static_cast<size_t>(i)].playerGameplay->activeSelf());
    }
    EXPECT_FALSE(core->isPlayerSelected());
    EXPECT_FALSE(core->lastRacePlayerExists());
    EXPECT_EQ(core->getSelectedPlayer(), nullptr);
}

TEST_F(CoreRegistry, StartUpWithoutTheClockSeedKeepsTheGivenSeed) {
    const uint32_t next = engine::Random::nextU32();
    engine::Random::seed(1234);  // the fixture's seed, drawn from only by the test
    EXPECT_EQ(engine::Random::nextU32(), next);
}

TEST_F(CoreRegistry, RaceStartsAfterTheWaitInGameTime) {
    EventManager::OnSelectToPlay(1, 1.5f);
    EXPECT_EQ(core->selectedPlayer, 1);
    engine::Time::setTimeScale(0.0f);
    frames(300);
    EXPECT_EQ(recorder->count("StartRace"), 0) << "frozen game time holds the start";
    engine::Time::setTimeScale(1.0f);
    runFor(1.4);
    EXPECT_EQ(recorder->count("StartRace"), 0);
    runFor(0.2);
    EXPECT_EQ(recorder->count("StartRace"), 1);
    EXPECT_EQ(probes[1]->starts, 1);
    EXPECT_EQ(probes[1]->stateAtStart, RaceState::Racing) << "the racer runs after the state machine";
    EXPECT_TRUE(config.players[1].playerGameplay->activeSelf());
    EXPECT_EQ(config.players[1].playerGameplay->transform().position(), glm::vec3(0.0f, 0.0f, -17.0f));
    EXPECT_EQ(GameplayData::Player, probes[1]);
    EXPECT_EQ(core->lastRacePlayer, 1);
}

TEST_F(CoreRegistry, OnlyTheLatestRacerHearsTheRace) {
    choose(2);
    EXPECT_EQ(probes[2]->starts, 1);
    EventManager::OnEndRace();
    EXPECT_EQ(probes[2]->ends, 1);
    EXPECT_EQ(visibleRacers(), 0);

    const size_t routedWithOneRacer = routedSubscriptions();
    choose(0);
    EXPECT_EQ(probes[0]->starts, 1);
    EXPECT_EQ(probes[2]->starts, 1) << "racer 2 was let go before racer 0 was subscribed";
    EXPECT_EQ(routedSubscriptions(), routedWithOneRacer);
    EventManager::OnEndRace();
    EXPECT_EQ(probes[0]->ends, 1);
    EXPECT_EQ(probes[2]->ends, 1);
    EXPECT_EQ(probes[1]->starts + probes[1]->ends, 0);
}

TEST_F(CoreRegistry, SameRacerTwiceIsSubscribedOnce) {
    const size_t before = routedSubscriptions();
    choose(1);
    EXPECT_EQ(routedSubscriptions(), before + 13);
    EventManager::OnEndRace();
    choose(1);
    EXPECT_EQ(routedSubscriptions(), before + 13);
    EXPECT_EQ(probes[1]->starts, 2);
    EventManager::OnEndRace();
    EXPECT_EQ(probes[1]->ends, 2);
    for (EventBase* event : {static_cast<EventBase*>(&EventManager::RaceTimeOut),
                             static_cast<EventBase*>(&EventManager::JumpRamp),
                             static_cast<EventBase*>(&EventManager::PlayerChangeLane)}) {
        EXPECT_EQ(event->subscriberCount(), 1u + (event == &EventManager::RaceTimeOut ? 1u : 0u))
            << event->name();
    }
}

TEST_F(CoreRegistry, AtMostOneRacingObjectIsVisible) {
    EXPECT_EQ(visibleRacers(), 0);
    for (int racer : {2, 0, 0, 1}) {
        choose(racer);
        EXPECT_EQ(visibleRacers(), 1);
        EXPECT_TRUE(config.players[static_cast<size_t>(racer)].playerGameplay->activeSelf());
        EventManager::OnEndRace();
        EXPECT_EQ(visibleRacers(), 0);
    }
}

TEST_F(CoreRegistry, NoRacerChosenStartsNothing) {
    core->onStartRace();
    frames(10);
    EXPECT_EQ(recorder->count("StartRace"), 0);
    EXPECT_EQ(visibleRacers(), 0);
    EXPECT_EQ(GameplayData::GameplayState, RaceState::Offgame);
}

TEST_F(CoreRegistry, RacerOutsideTheRosterStartsNothing) {
    choose(7);
    EXPECT_EQ(recorder->count("StartRace"), 0);
    EXPECT_EQ(core->getSelectedPlayer(), nullptr);
    EXPECT_EQ(visibleRacers(), 0);
}

TEST_F(CoreRegistry, SecondChoiceWithinTheWaitStartsOneRace) {
    EventManager::OnSelectToPlay(2, 1.5f);
    runFor(0.5);
    EventManager::OnSelectToPlay(0, 1.5f);
    runFor(3.0);
    EXPECT_EQ(recorder->count("StartRace"), 1);
    EXPECT_EQ(probes[0]->starts, 1);
    EXPECT_EQ(probes[2]->starts, 0);
}

TEST_F(CoreRegistry, StartRaceCarriesThisRacesTuning) {
    auto& racer = config.players[1];
    config.speedUpgrade.levelDeltaSpeed = 2.0f;
    config.speedUpgrade.levelDeltaSpeedMax = 3.0f;
    racer.speed.upgrade.upgradedLevels = 2;
    config.turbosToEnable = 4;
    config.maxCombos = 12;
    config.metersFactor = 11.0f;
    choose(1);
    ASSERT_TRUE(recorder->lastStart.has_value());
    const StartRaceEventArgs& a = *recorder->lastStart;
    EXPECT_EQ(a.SelectedPlayer(), probes[1]);
    EXPECT_EQ(a.SelectedPlayerInd(), 1);
    EXPECT_EQ(a.CheckpointTimes(), &config.checkpointTimes_ShotsOff) << "the configuration's own list";
    EXPECT_EQ(a.SpeedPlayer(), racer.speed.SpeedPlayerUpgraded(config));
    EXPECT_EQ(a.SpeedPlayerMax(), racer.speed.SpeedPlayerMaxUpgraded(config));
    EXPECT_EQ(a.SpeedPlayer(), 54.0f);
    EXPECT_EQ(a.SpeedPlayerMax(), 106.0f);
    EXPECT_EQ(a.TurboDuration(), racer.turbo.TurboDurationUpgraded(config));
    EXPECT_EQ(a.ComboDuration(), racer.combo.ComboDurationUpgraded(config));
    EXPECT_EQ(a.HitSpeedDec(), racer.hit.HitSpeedDecUpgraded(config));
    EXPECT_EQ(a.SpeedTraffic(), 15.0f);
    EXPECT_EQ(a.AccelOpponentBw(), -40.0f);
    EXPECT_EQ(a.TurbosToEnable(), 4);
    EXPECT_EQ(a.MaxCombos(), 12);
    EXPECT_EQ(a.MetersFactor(), 11.0f);
    EXPECT_EQ(a.Shots(), GameShots::Off);
    EXPECT_EQ(a.GameDirection(), GameDirection::Forward);
    EXPECT_EQ(a.DistSlipsteam(), 10.0f);
    EXPECT_EQ(GameplayData::TurboMax, 4);
}

TEST_F(CoreRegistry, StaticDirectionStartsWithStillTraffic) {
    config.gameDirection = GameDirection::Static;
    config.gameShots = GameShots::On;
    choose(0);
    ASSERT_TRUE(recorder->lastStart.has_value());
    const StartRaceEventArgs& a = *recorder->lastStart;
    EXPECT_EQ(a.SpeedTraffic(), 0.0f);
    EXPECT_EQ(a.SpeedSlowTraffic(), 0.0f);
    EXPECT_EQ(a.AccelOpponentFw(), 0.0f);
    EXPECT_EQ(a.AccelOpponentBw(), 0.0f);
    EXPECT_EQ(a.GameDirection(), GameDirection::Static);
    EXPECT_EQ(a.CheckpointTimes(), &config.checkpointTimes_ShotsOn);
    EXPECT_EQ(GameplayData::CheckpointTime, 40.0f);
}

TEST_F(CoreRegistry, DisabledRegistryIgnoresChoices) {
    core->setEnabled(false);
    EventManager::OnSelectToPlay(0, 1.5f);
    runFor(2.0);
    EXPECT_EQ(recorder->count("StartRace"), 0);
    core->setEnabled(true);
    choose(0);
    EXPECT_EQ(recorder->count("StartRace"), 1);
}

TEST(CoreSeed, LocalTicksChangeWithTheClock) {
    // Ticks are 100 ns: two reads a few milliseconds apart differ.
    const uint32_t a = Core::localTicksSeed();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_NE(Core::localTicksSeed(), a);
}

}  // namespace
