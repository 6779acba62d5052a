// The loading panel's bar: its fill follows the loading progress the panel flow received.
#pragma once

#include "engine/Engine.h"

namespace engine {
class UISprite;
}

class UILoadingBar : public engine::Behaviour {
public:
    engine::UISprite* sprite = nullptr;  // taken from its own object

    void onEnable() override;
    void update() override;
};
