// The end of the race on a real store file, the score achievements and the analytics labels.
#include <gtest/gtest.h>

#include <functional>

#include "engine/storage/LogCapture.h"
#include "tests/game/race/RaceFixture.h"

namespace {

using race_test::RaceFixture;
using race_test::RaceTuning;
using State = RaceState;

// Plays races through EventManager events and frames, then checks what each one leaves behind:
// coins, scores and race counts in the store, achievements handed to the platform, and the labels
// of the analytics calls. A test usually prepares saved values through Database, starts a race,
// places the racer, runs a frame so that the position becomes meters, and raises OnEndRace. Where
// a test calls reopenStore before reading, the value has to come from the file and not from
// memory. The achievement settings are a shared instance, so they are replaced before each test
// and reset after it.
class GameplayEndRace : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // The app's five score achievements, whatever the shipped settings say.
        auto& settings = AppEventHandlerData::Instance();
        // Identifiers and points are paired by index: a score of 16000 passes 5000 and 15000, so
        // the first two names unlock.
        settings.Achievements = {"achievement_slow", "achievement_regular", "achievement_fast",
                                 "achievement_faster", "achievement_the_fastest"};
        settings.AchievementPoints = {5000, 15000, 30000, 45000, 60000};
    }
    void TearDown() override {
        // The instance outlives a test, so without the reset a change such as the shortened
        // identifier list would reach the next one.
        AppEventHandlerData::resetInstance();
        RaceFixture::TearDown();
    }

    // Drives the racer straight to a score of `meters` (no combo, factor 15).
    void driveToScore(float meters) {
        // The position is absolute, not a step: 1234.5 / 15 puts the racer at 82.3, and a later
        // call with a larger score raises the total to that score. The frame is needed because
        // meters are counted there, not when the racer is moved.
        moveRacerTo(meters / 15.0f);
        frame();
    }
};

TEST_F(GameplayEndRace, DoubledCoinsAreAddedToTheBalance) {
    Database::SaveCoins(100);
    startRace();
    for (int i = 0; i < 37; ++i)
        EventManager::OnTakeCoin(nullptr);
    EventManager::OnDoubleScoreCoins();
    // Read after the setup save and the doubling, so the difference below is the work of OnEndRace
    // alone. The 37 coins became 74, which takes the balance from 100 to 174.
    const int saves = recorder->count("SaveCoins");
    EventManager::OnEndRace();
    EXPECT_EQ(Database::LoadCoins(), 174);
    EXPECT_EQ(recorder->count("SaveCoins"), saves + 1);
    EXPECT_EQ(state(), State::Offgame);
    EXPECT_EQ(GameplayData::Player, nullptr);
    EXPECT_EQ(GameplayData::Coins, 74) << "the race values stay for the score screen";
}

TEST_F(GameplayEndRace, ScoresAndCoinsReachTheStoreFile) {
    Database::SaveCoins(10);
    startRace();
    driveToScore(1234.5f);
    for (int i = 0; i < 5; ++i)
        EventManager::OnTakeCoin(nullptr);
    EventManager::OnEndRace();

    reopenStore();
    EXPECT_EQ(Database::LoadCoins(), 15);
    EXPECT_FLOAT_EQ(Database::LoadLastScore(), 1234.5f);
    EXPECT_FLOAT_EQ(Database::LoadHighscore(), 1234.5f);
    EXPECT_TRUE(Database::LoadFirstRaceDone());
}

TEST_F(GameplayEndRace, EachRaceCountsTowardTheGiftAndRanksAmongTheBestRacesInTheStoreFile) {
    // 3400.7 and 3400.2 both become 3400 and take one place, which leaves six different totals.
    // The smallest, 100, drops off the list of five, yet all seven races count toward the gift.
    const float totals[] = {1200.0f, 3400.7f, 800.0f, 3400.2f, 5000.0f, 2500.0f, 100.0f};
    for (const float total : totals) {
        startRace();
        driveToScore(total);
        EventManager::OnEndRace();
    }
    EventManager::OnEndRace();  // a second end of the last race is ignored, and counts nothing

    reopenStore();
    EXPECT_EQ(Database::LoadGiftRaces(), 7);
    EXPECT_EQ(Database::LoadBestRaces(), (std::vector<int64_t>{5000, 3400, 2500, 1200, 800}))
        << "best first, a total once, five kept";
}

TEST_F(GameplayEndRace, HighScoreAndLeaderboardReport) {
    struct Case {
        const char* name;
        float saved;
        float score;
        bool signedIn;
        float highscore;
        std::vector<int64_t> reported;
    };
    // The leaderboard gets whole meters, so 1999.9 is reported as 1999. A score has to beat the
    // saved one: the equal 1500 is not reported. Signed out, the best is still saved but nothing
    // is sent.
    const Case cases[] = {
        {"new best, signed in", 500.0f, 1999.9f, true, 1999.9f, {1999}},
        {"new best, signed out", 500.0f, 1999.9f, false, 1999.9f, {}},
        {"lower score, signed in", 3000.0f, 1500.0f, true, 3000.0f, {}},
        {"equal score", 1500.0f, 1500.0f, true, 1500.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports would otherwise pile up over the rows, and the 1999 of the first row would spoil
        // the empty list expected in the second.
        services.clearCalls();
        Database::SaveHighscore(c.saved);
        Database::SavePlayerConnected(c.signedIn);
        startRace();
        driveToScore(c.score);
        EventManager::OnEndRace();
        reopenStore();
        EXPECT_FLOAT_EQ(Database::LoadHighscore(), c.highscore);
        EXPECT_FLOAT_EQ(Database::LoadLastScore(), c.score);
        EXPECT_EQ(calls.scores(), c.reported);
    }
}

TEST_F(GameplayEndRace, AchievementsUnlockOnlyWhenSignedInButCountEitherWay) {
    Database::SavePlayerConnected(false);
    startRace();
    driveToScore(16000.0f);
    // Signed in later: the two reached while signed out stay counted and are never unlocked.
    Database::SavePlayerConnected(true);
    // 31000 passes the third threshold; the next drive to 70000 passes the fourth and fifth in a
    // single frame.
    driveToScore(31000.0f);
    driveToScore(70000.0f);
    frames(10);
    EXPECT_EQ(Database::LoadPlayerAchievements(), 0) << "racing frames leave the saved values alone";
    EXPECT_TRUE(calls.unlocked().empty()) << "and the platform";
    EventManager::OnEndRace();
    EXPECT_EQ(calls.unlocked(), (std::vector<std::string>{"achievement_fast", "achievement_faster",
                                                          "achievement_the_fastest"}));
    reopenStore();
    EXPECT_EQ(Database::LoadPlayerAchievements(), 5);

    // The second race passes all five thresholds again, but the saved count is already 5, so no
    // new unlock may appear.
    startRace();
    driveToScore(70000.0f);
    EventManager::OnEndRace();
    EXPECT_EQ(calls.unlocked().size(), 3u) << "each achievement once";
}

TEST_F(GameplayEndRace, AchievementsSignedInFromTheStart) {
    Database::SavePlayerConnected(true);
    startRace();
    // One meter short of the first threshold. The next race, at 30010, is just past the third and
    // far below the fourth at 45000.
    driveToScore(4999.0f);
    EventManager::OnEndRace();
    EXPECT_TRUE(calls.unlocked().empty());
    startRace();
    driveToScore(30010.0f);
    EventManager::OnEndRace();
    EXPECT_EQ(calls.unlocked(),
              (std::vector<std::string>{"achievement_slow", "achievement_regular", "achievement_fast"}));
    EXPECT_EQ(Database::LoadPlayerAchievements(), 3);
}

// What a race reached is unlocked and saved as soon as the race stops running, however it stops.
TEST_F(GameplayEndRace, AchievementsAreSavedOnceTheRaceStopsRunning) {
    struct Case {
        const char* how;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"a pause", [this] { gameplay->Pause(); }},
        {"the game going to the background", [this] { scene->sendApplicationPause(true); }},
        {"the time running out",
         [this] {
             // Puts the deadline one second behind the clock, so the time is out within a few
             // frames instead of after a whole stretch.
             GameplayData::CheckpointTime = GameplayData::RaceTime - 1.0f;
             EXPECT_TRUE(runUntilState(RaceState::TimeOut, 10));
         }},
        {"the game closing", [this] { gameplay->gameObject().setActive(false); }},
    };
    Database::SavePlayerConnected(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // With the count back at 0, every row can unlock the same two achievements again.
        Database::SavePlayerAchievements(0);
        gameplay->gameObject().setActive(true);
        // Unlock calls are kept from row to row, so each row compares only the entries added after
        // this size.
        const size_t before = calls.unlocked().size();
        startRace();
        driveToScore(16000.0f);
        EXPECT_EQ(calls.unlocked().size(), before);
        c.stop();
        frames(2);  // the frame it stopped in stays light; the next one saves
        // Both iterators below must belong to one vector, so the list is held in a local.
        const auto unlocked = calls.unlocked();
        EXPECT_EQ(
            std::vector<std::string>(unlocked.begin() + static_cast<std::ptrdiff_t>(before), unlocked.end()),
            (std::vector<std::string>{"achievement_slow", "achievement_regular"}));
        EXPECT_EQ(Database::LoadPlayerAchievements(), 2);
        // The closing row leaves the object inactive and gets no end of race. The other rows do,
        // and that end must not unlock the pair a second time.
        if (gameplay->gameObject().activeSelf()) EventManager::OnEndRace();
        EXPECT_EQ(calls.unlocked().size(), before + 2) << "saved once";
    }
}

TEST_F(GameplayEndRace, ThresholdWithoutAnIdentifierIsLoggedAndStillCounted) {
    // Five point values now face three identifiers. A score of 70000 passes all five: three
    // unlock, two are logged, and the saved count is still 5.
    AppEventHandlerData::Instance().Achievements.resize(3);
    Database::SavePlayerConnected(true);
    LogCapture log;
    startRace();
    driveToScore(70000.0f);
    EventManager::OnEndRace();
    EXPECT_EQ(calls.unlocked(),
              (std::vector<std::string>{"achievement_slow", "achievement_regular", "achievement_fast"}));
    EXPECT_EQ(Database::LoadPlayerAchievements(), 5);
    EXPECT_EQ(log.lines().size(), 2u) << "one line per achievement without an identifier";
}

TEST_F(GameplayEndRace, RaceStartLabelNamesTheRacerAndTheFirstRace) {
    struct Case {
        int playerInd;
        bool firstRaceDone;
        const char* label;
    };
    // The index starts at 0 and the label at 1, padded to two digits: 8 gives 09 and 9 gives 10.
    // The suffix is there while the first race is not done.
    const Case cases[] = {{0, false, "Player01_ftue"},
                          {8, false, "Player09_ftue"},
                          {9, true, "Player10"},
                          {11, true, "Player12"}};
    for (const Case& c : cases) {
        Database::SaveFirstRaceDone(c.firstRaceDone);
        RaceTuning s;
        s.playerInd = c.playerInd;
        startRace(s);
        const auto event = calls.lastOf("CheckPoint");
        ASSERT_TRUE(event);
        EXPECT_EQ(event->action, "L0");
        EXPECT_EQ(event->label, c.label);
    }
}

TEST_F(GameplayEndRace, FirstRaceCompletedTurnsTheFtueLabelOff) {
    startRace();
    // Ending the race saves the first race as done, so the label of the next start loses its
    // suffix.
    EventManager::OnEndRace();
    startRace();
    EXPECT_EQ(calls.labels("CheckPoint"), (std::vector<std::string>{"Player01_ftue", "Player01"}));
}

TEST_F(GameplayEndRace, CheckpointLabelCarriesTheStretchDeltas) {
    Database::SaveFirstRaceDone(true);
    RaceTuning s;
    s.checkpointTimes = {30.0f, 25.0f};
    startRace(s);
    moveRacerTo(10.0f);
    frame();                                           // distance 150
    EventManager::OnAddCombo(2);                       // combo meters 20, highest 2
    EventManager::OnOpponentExplosion(nullptr, true);  // explosion 20
    EventManager::OnEnableTurbo();                     // turbo 100, combo reset
    // With the deadline at 30, 17.7 seconds remain, and the label's last field shows 18.
    GameplayData::RaceTime = 12.3f;
    EventManager::OnCheckpointCrossing();
    const auto first = calls.lastOf("CheckPoint");
    EXPECT_EQ(first->action, "L1");
    EXPECT_EQ(first->label, "20_100_20_2_150_1_18");

    // The next stretch counts from the snapshots; the remaining time is never negative.
    EventManager::OnDisableTurbo();
    moveRacerTo(12.0f);
    frame();  // distance +30
    // The first crossing moved the deadline to 55, so 60 is five seconds late and the label shows
    // 0. The highest combo stays 2 because it is no delta.
    GameplayData::RaceTime = 60.0f;
    EventManager::OnCheckpointCrossing();
    const auto second = calls.lastOf("CheckPoint");
    EXPECT_EQ(second->action, "L2");
    EXPECT_EQ(second->label, "0_0_0_2_30_0_0");
}

TEST_F(GameplayEndRace, DeadAndSaveMeLabelsCarryTheDistanceToTheNextCheckpoint) {
    RaceTuning s;
    s.checkpointTimes = {1.0f};
    startRace(s);
    GameplayData::CheckpointEnd = 250.0f;
    moveRacerTo(100.0f);
    EventManager::OnTakeCoin(nullptr);
    EventManager::OnTakeCoin(nullptr);
    // Saved after the pickups, so the 42 in the label is this 40 plus the two coins of the race.
    Database::SaveCoins(40);
    ASSERT_TRUE(runUntilState(State::Dead));
    const auto dead = calls.lastOf("Dead");
    ASSERT_TRUE(dead);
    EXPECT_EQ(dead->action, "L1");
    EXPECT_EQ(dead->label, "0_0_0_0_1500_150_ftue");
    const auto coins = calls.lastOf("CoinsBalanceChange");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->action, "Gameplay+2");
    EXPECT_EQ(coins->label, "42");

    // No frame follows this move, so the distance stays 1500. The way to the checkpoint does
    // change: 250 - 100.5 is 149.5, cut to 149.
    moveRacerTo(100.5f);
    EventManager::OnSaveMe();
    const auto saveMe = calls.lastOf("SaveMe");
    ASSERT_TRUE(saveMe);
    EXPECT_EQ(saveMe->action, "L1");
    EXPECT_EQ(saveMe->label, "0_0_0_0_1500_149_ftue");
}

}  // namespace
