/*
 * Shows the saved sound setting as one of two icons and raises the switch event on a press,
 * keeping no state of its own.
 */
#include "game/ui/UISound.h"

#include "engine/ui/UIButton.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"

void UISound::onEnable() {
    if (auto* button = gameObject().getComponent<engine::UIButton>()) button->onClick = [this] { press(); };
    refresh();
}

void UISound::press() {
    EventManager::OnSwitchSound();
    // Shows the new state only if a listener has saved it before the event call returns.
    refresh();
}

void UISound::refresh() {
    const bool on = Database::LoadSound();
    if (iconOn) iconOn->setActive(on);
    if (iconOff) iconOff->setActive(!on);
}
