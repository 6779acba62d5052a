// The racer preview of the selection screen: a camera (drawing into a render texture the
// selection panel shows) that faces the focused racer from the front, so the player sees the
// racer's face while the main camera looks on from behind. It follows browsing and the sprint,
// and rests during races.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/events/SelectionEventArgs.h"

namespace engine {
class Camera;
}

class SelectionPreview : public engine::Behaviour {
public:
    glm::vec3 offsetFromPlayer{2.3f, 1.2f, 5.2f};  // in front of the racer, a little to its right
    glm::vec3 lookOffset{0.0f, 0.6f, 0.0f};        // the point looked at, above the racer's mark
    engine::Transform* target = nullptr;           // the focused racer's selection model

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);

private:
    void setLens(bool on);
};
