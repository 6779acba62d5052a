// Put on a panel built after start-up: when it starts, the screen adaptation is applied to it.
#pragma once

#include "engine/Engine.h"

class GUIRefresh : public engine::Behaviour {
public:
    void start() override;
};
