// The scene component that carries the game's one CoreConfig: registering it as the live
// instance and loading each racer's bought upgrade levels from saved progress when it is created.
#pragma once

#include "engine/Engine.h"
#include "game/core/CoreConfig.h"

class CoreConfigComponent : public engine::Behaviour {
public:
    explicit CoreConfigComponent(const CoreConfig& values) : config(values) {}

    void awake() override { registerAndLoadLevels(config); }

    // The creation step: stores the configuration as CoreConfig::Instance() and then sets every
    // racer's bought speed, turbo, combo and hit levels from saved progress (0 where nothing is saved).
    static void registerAndLoadLevels(CoreConfig& config);

    CoreConfig config;
};
