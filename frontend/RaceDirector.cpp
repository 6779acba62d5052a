#include "frontend/RaceDirector.h"

#include "game/ads/RewardedVideoOffer.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/race/Gameplay.h"
#include "game/track/PoolManager.h"

namespace frontend {

void RaceDirector::startRace() {
    racer = racerFor(finished);
    continuesTaken = 0;
    phase = Phase::Starting;
    phaseStart = engine::Time::time();
    EventManager::OnSelectToPlay(racer, 1.5f);
}

void RaceDirector::update() {
    using State = RaceState;
    const float now = engine::Time::time();
    switch (phase) {
        case Phase::Idle:
            if (!pools || pools->Loaded()) startRace();
            break;
        case Phase::Starting:
            if (GameplayData::GameplayState == State::Racing) {
                phase = Phase::Racing;
                startFrame = engine::Time::frameCount();
            }
            break;
        case Phase::Racing:
            if (GameplayData::GameplayState == State::Dead) {
                phase = Phase::Dead;
                phaseStart = now;
            }
            break;
        case Phase::Dead:
            if (GameplayData::GameplayState == State::DeadEnd) {
                phase = Phase::Score;
                phaseStart = now;
            } else if (GameplayData::GameplayState != State::Dead) {
                phase = Phase::Racing;  // someone else continued the race
            } else if (continuesTaken < continuesPerRace && now - phaseStart >= saveMeDelay) {
                // The continue button's way: a rewarded video on a phone, at once on a desktop.
                ++continuesTaken;
                RewardedVideoOffer::offer(RewardedVideoOffer::SaveMe, [] { EventManager::OnSaveMe(); });
                phase = Phase::Racing;
            }
            break;
        case Phase::Score:
            if (now - phaseStart >= scoreDelay) {
                const RaceReport result = report();
                EventManager::OnEndRace();
                phase = Phase::Idle;
                ++finished;
                if (onRaceFinished) onRaceFinished(result);
            }
            break;
    }
}

RaceReport RaceDirector::report() const {
    RaceReport r;
    r.race = finished;
    r.racer = racer;
    r.totalMeters = GameplayData::TotalMeters;
    r.distanceMeters = GameplayData::DistanceMeters;
    r.comboMeters = GameplayData::ComboMeters;
    r.explosionsMeters = GameplayData::ExplosionsMeters;
    r.turboMeters = GameplayData::TurboMeters;
    r.coins = GameplayData::Coins;
    r.continues = GameplayData::SaveMeCount;
    r.raceTime = GameplayData::RaceTime;
    r.frames = engine::Time::frameCount() - startFrame;
    if (gameplay) r.checkpoints = gameplay->numCheckpoints;
    return r;
}

}  // namespace frontend
