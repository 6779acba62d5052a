#include "frontend/RaceDirector.h"

#include <array>

#include "content/ui/Screens.h"
#include "engine/ui/UIButton.h"
#include "game/ads/RewardedVideoOffer.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/race/Gameplay.h"
#include "game/selection/SelectionManager.h"
#include "game/selection/Shop.h"
#include "game/ui/UIManager.h"

namespace frontend {
namespace {

using UpgradeType = CoreConfig::UpgradeType;

struct UpgradeButton {
    UpgradeType type;
    const char* widget;
};
constexpr std::array<UpgradeButton, 4> upgradeButtons{{{UpgradeType::Speed, "bttUpgradeSpeed"},
                                                       {UpgradeType::Turbo, "bttUpgradeTurbo"},
                                                       {UpgradeType::Combo, "bttUpgradeCombo"},
                                                       {UpgradeType::Hit, "bttUpgradeHit"}}};

// The next racer still to buy with coins: the lowest index not yet available; -1 when none.
int nextRacerToBuy() {
    const auto& products = AppEventHandlerData::Instance().PlayerProducts();
    const CoreConfig* config = CoreConfig::Instance();
    const int n = config ? static_cast<int>(config->players.size()) : 0;
    for (int i = 0; i < n && i < static_cast<int>(products.size()); ++i)
        if (!UIManager::isPlayerAvailable(i) &&
            products[static_cast<size_t>(i)].prize == AppEventHandlerData::PrizeType::Coins)
            return i;
    return -1;
}

}  // namespace

bool RaceDirector::press(const char* widget) {
    engine::GameObject* o = screens ? screens->find(widget) : nullptr;
    auto* button = o ? o->getComponent<engine::UIButton>() : nullptr;
    if (!button || !o->activeInHierarchy()) return false;
    return button->click();
}

bool RaceDirector::browseTo(int target) {
    if (!selection || selection->focusedPlayer == target) return false;
    press(selection->focusedPlayer < target ? "bttRight" : "bttLeft");
    return true;
}

// One purchase, or one step toward it; false when nothing more is affordable.
bool RaceDirector::spendStep(int wanted) {
    const int coins = Database::LoadCoins();
    if (UIManager::isPlayerAvailable(wanted)) {
        const UpgradeButton* cheapest = nullptr;
        int cheapestCost = 0;
        for (const UpgradeButton& b : upgradeButtons) {
            const int cost = Shop::nextUpgradeCost(wanted, b.type);
            if (cost < 0 || cost > coins) continue;
            if (!cheapest || cost < cheapestCost) {
                cheapest = &b;
                cheapestCost = cost;
            }
        }
        if (cheapest) {
            if (browseTo(wanted)) return true;
            if (press(cheapest->widget)) ++bought;
            return true;
        }
    }
    const int next = nextRacerToBuy();
    if (next < 0) return false;
    const auto& products = AppEventHandlerData::Instance().PlayerProducts();
    if (products[static_cast<size_t>(next)].coins > coins) return false;
    if (browseTo(next)) return true;
    if (press("bttPlay")) ++bought;  // a racer still to buy turns the play button into a buy button
    return true;
}

void RaceDirector::menuStep() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->loadingEnded() || !ui->IsPanelSelect() || !selection || selection->selectedToPlay) return;
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    // Every press is followed by two frames, so the widgets' one-frame refreshes have run.
    waitFrames = 2;
    const int wanted = racerFor(finished);
    if (spend && spendStep(wanted)) return;
    if (browseTo(wanted)) return;
    racer = wanted;
    continuesTaken = 0;
    phaseStart = engine::Time::time();
    phase = Phase::Starting;
    if (UIManager::isPlayerAvailable(wanted)) {
        press("bttPlay");
    } else {
        // A racer not yet owned: the tester races it anyway, as every run has raced every racer.
        ui->ClosePanelSelect();
        EventManager::OnClickToPlay();
    }
}

void RaceDirector::update() {
    using State = RaceState;
    const float now = engine::Time::time();
    switch (phase) {
        case Phase::Menu:
            if (autoPlay) menuStep();
            if (!autoPlay && GameplayData::GameplayState == State::Racing) {
                phase = Phase::Racing;
                startFrame = engine::Time::frameCount();
            }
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
                if (UIManager* ui = UIManager::Instance()) ui->OpenPanelSelect();
                phase = Phase::Menu;
                waitFrames = 2;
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
