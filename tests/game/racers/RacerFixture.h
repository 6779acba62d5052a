// A small race scene with real Bullet bodies for the racer tests: the racing settings of
// data/racing.json, the lane manager, a race clock, an event recorder, the player's racer built by
// the factory, and opponent-layer boxes placed by the test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/RacingSettings.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/LaneManager.h"
#include "game/racers/Player.h"
#include "game/racers/PlayerFactory.h"
#include "support/FixtureRaceSetup.h"
#include "support/RaceSceneFixture.h"

namespace racers_test {

// Advances the race clock in Racing the way the race state machine does (it is not in this scene).
class RaceClock : public engine::Behaviour {
public:
    // RaceTime stands still in any other state and while a tutorial is active. It adds up from the
    // 0 that startRace() sets.
    void update() override {
        if (GameplayData::GameplayState == RaceState::Racing && !GameplayData::TutorialActive)
            GameplayData::RaceTime += engine::Time::deltaTime();
    }
};

// Records the player's outgoing events by name, in order, with what the tests look at.
class Recorder : public engine::Behaviour {
public:
    // Holds the recorded events in the order they were raised, except lane changes, which go to
    // laneOrders alone.
    std::vector<std::string> names;
    // Copies of the arguments, so they can be read after the event call has returned. The entry at
    // index i belongs to the "PlayerHit" numbered i in names.
    std::vector<PlayerHitEventArgs> hits;
    std::vector<int> combos;
    std::vector<int> slipstreamIds;
    // Plain pointers to the ordered lanes; the recorder does not own them.
    std::vector<Lane*> laneOrders;

    // Compares whole names, so "PlayerHit" does not count "PlayerHitEnded". A misspelt name gives
    // 0, and so does "PlayerChangeLane", which is not written to names.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& s : names)
            n += s == name ? 1 : 0;
        return n;
    }
    // Empties all five lists together. Clearing names alone would break the match between its
    // entries and those in hits, combos and slipstreamIds.
    void clear() {
        names.clear();
        hits.clear();
        combos.clear();
        slipstreamIds.clear();
        laneOrders.clear();
    }

    // Each subscription needs its counterpart in onDisable() with the same method, so the two
    // lists have to be changed together.
    void onEnable() override {
        EventManager::PlayerHit.subscribe(this, &Recorder::onPlayerHit);
        EventManager::PlayerHitEnded.subscribe(this, &Recorder::onPlayerHitEnded);
        EventManager::CameraShake.subscribe(this, &Recorder::onCameraShake);
        EventManager::AddCombo.subscribe(this, &Recorder::onAddCombo);
        EventManager::GetItemSlipSteam.subscribe(this, &Recorder::onGetItemSlipSteam);
        EventManager::EnableImmune.subscribe(this, &Recorder::onEnableImmune);
        EventManager::RampStart.subscribe(this, &Recorder::onRampStart);
        EventManager::RampEnd.subscribe(this, &Recorder::onRampEnd);
        EventManager::JumpStart.subscribe(this, &Recorder::onJumpStart);
        EventManager::JumpEnd.subscribe(this, &Recorder::onJumpEnd);
        EventManager::PlayerFall.subscribe(this, &Recorder::onPlayerFall);
        EventManager::PlayerChangeLane.subscribe(this, &Recorder::onPlayerChangeLane);
    }
    // The events are static and outlive the scene. A subscription left behind would call into a
    // recorder that is already destroyed.
    void onDisable() override {
        EventManager::PlayerHit.unsubscribe(this, &Recorder::onPlayerHit);
        EventManager::PlayerHitEnded.unsubscribe(this, &Recorder::onPlayerHitEnded);
        EventManager::CameraShake.unsubscribe(this, &Recorder::onCameraShake);
        EventManager::AddCombo.unsubscribe(this, &Recorder::onAddCombo);
        EventManager::GetItemSlipSteam.unsubscribe(this, &Recorder::onGetItemSlipSteam);
        EventManager::EnableImmune.unsubscribe(this, &Recorder::onEnableImmune);
        EventManager::RampStart.unsubscribe(this, &Recorder::onRampStart);
        EventManager::RampEnd.unsubscribe(this, &Recorder::onRampEnd);
        EventManager::JumpStart.unsubscribe(this, &Recorder::onJumpStart);
        EventManager::JumpEnd.unsubscribe(this, &Recorder::onJumpEnd);
        EventManager::PlayerFall.unsubscribe(this, &Recorder::onPlayerFall);
        EventManager::PlayerChangeLane.unsubscribe(this, &Recorder::onPlayerChangeLane);
    }

    void onPlayerHit(void*, PlayerHitEventArgs& a) {
        names.push_back("PlayerHit");
        hits.push_back(a);
    }
    void onPlayerHitEnded(void*, EventArgs&) { names.push_back("PlayerHitEnded"); }
    void onCameraShake(void*, EventArgs&) { names.push_back("CameraShake"); }
    // Each event adds one entry to both lists, so the amounts can be read in step with the
    // "AddCombo" names; slipstreamIds works the same way.
    void onAddCombo(void*, AddComboEventArgs& a) {
        names.push_back("AddCombo");
        combos.push_back(a.Amount());
    }
    void onGetItemSlipSteam(void*, GetItemSlipSteamEventArgs& a) {
        names.push_back("GetItemSlipSteam");
        slipstreamIds.push_back(a.EnemyID());
    }
    void onEnableImmune(void*, EventArgs&) { names.push_back("EnableImmune"); }
    void onRampStart(void*, EventArgs&) { names.push_back("RampStart"); }
    void onRampEnd(void*, EventArgs&) { names.push_back("RampEnd"); }
    void onJumpStart(void*, EventArgs&) { names.push_back("JumpStart"); }
    void onJumpEnd(void*, EventArgs&) { names.push_back("JumpEnd"); }
    void onPlayerFall(void*, EventArgs&) { names.push_back("PlayerFall"); }
    // Stays out of names, so a test that compares the order of events there is not disturbed by
    // lane changes.
    void onPlayerChangeLane(void*, PlayerChangeLaneEventArgs& a) { laneOrders.push_back(a.NewLane()); }
};

// A test calls makePlayer(), then startRace(), and then runs frames with stepUntil() or the
// inherited helpers. It reads the outcome from the recorder or from body(), velocity() and x().
class RacerFixture : public testing_support::RaceSceneFixture {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        // A fatal assertion in the base class only leaves the base SetUp(). Without this check the
        // lines below would go on with a scene that may be only half set up.
        if (HasFatalFailure()) return;
        scene->addSystem<engine::InputSystem>(*scene);
        // A fixed size keeps whatever the input works out from the screen the same on each
        // machine.
        engine::Input::setScreenSize(800, 480);
        scene->createObject("Clock").addComponent<RaceClock>();
        recorder = &scene->createObject("Recorder").addComponent<Recorder>();
    }

    void TearDown() override {
        // Has to come before the base class takes the scene down: the static events would
        // otherwise keep handlers of a destroyed player. A test that never called makePlayer() has
        // nothing to unsubscribe.
        if (player != nullptr) unsubscribe(player);
        RaceSceneFixture::TearDown();
        // The fixed step is global and the racing settings can change it, so it is put back for
        // the tests that follow.
        engine::Time::setFixedDeltaTime(0.02f);
    }

    // Meant for one call per test: player holds only the latest racer, and TearDown() unsubscribes
    // only that one. The racer belongs to the scene, and the reference is good until the scene
    // goes.
    Player& makePlayer(GameCategory category = GameCategory::Vehicle, glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
        player =
            &PlayerFactory::createPlayer(*scene, "Racer", category, settings.playerBody, settings.player, at);
        subscribe(player);
        return *player;
    }

    // The race values the state machine would copy from StartRace, then the event itself.
    void startRace(GameCategory category = GameCategory::Vehicle) {
        // From here on the values are written straight to GameplayData. Category, combo speed (5)
        // and combo limit (10) appear again in the setup further down, so a change to one of them
        // has to be made in both places.
        GameplayData::PlayersCategory = category;
        GameplayData::GameDirection = GameDirection::Forward;
        GameplayData::GameStaticType = GameStaticType::Heavy;
        // Still null if makePlayer() has not been called, so the player has to be built first.
        GameplayData::Player = player;
        // Also sets RaceClock going, which counts only in Racing.
        GameplayData::GameplayState = RaceState::Racing;
        GameplayData::RaceTime = 0.0f;
        GameplayData::SpeedNormalPlayer = 50.0f;
        GameplayData::SpeedMaxPlayer = 100.0f;
        GameplayData::AccelPlayerFw = 20.0f;
        // Braking is given as a negative acceleration, and HitSpeedDec below is likewise a
        // negative change of speed.
        GameplayData::AccelPlayerBw = -50.0f;
        GameplayData::TurboSpeedInc = 40.0f;
        GameplayData::ComboSpeedInc = 5.0f;
        GameplayData::HitSpeedDec = -10.0f;
        GameplayData::HitDuration = 0.5f;
        GameplayData::DistSlipsteam = 10.0f;
        GameplayData::MaxCombos = 10;
        // The setup receives the address of this local list. It is valid until startRace()
        // returns, which covers the handlers that run inside OnStartRace().
        std::vector<float> times{30.0f};
        RaceSetup setup = testing_support::fixtureRaceSetup(player, &times);
        // Both traffic speeds, 20 and 10, lie well below the player's normal 50, so a player at
        // that speed catches up with the traffic.
        setup.speedTraffic = 20.0f;
        setup.speedSlowTraffic = 10.0f;
        setup.immuneDuration = 5.0f;
        setup.comboSpeedInc = 5.0f;
        setup.comboDuration = 3.0f;
        setup.metersFactor = 1.0f;
        setup.addMetersExplosion = 50.0f;
        setup.addMetersCombo = 20.0f;
        setup.playersCategory = category;
        setup.maxCombos = 10;
        // Raised last, so that the handlers find the race values above already in place.
        EventManager::OnStartRace(setup);
    }

    // An opponent-layer box driving straight on at the given speed (no driver: it keeps it).
    engine::GameObject& makeOpponent(glm::vec3 at, float speedZ, const std::string& name = "Opponent") {
        engine::GameObject& object = scene->createObject(name);
        // The object is moved before its body is set up, so the body is made at the right place
        // and does not have to be moved there.
        object.transform().setPosition(at);
        PlayerFactory::setUpBody(object, settings.opponentBody);
        // Relies on setUpBody() having added the Rigidbody, as the result is used without a null
        // check.
        object.getComponent<engine::Rigidbody>()->setVelocity({0.0f, 0.0f, speedZ});
        return object;
    }

    // Runs frames until the condition holds (at most `limit` frames); true if it came.
    template <class Condition>
    bool stepUntil(Condition condition, int limit = 2000) {
        // The condition is tested before each frame, so no frame runs if it already holds.
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            frame(step);
        }
        // Looks once more after the last frame. With a limit of 1 that makes test, frame, test, so
        // a condition met by the final frame still counts.
        return condition();
    }

    // Needs makePlayer() first; velocity() and x() depend on the player in the same way.
    engine::Rigidbody& body() const { return *player->rb; }
    glm::vec3 velocity() const { return body().velocity(); }
    float x() const { return player->transform().position().x; }

    // Called by makePlayer() to connect the racer to the race events. The start and the end of the
    // race go to handlers declared in Character, the others to Player.
    static void subscribe(Player* p) {
        EventManager::StartRace.subscribe(p, &Character::StartRunningHandler);
        EventManager::EndRace.subscribe(p, &Character::EndRunningHandler);
        EventManager::RaceTimeOut.subscribe(p, &Player::RaceTimeOutHandler);
        EventManager::AbortRaceTimeOut.subscribe(p, &Player::AbortRaceTimeOutHandler);
        EventManager::SaveMe.subscribe(p, &Player::SaveMeHandler);
        EventManager::PlayerChangeLane.subscribe(p, &Player::ChangeLaneHandler);
        EventManager::Pause.subscribe(p, &Player::PauseHandler);
        EventManager::Resume.subscribe(p, &Player::ResumeHandler);
        EventManager::StartTutorialStep.subscribe(p, &Player::StartTutorialStepHandler);
        EventManager::StartTutorial.subscribe(p, &Player::StartTutorialHandler);
        EventManager::EndTutorial.subscribe(p, &Player::EndTutorialHandler);
        EventManager::ShotHitPlayer.subscribe(p, &Player::ShotHitPlayerHandler);
        EventManager::JumpRamp.subscribe(p, &Player::JumpRampHandler);
    }
    // Mirrors subscribe() line by line, with the same object and method in each pair. A handler
    // added only there would stay in the static event after the player is gone.
    static void unsubscribe(Player* p) {
        EventManager::StartRace.unsubscribe(p, &Character::StartRunningHandler);
        EventManager::EndRace.unsubscribe(p, &Character::EndRunningHandler);
        EventManager::RaceTimeOut.unsubscribe(p, &Player::RaceTimeOutHandler);
        EventManager::AbortRaceTimeOut.unsubscribe(p, &Player::AbortRaceTimeOutHandler);
        EventManager::SaveMe.unsubscribe(p, &Player::SaveMeHandler);
        EventManager::PlayerChangeLane.unsubscribe(p, &Player::ChangeLaneHandler);
        EventManager::Pause.unsubscribe(p, &Player::PauseHandler);
        EventManager::Resume.unsubscribe(p, &Player::ResumeHandler);
        EventManager::StartTutorialStep.unsubscribe(p, &Player::StartTutorialStepHandler);
        EventManager::StartTutorial.unsubscribe(p, &Player::StartTutorialHandler);
        EventManager::EndTutorial.unsubscribe(p, &Player::EndTutorialHandler);
        EventManager::ShotHitPlayer.unsubscribe(p, &Player::ShotHitPlayerHandler);
        EventManager::JumpRamp.unsubscribe(p, &Player::JumpRampHandler);
    }

    // The scene owns both the recorder and the player. A null player also tells TearDown() that
    // none was made.
    Recorder* recorder = nullptr;
    Player* player = nullptr;
};

}  // namespace racers_test
