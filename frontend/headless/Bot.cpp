#include "frontend/headless/Bot.h"

#include "game/events/EventManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameplayData.h"
#include "game/racers/Lane.h"
#include "game/racers/Player.h"

namespace frontend {
namespace {
constexpr int fingerId = 7;
constexpr glm::vec3 forward{0.0f, 0.0f, 1.0f};
}  // namespace

void Bot::tap(bool left) {
    const float x = static_cast<float>(engine::Input::screenWidth()) * (left ? 0.25f : 0.75f);
    const float y = static_cast<float>(engine::Input::screenHeight()) * 0.5f;
    engine::Input::touchBegan(fingerId, {x, y});
    engine::Input::touchEnded(fingerId, {x, y});
    cooldown = framesBetweenTaps;
    ++tapCount;
}

void Bot::readRoad(const glm::vec3& racerPos, float racerSpeed, int current) {
    const engine::PhysicsWorld* physics = scene().system<engine::PhysicsWorld>();
    view = {};
    if (!physics) return;
    const uint32_t opponents = physics->layerMask({"Opponent"});
    const uint32_t rewards = physics->layerMask({"Item", "Ramp"});
    // Only the racer's lane and its two neighbours can be chosen, so only they are read.
    for (int i = std::max(0, current - 1); i <= std::min(4, current + 1); ++i) {
        LaneView& lane = view[static_cast<size_t>(i)];
        const float x = Lane::At(i)->Pos();
        // From a little behind the racer, so a car alongside counts as in the way.
        const glm::vec3 origin{x, racerPos.y + 0.6f, racerPos.z - 3.0f};
        engine::RaycastHit hit;
        float opponentAt = std::numeric_limits<float>::infinity();
        if (opponents && physics->raycast(origin, forward, lookAhead, opponents, hit)) {
            opponentAt = hit.distance;
            lane.opponent = hit.distance - 3.0f;
            const float theirSpeed = hit.rigidbody ? hit.rigidbody->velocity().z : 0.0f;
            lane.closingSpeed = std::max(0.0f, racerSpeed - theirSpeed);
            lane.blockedBeside = lane.opponent < 2.5f;
        }
        // A reward behind the car ahead counts for nothing (laneScore), so the cast need not look
        // past the car.
        if (rewards && physics->raycast(origin, forward, lookAhead, rewards, hit,
                                        engine::QueryTriggerInteraction::Collide, opponentAt))
            lane.reward = hit.distance - 3.0f;
    }
}

float Bot::laneScore(int lane, int current) const {
    const LaneView& v = view[static_cast<size_t>(lane)];
    // Staying: the racer can wait until the car ahead is close enough to slipstream and still get
    // out. Moving over: the new lane needs room for the whole change and a margin.
    const float room = lane == current ? v.closingSpeed * laneChangeTime + safetyMargin
                                       : v.closingSpeed * laneChangeTime * 2.0f + safetyMargin * 1.5f;
    float score = 0.0f;
    if (v.blockedBeside && lane != current) score -= 2000.0f;
    if (v.opponent < room) {
        score -= 1000.0f - v.opponent;
    } else if (v.opponent < lookAhead) {
        // A car ahead with room to spare: a slipstream to come.
        score += 40.0f - 0.2f * v.opponent;
    }
    if (v.reward < v.opponent) score += 60.0f - 0.3f * v.reward;
    if (lane == current) score += 8.0f;                      // no needless swerves
    score -= 2.0f * static_cast<float>(std::abs(lane - 2));  // the middle leaves room both ways
    return score;
}

void Bot::onEnable() {
    EventManager::StartTutorialState.subscribe(this, &Bot::startTutorialStateHandler);
}

void Bot::onDisable() {
    EventManager::StartTutorialState.unsubscribe(this, &Bot::startTutorialStateHandler);
}

void Bot::startTutorialStateHandler(void*, StartTutorialStateEventArgs& args) {
    tutorialState = args.State();
    promptFrames = 0;
}

bool Bot::followTutorial() {
    if (!GameplayData::TutorialActive) {
        tutorialState = TutorialState::None;
        return false;
    }
    if (tutorialState == TutorialState::FreeInput) return false;  // the turbo runs: drive as usual
    if (++promptFrames < tutorialReadFrames) return true;
    switch (tutorialState) {
        case TutorialState::WaitInputLeft:
            tap(true);
            break;
        case TutorialState::WaitInputRight:
            tap(false);
            break;
        case TutorialState::WaitInputLeftOrRight: {
            const Player* racer = GameplayData::Player;
            const int lane = racer ? Lane::IndexOf(racer->NewLane()) : 2;
            tap(lane > 0);
            break;
        }
        default:
            return true;  // blocked: nothing to press
    }
    promptFrames = 0;
    return true;
}

void Bot::update() {
    if (!plays) return;
    if (cooldown > 0) {
        --cooldown;
        return;
    }
    if (GameplayData::GameplayState != RaceState::Racing) return;
    if (followTutorial() || !steers) return;
    Player* racer = GameplayData::Player;
    if (!racer || !racer->rb || !racer->running || racer->IsChangingLane() || racer->lift || racer->jump)
        return;
    const int current = Lane::IndexOf(racer->NewLane());
    if (current < 0) return;

    readRoad(racer->transform().position(), racer->rb->velocity().z, current);
    int best = current;
    float bestScore = laneScore(current, current);
    for (int lane : {current - 1, current + 1}) {
        if (lane < 0 || lane > 4) continue;
        const float score = laneScore(lane, current);
        if (score > bestScore) {
            best = lane;
            bestScore = score;
        }
    }
    if (best != current) tap(best < current);
}

}  // namespace frontend
