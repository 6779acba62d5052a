/*
 * Turns a press into a selection input for this arrow's side and redraws the arrow when the focus
 * event arrives. It listens only while enabled, so a focus change in between leaves the look as it
 * was.
 */
#include "game/ui/UIBrowseArrow.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "game/core/CoreConfig.h"
#include "game/events/EventManager.h"

void UIBrowseArrow::onEnable() {
    sp = gameObject().getComponent<engine::UISprite>();
    if (auto* button = gameObject().getComponent<engine::UIButton>()) button->onClick = [this] { press(); };
    EventManager::FocusPlayer.subscribe(this, &UIBrowseArrow::focusPlayerHandler);
}

void UIBrowseArrow::onDisable() {
    EventManager::FocusPlayer.unsubscribe(this, &UIBrowseArrow::focusPlayerHandler);
}

void UIBrowseArrow::press() {
    EventManager::OnSelectionInputKey(side);
}

void UIBrowseArrow::focusPlayerHandler(void*, FocusPlayerEventArgs& args) {
    const CoreConfig* config = CoreConfig::Instance();
    // With 4 racers last is 3, so the right arrow hides on racer 3 and the left on racer 0. With
    // one racer, or no configuration, both hide on racer 0.
    const int last = config ? static_cast<int>(config->players.size()) - 1 : 0;
    const int focused = args.FocusedPlayer();
    // Only the drawing goes: the widget stays, so its button still takes presses.
    const bool atEnd = side == InputAction::Left ? focused <= 0 : focused >= last;
    if (sp) sp->setEnabled(!atEnd);
    for (engine::Transform* child : transform().children())
        child->gameObject().setActive(!atEnd);
}
