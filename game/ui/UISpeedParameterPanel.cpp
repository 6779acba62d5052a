/*
 * Maps the focused racer's speed onto the position of a panel's right edge. The first FocusPlayer
 * event that finds a CoreConfig records the panel's edges and the roster's speed range; that event
 * and the later ones then move only the right edge, measured from the fixed left one.
 */
#include "game/ui/UISpeedParameterPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIPanel.h"
#include "game/core/CoreConfig.h"
#include "game/events/EventManager.h"
#include "game/ui/UIQualityBar.h"

void UISpeedParameterPanel::onEnable() {
    EventManager::FocusPlayer.subscribe(this, &UISpeedParameterPanel::focusPlayerHandler);
}

void UISpeedParameterPanel::onDisable() {
    EventManager::FocusPlayer.unsubscribe(this, &UISpeedParameterPanel::focusPlayerHandler);
}

void UISpeedParameterPanel::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    const CoreConfig* config = CoreConfig::Instance();
    // Leaving before initialized is set lets a later focus do the setup.
    if (!config) return;
    // Must run only once: a second pass would take an already shortened bar for the full width.
    if (!initialized) {
        initialized = true;
        if (!panel) panel = gameObject().getComponent<engine::UIPanel>();
        if (panel) {
            leftAnchor = static_cast<int>(std::lround(panel->leftAnchor.absolute));
            rightAnchor = static_cast<int>(std::lround(panel->rightAnchor.absolute));
            diffAnchor = rightAnchor - leftAnchor;
        }
        // With an empty roster these bounds stay crossed, and the range test further down returns
        // before dividing.
        float low = 1000000.0f, high = -1000000.0f;
        for (const CoreConfig::PlayerData& racer : config->players) {
            const float value = UIQualityBar::valueOf(racer, UIQualityBar::Quality::Speed);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        // Lowering the bottom keeps the slowest racer's bar from being empty. With speeds from 60
        // to 110 and an offset of 10 the range is 50 to 110, so the slowest fills 10 / 60; with
        // edges at 20 and 260, that puts the right edge at 20 + 40 = 60.
        minValue = low - UIQualityBar::offsetOf(UIQualityBar::Quality::Speed);
        maxValue = high;
    }
    const int i = args.FocusedPlayer();
    if (!panel || i < 0 || i >= static_cast<int>(config->players.size()) || maxValue <= minValue) return;
    const float value =
        UIQualityBar::valueOf(config->players[static_cast<size_t>(i)], UIQualityBar::Quality::Speed);
    // A speed upgraded past the largest of the range shows a full bar, never a wider one.
    const float fill = std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
    // Halves go to the even neighbour (the default rounding mode), as the bar always has.
    rightAnchor = leftAnchor + static_cast<int>(std::nearbyint(fill * static_cast<float>(diffAnchor)));
    panel->rightAnchor.absolute = static_cast<float>(rightAnchor);
}
