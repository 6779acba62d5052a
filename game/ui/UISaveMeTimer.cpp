/*
 * Shows what is left of the save-me window, as a fill and as a number. Neither widget keeps a
 * count of its own: both recompute from DeadDuration and DeadCounter on every update that is not
 * paused, so they stay in step.
 */
#include "game/ui/UISaveMeTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UISprite.h"
#include "game/core/GameplayData.h"
#include "game/ui/UIGameplayLabels.h"
#include "game/ui/UIManager.h"

namespace {
bool paused() {
    const UIManager* ui = UIManager::Instance();
    return ui && ui->PauseSaveMeTimer();
}
float windowLeft() {
    const UIManager* ui = UIManager::Instance();
    return (ui ? ui->DeadDuration() : 0.0f) - GameplayData::DeadCounter;
}
}  // namespace

float UITimer::ratio() {
    const UIManager* ui = UIManager::Instance();
    const float duration = ui ? ui->DeadDuration() : 0.0f;
    if (duration <= 0.0f) return 0.0f;
    // With a duration of 5 and a counter at 2 the fill is 3 / 5 = 0.6; an overrun window stays at
    // 0.
    return std::max(windowLeft() / duration, 0.0f);
}

void UITimer::onEnable() {
    if (sprite) sprite->fillAmount = 1.0f;
    if (UIManager* ui = UIManager::Instance()) ui->setPauseSaveMeTimer(false);
}

void UITimer::onDisable() {
    // The same reset on leaving, so a pause set during this offer does not freeze the next
    // countdown.
    onEnable();
}

void UITimer::update() {
    if (!paused() && sprite) sprite->fillAmount = ratio();
}

std::string UITimerText::text() {
    return std::to_string(static_cast<long long>(std::floor(windowLeft())));
}

void UITimerText::onEnable() {
    setLabelText(label, "");
}

void UITimerText::onDisable() {
    setLabelText(label, "");
}

void UITimerText::update() {
    if (!paused()) setLabelText(label, text());
}
