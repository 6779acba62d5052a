// The traffic racer's run: start on its spawn, driving, danger probes, planned lane changes with
// the indicator, shots, contacts and hits, and the wreck.
#include "game/racers/Opponent.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/ItemSlipsteam.h"
#include "game/racers/Player.h"

namespace {

// The first descendant (not the root itself), inactive ones included, in hierarchy order.
engine::GameObject* findTaggedBelow(const engine::Transform& root, const std::string& tag) {
    // Each child is tested before its own descendants, and its whole subtree before the next
    // sibling.
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().compareTag(tag)) return &child->gameObject();
        if (engine::GameObject* found = findTaggedBelow(*child, tag)) return found;
    }
    return nullptr;
}

// Probes start this far outside the opponent's own box, so they never report the box itself.
constexpr float probeSkin = 0.05f;

}  // namespace

// The two random-lane distances set here are replaced when an InitializeOpponent event arrives.
void Opponent::applySettings(const OpponentSettings& s) {
    dangerAheadLength = s.dangerAheadLength;
    forceChangeDistance = s.forceChangeDistance;
    dangerSideLength = s.dangerSideLength;
    dangerRayHeight = s.dangerRayHeight;
    indicatorBlinkTime = s.indicatorBlinkTime;
    prepareRandomLaneT = s.prepareRandomLaneT;
    minDistRandomLane = s.minDistRandomLane;
    maxDistRandomLane = s.maxDistRandomLane;
    timeBetweenShots = s.timeBetweenShots;
    delayShotsSlipsteam = s.delayShotsSlipsteam;
    shotChance = s.shotChance;
}

// Reads the lamp's actual state, so the answer alternates with the blinking and is false in the
// dark half. A lamp that was not found counts as dark.
bool Opponent::IndicatorLit() const {
    if (flashingIndicator == Indicator::Left) return lightIndicatorLeft && lightIndicatorLeft->activeSelf();
    if (flashingIndicator == Indicator::Right)
        return lightIndicatorRight && lightIndicatorRight->activeSelf();
    return false;
}

// Lifecycle -------------------------------------------------------------------------------------

void Opponent::init() {
    // onEnable runs again each time the object is reused; the lookups below are needed only the
    // first time.
    if (initialized) return;
    initialized = true;
    findParts();
    if (engine::GameObject* muzzle = findTaggedBelow(transform(), "Shot"))
        shotParticleParent = &muzzle->transform();
    const auto& world = scene().getOrAddSystem<engine::PhysicsWorld>();
    // The layer names are resolved once, so that contacts and probes later compare plain numbers.
    playerLayer = world.layerFromName("Player");
    opponentLayer = world.layerFromName("Opponent");
    rampLayer = world.layerFromName("Ramp");
    // The probes see ramps and other opponents only; the player's racer is not in this mask.
    probeMask = world.layerMask({"Ramp", "Opponent"});
    physics = &world;
    itemSlipsteam = gameObject().getComponentInChildren<ItemSlipsteam>(true);
    // In a static race the lamp pointers stay null, which setIndicator and IndicatorLit both allow
    // for.
    if (GameplayData::GameDirection != ::GameDirection::Static) {
        lightIndicatorLeft = findTaggedBelow(transform(), "IndicatorLeft");
        lightIndicatorRight = findTaggedBelow(transform(), "IndicatorRight");
        switchIndicatorsOff();
    }
}

void Opponent::onEnable() {
    init();
    // The wreck of an earlier run switched the box off.
    if (myCollider) myCollider->setEnabled(true);
    if (rb) rb->setUseGravity(false);
    subscribe();
}

void Opponent::onDisable() {
    unsubscribe();
}

void Opponent::subscribe() {
    EventManager::SpawnOpponent.subscribe(this, &Opponent::StartRunningHandler);
    // Records that the spawn handler is registered, because StartRunningHandler removes it again
    // by itself as soon as it has answered.
    spawnSubscribed = true;
    EventManager::EndRace.subscribe(this, &Opponent::EndRunningHandler);
    EventManager::OpponentRandomChangeLane.subscribe(this, &Opponent::opponentRandomChangeLaneHandler);
    EventManager::Pause.subscribe(this, &Opponent::PauseHandler);
    EventManager::Resume.subscribe(this, &Opponent::ResumeHandler);
    EventManager::GetItemSlipSteam.subscribe(this, &Opponent::GetItemSlipSteamHandler);
    EventManager::PlayerHit.subscribe(this, &Opponent::PlayerHitHandler);
    EventManager::PlayerHitEnded.subscribe(this, &Opponent::PlayerHitEndedHandler);
    EventManager::EnableTurbo.subscribe(this, &Opponent::EnableTurboHandler);
    EventManager::DisableTurbo.subscribe(this, &Opponent::DisableTurboHandler);
    EventManager::EnableSlipSteam.subscribe(this, &Opponent::EnableSlipSteamHandler);
    EventManager::InitializeOpponent.subscribe(this, &Opponent::InitializeOpponentHandler);
}

void Opponent::unsubscribe() {
    // An opponent already started has dropped this subscription, so it is removed only if still
    // there.
    if (spawnSubscribed) EventManager::SpawnOpponent.unsubscribe(this, &Opponent::StartRunningHandler);
    spawnSubscribed = false;
    EventManager::EndRace.unsubscribe(this, &Opponent::EndRunningHandler);
    EventManager::OpponentRandomChangeLane.unsubscribe(this, &Opponent::opponentRandomChangeLaneHandler);
    EventManager::Pause.unsubscribe(this, &Opponent::PauseHandler);
    EventManager::Resume.unsubscribe(this, &Opponent::ResumeHandler);
    EventManager::GetItemSlipSteam.unsubscribe(this, &Opponent::GetItemSlipSteamHandler);
    EventManager::PlayerHit.unsubscribe(this, &Opponent::PlayerHitHandler);
    EventManager::PlayerHitEnded.unsubscribe(this, &Opponent::PlayerHitEndedHandler);
    EventManager::EnableTurbo.unsubscribe(this, &Opponent::EnableTurboHandler);
    EventManager::DisableTurbo.unsubscribe(this, &Opponent::DisableTurboHandler);
    EventManager::EnableSlipSteam.unsubscribe(this, &Opponent::EnableSlipSteamHandler);
    EventManager::InitializeOpponent.unsubscribe(this, &Opponent::InitializeOpponentHandler);
}

// Run start and end ----------------------------------------------------------------------------

void Opponent::StartRunningHandler(void* /*sender*/, StartRaceEventArgs& /*args*/) {}

void Opponent::StartRunningHandler(void* /*sender*/, SpawnOpponentEventArgs& args) {
    // Only the opponent placed since the last spawn is still listening; it answers once.
    EventManager::SpawnOpponent.unsubscribe(this, &Opponent::StartRunningHandler);
    spawnSubscribed = false;

    // A spawn event without a lane puts the car in the middle.
    Lane* lane = args.LaneIni() != nullptr ? args.LaneIni() : Lane::Middle();
    // Equal lanes mean that no change is under way, so the car starts by holding its lane.
    currentLane = newLane = lane;
    // A pause in an earlier run may have left the body kinematic; it is released before initSpeed
    // sets its velocity.
    if (rb) rb->setIsKinematic(false);

    using C = engine::RigidbodyConstraints;
    const ::GameDirection direction = GameplayData::GameDirection;
    // Only the model is turned round for oncoming traffic. The body keeps facing +Z, which is why
    // the driving code works with a direction sign.
    const float yaw = direction == ::GameDirection::Backward ? 180.0f : 0.0f;
    if (modelRoot) modelRoot->setRotation(engine::quatFromEuler(glm::vec3(0.0f, yaw, 0.0f)));
    // Parked cars are fixed completely. Moving ones keep their height and cannot be tipped over by
    // contacts until wreck lifts the constraints.
    if (rb)
        rb->setConstraints(direction == ::GameDirection::Static ? C::FreezeAll
                                                                : C::FreezePositionY | C::FreezeRotation);

    // The object may carry a half-finished plan from its last run; the state, the target and the
    // lamps are cleared together so that they agree.
    randomLaneState = RandomLaneState::None;
    nextRandomLane = nullptr;
    switchIndicatorsOff();
    if (itemSlipsteam) itemSlipsteam->StartItem();
    lastCollisionTime = 0.0f;
    lastCollisionObj = nullptr;
    wrecked = false;
    if (shadow != nullptr) shadow->setActive(true);  // a wreck of an earlier run left it off

    initSpeed();

    // The chance is rounded to tenths: 0.3 gives 3, so the draws 0, 1 and 2 out of 0 to 9 allow
    // shooting. A chance of 0.25 also rounds up to 3.
    const int tenths = static_cast<int>(std::lround(shotChance * 10.0f));
    canShoot = !GameplayData::IsTurboEnabled && engine::Random::range(0, 10) < tenths;
    // Three quarters of the interval count as already past: with 4 s between shots the first can
    // come after 1 s.
    lastShotTime = GameplayData::RaceTime - 0.75f * timeBetweenShots;

    running = true;
    smoothingPause = false;
}

void Opponent::EndRunningHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Clearing the flag stops the driving steps in fixedUpdate; the body is neither braked nor
    // frozen here.
    running = false;
}

float Opponent::kindSpeed() const {
    return behaviour == OpponentBehaviour::Slow ? GameplayData::SpeedIniSlowTraffic
                                                : GameplayData::SpeedIniTraffic;
}

float Opponent::directionSign() const {
    // A static race counts as positive, like a forward one.
    return GameplayData::GameDirection == ::GameDirection::Backward ? -1.0f : 1.0f;
}

void Opponent::initSpeed() {
    accelFw = GameplayData::AccelOpponentFw;
    accelBw = GameplayData::AccelOpponentBw;
    accelChangeLaneX = 200.0f;
    accelChangeLaneEndX = 50.0f;
    rotCoef = 0.005f;
    const float s = kindSpeed();
    if (GameplayData::GameDirection == ::GameDirection::Backward) {
        // Oncoming cars start at full speed toward -Z. The others start at rest and are brought up
        // to speed by updateForward.
        targetSpeed = -s;
        if (rb) rb->setVelocity(glm::vec3(0.0f, 0.0f, -s));
    } else {
        targetSpeed = s;
        if (rb) rb->setVelocity(zero);
    }
}

// Physics step ---------------------------------------------------------------------------------

void Opponent::fixedUpdate() {
    // The order matters: a probe may start a plan, updateRandomLane may turn it into a lane
    // change, and the target speed then includes the boost of that change before the forces are
    // worked out in the same step.
    if (GameplayData::Playing() && !GameplayData::Pause() && running) {
        updateShots();
        avoidFrontDanger();
        updateRandomLane();
        if (itemSlipsteam) itemSlipsteam->UpdateItem();
        updateTargetSpeed();
        updateKinematics();
    }
    // Stands outside the driving condition, so a lamp can still be switched off after the run. Its
    // blinking follows the race clock and stops when that clock does.
    if (GameplayData::GameDirection != ::GameDirection::Static) updateIndicators();
}

void Opponent::updateTargetSpeed() {
    // The lane-change boost goes along the direction of travel: oncoming traffic speeds up toward
    // -Z while it changes lane, as traffic going our way speeds up toward +Z.
    const float k = directionSign();
    // With a kind speed of 60 and the default boost of 100, oncoming traffic aims at -60 on its
    // lane and at -160 while changing; forward traffic aims at 60 and 160.
    targetSpeed = k * kindSpeed() + (IsChangingLane() ? k * draftSpeedInc : 0.0f);
}

void Opponent::updateKinematics() {
    if (rb == nullptr) return;
    const float dt = engine::Time::deltaTime();
    glm::vec3 force = zero;
    // A smooth pause replaces both driving and steering, so nothing works against the braking.
    if (smoothingPause) {
        force = smoothPauseForce(rb->velocity(), dt);
    } else {
        updateForward(force);
        updateLane(force);
    }
    // The oncoming model faces the other way, so the turn needs the opposite sign to lean into the
    // lane change.
    applyForceAndTurn(force, directionSign() * rotCoef);
}

void Opponent::updateForward(glm::vec3& force) {
    const float dt = engine::Time::deltaTime();
    const float vz = rb->velocity().z;
    // Scales the push toward the target speed during a lane change; the easing off above the
    // target is not scaled.
    const float f = IsChangingLane() ? accelChangeLaneFactorZ : 1.0f;
    switch (GameplayData::GameDirection) {
        case ::GameDirection::Forward:
            // For a target of 60 the car accelerates up to and including 60, coasts between 60 and
            // 61, and brakes from 61 on. The gap keeps it from switching between the two at every
            // step.
            if (targetSpeed >= vz)
                force.z = accelFw * f * dt;
            else if (vz >= targetSpeed + 1.0f)
                force.z = accelBw * dt;
            break;
        case ::GameDirection::Backward:
            if (targetSpeed > vz) {
                // Driving toward -Z faster than the target: ease off, with a dead band of 1.
                if (vz <= targetSpeed - 1.0f) force.z = 14.0f * dt;
            } else {
                // A car that stands still or was knocked toward +Z is first driven back with a
                // fixed 100, scaled like the normal acceleration.
                const float a = vz >= 0.0f ? -100.0f : accelFw;
                force.z = f * a * dt;
            }
            break;
        case ::GameDirection::Static:
            break;
    }
}

void Opponent::updateShots() {
    if (GameplayData::Shots != ::GameShots::On || !canShoot || GameplayData::ComboAmount <= 0) return;
    // lastShotTime can lie in the future after EnableSlipSteamHandler. The difference is then
    // negative and the car holds its fire.
    if (GameplayData::RaceTime - lastShotTime <= timeBetweenShots) return;
    lastShotTime = GameplayData::RaceTime;
    EventManager::OnOpponentShot(shotParticleParent);
}

// Danger ahead -----------------------------------------------------------------------------------

float Opponent::dangerAhead() const {
    // A negative result stands for nothing to avoid; avoidFrontDanger ignores everything that is
    // not above zero.
    if (myCollider == nullptr || rb == nullptr) return -1.0f;
    const bool forward = GameplayData::GameDirection == ::GameDirection::Forward;
    glm::vec3 origin = rb->position() + myCollider->center();
    // The height is a fixed world height and does not follow the box.
    origin.y = dangerRayHeight;
    // A box 4 long puts the start 2.05 from its centre, just outside its front face.
    const float reach = myCollider->size().z * 0.5f + probeSkin;
    origin.z += forward ? reach : -reach;
    const glm::vec3& direction = forward ? fw : bw;
    // Only a ramp or a slow car counts: when neither lies along the ray, the nearest hit does not
    // matter and the exact cast is skipped.
    auto counts = [this](const engine::GameObject& other) { return worthAvoiding(other); };
    if (physics == nullptr ||
        !physics->mayHitAlongRay(origin, direction, dangerAheadLength, probeMask, counts))
        return -1.0f;
    engine::RaycastHit hit;
    // The cast reports the nearest hit only. If a car of normal speed stands before a ramp, the
    // first test passes but the final check turns the hit down.
    if (!physics->raycast(origin, direction, dangerAheadLength, probeMask, hit)) return -1.0f;
    const engine::GameObject* other = hit.transform ? &hit.transform->gameObject() : hit.gameObject;
    if (other == nullptr) return -1.0f;
    return worthAvoiding(*other) ? hit.distance : -1.0f;
}

bool Opponent::worthAvoiding(const engine::GameObject& other) const {
    if (other.layer() == rampLayer) return true;
    // Ramps were settled by their layer above; of the cars only the slow kind counts, so one of
    // normal speed ahead never causes a lane change.
    const auto* ahead = other.getComponent<Opponent>();
    return ahead != nullptr && ahead->behaviour == OpponentBehaviour::Slow;
}

bool Opponent::sideBlocked(const glm::vec3& direction) const {
    if (myCollider == nullptr || rb == nullptr) return false;
    const glm::vec3 origin =
        rb->position() + myCollider->center() + direction * (myCollider->size().x * 0.5f + probeSkin);
    engine::RaycastHit hit;
    return physics != nullptr && physics->raycast(origin, direction, dangerSideLength, probeMask, hit);
}

bool Opponent::dangerRight() const {
    return sideBlocked(right);
}

bool Opponent::dangerLeft() const {
    return sideBlocked(left);
}

void Opponent::avoidFrontDanger() {
    // A plan under way is not questioned again until updateRandomLane has finished it.
    if (randomLaneState != RandomLaneState::None) return;
    if (GameplayData::GameDirection == ::GameDirection::Static) return;
    const float d = dangerAhead();
    if (d <= 0.0f) return;
    InputAction side = InputAction::None;
    // The coin decides which side is tried first. The other side is the fallback, and when both
    // are blocked the car keeps its lane and probes again on the next step.
    if (engine::Random::range(0, 2) == 1) {
        if (!dangerLeft())
            side = InputAction::Left;
        else if (dangerRight())
            return;
        else
            side = InputAction::Right;
    } else if (dangerRight()) {
        if (dangerLeft()) return;
        side = InputAction::Left;
    } else {
        side = InputAction::Right;
    }
    // A danger nearer than forceChangeDistance leaves no time for signalling, so the change starts
    // at once. In an edge lane the neighbour can be the lane itself; the plan then ends without
    // any movement or indicator.
    startRandomLane(onNextLane(currentLane, side), d < forceChangeDistance);
}

// Planned lane changes -----------------------------------------------------------------------------

void Opponent::startRandomLane(Lane* target, bool force) {
    if (target == nullptr) return;  // no lane manager answered: nothing to plan
    randomLaneState = RandomLaneState::Preparing;
    nextRandomLane = target;
    // The signalling time is measured from here by updateRandomLane.
    randomLaneT = GameplayData::RaceTime;
    if (force) {
        // With force the plan skips Preparing, but it still passes through Moving so that it is
        // closed in the usual way.
        randomLaneState = RandomLaneState::Moving;
        changeLane(target);
    }
}

// Carries a plan from Preparing, where the car only signals, to Moving, where it steers, and back
// to None once the current lane equals the target. Only then can a new danger or order start
// another plan.
void Opponent::updateRandomLane() {
    if (randomLaneState == RandomLaneState::Preparing) {
        if (GameplayData::RaceTime - randomLaneT > prepareRandomLaneT) {
            randomLaneState = RandomLaneState::Moving;
            changeLane(nextRandomLane);
        }
    } else if (randomLaneState == RandomLaneState::Moving && !IsChangingLane()) {
        randomLaneState = RandomLaneState::None;
    }
}

void Opponent::opponentRandomChangeLaneHandler(void* /*sender*/, OpponentRandomChangeLaneEventArgs& args) {
    // The order goes to all opponents, and the first to accept it marks it done for the rest. A
    // car already changing, or already on the wanted lane, leaves it to another.
    if (args.Done() || IsChangingLane() || currentLane == args.NewLane()) return;
    // A wreck cannot obey, and a planned change under way keeps its indicator honest: neither
    // takes the order, so it goes on to an opponent that can follow it.
    if (!running || randomLaneState != RandomLaneState::None) return;
    if (GameplayData::Player == nullptr) return;
    const float dz = transform().position().z - GameplayData::Player->transform().position().z;
    // Both limits are exclusive and measured from the player along +Z: with 20 and 60 a car 40
    // ahead qualifies, while one 10 ahead or behind the player does not.
    if (!(minDistRandomLane < dz && dz < maxDistRandomLane)) return;
    if (GameplayData::GameDirection == ::GameDirection::Forward) startRandomLane(args.NewLane(), false);
    // Set in every direction, so outside a forward race the order is used up without a lane
    // change.
    args.setDone(true);
}

// Indicators -------------------------------------------------------------------------------------

void Opponent::setIndicator(Indicator side) {
    // Setting both lamps from one value means that they are never lit together; None darkens both.
    if (lightIndicatorLeft) lightIndicatorLeft->setActive(side == Indicator::Left);
    if (lightIndicatorRight) lightIndicatorRight->setActive(side == Indicator::Right);
}

void Opponent::switchIndicatorsOff() {
    setIndicator(Indicator::None);
    flashingIndicator = Indicator::None;
}

void Opponent::updateIndicators() {
    if (randomLaneState != RandomLaneState::None) {
        // The side is chosen once per plan. currentLane moves on during the change and finally
        // equals the target, so comparing again later would lose the side.
        if (flashingIndicator == Indicator::None) {
            if (nextRandomLane == nullptr || currentLane == nullptr) return;
            if (nextRandomLane->Pos() < currentLane->Pos())
                flashingIndicator = Indicator::Left;
            else if (nextRandomLane->Pos() > currentLane->Pos())
                flashingIndicator = Indicator::Right;
            else
                return;
            setIndicator(flashingIndicator);
            indicatorTime = GameplayData::RaceTime;
        } else if (GameplayData::RaceTime - indicatorTime > indicatorBlinkTime) {
            engine::GameObject* lamp =
                flashingIndicator == Indicator::Left ? lightIndicatorLeft : lightIndicatorRight;
            if (lamp) lamp->setActive(!lamp->activeSelf());
            indicatorTime = GameplayData::RaceTime;
        }
    } else if (flashingIndicator != Indicator::None) {
        switchIndicatorsOff();
    }
}

// Contacts and hits ------------------------------------------------------------------------------

void Opponent::onCollisionEnter(const engine::Collision& collision) {
    // The contact count is checked because the first contact is read below.
    if (wrecked || collision.gameObject == nullptr || collision.contactCount() == 0) return;
    engine::GameObject* other = collision.gameObject;
    const int layer = other->layer();
    if (layer != playerLayer && layer != opponentLayer) return;
    // Asked only after the layer test, so that touching a ramp does not replace the last contact
    // with a racer.
    if (!acceptContact(other)) return;

    const glm::vec3 n = collision.getContact(0).normal;
    const bool leftHit = leftHitFromNormal(n);
    // A normal of (0.6, 0, 0.8) is a hit from behind and (0.9, 0, 0.4) one from the side. A
    // frontal contact with a negative z is handled as a side hit too.
    const bool backHit = n.z > 0.5f;
    hit(leftHit, backHit, layer == playerLayer, contactPointFromNormal(n), &transform());
}

void Opponent::onCollisionStay(const engine::Collision& collision) {
    if (wrecked) return;
    // Stuck against another body for longer than ten repeat windows: it blows up.
    if (GameplayData::RaceTime - lastCollisionTime <= 10.0f * timeIgnoreCollisionRepeated) return;
    const bool otherIsPlayer =
        collision.gameObject != nullptr && collision.gameObject->layer() == playerLayer;
    // The blast is placed one unit ahead of the body.
    explode(otherIsPlayer, (rb ? rb->position() : transform().position()) + transform().forward());
}

void Opponent::hit(bool leftHit, bool backHit, bool otherIsPlayer, const glm::vec3& contactPoint,
                   engine::Transform* myTransform) {
    const bool lightStatic = GameplayData::GameDirection == ::GameDirection::Static &&
                             GameplayData::GameStaticType == ::GameStaticType::Light;
    // A car in an edge lane that is struck from the road side has no lane left to be pushed into:
    // in the left lane a hit from the right wrecks it, while a hit from the left moves it one lane
    // over.
    const bool explodes = GameplayData::IsTurboEnabled || GameplayData::IsImmuneEnabled ||
                          (currentLane == Lane::Left() && !leftHit) ||
                          (currentLane == Lane::Right() && leftHit) || lightStatic;
    if (!explodes) {
        EventManager::OnOpponentHit(backHit, contactPoint, myTransform);
        if (backHit)
            hitBack(leftHit, otherIsPlayer);
        else
            hitSide(leftHit);
        return;
    }
    const glm::vec3 p = (rb ? rb->position() : transform().position()) + transform().forward();
    const glm::vec3 side = transform().right();
    glm::vec3 point;
    // A hit from behind favours neither side, so a coin decides where the blast sits. For other
    // hits it sits on the struck side and throws the wreck away from it.
    if (backHit)
        point = engine::Random::range(0, 2) == 1 ? p - side : p + side;
    else
        point = leftHit ? p - side : p + side;
    explode(otherIsPlayer, point);
}

void Opponent::hitSide(bool leftHit) {
    // Pushes the car away from the struck side and slows it. As an impulse, the effect on the
    // speed depends on the body's mass.
    if (rb) rb->addForce((leftHit ? 2000.0f : -2000.0f) * right - 1000.0f * fw, engine::ForceMode::Impulse);
    // The lane order follows the push, so that the steering does not pull the car back. changeLane
    // can still refuse it in the middle of another change.
    if (Lane* lane = onNextLane(currentLane, leftHit ? InputAction::Right : InputAction::Left))
        changeLane(lane);
}

void Opponent::hitBack(bool leftHit, bool otherIsPlayer) {
    // No lane is ordered here, so updateLane brings the car back from the sideways push. A blow
    // from the player drives it forward three times as hard as one from traffic.
    if (rb)
        rb->addForce((leftHit ? 1000.0f : -1000.0f) * right + (otherIsPlayer ? 3000.0f : 1000.0f) * fw,
                     engine::ForceMode::Impulse);
}

void Opponent::explode(bool otherIsPlayer, const glm::vec3& point) {
    // One blow-up per run: the contacts of the frame before the collider goes off do not count.
    wrecked = true;
    // A wreck thrown into the air would leave its shadow lying on the road.
    if (shadow != nullptr) shadow->setActive(false);
    // Announced before the wreck routine starts, while the constraints and the box are still those
    // of a driving car.
    EventManager::OnOpponentExplosion(&transform(), otherIsPlayer);
    startRoutine(wreck(30.0f, point, 5.0f, 1.0f, 60.0f));
}

// Frees the body, waits a frame, and only then throws it. The blast point is taken by value
// because the routine goes on after its caller has returned.
engine::Routine Opponent::wreck(float force, glm::vec3 point, float radius, float upwardsModifier,
                                float forwardPush) {
    if (rb) rb->setConstraints(engine::RigidbodyConstraints::None);
    co_await engine::NextFrame{};
    if (rb) {
        // A velocity change ignores the mass, so the forward push below adds the same 60 units per
        // second to a car of any weight.
        rb->addExplosionForce(force, point, radius, upwardsModifier, engine::ForceMode::VelocityChange);
        rb->addForce(fw * forwardPush, engine::ForceMode::VelocityChange);
    }
    // From here the wreck no longer touches other racers; onEnable switches the box on again for
    // the next run.
    if (myCollider) myCollider->setEnabled(false);
    // Cleared last, so the driving steps go on through the frame of waiting.
    running = false;
}

// The slipstream marker and the shot clock ---------------------------------------------------------

void Opponent::GetItemSlipSteamHandler(void* /*sender*/, GetItemSlipSteamEventArgs& args) {
    // Every opponent hears the event; the id picks the one whose slipstream was taken.
    if (itemSlipsteam && args.EnemyID() == transform().instanceId()) itemSlipsteam->GetItem();
}

void Opponent::PlayerHitHandler(void* /*sender*/, PlayerHitEventArgs& args) {
    // Only a head-on hit dims the marker. The end of any hit colours it again, which changes
    // nothing if it was not dimmed.
    if (itemSlipsteam && args.FrontHit()) itemSlipsteam->UpdateMaterial(false);
}

void Opponent::PlayerHitEndedHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (itemSlipsteam) itemSlipsteam->UpdateMaterial(true);
}

void Opponent::EnableTurboHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (itemSlipsteam) itemSlipsteam->DisableObj();
    // The end of turbo does not give this back: the car stays unarmed until its next spawn draws
    // again.
    canShoot = false;
}

void Opponent::DisableTurboHandler(void* /*sender*/, EventArgs& /*args*/) {
    if (itemSlipsteam) {
        // The colour is set as well, because the marker may have been dimmed by a hit before it
        // was hidden.
        itemSlipsteam->EnableObj();
        itemSlipsteam->UpdateMaterial(true);
    }
}

void Opponent::EnableSlipSteamHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Dating the last shot ahead delays the next one by both times: with a delay of 2 s and 3 s
    // between shots, it comes after 5 s at the earliest.
    lastShotTime = GameplayData::RaceTime + delayShotsSlipsteam;
}

void Opponent::InitializeOpponentHandler(void* /*sender*/, InitializeOpponentEventArgs& args) {
    // These limits decide which opponents may accept the random orders whose timing LaneManager
    // takes from the same event.
    minDistRandomLane = args.DistMin();
    maxDistRandomLane = args.DistMax();
}
