// The particle manager on small test templates: which node or copy each race event shows, how
// long it stays on the race clock, copies reused and none when all are busy, effects that follow
// an object go with it, the front effects only in vehicle games, and no shots when shots are off.
#include "game/effects/ParticlesManager.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "support/SceneFixture.h"

namespace {

class ParticlesManagerTest : public testing_support::SceneFixture {
protected:
    // The configuration is only filled in here and registered later in build(), so a test can
    // still change the shots setting or the category before any copies are made.
    void SetUp() override {
        SceneFixture::SetUp();
        GameplayData::reset();
        GameplayData::GameplayState = RaceState::Racing;
        config.players.resize(2);
        config.gameShots = GameShots::On;
        config.playersCategory = GameCategory::Vehicle;
    }
    // The base teardown runs while the configuration is still registered. After that the static
    // race state and the registration are cleared, because both would otherwise outlive this
    // fixture and its config member.
    void TearDown() override {
        SceneFixture::TearDown();
        CoreConfig::clearInstance();
        GameplayData::reset();
    }

    // A template whose root and (inactive) child carry emitters of the given durations.
    void defineEffect(const std::string& name, float rootDuration, float childDuration = 0.0f) {
        // The lambda captures its arguments by value because the scene keeps it and may run it
        // after this function has returned.
        scene->defineTemplate(name,
                              [name, rootDuration, childDuration](engine::Scene& s) -> engine::GameObject& {
                                  engine::GameObject& root = s.createObject(name);
                                  root.addComponent<engine::ParticleSystem>().duration = rootDuration;
                                  // A child duration of 0 means that the template gets no child at
                                  // all.
                                  if (childDuration > 0.0f) {
                                      engine::GameObject& child = s.createObject("child", &root.transform());
                                      child.addComponent<engine::ParticleSystem>().duration = childDuration;
                                      child.setActive(false);
                                  }
                                  return root;
                              });
    }

    // Order matters here: the configuration, camera, templates and parent nodes must all be in
    // place before the closing frame(), which is when the manager reads them. A change to its
    // templates after that would come too late for the copies.
    void build() {
        config.registerInstance();
        engine::GameObject& camera = scene->createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        // The camera's z of -10 is the line that shots and cracks are measured against in the
        // tests below.
        camera.transform().setPosition({0.0f, 5.0f, -10.0f});
        // Of these effects only Explosion gets a child, and at 1.5 s it outlasts the root's 0.8 s.
        // That makes it the one that tells a search through children from a look at the root
        // alone.
        for (const char* name :
             {"Hit", "Smoke", "Explosion", "TurboExplosion", "PlayerHit", "Muzzle", "Crack"})
            defineEffect(name, 0.8f, std::string(name) == "Explosion" ? 1.5f : 0.0f);
        defineEffect("TakeCoin", 0.5f);
        defineEffect("Trail", 1.0f);
        // The shot has no emitter and therefore no duration. It ends by its position and not by
        // time.
        scene->defineTemplate("Shot", [](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& shot = s.createObject("Shot");
            shot.setActive(false);
            return shot;
        });
        engine::GameObject& object = scene->createObject("Particles");
        fx = &object.addComponent<ParticlesManager>();
        fx->turboCamRays = &scene->createObject("Rays");
        // The five lists run in parallel and are indexed by racer, so each racer must add one node
        // to each of them.
        for (int racer = 0; racer < 2; ++racer) {
            engine::GameObject& body = scene->createObject("Racer" + std::to_string(racer));
            auto node = [&](const char* name) {
                return &scene->createObject(name, &body.transform()).transform();
            };
            fx->takeCoinPlayerParent.push_back(node("Coin"));
            fx->turboPlayerFrontParent.push_back(node("TurboFront"));
            fx->turboPlayerBackParent.push_back(node("TurboBack"));
            fx->comboPlayerFrontParent.push_back(node("ComboFront"));
            fx->comboPlayerBackParent.push_back(node("ComboBack"));
        }
        fx->takeCoinPlayerTemplate = "TakeCoin";
        fx->turboPlayerFrontTemplate = fx->turboPlayerBackTemplate = "Trail";
        fx->comboPlayersFrontTemplate = fx->comboPlayerBackTemplate = "Trail";
        fx->hitOpponentTemplate = "Hit";
        fx->hitSmokeTemplate = "Smoke";
        fx->explosionHitTemplate = "Explosion";
        fx->explosionTurboTemplate = "TurboExplosion";
        fx->hitPlayerTemplate = "PlayerHit";
        fx->shotTemplate = "Shot";
        fx->shotStartTemplate = "Muzzle";
        fx->fallCrackPlayerTemplate = "Crack";
        frame();  // the first frame makes the copies and subscribes
    }

    // Advances the race clock with the frames, as the race state machine does while racing.
    void race(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame instead of cutting off: 0.9 s gives 54
        // frames.
        const int count = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame runs, so the manager already sees the new race time
            // in that frame.
            GameplayData::RaceTime += 1.0f / 60.0f;
            frame();
        }
    }

    // Counts each copy by its own switch and ignores whether a parent is active. Copies get
    // attached to opponents, so the state of the hierarchy could give another answer.
    static int activeCount(const std::vector<engine::GameObject*>& copies) {
        int n = 0;
        for (auto* copy : copies)
            n += copy->activeSelf();
        return n;
    }

    CoreConfig config;
    ParticlesManager* fx = nullptr;
};

TEST_F(ParticlesManagerTest, CopiesAreNamedAfterTheirTemplateAndStartSwitchedOff) {
    build();
    // Ten copies are made per pooled effect and numbered from 1. The size must hold before index 9
    // is read.
    ASSERT_EQ(fx->hitOpponentInstances.size(), 10u);
    EXPECT_EQ(fx->hitOpponentInstances[0]->name(), "Hit_1");
    EXPECT_EQ(fx->hitOpponentInstances[9]->name(), "Hit_10");
    EXPECT_EQ(fx->fallCrackPlayerInstance->name(), "Crack_1");
    EXPECT_EQ(activeCount(fx->hitOpponentInstances), 0);
    EXPECT_FALSE(fx->turboCamRays->activeSelf());
    // For effects attached to a racer, it is the parent node that is switched, not the copy below
    // it.
    EXPECT_FALSE(fx->takeCoinPlayerParent[0]->gameObject().activeSelf());
    // The longest emitter counts, an inactive child's too.
    EXPECT_FLOAT_EQ(fx->explosionHitDuration, 1.5f);
    EXPECT_FLOAT_EQ(fx->hitOpponentDuration, 0.8f);
    EXPECT_FLOAT_EQ(fx->takeCoinPlayerDuration, 0.5f);
}

TEST_F(ParticlesManagerTest, AnEleventhHitWithinTheDisplayTimeShowsNothingAndCopiesAreReused) {
    build();
    engine::Transform& opponent = scene->createObject("Opponent").transform();
    // All eleven hits are raised without a frame or any race time between them, so no copy can
    // become free and the last hit finds none.
    for (int i = 0; i < 11; ++i)
        EventManager::OnOpponentHit(false, glm::vec3(1.0f, 0.5f, 20.0f), &opponent);
    EXPECT_EQ(activeCount(fx->hitOpponentInstances), 10);
    EXPECT_EQ(fx->hitOpponentInstances[0]->transform().parent(), &opponent);
    // The contact point is at z 20 and the effect shows at 19.5, half a unit nearer to the camera.
    EXPECT_NEAR(fx->hitOpponentInstances[0]->transform().position().z, 19.5f, 1e-4f);
    // 0.9 s of race time is just past the 0.8 s the effect lasts.
    race(0.9);
    EXPECT_EQ(activeCount(fx->hitOpponentInstances), 0);
    // A copy that has finished is detached, so it no longer depends on the opponent it was shown
    // on.
    EXPECT_EQ(fx->hitOpponentInstances[0]->transform().parent(), nullptr);
    EventManager::OnOpponentHit(true, glm::vec3(0.0f), &opponent);
    EXPECT_TRUE(fx->hitOpponentInstances[0]->activeSelf()) << "the first free copy again";
    EXPECT_EQ(activeCount(fx->hitSmokeInstances), 1) << "a hit from behind smokes";
    // The race's end switches everything off; a copy lent out again is watched once.
    EventManager::OnEndRace();
    EXPECT_EQ(activeCount(fx->hitOpponentInstances), 0);
    EXPECT_EQ(fx->watchCount(), 0u);
    EventManager::OnOpponentHit(false, glm::vec3(0.0f), &opponent);
    EventManager::OnOpponentHit(false, glm::vec3(0.0f), &opponent);
    // Two hits after the reset must give exactly two watches. A higher number would mean that
    // entries from before the race's end were left behind.
    EXPECT_EQ(fx->watchCount(), 2u);
}

TEST_F(ParticlesManagerTest, TimedEffectsCountRaceTimeNotGameTime) {
    build();
    // The coin event is raised with a null argument and must still show the effect on the current
    // racer's node.
    EventManager::OnTakeCoin(nullptr);
    engine::GameObject& coinNode = fx->takeCoinPlayerParent[0]->gameObject();
    EXPECT_TRUE(coinNode.activeSelf());
    frames(120);  // two seconds with the race clock standing still (tutorial, pause)
    EXPECT_TRUE(coinNode.activeSelf());
    // The effect lasts 0.5 s, so 0.6 s on the race clock ends it although two seconds of frames
    // did not.
    race(0.6);
    EXPECT_FALSE(coinNode.activeSelf());
}

TEST_F(ParticlesManagerTest, AnExplosionGoesWithItsOpponentWhenThatIsReleased) {
    build();
    engine::GameObject& opponent = scene->createObject("Opponent");
    opponent.transform().setPosition({3.5f, 0.0f, 30.0f});
    EventManager::OnOpponentExplosion(&opponent.transform(), true);
    ASSERT_EQ(activeCount(fx->explosionHitInstances), 1);
    EXPECT_NEAR(fx->explosionHitInstances[0]->transform().position().y, 1.0f, 1e-4f);
    // Half a second is well within the explosion's 1.5 s, so when it vanishes below, the cause is
    // the released opponent and not its own time running out.
    race(0.5);
    opponent.setActive(false);  // the spawner took it back
    // The manager notices the released opponent during its frame, so one has to run before the
    // check.
    frame();
    EXPECT_EQ(activeCount(fx->explosionHitInstances), 0);
    // During a turbo the turbo explosion shows, two units up.
    opponent.setActive(true);
    GameplayData::IsTurboEnabled = true;
    EventManager::OnOpponentExplosion(&opponent.transform(), true);
    EXPECT_EQ(activeCount(fx->explosionTurboInstances), 1);
    EXPECT_NEAR(fx->explosionTurboInstances[0]->transform().position().y, 2.0f, 1e-4f);
}

TEST_F(ParticlesManagerTest, TrailsFollowTheRacerInPlayAndOnlyVehiclesHaveFrontOnes) {
    struct Case {
        GameCategory category;
        bool front;
    };
    // Both categories run in one test and each builds its own scene, because the category decides
    // which trails are made when the copies are created.
    for (const Case c : {Case{GameCategory::Vehicle, true}, Case{GameCategory::Animal, false}}) {
        SCOPED_TRACE(static_cast<int>(c.category));
        config.playersCategory = c.category;
        build();
        // The racer is chosen after the copies exist, so the manager has to read PlayerInd when an
        // event arrives. Using 1 instead of 0 shows that the first racer's nodes stay off.
        GameplayData::PlayerInd = 1;
        // The trail copies hang below the racer's node, so the number of children tells whether
        // one was made.
        EXPECT_EQ(fx->turboPlayerFrontParent[1]->children().size(), c.front ? 1u : 0u);
        EXPECT_EQ(fx->turboPlayerBackParent[1]->children().size(), 1u);
        EventManager::OnEnableTurbo();
        EXPECT_TRUE(fx->turboPlayerBackParent[1]->gameObject().activeSelf());
        EXPECT_FALSE(fx->turboPlayerBackParent[0]->gameObject().activeSelf());
        if (c.front) {
            EXPECT_TRUE(fx->turboPlayerFrontParent[1]->gameObject().activeSelf());
        }
        EXPECT_TRUE(fx->turboCamRays->activeSelf());
        // The slipstream shows on the combo nodes. They are separate from the turbo nodes, so
        // ending the turbo leaves this trail on until the race ends.
        EventManager::OnEnableSlipSteam();
        EXPECT_TRUE(fx->comboPlayerBackParent[1]->gameObject().activeSelf());
        EventManager::OnDisableTurbo();
        EXPECT_FALSE(fx->turboPlayerBackParent[1]->gameObject().activeSelf());
        EXPECT_FALSE(fx->turboCamRays->activeSelf());
        EventManager::OnEndRace();
        EXPECT_FALSE(fx->comboPlayerBackParent[1]->gameObject().activeSelf());
        // The next case calls build() again. The first scene with its camera and manager has to go
        // first, and a fresh scene on the same clock takes its place.
        tearDownScene();
        CoreConfig::clearInstance();
        scene = std::make_unique<engine::Scene>(clock);
    }
}

TEST_F(ParticlesManagerTest, AShotLeavesTheMuzzleAndEndsPastTheCamera) {
    build();
    engine::GameObject& opponent = scene->createObject("Opponent");
    engine::GameObject& muzzle = scene->createObject("Muzzle", &opponent.transform());
    muzzle.transform().setPosition({-3.5f, 0.8f, 40.0f});
    EventManager::OnOpponentShot(&muzzle.transform());
    ASSERT_EQ(activeCount(fx->shotInstances), 1);
    // The shot is detached so that it flies on its own, while the muzzle flash stays attached to
    // the muzzle and moves with the opponent.
    EXPECT_EQ(fx->shotInstances[0]->transform().parent(), nullptr);
    EXPECT_NEAR(fx->shotInstances[0]->transform().position().z, 40.0f, 1e-4f);
    EXPECT_EQ(activeCount(fx->shotStartInstances), 1);
    EXPECT_EQ(fx->shotStartInstances[0]->transform().parent(), &muzzle.transform());
    frame();
    EXPECT_EQ(activeCount(fx->shotInstances), 1);
    // At z -11 the shot is one unit behind the camera at -10. The move alone changes nothing; the
    // following frame finds it there and switches it off.
    fx->shotInstances[0]->transform().setPosition({-3.5f, 0.8f, -11.0f});  // behind the camera
    frame();
    EXPECT_EQ(activeCount(fx->shotInstances), 0);
}

TEST_F(ParticlesManagerTest, WithShotsOffThereAreNoShotCopiesAndAShotShowsNothing) {
    // Must come before build(), since the setting is read when the copies are made.
    config.gameShots = GameShots::Off;
    build();
    EXPECT_TRUE(fx->shotInstances.empty());
    EXPECT_TRUE(fx->shotStartInstances.empty());
    engine::GameObject& muzzle = scene->createObject("Muzzle");
    EventManager::OnOpponentShot(&muzzle.transform());
    // With both lists empty, the shot event and the frame after it only have to run through
    // without failing.
    frame();
}

TEST_F(ParticlesManagerTest, AFallLeavesACrackUnderThePlayerUntilTheCameraPassesIt) {
    build();
    EventManager::OnPlayerFall();
    ASSERT_TRUE(fx->fallCrackPlayerInstance->activeSelf());
    // The crack lies slightly above the ground height of 0.
    EXPECT_FLOAT_EQ(fx->fallCrackPlayerInstance->transform().position().y, 0.1f);
    // The race clock does not move in this test, so only the camera's advance from z -10 to 10 can
    // be what removes the crack.
    engine::Camera::main()->transform().setPosition({0.0f, 5.0f, 10.0f});
    frame();
    EXPECT_FALSE(fx->fallCrackPlayerInstance->activeSelf());
}

}  // namespace
