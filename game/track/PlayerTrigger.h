// A trigger volume that reacts to the player's racer: the "Player" physics layer is looked up
// when the component is created, and each entry of an object on that layer (or of a collider on a
// child of the racer's body) while the component is enabled reaches `onPlayerEnter`.
#pragma once

#include "engine/Engine.h"

namespace engine {
class Collider;
}

class PlayerTrigger : public engine::Behaviour {
public:
    int playerLayer = -1;  // the "Player" physics layer, looked up at creation; -1 when the scene has none

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

protected:
    // `componentName` starts the log line of a scene without the layer.
    explicit PlayerTrigger(const char* componentName) : componentName(componentName) {}

    virtual void onPlayerEnter() = 0;

private:
    bool isPlayer(const engine::Collider& other) const;

    const char* componentName;
};
