/*
 * Takes a race from the selection screen to the score screen as a small state machine stepped by
 * update(). The phases follow GameplayData::GameplayState, and with autoPlay on the menu, save-me
 * and score phases press widgets by name to move the game along. waitFrames is shared by the menu
 * and score steps, and phaseStart holds the game time from which the current delay counts. A race
 * ends in finishRace(), which returns to the menu phase and hands the report to onRaceFinished.
 */
#include "frontend/RaceDirector.h"

#include <array>

#include "content/ui/Screens.h"
#include "engine/ui/UIButton.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/race/Gameplay.h"
#include "game/selection/SelectionManager.h"
#include "game/selection/Shop.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIScoreLines.h"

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
    // The scan stops at the end of the shorter list, and without a config it finds nobody.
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

// A missing widget, one without a UIButton or an inactive one counts as not pressed, so callers
// need no check first.
bool RaceDirector::press(const char* widget) {
    engine::GameObject* o = screens ? screens->find(widget) : nullptr;
    auto* button = o ? o->getComponent<engine::UIButton>() : nullptr;
    if (!button || !o->activeInHierarchy()) return false;
    return button->click();
}

bool RaceDirector::shown(const char* widget) const {
    engine::GameObject* o = screens ? screens->find(widget) : nullptr;
    return o && o->activeInHierarchy();
}

// Takes one step per call and returns true while the focus is elsewhere, whether or not the arrow
// took the click. With racer 2 focused and 4 wanted, and each press moving the focus by one, two
// calls press bttRight and the third returns false.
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
            // A negative cost is passed over, so it cannot win as the cheapest. With 500 coins and
            // costs of 300, 200, -1 and 200, Turbo is chosen: the strict comparison below keeps
            // the earlier of two equals.
            if (cost < 0 || cost > coins) continue;
            if (!cheapest || cost < cheapestCost) {
                cheapest = &b;
                cheapestCost = cost;
            }
        }
        if (cheapest) {
            // The buttons name an upgrade but no racer, so the wanted racer must be in focus
            // before the press.
            if (browseTo(wanted)) return true;
            if (press(cheapest->widget)) ++bought;
            return true;
        }
    }
    const int next = nextRacerToBuy();
    if (next < 0) return false;
    const auto& products = AppEventHandlerData::Instance().PlayerProducts();
    // Too few coins: false sends menuStep() on to the race, and the coins are kept.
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
    // The count of finished races is also the zero-based number of the next one: after three races
    // this asks for race 3.
    const int wanted = racerFor(finished);
    // Spending may have moved the focus to a racer to buy, so browsing to the wanted one comes
    // after it.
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
    // Latched until finishRace(), so a tutorial that ends in mid-race still marks the report.
    if ((phase == Phase::Starting || phase == Phase::Racing) && GameplayData::TutorialActive)
        tutorialRace = true;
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
                doubled = false;
            } else if (GameplayData::GameplayState != State::Dead) {
                phase = Phase::Racing;  // someone else continued the race
            } else if (autoPlay && now - phaseStart >= saveMeDelay && shown("bttContinue")) {
                // The offer's own buttons: continue (a video on a phone, at once on a desktop) or give up.
                if (continuesTaken < continuesPerRace) {
                    ++continuesTaken;
                    press("bttContinue");
                } else {
                    press("bttGiveUp");
                }
                // Restarting the clock spaces the presses: with a saveMeDelay of 0.5, a press at
                // 10.5 s is followed by another at 11.0 s at the earliest, if the offer is still
                // up.
                phaseStart = now;
            }
            break;
        case Phase::Score:
            scoreStep(now);
            break;
    }
}

void RaceDirector::scoreStep(float now) {
    UIManager* ui = UIManager::Instance();
    // Comes before the autoPlay check because a race that is merely watched has to be reported
    // too.
    if (GameplayData::GameplayState == RaceState::Offgame || (ui && ui->IsPanelSelect())) {
        // Someone pressed back (a person at the window): the race is over.
        finishRace(report());
        return;
    }
    if (!autoPlay) return;
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    // The back button does nothing until the total has been counted up.
    const auto* total = screens ? screens->find("scoreTotal") : nullptr;
    const auto* counter = total ? total->getComponent<UIScoreTotal>() : nullptr;
    if (counter && counter->counting()) {
        // Moved along during the count, so scoreDelay runs from its end.
        phaseStart = now;
        return;
    }
    if (!doubled && shown("bttCoinsx2")) {
        doubled = press("bttCoinsx2");
        waitFrames = 2;
        return;
    }
    if (now - phaseStart < scoreDelay) return;
    // Taken before the press, so whatever the button does to GameplayData cannot change it.
    const RaceReport result = report();
    press("bttEndRace");
    finishRace(result);
}

void RaceDirector::finishRace(const RaceReport& result) {
    phase = Phase::Menu;
    waitFrames = 2;
    // Raised after the report was built, since report() uses the old count as the race's number,
    // and before the callback, so racesFinished() there includes this race.
    ++finished;
    tutorialRace = false;
    if (onRaceFinished) onRaceFinished(result);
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
    // Covers the save-me and score screens as well, and a continue does not restart it: a start at
    // frame 600 and a report at 4200 give 3600.
    r.frames = engine::Time::frameCount() - startFrame;
    if (gameplay) r.checkpoints = gameplay->numCheckpoints;
    r.doubledCoins = doubled;
    r.tutorial = tutorialRace;
    return r;
}

}  // namespace frontend
