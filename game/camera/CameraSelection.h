// The camera of the selection screen: after loading it glides in to the focused racer, then hovers
// at a fixed offset with a slow push in and out; browsing sends it to the newly focused racer, and
// once a racer is chosen it follows it as it sprints away. During races it does nothing. Its
// motion is per frame and scaled by the frame time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "game/events/EventArgs.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/events/SelectionEventArgs.h"

namespace engine {
class Camera;
}

class CameraSelection : public engine::Behaviour {
public:
    enum class CamState { Inactive = 0, Beginning = 1, Selecting = 2, Ending = 3 };

    glm::vec3 iniPosFromPlayer{0.0f};  // effective start offset of the glide-in
    glm::vec3 iniRotation{0.0f};       // Euler degrees at which the glide-in starts
    glm::vec3 iniPosFromPlayerLand{0.0f}, posFromPlayerLand{0.0f}, rotationLand{0.0f};
    glm::vec3 iniPosFromPlayerAir{0.0f}, posFromPlayerAir{0.0f}, rotationAir{0.0f};
    glm::vec3 posFromPlayer{0.0f};  // effective hover offset
    glm::vec3 rotation{0.0f};       // effective hover rotation, Euler degrees
    CamState camState = CamState::Inactive;
    float speed = 1.0f;  // interpolation rate per second
    engine::Transform* myTran = nullptr;
    engine::Camera* myCam = nullptr;
    engine::Transform* target = nullptr;  // the focused racer's selection model
    float maxDistZoom = 1.0f;
    float distZoom = 0.0f;
    bool closer = false;
    float zoomInc = 0.003f;  // per frame
    bool loadingEnded = false;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void begin();

    void loadingEndedHandler(void* sender, EventArgs& args);
    void focusPlayerHandler(void* sender, FocusPlayerEventArgs& args);
    void selectToPlayHandler(void* sender, SelectToPlayEventArgs& args);
    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);

private:
    engine::Routine placeAtStart();
    void startSelecting();
};
