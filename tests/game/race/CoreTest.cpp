// The racer registry: start-up, the delayed race start, routing the race events to the chosen
// racer only, the StartRace snapshot, and the end of the race.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <iterator>
#include <set>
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
    // Starts as Offgame so that a racer that never ran cannot pass for one that saw Racing.
    RaceState stateAtStart = RaceState::Offgame;
    void StartRunningHandler(void*, StartRaceEventArgs&) override {
        ++starts;
        // Copied inside the handler because the order of subscribers matters: the state has to be
        // switched to Racing before the racer hears StartRace.
        stateAtStart = GameplayData::GameplayState;
    }
    void EndRunningHandler(void*, EventArgs&) override { ++ends; }
};

// Every event the registry routes to the racing Player.
std::array<EventBase*, 13> routedEvents() {
    // Base pointers let events with different argument types be counted together. The array size
    // is also the number of subscriptions a racer gains, 13 in the tests below. Leaving out an
    // entry without lowering the size would leave a null pointer that routedSubscriptions
    // dereferences.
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

// Builds a small race world: three racers with a probe each, the registered configuration, the
// race state, an event recorder and the registry under test. A test picks a racer through the
// static event, lets game time pass, and reads the outcome from the recorder, the probes and
// GameplayData.
class CoreRegistry : public StoreFixture {
protected:
    // Valid racer indices are therefore 0 to 2.
    static constexpr int racers = 3;

    void SetUp() override {
        StoreFixture::SetUp();
        Database::SaveTutorialDone(true);
        // The two lists start with different times, so a test can tell from the first deadline
        // which of them was used.
        config.checkpointTimes_ShotsOff = {30.0f, 25.0f, 20.0f};
        config.checkpointTimes_ShotsOn = {40.0f};
        config.players.resize(racers);
        for (int i = 0; i < racers; ++i) {
            engine::GameObject& object = scene->createObject("Racer" + std::to_string(i));
            probes[i] = &object.addComponent<ProbePlayer>();
            // Only the object is given here; linking its Player component is left to the
            // registry's start-up, which a test checks.
            config.players[static_cast<size_t>(i)].playerGameplay = &object;
            // Each racer gets its own start position: racer 1 stands at z = -16 - 1 = -17.
            config.players[static_cast<size_t>(i)].iniGameplayPosition = {0.0f, 0.0f, -16.0f - i};
        }
        // The race reads this very object, not a copy. Tests change config after this call and
        // expect both the new values and the addresses of its lists to turn up in the race start.
        CoreConfigComponent::registerAndLoadLevels(config);
        gameplay = &scene->createObject("Gameplay").addComponent<Gameplay>();
        recorder = &scene->createObject("Recorder").addComponent<EventRecorder>();
        core = &scene->createObject("Core").addComponent<Core>();
        // Must be set before the first frame, because start-up runs in that frame and would
        // otherwise seed the random numbers from the clock.
        core->seedFromClock = false;
        frame();  // start-up
    }

    // Runs 0.1 s past the 1.5 s wait, so for a racer in the roster the race has started when this
    // returns.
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
        // Scene components are included in the sum, so callers compare it with an earlier reading
        // and do not rely on the total itself.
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

// Start-up finds the Player on each racer's object, stores it in the configuration and then hides
// the object. Nothing is selected until a choice arrives.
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
    // This is the first draw after start-up. It equals the first draw from a fresh seed of 1234
    // only if start-up neither reseeded the generator nor drew from it.
    const uint32_t next = engine::Random::nextU32();
    engine::Random::seed(1234);  // the fixture's seed, drawn from only by the test
    EXPECT_EQ(engine::Random::nextU32(), next);
}

TEST_F(CoreRegistry, RaceStartsAfterTheWaitInGameTime) {
    EventManager::OnSelectToPlay(1, 1.5f);
    // The choice is recorded at once; showing the racer, placing it and setting lastRacePlayer are
    // checked only after the wait.
    EXPECT_EQ(core->selectedPlayer, 1);
    engine::Time::setTimeScale(0.0f);
    // The wait runs on scaled time, so these frames must not use up any of the 1.5 s.
    frames(300);
    EXPECT_EQ(recorder->count("StartRace"), 0) << "frozen game time holds the start";
    engine::Time::setTimeScale(1.0f);
    // 1.4 s is just short of the wait, and the further 0.2 s brings the total to 1.6 s, just past
    // it.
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

    // Read after the first race has ended, with racer 2 still subscribed. The same total after
    // choosing racer 0 means one full set of subscriptions replaced the other.
    const size_t routedWithOneRacer = routedSubscriptions();
    choose(0);
    EXPECT_EQ(probes[0]->starts, 1);
    EXPECT_EQ(probes[2]->starts, 1) << "racer 2 was let go before racer 0 was subscribed";
    EXPECT_EQ(routedSubscriptions(), routedWithOneRacer);
    EventManager::OnEndRace();
    EXPECT_EQ(probes[0]->ends, 1);
    // Still 1 after the second race: racer 2 did not hear that end either.
    EXPECT_EQ(probes[2]->ends, 1);
    EXPECT_EQ(probes[1]->starts + probes[1]->ends, 0);
}

TEST_F(CoreRegistry, SameRacerTwiceIsSubscribedOnce) {
    // The baseline already holds the scene components' own subscriptions, so the racer's share is
    // the difference.
    const size_t before = routedSubscriptions();
    choose(1);
    EXPECT_EQ(routedSubscriptions(), before + 13);
    EventManager::OnEndRace();
    choose(1);
    // A second set would make it before + 26 and let the racer hear each event twice, giving 3
    // starts over the two races where 2 are expected.
    EXPECT_EQ(routedSubscriptions(), before + 13);
    EXPECT_EQ(probes[1]->starts, 2);
    EventManager::OnEndRace();
    EXPECT_EQ(probes[1]->ends, 2);
    for (EventBase* event : {static_cast<EventBase*>(&EventManager::RaceTimeOut),
                             static_cast<EventBase*>(&EventManager::JumpRamp),
                             static_cast<EventBase*>(&EventManager::PlayerChangeLane)}) {
        // The race is over, but the racer stays subscribed between races, which accounts for 1 on
        // each event. RaceTimeOut has one more subscriber among the scene components, so it
        // expects 2.
        EXPECT_EQ(event->subscriberCount(), 1u + (event == &EventManager::RaceTimeOut ? 1u : 0u))
            << event->name();
    }
}

TEST_F(CoreRegistry, AtMostOneRacingObjectIsVisible) {
    EXPECT_EQ(visibleRacers(), 0);
    // The sequence covers a change of racer, the same racer twice in a row, and a change after
    // that repeat.
    for (int racer : {2, 0, 0, 1}) {
        choose(racer);
        EXPECT_EQ(visibleRacers(), 1);
        EXPECT_TRUE(config.players[static_cast<size_t>(racer)].playerGameplay->activeSelf());
        EventManager::OnEndRace();
        EXPECT_EQ(visibleRacers(), 0);
    }
}

TEST_F(CoreRegistry, NoRacerChosenStartsNothing) {
    // Called directly, with no choice made before it, so the registry has to refuse the start by
    // itself.
    core->onStartRace();
    frames(10);
    EXPECT_EQ(recorder->count("StartRace"), 0);
    EXPECT_EQ(visibleRacers(), 0);
    EXPECT_EQ(GameplayData::GameplayState, RaceState::Offgame);
}

TEST_F(CoreRegistry, RacerOutsideTheRosterStartsNothing) {
    // The wait still runs out for index 7, but with three racers there is no entry to read. The
    // selected player must come back as null and not be looked up beyond the end of the roster.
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
    // Two levels are bought on the speed upgrade, and each adds the two deltas set above.
    racer.speed.upgrade.upgradedLevels = 2;
    config.turbosToEnable = 4;
    config.maxCombos = 12;
    config.metersFactor = 11.0f;
    choose(1);
    ASSERT_TRUE(recorder->lastStart.has_value());
    const StartRaceEventArgs& a = *recorder->lastStart;
    EXPECT_EQ(a.SelectedPlayer(), probes[1]);
    EXPECT_EQ(a.SelectedPlayerInd(), 1);
    // Shots are off by default here, which selects the ShotsOff list. The addresses are compared,
    // so a copy with equal times would fail.
    EXPECT_EQ(a.CheckpointTimes(), &config.checkpointTimes_ShotsOff) << "the configuration's own list";
    EXPECT_EQ(a.SpeedPlayer(), racer.speed.SpeedPlayerUpgraded(config));
    EXPECT_EQ(a.SpeedPlayerMax(), racer.speed.SpeedPlayerMaxUpgraded(config));
    // Two levels of 2.0 add 4 to a base of 50, giving 54; for the maximum, two levels of 3.0 add 6
    // to 100, giving 106.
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
    // The number of turbos to enable becomes the race's turbo limit.
    EXPECT_EQ(GameplayData::TurboMax, 4);
}

// Every value of the race start set to a value of its own, so a value that is dropped, defaulted or
// swapped with another on its way from the configuration to the race shows as a mismatch.
TEST_F(CoreRegistry, EveryValueOfTheRaceStartArrivesWhereTheRaceReadsIt) {
    // Backward makes the race take its traffic, opponent and slipstream values from the fields
    // ending in GameDirectionBW, which are therefore the ones set below.
    config.gameDirection = GameDirection::Backward;
    config.gameStaticType = GameStaticType::Light;
    config.playersCategory = GameCategory::Thing;
    // Shots on selects the ShotsOn list of times, whose first entry is 40.
    config.gameShots = GameShots::On;
    config.themeIni = ThemeId::Theme01;
    // The deltas, like the bases below, are sums of powers of two, so floats hold them exactly and
    // the upgraded results can be compared with plain equality.
    config.speedUpgrade = {.levelDeltaSpeed = 0.5f, .levelDeltaSpeedMax = 1.5f};
    config.turboUpgrade = {.levelDeltaSpeed = 0.25f, .levelDeltaDuration = 0.75f};
    config.comboUpgrade = {.levelDeltaSpeed = 0.125f, .levelDeltaDuration = 0.0625f};
    config.hitUpgrade = {.levelDeltaSpeed = -0.5f, .levelDeltaDuration = 0.03125f};
    auto& racer = config.players[2];
    racer.speed.speedPlayer_GameShots = 51.0f;
    racer.speed.speedPlayerMax = 101.0f;
    racer.turbo.turboSpeedInc = 41.0f;
    racer.turbo.turboDuration = 11.0f;
    racer.combo.comboSpeedInc = 4.25f;
    racer.combo.comboDuration = 2.5f;
    racer.hit.hitSpeedDec = -9.0f;
    racer.hit.hitDuration = 0.375f;
    // Two levels everywhere makes each upgraded value its base plus twice its delta, which differs
    // from the base and so shows when an upgrade is left out.
    for (CoreConfig::UpgradePlayerConfig* upgrade :
         {&racer.speed.upgrade, &racer.turbo.upgrade, &racer.combo.upgrade, &racer.hit.upgrade})
        upgrade->upgradedLevels = 2;
    config.speedTraffic_GameDirectionBW = 7.5f;
    config.speedSlowTraffic_GameDirectionBW = 1.5f;
    config.accelOpponentFw_GameDirectionBW = -7.5f;
    config.accelOpponentBw_GameDirectionBW = -150.5f;
    config.distSlipsteam_GameDirectionBW = 15.5f;
    config.accelPlayerFw = 21.0f;
    config.accelPlayerBw = -51.0f;
    config.immuneDuration = 6.5f;
    config.turbosToEnable = 4;
    config.themeChangeTimeMin = 20.5f;
    config.themeChangeTimeMax = 30.5f;
    config.metersFactor = 16.5f;
    config.addMetersTurbo = 100.5f;
    config.addTimeSaveMe = 10.5f;
    config.addTimeCombos = 2.25f;
    config.numCombosAddTime = 6;
    config.addMetersExplosion = 10.25f;
    config.addMetersCombo = 10.75f;
    config.maxCombos = 21;

    choose(2);
    ASSERT_TRUE(recorder->lastStart.has_value());
    const StartRaceEventArgs& a = *recorder->lastStart;

    // name, the value the configuration gives, as StartRace carried it, where the race keeps it
    struct FloatValue {
        const char* name;
        float expected;
        float carried;
        float kept;
    };
    // Upgraded entries hold base + 2 × delta: speed 51 + 2 × 0.5 = 52 and maximum 101 + 2 × 1.5 =
    // 104; turbo 41 + 0.5 = 41.5 and 11 + 1.5 = 12.5; combo 4.25 + 0.25 = 4.5 and 2.5 + 0.125 =
    // 2.625; hit -9 - 1 = -10 and 0.375 + 0.0625 = 0.4375. The other entries are passed through
    // unchanged.
    const FloatValue floats[] = {
        {"accelPlayerFw", 21.0f, a.AccelPlayerFw(), GameplayData::AccelPlayerFw},
        {"accelPlayerBw", -51.0f, a.AccelPlayerBw(), GameplayData::AccelPlayerBw},
        {"accelOpponentFw", -7.5f, a.AccelOpponentFw(), GameplayData::AccelOpponentFw},
        {"accelOpponentBw", -150.5f, a.AccelOpponentBw(), GameplayData::AccelOpponentBw},
        {"speedPlayer", 52.0f, a.SpeedPlayer(), GameplayData::SpeedNormalPlayer},
        {"speedPlayerMax", 104.0f, a.SpeedPlayerMax(), GameplayData::SpeedMaxPlayer},
        {"speedTraffic", 7.5f, a.SpeedTraffic(), GameplayData::SpeedIniTraffic},
        {"speedSlowTraffic", 1.5f, a.SpeedSlowTraffic(), GameplayData::SpeedIniSlowTraffic},
        {"immuneDuration", 6.5f, a.ImmuneDuration(), GameplayData::ImmuneDuration},
        {"turboSpeedInc", 41.5f, a.TurboSpeedInc(), GameplayData::TurboSpeedInc},
        {"turboDuration", 12.5f, a.TurboDuration(), GameplayData::TurboDuration},
        {"comboSpeedInc", 4.5f, a.ComboSpeedInc(), GameplayData::ComboSpeedInc},
        {"comboDuration", 2.625f, a.ComboDuration(), GameplayData::ComboDuration},
        {"hitSpeedDec", -10.0f, a.HitSpeedDec(), GameplayData::HitSpeedDec},
        {"hitDuration", 0.4375f, a.HitDuration(), GameplayData::HitDuration},
        {"themeChangeTimeMin", 20.5f, a.ThemeChangeTimeMin(), GameplayData::ThemeChangeTimeMin},
        {"themeChangeTimeMax", 30.5f, a.ThemeChangeTimeMax(), GameplayData::ThemeChangeTimeMax},
        {"metersFactor", 16.5f, a.MetersFactor(), gameplay->metersFactor},
        {"addMetersTurbo", 100.5f, a.AddMetersTurbo(), GameplayData::AddMetersTurbo},
        {"addTimeSaveMe", 10.5f, a.AddTimeSaveMe(), GameplayData::AddTimeSaveMe},
        {"addTimeCombos", 2.25f, a.AddTimeCombos(), GameplayData::AddTimeCombos},
        {"addMetersExplosion", 10.25f, a.AddMetersExplosion(), GameplayData::AddMetersExplosion},
        {"addMetersCombo", 10.75f, a.AddMetersCombo(), GameplayData::AddMetersCombo},
        {"distSlipsteam", 15.5f, a.DistSlipsteam(), GameplayData::DistSlipsteam},
    };
    struct IntValue {
        const char* name;
        int expected;
        int carried;
        int kept;
    };
    const IntValue ints[] = {
        {"selectedPlayerInd", 2, a.SelectedPlayerInd(), GameplayData::PlayerInd},
        {"turbosToEnable", 4, a.TurbosToEnable(), GameplayData::TurboMax},
        {"numCombosAddTime", 6, a.NumCombosAddTime(), GameplayData::NumCombosAddTime},
        {"maxCombos", 21, a.MaxCombos(), GameplayData::MaxCombos},
    };
    std::set<float> distinctFloats;
    for (const FloatValue& v : floats) {
        EXPECT_EQ(v.carried, v.expected) << v.name << " as StartRace carried it";
        EXPECT_EQ(v.kept, v.expected) << v.name << " where the race keeps it";
        distinctFloats.insert(v.expected);
    }
    std::set<int> distinctInts;
    for (const IntValue& v : ints) {
        EXPECT_EQ(v.carried, v.expected) << v.name << " as StartRace carried it";
        EXPECT_EQ(v.kept, v.expected) << v.name << " where the race keeps it";
        distinctInts.insert(v.expected);
    }
    // A set drops duplicates, so it is smaller than the table as soon as two expected values
    // coincide. A new row therefore needs a number not yet used here.
    ASSERT_EQ(distinctFloats.size(), std::size(floats)) << "two values alike would hide a swap";
    ASSERT_EQ(distinctInts.size(), std::size(ints)) << "two values alike would hide a swap";

    EXPECT_EQ(a.SelectedPlayer(), probes[2]);
    EXPECT_EQ(GameplayData::Player, probes[2]);
    EXPECT_EQ(a.CheckpointTimes(), &config.checkpointTimes_ShotsOn);
    EXPECT_EQ(gameplay->checkpointTimes, &config.checkpointTimes_ShotsOn);
    EXPECT_EQ(GameplayData::CheckpointTime, 40.0f) << "the first deadline is the list's first time";
    EXPECT_EQ(a.ThemeIni(), ThemeId::Theme01);
    EXPECT_EQ(GameplayData::ThemeIni, ThemeId::Theme01);
    EXPECT_EQ(a.PlayersCategory(), GameCategory::Thing);
    EXPECT_EQ(GameplayData::PlayersCategory, GameCategory::Thing);
    EXPECT_EQ(a.GameDirection(), GameDirection::Backward);
    EXPECT_EQ(GameplayData::GameDirection, GameDirection::Backward);
    EXPECT_EQ(a.GameStaticType(), GameStaticType::Light);
    EXPECT_EQ(GameplayData::GameStaticType, GameStaticType::Light);
    EXPECT_EQ(a.Shots(), GameShots::On);
    EXPECT_EQ(GameplayData::Shots, GameShots::On);
    // 24 floats, 4 integers and the 7 checked one by one above: the player, the list of times, the
    // theme, the category, the direction, the static type and the shots. Adding a row to either
    // table means changing the total.
    EXPECT_EQ(std::size(floats) + std::size(ints) + 7, 35u) << "every value of the race start is checked";
}

TEST_F(CoreRegistry, StaticDirectionStartsWithStillTraffic) {
    // A static race takes zero for traffic speeds and opponent accelerations, whatever the
    // configuration holds, while the list of times still follows the shots setting.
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
    // The choice made while disabled is lost, not postponed: after enabling, only the new choice
    // starts a race, so the count is 1 and not 2.
    core->setEnabled(true);
    choose(0);
    EXPECT_EQ(recorder->count("StartRace"), 1);
}

TEST(CoreSeed, LocalTicksChangeWithTheClock) {
    // Ticks are 100 ns: two reads a few milliseconds apart differ.
    const uint32_t a = Core::localTicksSeed();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // 2 ms is 20,000 ticks. A 32-bit tick count wraps after about 429 seconds, so the later value
    // may be the smaller one and only inequality can be expected.
    EXPECT_NE(Core::localTicksSeed(), a);
}

}  // namespace
