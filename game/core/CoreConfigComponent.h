// The scene component that carries the game's one CoreConfig: registering it as the live
// instance (and loading each racer's bought levels from saved progress) when it is created.
#pragma once

#include "engine/Engine.h"
#include "game/core/CoreConfig.h"

class CoreConfigComponent : public engine::Behaviour {
public:
    explicit CoreConfigComponent(const CoreConfig& values) : config(values) {}

    void awake() override { config.registerAndLoadLevels(); }

    CoreConfig config;
};
