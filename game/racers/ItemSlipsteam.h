// The slipstream marker each opponent carries behind it: coloured when the slipstream can be
// taken, dimmed during a head-on hit, hidden in turbo, and a short clip when the player takes it.
// Its opponent calls every operation; the marker subscribes to nothing.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/Engine.h"

namespace engine {
class Animation;
struct Material;
}  // namespace engine

class ItemSlipsteam : public engine::Behaviour {
public:
    static constexpr const char* clipForward = "ItemSlipsteam_GameDirectionFW";
    static constexpr const char* clipBackward = "ItemSlipsteam_GameDirectionBW";
    static constexpr float rewindDelay = 1.0f;  // seconds of game time the taken clip shows

    glm::vec4 enabledColor{0.2f, 0.9f, 1.0f, 0.6f};   // the slipstream can be taken
    glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 0.3f};  // the player is reeling from a head-on hit
    engine::GameObject* obj = nullptr;                // the marker's own object
    engine::Animation* anim = nullptr;                // its clip player
    std::string animName = clipForward;
    engine::Material* mat = nullptr;                 // the material of the marker's renderer
    engine::RoutineHandle delayRewindItemSlipsteam;  // the pending delayed rewind, or none

    void onEnable() override;

    void StartItem();
    void GetItem();
    void UpdateItem();
    void UpdateMaterial(bool enabled);
    void EnableObj();
    void DisableObj();

private:
    engine::Routine delayrewindItemSlipsteam();
    void resetItemSlipsteamAnim();
    void show(bool visible);
};
