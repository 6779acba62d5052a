// A traffic racer: drives its lane at the traffic speed of its kind, steers around ramps and slow
// traffic ahead, obeys the lane manager's random orders behind a blinking indicator, shoots at a
// player who rides its slipstream, slides or is pushed when hit, and blows up when it cannot.
#pragma once

#include <glm/vec3.hpp>

#include "game/events/BoostEventArgs.h"
#include "game/events/CollisionEventArgs.h"
#include "game/events/LaneEventArgs.h"
#include "game/events/SpawnEventArgs.h"
#include "game/racers/Character.h"
#include "game/racers/OpponentSettings.h"

class ItemSlipsteam;
namespace engine {
class PhysicsWorld;
}

class Opponent : public Character {
public:
    enum class OpponentBehaviour { Normal = 0, Slow = 1 };
    enum class RandomLaneState { None = 0, Preparing = 1, Moving = 2 };
    enum class Indicator { None = 0, Left = 1, Right = 2 };

    OpponentBehaviour behaviour = OpponentBehaviour::Normal;   // set by the pool: Slow for Opponent_Slow
    engine::Transform* shotParticleParent = nullptr;           // the muzzle: first descendant tagged "Shot"
    int playerLayer = -1, opponentLayer = -1, rampLayer = -1;  // numbers of the layers of those names
    uint32_t probeMask = 0;                                    // the danger probes see ramps and opponents
    const engine::PhysicsWorld* physics = nullptr;             // the scene's world, found at init
    RandomLaneState randomLaneState = RandomLaneState::None;
    Lane* nextRandomLane = nullptr;   // lane of the planned change
    float randomLaneT = 0.0f;         // race time the planned change was decided
    float prepareRandomLaneT = 1.2f;  // seconds of indicator before a prepared change starts
    float minDistRandomLane = 80.0f;  // window ahead of the player for obeying a random order
    float maxDistRandomLane = 160.0f;
    ItemSlipsteam* itemSlipsteam = nullptr;  // the slipstream marker among the descendants
    bool canShoot = false;                   // this opponent may shoot during this run
    float lastShotTime = 0.0f;               // race time of the last shot, or the reference for the next
    float timeBetweenShots = 2.0f;           // seconds
    float delayShotsSlipsteam = 1.0f;        // seconds added to the next shot when a combo begins
    float shotChance = 0.5f;                 // share of runs in which the opponent may shoot, in tenths
    const glm::vec3 fw{0, 0, 1}, bw{0, 0, -1}, zero{0, 0, 0}, right{1, 0, 0}, left{-1, 0, 0};
    bool initialized = false;                           // one-time lookups done
    engine::GameObject* lightIndicatorLeft = nullptr;   // lamp tagged "IndicatorLeft"
    engine::GameObject* lightIndicatorRight = nullptr;  // lamp tagged "IndicatorRight"
    Indicator flashingIndicator = Indicator::None;      // indicator blinking now
    float indicatorTime = 0.0f;                         // race time of its last toggle

    // Probes and blinking (scene settings; the defaults are the game's).
    float dangerAheadLength = 40.0f;    // reach of the forward ray
    float forceChangeDistance = 30.0f;  // danger nearer than this moves the opponent at once
    float dangerSideLength = 3.5f;      // reach of the side rays
    float dangerRayHeight = 0.3f;       // world Y of the forward ray
    float indicatorBlinkTime = 0.25f;   // seconds between toggles

    // Copies the tuning of a settings record into this opponent (not the body: see OpponentFactory).
    void applySettings(const OpponentSettings& settings);

    // For the renderer: which indicator blinks and whether its lamp is lit this frame.
    Indicator FlashingIndicator() const { return flashingIndicator; }
    bool IndicatorLit() const;
    bool Wrecked() const { return wrecked; }

    // Racer steps.
    using Character::StartRunningHandler;
    // Opponents start on their own spawn, not on the race start: this one does nothing.
    void StartRunningHandler(void* sender, StartRaceEventArgs& args) override;
    void StartRunningHandler(void* sender, SpawnOpponentEventArgs& args);
    void EndRunningHandler(void* sender, EventArgs& args) override;
    void initSpeed() override;
    void updateTargetSpeed() override;
    void updateKinematics() override;
    void updateForward(glm::vec3& force) override;

    // Event handlers.
    void opponentRandomChangeLaneHandler(void* sender, OpponentRandomChangeLaneEventArgs& args);
    void GetItemSlipSteamHandler(void* sender, GetItemSlipSteamEventArgs& args);
    void PlayerHitHandler(void* sender, PlayerHitEventArgs& args);
    void PlayerHitEndedHandler(void* sender, EventArgs& args);
    void EnableTurboHandler(void* sender, EventArgs& args);
    void DisableTurboHandler(void* sender, EventArgs& args);
    void EnableSlipSteamHandler(void* sender, EventArgs& args);
    void InitializeOpponentHandler(void* sender, InitializeOpponentEventArgs& args);

    // Probes: the distance to a ramp or slow opponent ahead (-1 when none), and whether the
    // neighbouring lanes are taken.
    float dangerAhead() const;
    bool worthAvoiding(const engine::GameObject& other) const;  // a ramp or a slow car ahead
    bool dangerRight() const;
    bool dangerLeft() const;

    void startRandomLane(Lane* target, bool force);
    void hit(bool leftHit, bool backHit, bool otherIsPlayer, const glm::vec3& contactPoint,
             engine::Transform* myTransform);

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;

private:
    void init();
    void subscribe();
    void unsubscribe();
    float kindSpeed() const;  // traffic speed of this opponent's kind, always 0 or more
    float directionSign() const;
    void updateShots();
    void avoidFrontDanger();
    void updateRandomLane();
    void updateIndicators();
    void setIndicator(Indicator side);
    void switchIndicatorsOff();
    void hitSide(bool leftHit);
    void hitBack(bool leftHit, bool otherIsPlayer);
    void explode(bool otherIsPlayer, const glm::vec3& point);
    bool sideBlocked(const glm::vec3& direction) const;
    engine::Routine wreck(float force, glm::vec3 point, float radius, float upwardsModifier,
                          float forwardPush);

    bool spawnSubscribed = false;  // still waiting for the SpawnOpponent of its own placement
    bool wrecked = false;          // blown up this run: contacts no longer count
};
