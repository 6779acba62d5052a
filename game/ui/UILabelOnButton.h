// A caption or an icon on a button that greys out while its button (on the parent object) is
// disabled and turns white again when it is enabled.
#pragma once

#include <glm/vec4.hpp>

#include "engine/Engine.h"

namespace engine {
class UIButton;
class UIWidget;
}  // namespace engine

class UILabelOnButton : public engine::Behaviour {
public:
    engine::UIWidget* myLabel = nullptr;   // its own label
    engine::UIButton* myFriend = nullptr;  // the button on the parent object
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 1.0f};

    void awake() override;
    void update() override;
};

class UISpriteOnButton : public engine::Behaviour {
public:
    engine::UIWidget* mySprite = nullptr;
    engine::UIButton* myFriend = nullptr;
    static constexpr glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 1.0f};

    void awake() override;
    void update() override;
};
