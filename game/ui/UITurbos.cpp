/*
 * Turns turbo events into slot looks, all through showCharges, which switches the full and running
 * looks and restarts their tweens. The tweens are collected on enable, before any event can ask
 * for them. The empty looks are switched on there and never off here, so they remain when a charge
 * goes.
 */
#include "game/ui/UITurbos.h"

#include "engine/ui/TweenScale.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"

namespace {
engine::TweenScale* tweenOf(engine::GameObject* o) {
    return o ? o->getComponent<engine::TweenScale>() : nullptr;
}
void restart(engine::TweenScale* t) {
    if (t) t->restart();
}
}  // namespace

void UITurbos::onEnable() {
    // Enabling again would otherwise append a second set of tweens behind the first.
    tweenFull.clear();
    tweenWow.clear();
    // A missing object or tween still adds a null entry, which keeps tween i matched to slot i;
    // restart() skips nulls.
    for (engine::GameObject* o : turboFull)
        tweenFull.push_back(tweenOf(o));
    for (engine::GameObject* o : turboWow)
        tweenWow.push_back(tweenOf(o));
    for (engine::GameObject* o : turboEmpty)
        if (o) o->setActive(true);
    EventManager::TakeTurbo.subscribe(this, &UITurbos::takeTurboHandler);
    EventManager::EnableTurbo.subscribe(this, &UITurbos::enableTurboHandler);
    EventManager::DisableTurbo.subscribe(this, &UITurbos::disableTurboHandler);
    // The first display waits a frame and reads the charge count only then, not at this moment.
    startRoutine(showAfterFrame());
}

void UITurbos::onDisable() {
    EventManager::TakeTurbo.unsubscribe(this, &UITurbos::takeTurboHandler);
    EventManager::EnableTurbo.unsubscribe(this, &UITurbos::enableTurboHandler);
    EventManager::DisableTurbo.unsubscribe(this, &UITurbos::disableTurboHandler);
    showCharges(0, false);
}

engine::Routine UITurbos::showAfterFrame() {
    co_await engine::NextFrame{};
    showCharges(GameplayData::TurboAmount, false);
}

// The race state's own TakeTurbo handler has counted the charge (or started the turbo) already.
void UITurbos::takeTurboHandler(void*, TakeTurboEventArgs&) {
    // While a turbo runs every slot stays lit; showing the count here would switch the running
    // looks off.
    if (!GameplayData::IsTurboEnabled) showCharges(GameplayData::TurboAmount, false);
}

void UITurbos::enableTurboHandler(void*, EventArgs&) {
    showCharges(0, true);
}

void UITurbos::disableTurboHandler(void*, EventArgs&) {
    showCharges(0, false);
}

void UITurbos::showCharges(int count, bool running) {
    if (running) {
        for (engine::GameObject* o : turboFull)
            if (o) o->setActive(true);
        for (size_t i = 0; i < turboWow.size(); ++i) {
            if (turboWow[i]) turboWow[i]->setActive(true);
            if (i < tweenWow.size()) restart(tweenWow[i]);
        }
        return;
    }
    for (engine::GameObject* o : turboWow)
        if (o) o->setActive(false);
    for (size_t i = 0; i < turboFull.size(); ++i) {
        // With three slots and a count of 2, slots 0 and 1 are lit and slot 2 goes dark. A count
        // above the number of slots just lights them all.
        const bool full = static_cast<int>(i) < count;
        if (turboFull[i]) turboFull[i]->setActive(full);
        if (full && i < tweenFull.size()) restart(tweenFull[i]);
    }
}
