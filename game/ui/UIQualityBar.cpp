/*
 * Fills a sprite by where the focused racer stands among the roster in one quality. The first
 * focus event that finds a config fixes the range, which then survives disabling and enabling;
 * later events only place the racer's current value in it.
 */
#include "game/ui/UIQualityBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UISprite.h"
#include "game/events/EventManager.h"

float UIQualityBar::valueOf(const CoreConfig::PlayerData& racer, Quality quality) {
    switch (quality) {
        case Quality::Speed:
            return racer.speed.SpeedPlayerUpgraded();  // the only one that counts bought levels
        case Quality::Turbo:
            return racer.turbo.turboSpeedInc;
        case Quality::Slipstream:
            return racer.combo.comboSpeedInc;
        case Quality::Strength:
            // The sign is dropped, so only the size of the speed change counts.
            return std::abs(racer.hit.hitSpeedDec);
    }
    return 0.0f;
}

// The offset lowers the bottom of the range so that the weakest racer still shows some fill. For
// turbo values from 50 to 80 the range is 30 to 80, and the racer with 50 fills 0.4.
float UIQualityBar::offsetOf(Quality quality) {
    switch (quality) {
        case Quality::Turbo:
            return 20.0f;
        case Quality::Slipstream:
            return 3.0f;
        case Quality::Speed:
        case Quality::Strength:
            break;
    }
    return 10.0f;
}

void UIQualityBar::onEnable() {
    EventManager::FocusPlayer.subscribe(this, &UIQualityBar::focusPlayerHandler);
}

void UIQualityBar::onDisable() {
    EventManager::FocusPlayer.unsubscribe(this, &UIQualityBar::focusPlayerHandler);
}

void UIQualityBar::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    const CoreConfig* config = CoreConfig::Instance();
    if (!config) return;
    if (!initialized) {
        initialized = true;
        if (!sprite) sprite = gameObject().getComponent<engine::UISprite>();
        // The start values are reversed on purpose: an empty roster leaves maxValue below
        // minValue, and the check further down returns before dividing.
        float low = 1000000.0f, high = -1000000.0f;
        for (const CoreConfig::PlayerData& racer : config->players) {
            low = std::min(low, valueOf(racer, quality));
            high = std::max(high, valueOf(racer, quality));
        }
        minValue = low - offsetOf(quality);
        maxValue = high;
    }
    const int i = args.FocusedPlayer();
    if (!sprite || i < 0 || i >= static_cast<int>(config->players.size()) || maxValue <= minValue) return;
    const float value = valueOf(config->players[static_cast<size_t>(i)], quality);
    // Speed includes bought levels while the range stays fixed, so an upgraded racer can exceed
    // maxValue; the clamp holds the bar at full.
    sprite->fillAmount = std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}
