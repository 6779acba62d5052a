// A small road for the traffic tests: real Bullet bodies on the layers and collision matrix of
// data/racing.json, opponents built by the factory from the traffic settings, the lane manager,
// a race clock, a recorder of what the traffic raises, and either a plain body on the "Player"
// layer held at a set velocity or the player's real racer. One fixed step per frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/RacingSettings.h"
#include "content/TrafficSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Lane.h"
#include "game/racers/LaneManager.h"
#include "game/racers/OpponentFactory.h"
#include "game/racers/Player.h"
#include "game/racers/PlayerFactory.h"
#include "support/FixtureRaceSetup.h"
#include "support/SceneFixture.h"

namespace traffic_test {

// The race clock of a race in progress: RaceTime runs with game time while the race is on and
// not paused, as the state machine runs it.
class RaceClock : public engine::Behaviour {
public:
    void update() override {
        if (GameplayData::GameplayState == RaceState::Racing)
            GameplayData::RaceTime += engine::Time::deltaTime();
    }
};

// What the traffic raised, in order, with the race time of each.
class TrafficRecorder : public engine::Behaviour {
public:
    struct Explosion {
        engine::Transform* opponent;
        bool otherIsPlayer;
        float time;  // race time
    };
    struct Hit {
        bool backHit;
        engine::Transform* opponent;
        float time;  // race time
    };
    std::vector<Explosion> explosions;
    std::vector<Hit> hits;
    std::vector<float> shots;  // race times
    std::vector<engine::GameObject*> shotHits;
    std::vector<bool> playerHits;  // the head-on flag of each PlayerHit

    void onEnable() override {
        EventManager::OpponentExplosion.subscribe(this, &TrafficRecorder::onExplosion);
        EventManager::OpponentHit.subscribe(this, &TrafficRecorder::onHit);
        EventManager::OpponentShot.subscribe(this, &TrafficRecorder::onShot);
        EventManager::ShotHitPlayer.subscribe(this, &TrafficRecorder::onShotHit);
        EventManager::PlayerHit.subscribe(this, &TrafficRecorder::onPlayerHit);
    }
    void onDisable() override {
        EventManager::OpponentExplosion.unsubscribe(this, &TrafficRecorder::onExplosion);
        EventManager::OpponentHit.unsubscribe(this, &TrafficRecorder::onHit);
        EventManager::OpponentShot.unsubscribe(this, &TrafficRecorder::onShot);
        EventManager::ShotHitPlayer.unsubscribe(this, &TrafficRecorder::onShotHit);
        EventManager::PlayerHit.unsubscribe(this, &TrafficRecorder::onPlayerHit);
    }

private:
    void onExplosion(void*, OpponentExplosionEventArgs& a) {
        explosions.push_back({a.MyTransform(), a.OtherIsPlayer(), GameplayData::RaceTime});
    }
    void onHit(void*, OpponentHitEventArgs& a) {
        hits.push_back({a.BackHit(), a.MyTransform(), GameplayData::RaceTime});
    }
    void onShot(void*, OpponentShotEventArgs&) { shots.push_back(GameplayData::RaceTime); }
    void onShotHit(void*, ShotHitPlayerEventArgs& a) { shotHits.push_back(a.Shot()); }
    void onPlayerHit(void*, PlayerHitEventArgs& a) { playerHits.push_back(a.FrontHit()); }
};

// Holds a body at a set velocity every fixed step: the player's racer driving into the traffic.
class Driver : public engine::Component {
public:
    void fixedUpdate() override {
        if (auto* body = getComponent<engine::Rigidbody>(); body && on) body->setVelocity(velocity);
    }
    glm::vec3 velocity{0.0f};
    bool on = true;
};

class TrafficFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameplayData::reset();
        engine::Time::setFixedDeltaTime(0.02f);
        auto loaded =
            content::RacingSettings::loadFile(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "racing.json");
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        racing = std::move(*loaded.settings);
        racing.applyPhysics(world());
        const auto traffic = content::TrafficSettings::loadFile(
            std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "traffic.json");
        ASSERT_TRUE(traffic.ok()) << traffic.error;
        settings = traffic.settings->traffic;
        scene->createObject("RaceClock").addComponent<RaceClock>();
        // Random orders are raised by the tests themselves.
        lanes = &scene->createObject("Lanes").addComponent<LaneManager>();
        lanes->opponentChangeLane = false;
        recorder = &scene->createObject("Recorder").addComponent<TrafficRecorder>();
        startRace(::GameDirection::Forward);
    }
    void TearDown() override {
        if (realPlayer != nullptr) routeRacer(realPlayer, false);
        SceneFixture::TearDown();
        GameplayData::reset();
    }

    // The race values the state machine copies from StartRace, with the shipped tuning.
    static void startRace(::GameDirection direction) {
        GameplayData::GameDirection = direction;
        GameplayData::GameplayState = RaceState::Racing;
        GameplayData::Shots = ::GameShots::On;
        const bool backward = direction == ::GameDirection::Backward;
        const bool still = direction == ::GameDirection::Static;
        GameplayData::SpeedIniTraffic = still ? 0.0f : backward ? 7.0f : 15.0f;
        GameplayData::SpeedIniSlowTraffic = still ? 0.0f : backward ? 1.0f : 5.0f;
        GameplayData::AccelOpponentFw = still ? 0.0f : backward ? -7.0f : 20.0f;
        GameplayData::AccelOpponentBw = still ? 0.0f : backward ? -150.0f : -40.0f;
    }

    // An opponent built by the factory at (lane, z), started by its own SpawnOpponent.
    Opponent& spawn(Lane* lane, float z,
                    Opponent::OpponentBehaviour behaviour = Opponent::OpponentBehaviour::Normal) {
        engine::GameObject& object = OpponentFactory::createOpponent(
            *scene, settings, ::GameCategory::Vehicle, behaviour, "Opponent" + std::to_string(count++));
        object.transform().setPosition({lane->Pos(), 0.0f, z});
        EventManager::OnSpawnOpponent(lane);
        return opponentOf(object);
    }

    static Driver& driverOf(engine::GameObject& object) {
        Driver* found = object.getComponent<Driver>();
        if (found == nullptr) throw std::logic_error("no Driver on " + object.name());
        return *found;
    }

    static Opponent& opponentOf(engine::GameObject& object) {
        Opponent* found = object.getComponent<Opponent>();
        if (found == nullptr) throw std::logic_error("no Opponent on " + object.name());
        return *found;
    }

    // A box on the "Player" layer with a Player on it, registered as the racing player.
    engine::GameObject& player(const glm::vec3& position, const glm::vec3& velocity = glm::vec3(0.0f)) {
        engine::GameObject& object = racerBody("Player", "Player", position, velocity);
        GameplayData::Player = &object.addComponent<Player>();
        return object;
    }

    // A car-sized body on the named layer held at a velocity by a Driver.
    engine::GameObject& racerBody(const std::string& name, const char* layer, const glm::vec3& position,
                                  const glm::vec3& velocity) {
        engine::GameObject& object = scene->createObject(name);
        object.transform().setPosition(position);
        RacerBodySettings bodySettings = racing.playerBody;  // the player's body, on the given layer
        bodySettings.layer = layer;
        PlayerFactory::setUpBody(object, bodySettings);
        object.addComponent<Driver>().velocity = velocity;
        return object;
    }

    // The player's real racer, built by its factory and routed as the racer registry routes it,
    // started by StartRace at `at` with the race values of the shipped configuration.
    Player& startRealPlayer(const glm::vec3& at) {
        realPlayer = &PlayerFactory::createPlayer(*scene, "Racer", ::GameCategory::Vehicle, racing.playerBody,
                                                  racing.player, at);
        routeRacer(realPlayer, true);
        GameplayData::Player = realPlayer;
        GameplayData::SpeedNormalPlayer = 50.0f;
        GameplayData::SpeedMaxPlayer = 100.0f;
        GameplayData::AccelPlayerFw = 20.0f;
        GameplayData::AccelPlayerBw = -50.0f;
        GameplayData::TurboSpeedInc = 40.0f;
        GameplayData::ComboSpeedInc = 4.0f;
        GameplayData::HitSpeedDec = -10.0f;
        GameplayData::HitDuration = 0.5f;
        GameplayData::DistSlipsteam = 10.0f;
        GameplayData::MaxCombos = 20;
        static const std::vector<float> times{30.0f};
        RaceSetup setup = testing_support::fixtureRaceSetup(realPlayer, &times);
        setup.gameDirection = GameplayData::GameDirection;
        setup.gameStaticType = GameplayData::GameStaticType;
        setup.shots = GameplayData::Shots;
        EventManager::OnStartRace(setup);
        return *realPlayer;
    }

    // The handlers the racer registry routes to the racing Player.
    static void routeRacer(Player* p, bool on) {
        if (on) {
            EventManager::StartRace.subscribe(p, &Character::StartRunningHandler);
            EventManager::EndRace.subscribe(p, &Character::EndRunningHandler);
            EventManager::PlayerChangeLane.subscribe(p, &Player::ChangeLaneHandler);
            EventManager::Pause.subscribe(p, &Player::PauseHandler);
            EventManager::Resume.subscribe(p, &Player::ResumeHandler);
            EventManager::ShotHitPlayer.subscribe(p, &Player::ShotHitPlayerHandler);
        } else {
            EventManager::StartRace.unsubscribe(p, &Character::StartRunningHandler);
            EventManager::EndRace.unsubscribe(p, &Character::EndRunningHandler);
            EventManager::PlayerChangeLane.unsubscribe(p, &Player::ChangeLaneHandler);
            EventManager::Pause.unsubscribe(p, &Player::PauseHandler);
            EventManager::Resume.unsubscribe(p, &Player::ResumeHandler);
            EventManager::ShotHitPlayer.unsubscribe(p, &Player::ShotHitPlayerHandler);
        }
    }

    // A ramp: a box on the "Ramp" layer that stays where it is put.
    engine::GameObject& ramp(Lane* lane, float z) {
        engine::GameObject& object = scene->createObject("Ramp");
        object.setLayer(world().layerFromName("Ramp"));
        object.transform().setPosition({lane->Pos(), 0.0f, z});
        auto& box = object.addComponent<engine::BoxCollider>();
        box.setSize({3.0f, 2.0f, 6.0f});
        box.setCenter({0.0f, 1.0f, 0.0f});
        return object;
    }

    engine::PhysicsWorld& world() { return scene->getOrAddSystem<engine::PhysicsWorld>(); }
    static engine::Rigidbody& body(Opponent& o) { return *o.rb; }
    static float x(const Opponent& o) { return o.rb->position().x; }
    static float z(const Opponent& o) { return o.rb->position().z; }
    void step(int count = 1) { frames(count, 0.02); }
    // Runs steps until the condition holds, at most `limit`; true if it came.
    template <class Condition>
    bool stepUntil(Condition condition, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            step();
        }
        return condition();
    }

    content::RacingSettings racing;
    OpponentSettings settings;
    LaneManager* lanes = nullptr;
    Player* realPlayer = nullptr;
    TrafficRecorder* recorder = nullptr;
    int count = 0;
};

}  // namespace traffic_test
