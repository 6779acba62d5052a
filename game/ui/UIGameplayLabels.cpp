/*
 * Turns the race state in GameplayData into HUD text. Score and time poll it in update, while
 * coins and combo wait for events and read it one frame later. The text builders are static and
 * touch no label, and the writing goes through setLabelText, which accepts a null label.
 */
#include "game/ui/UIGameplayLabels.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TweenScale.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

void setLabelText(engine::UILabel* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

namespace {
std::string wholeNumber(float value) {
    return std::to_string(static_cast<long long>(std::ceil(std::max(value, 0.0f))));
}
}  // namespace

// ---- Score -------------------------------------------------------------------------------------

std::string UIGameplayScore::text() {
    return wholeNumber(GameplayData::TotalMeters);
}

void UIGameplayScore::update() {
    const float now = engine::Time::time();
    // Rebuilds the text at most about 20 times a second, as the meters change nearly every frame.
    if (now - updateT <= 0.05f) return;
    updateT = now;
    setLabelText(label, text());
}

// ---- Seconds to the checkpoint -----------------------------------------------------------------

std::string UIGameplayTime::text() {
    if (GameplayData::Offgame()) return {};
    return wholeNumber(GameplayData::CheckpointTime - GameplayData::RaceTime) + "\"";
}

bool UIGameplayTime::turboHolds() {
    // The same difference that text() clamps to 0 is tested here unclamped, so the notice comes on
    // just as the clock reaches 0.
    return !GameplayData::Offgame() && GameplayData::IsTurboEnabled &&
           GameplayData::CheckpointTime - GameplayData::RaceTime <= 0.0f;
}

void UIGameplayTime::update() {
    setLabelText(label, text());
    const float left = GameplayData::CheckpointTime - GameplayData::RaceTime;
    // Since the text rounds up, the colour turns as the number does: 5.2 seconds left reads 6 in
    // the normal colour, 5.0 reads 5 in the warning colour.
    if (label) label->color = !GameplayData::Offgame() && left <= warningSeconds ? warningColor : normalColor;
    const bool holds = turboHolds();
    if (turboHold && turboHold->activeSelf() != holds) turboHold->setActive(holds);
}

// ---- Coins -------------------------------------------------------------------------------------

void UIGameplayCoins::onEnable() {
    EventManager::TakeCoin.subscribe(this, &UIGameplayCoins::takeCoinHandler);
    startRoutine(showAfterFrame(true));
}

void UIGameplayCoins::onDisable() {
    EventManager::TakeCoin.unsubscribe(this, &UIGameplayCoins::takeCoinHandler);
}

void UIGameplayCoins::takeCoinHandler(void*, TakeCoinEventArgs&) {
    startRoutine(showAfterFrame(false));
}

// The race state counts the coin in its own handler; a frame later the count is current.
engine::Routine UIGameplayCoins::showAfterFrame(bool onlyWithoutContinue) {
    co_await engine::NextFrame{};
    if (onlyWithoutContinue) {
        // After a continue the counter keeps the race's coins.
        if (GameplayData::SaveMeCount == 0) setLabelText(label, "0");
    } else {
        // Writes the total instead of adding one, so two coins taken in the same frame start two
        // routines that both show the right number.
        setLabelText(label, std::to_string(GameplayData::Coins));
    }
}

// ---- Combo number ------------------------------------------------------------------------------

std::string UIComboNumber::text() {
    return "x" + std::to_string(GameplayData::ComboAmount);
}

void UIComboNumber::onEnable() {
    EventManager::AddSlipSteam.subscribe(this, &UIComboNumber::addSlipSteamHandler);
    // Blanks the number left from before until the routine below writes the current one a frame
    // later.
    setLabelText(label, "");
    startRoutine(showAfterFrame());
}

void UIComboNumber::onDisable() {
    EventManager::AddSlipSteam.unsubscribe(this, &UIComboNumber::addSlipSteamHandler);
    setLabelText(label, "");
}

void UIComboNumber::addSlipSteamHandler(void*, EventArgs&) {
    startRoutine(showAfterFrame());
}

// AddSlipSteam comes before the race state adds to the combo; a frame later the number is current.
engine::Routine UIComboNumber::showAfterFrame() {
    co_await engine::NextFrame{};
    setLabelText(label, text());
    // The tween restarts even when the text stayed the same, so each slipstream event is seen.
    if (tween) tween->restart();
}
