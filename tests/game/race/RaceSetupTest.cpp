// The race start as one record: every shipped scene's configuration reaches the race whole through
// the racer registry, and a new race starts its live values from zero while the values other parts
// own stay theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "content/SceneDataLoader.h"
#include "game/race/Core.h"
#include "game/race/CoreConfigComponent.h"
#include "support/ShippedScenes.h"
#include "tests/game/race/RaceFixture.h"

namespace {

using race_test::EventRecorder;
using race_test::RaceFixture;
using race_test::StoreFixture;

// A racer that only has to be there: the registry routes the race to it, it drives nowhere.
class ParkedPlayer : public Player {
public:
    // Both handlers are empty, so the race start and end reach this racer without moving it and
    // the test sees only what Core and Gameplay do with the configuration.
    void StartRunningHandler(void*, StartRaceEventArgs&) override {}
    void EndRunningHandler(void*, EventArgs&) override {}
};

// Runs once for each shipped scene file. SetUp builds a small race around that file's
// configuration, and the test compares what arrives at the recorder, the shared GameplayData and
// Gameplay with the configuration kept here.
class ShippedRaceStart : public StoreFixture, public ::testing::WithParamInterface<std::filesystem::path> {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Saved before any race object exists, so whatever reads it at start-up finds the tutorial
        // already done.
        Database::SaveTutorialDone(true);
        const auto loaded = content::SceneDataLoader::loadFile(GetParam());
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        config = loaded.data->config;
        // The loaded configuration has no scene objects of this test in it. Each player entry gets
        // its own parked racer, and this has to be finished before the configuration is registered
        // below.
        for (std::size_t i = 0; i < config.players.size(); ++i) {
            engine::GameObject& object = scene->createObject("Racer" + std::to_string(i));
            object.addComponent<ParkedPlayer>();
            config.players[i].playerGameplay = &object;
        }
        // Registered before Core is created, so the configuration is in place when Core starts up
        // in the first frame.
        CoreConfigComponent::registerAndLoadLevels(config);
        gameplay = &scene->createObject("Gameplay").addComponent<Gameplay>();
        recorder = &scene->createObject("Recorder").addComponent<EventRecorder>();
        core = &scene->createObject("Core").addComponent<Core>();
        // Cleared before the first frame, so the random numbers of a run do not depend on the time
        // of day.
        core->seedFromClock = false;
        frame();  // start-up links the racers
    }

    CoreConfig config;
    Gameplay* gameplay = nullptr;
    EventRecorder* recorder = nullptr;
    Core* core = nullptr;
};

TEST_P(ShippedRaceStart, TheConfigurationReachesTheRaceWhole) {
    // The size becomes an int before the subtraction, so an empty player list gives -1 and stops
    // at the next check instead of wrapping round to a huge index. Three players give 2.
    const int last = static_cast<int>(config.players.size()) - 1;
    ASSERT_GE(last, 0);
    // The last racer is chosen because its index differs from zero when a scene has more than one,
    // so a race that ignored the choice would show. The 1.6 seconds of frames outlast the 1.5
    // passed here.
    EventManager::OnSelectToPlay(last, 1.5f);
    runFor(1.6);
    ASSERT_TRUE(recorder->lastStart.has_value());

    // Built again from the test's own configuration, so the snapshot in the event and the one in
    // GameplayData are both held against the source and not just against each other.
    const RaceSetup expected = config.raceSetup(last);
    EXPECT_EQ(recorder->lastStart->Setup(), expected) << "StartRace carries the snapshot of this race";
    EXPECT_EQ(GameplayData::Setup, expected) << "the state machine keeps it as it came";
    EXPECT_EQ(GameplayData::Player, config.players[static_cast<std::size_t>(last)].player);
    EXPECT_EQ(GameplayData::PlayerInd, last);
    EXPECT_EQ(gameplay->metersFactor, config.metersFactor);
    // Checked before front() is called below, which is undefined on an empty list.
    ASSERT_FALSE(config.checkpointTimes().empty());
    // Compares addresses, not contents: Gameplay points into the configuration, so the
    // configuration has to outlive the race. Here it is a member of the fixture.
    EXPECT_EQ(gameplay->checkpointTimes, &config.checkpointTimes()) << "the configuration's own list";
    EXPECT_EQ(GameplayData::CheckpointTime, config.checkpointTimes().front());
    EXPECT_EQ(GameplayData::GameplayState, RaceState::Racing);
    // In a static scene these two values must arrive as exactly zero; for the other directions the
    // comparison of the whole setup covers them.
    if (config.gameDirection == GameDirection::Static) {
        EXPECT_EQ(GameplayData::SpeedIniTraffic, 0.0f);
        EXPECT_EQ(GameplayData::AccelOpponentBw, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedRaceStart, ::testing::ValuesIn(testing_support::shippedSceneFiles()),
                         testing_support::shippedSceneName);

using RaceProgressStart = RaceFixture;

TEST_F(RaceProgressStart, ANewRaceStartsItsLiveValuesFromZero) {
    // Each field gets a value unlike its starting one, so a field the race start forgets shows up
    // in the comparison. The total of 900 is the sum of the four parts: 500 + 100 + 200 + 100.
    GameplayData::Progress = {
        .coins = 7,
        .totalMeters = 900.0f,
        .distanceMeters = 500.0f,
        .explosionsMeters = 100.0f,
        .comboMeters = 200.0f,
        .turboMeters = 100.0f,
        .raceTime = 88.0f,
        .tutorialTime = 3.0f,
        .turboAmount = 2,
        .isImmuneEnabled = true,
        .isTurboEnabled = true,
        .isTurboEnding = true,
        .checkpointTime = 95.0f,
        .comboAmount = 6,
        .saveMeCount = 1,
        .deadCounter = 2.5f,
    };
    // These three lie outside Progress. They are set to recognisable values too, so a reset that
    // reaches too far is noticed.
    GameplayData::CheckpointIni = 40.0f;
    GameplayData::CheckpointEnd = 140.0f;
    GameplayData::TutorialStep = TutorialStep::Right;

    startRace();

    // The fields not named in the initializer take their defaults, so this one comparison covers
    // the whole record. The deadline of 95 from the old race has to become 30.
    EXPECT_EQ(GameplayData::Progress, RaceProgress{.checkpointTime = 30.0f})
        << "everything from zero but the first deadline";
    EXPECT_EQ(GameplayData::CheckpointIni, 40.0f) << "the spawner's stretch is the spawner's";
    EXPECT_EQ(GameplayData::CheckpointEnd, 140.0f);
    EXPECT_EQ(GameplayData::TutorialStep, TutorialStep::Right) << "the tutorial's step is the tutorial's";
}

}  // namespace
