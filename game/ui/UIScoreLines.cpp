/*
 * Fills the score panel's labels from GameplayData, Database or a supplied function when they are
 * enabled. Coins and best score are written again on their events, while the total runs as a
 * routine over many frames and announces its end with OnEndScoreCounting. Until then counting() is
 * true, which UIEndRace uses to hold back its press.
 */
#include "game/ui/UIScoreLines.h"

#include <cmath>
#include <cstdint>

#include "engine/ui/UILabel.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/ui/UIGameplayLabels.h"

// Any started unit counts as whole: 120.2 becomes "121".
std::string UIScoreLine::text(float value) {
    return std::to_string(static_cast<long long>(std::ceil(value)));
}

void UIScoreLine::onEnable() {
    // Calling an empty std::function throws, so a line without a source leaves its label as it is.
    if (value) setLabelText(label, text(value()));
}

// ---- Coins -------------------------------------------------------------------------------------

void UIScoreCoins::onEnable() {
    EventManager::DoubleScoreCoins.subscribe(this, &UIScoreCoins::doubleScoreCoinsHandler);
    setLabelText(label, std::to_string(GameplayData::Coins));
}

void UIScoreCoins::onDisable() {
    EventManager::DoubleScoreCoins.unsubscribe(this, &UIScoreCoins::doubleScoreCoinsHandler);
}

void UIScoreCoins::doubleScoreCoinsHandler(void*, EventArgs&) {
    startRoutine(showAfterFrame());
}

// The race state doubles the coins in its own handler; a frame later the label shows the double.
engine::Routine UIScoreCoins::showAfterFrame() {
    co_await engine::NextFrame{};
    setLabelText(label, std::to_string(GameplayData::Coins));
}

// ---- Best score --------------------------------------------------------------------------------

void UIHighscore::onEnable() {
    EventManager::UpdateUIHighscore.subscribe(this, &UIHighscore::updateUIHighscoreHandler);
    // Read on each enable because updates raised while disabled are not heard.
    setLabelText(label, UIScoreLine::text(Database::LoadHighscore()));
}

void UIHighscore::onDisable() {
    EventManager::UpdateUIHighscore.unsubscribe(this, &UIHighscore::updateUIHighscoreHandler);
}

void UIHighscore::updateUIHighscoreHandler(void*, EventArgs&) {
    setLabelText(label, UIScoreLine::text(Database::LoadHighscore()));
}

// ---- Total -------------------------------------------------------------------------------------

void UIScoreTotal::onEnable() {
    // The panel flow also shows every panel once at start-up, when there is no race to count.
    if (GameplayData::Offgame()) {
        setLabelText(label, "0");
        return;
    }
    isCounting = true;  // from the opening on: the routine's first step runs a little later
    startRoutine(countUp());
}

void UIScoreTotal::onDisable() {
    // A panel closed in the middle of the count would otherwise leave counting() true and the back
    // button blocked.
    isCounting = false;
}

engine::Routine UIScoreTotal::countUp() {
    setLabelText(label, "0");
    co_await engine::WaitForSeconds{wait};
    // Read after the wait, so a total settled during that pause is still picked up.
    const int32_t target = static_cast<int32_t>(std::ceil(GameplayData::TotalMeters));
    int32_t shown = 0;
    // Whole division: a target of 450 gives steps of 22, shown up to 440, and the next value, 462,
    // is replaced by exactly 450. A target of 7 gives 0, which is raised to 1 because a zero step
    // would never reach the target.
    int32_t step = target / steps;
    if (step == 0) step = 1;
    for (;;) {
        if (shown >= target) {
            setLabelText(label, std::to_string(target));
            // Cleared before the event, so a listener that asks counting() already finds the count
            // finished.
            isCounting = false;
            EventManager::OnEndScoreCounting();
            co_return;
        }
        setLabelText(label, std::to_string(shown));
        shown += step;
        co_await engine::NextFrame{};
    }
}
