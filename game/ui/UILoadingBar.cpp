/*
 * Copies UIManager's loading progress into the sprite's fill each frame, held to 0..1; without a
 * manager the fill stays.
 */
#include "game/ui/UILoadingBar.h"

#include <algorithm>

#include "engine/ui/UISprite.h"
#include "game/ui/UIManager.h"

void UILoadingBar::onEnable() {
    sprite = gameObject().getComponent<engine::UISprite>();
}

void UILoadingBar::update() {
    const UIManager* ui = UIManager::Instance();
    if (sprite && ui) sprite->fillAmount = std::clamp(ui->Loading(), 0.0f, 1.0f);
}
