// Opponents shooting: only while the player rides a combo and only in builds with shots, one
// shot per interval, the first a quarter of an interval after the start, later ones pushed back
// when a combo begins, and none once a turbo has begun.
#include <gtest/gtest.h>

#include "game/racers/OpponentFixture.h"

namespace traffic_test {
namespace {

struct ShotCase {
    const char* name;
    ::GameShots shots;
    // Written straight to GameplayData::ComboAmount; zero means that the player has no combo.
    int combo;
    int expected;  // shots in 5 seconds
};

void PrintTo(const ShotCase& c, std::ostream* out) {
    *out << c.name;
}

// The TEST_F cases share this fixture but must not call GetParam(), which has a value only inside
// TEST_P.
class OpponentShootingTest : public TrafficFixture, public ::testing::WithParamInterface<ShotCase> {
protected:
    // An opponent that drew the right to shoot in this run.
    Opponent& shooter() {
        Opponent& o = spawn(Lane::Middle(), 20.0f);
        // Set after the spawn, because starting the run draws canShoot at random and would
        // overwrite an earlier value.
        o.canShoot = true;
        return o;
    }
};

TEST_P(OpponentShootingTest, ShootsOnlyWithShotsOnWhileThePlayerHasACombo) {
    const ShotCase& c = GetParam();
    // Replaces the On that SetUp put there through startRace.
    GameplayData::Shots = c.shots;
    GameplayData::ComboAmount = c.combo;
    shooter();
    runFor(5.0, 0.02);
    EXPECT_EQ(static_cast<int>(recorder->shots.size()), c.expected);
}

// Three shots fit into 5 s: at about 0.5, 2.5 and 4.5 s, with the next due at 6.5 s.
INSTANTIATE_TEST_SUITE_P(Traffic, OpponentShootingTest,
                         ::testing::Values(ShotCase{"OnWithCombo", ::GameShots::On, 2, 3},
                                           ShotCase{"OnWithoutCombo", ::GameShots::On, 0, 0},
                                           ShotCase{"OffWithCombo", ::GameShots::Off, 2, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(OpponentShootingTest, FirstShotAfterAQuarterIntervalThenOneEveryInterval) {
    GameplayData::ComboAmount = 1;
    Opponent& o = shooter();
    runFor(5.0, 0.02);
    // Asserted, since the lines below index the first three entries.
    ASSERT_EQ(recorder->shots.size(), 3u);
    EXPECT_NEAR(recorder->shots[0], 0.5f, 0.05f);
    EXPECT_NEAR(recorder->shots[1] - recorder->shots[0], 2.0f, 0.05f);
    EXPECT_NEAR(recorder->shots[2] - recorder->shots[1], 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(o.lastShotTime, recorder->shots.back());
}

TEST_F(OpponentShootingTest, TheShotComesFromTheMuzzle) {
    GameplayData::ComboAmount = 1;
    Opponent& o = shooter();
    engine::Transform* muzzle = nullptr;
    // A separate listener is needed because the recorder keeps only the time of a shot, not its
    // muzzle.
    struct Catch : engine::Behaviour {
        engine::Transform** into = nullptr;
        void onEnable() override { EventManager::OpponentShot.subscribe(this, &Catch::on); }
        void onDisable() override { EventManager::OpponentShot.unsubscribe(this, &Catch::on); }
        void on(void*, OpponentShotEventArgs& a) { *into = a.ParticleParent(); }
    };
    // The target pointer is set before any step runs, well ahead of the first shot at about 0.5 s.
    scene->createObject("Catch").addComponent<Catch>().into = &muzzle;
    runFor(1.0, 0.02);
    EXPECT_EQ(muzzle, o.shotParticleParent);
    // Two null pointers would pass the comparison above, so this check is what proves that a shot
    // came.
    ASSERT_NE(muzzle, nullptr);
    EXPECT_TRUE(muzzle->gameObject().compareTag("Shot"));
}

TEST_F(OpponentShootingTest, ACombosStartPushesTheNextShotBack) {
    GameplayData::ComboAmount = 1;
    shooter();
    runFor(0.4, 0.02);
    EventManager::OnEnableSlipSteam();  // at 0.4 s: the next shot waits until 0.4 + 1 + 2
    // Ends at 3.7 s, after the delayed shot at 3.4 s and before the one due 2 s later.
    runFor(3.3, 0.02);
    ASSERT_EQ(recorder->shots.size(), 1u) << "none at the old time of 0.5 s";
    EXPECT_NEAR(recorder->shots[0], 3.4f, 0.05f);
}

TEST_F(OpponentShootingTest, NoShotsAfterATurboBeganDuringTheRun) {
    GameplayData::ComboAmount = 1;
    Opponent& o = shooter();
    runFor(1.0, 0.02);
    ASSERT_EQ(recorder->shots.size(), 1u);
    EventManager::OnEnableTurbo();
    // The turbo ends at once, which shows that the ban outlasts it: without it, shots would follow
    // at about 2.5 and 4.5 s.
    EventManager::OnDisableTurbo();
    runFor(5.0, 0.02);
    EXPECT_EQ(recorder->shots.size(), 1u);
    EXPECT_FALSE(o.canShoot);
}

TEST_F(OpponentShootingTest, AboutHalfTheRunsMayShootAndNoneStartedDuringTurbo) {
    int shooters = 0;
    for (int i = 0; i < 200; ++i)
        shooters += spawn(Lane::At(i % 5), 20.0f + static_cast<float>(i) * 10.0f).canShoot ? 1 : 0;
    // For 200 even draws the mean is 100 and the standard deviation about 7, so these bounds lie
    // more than four deviations out and chance alone very rarely fails the test.
    EXPECT_GT(shooters, 70);
    EXPECT_LT(shooters, 130);
    // Set before the spawns because the right to shoot is decided when a run starts. The new cars
    // begin at 3000, clear of the earlier ones, which end at 2010.
    GameplayData::IsTurboEnabled = true;
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(spawn(Lane::Middle(), 3000.0f + static_cast<float>(i) * 10.0f).canShoot);
}

}  // namespace
}  // namespace traffic_test
