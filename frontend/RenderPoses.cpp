/*
 * Tells the renderer where an object is between two physics steps. followSteps() registers an
 * object, fixedStep() shifts its current pose to previous and takes the new one, and pose() blends
 * the two at draw time. Objects not registered fall back to their Rigidbody's interpolated pose,
 * and the rest are left to their transform.
 */
#include "frontend/RenderPoses.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderPose.h"

namespace frontend {

RenderPoses::RenderPoses(engine::Scene& owner) : scene(owner) {
    // The source captures this, so the destructor has to clear it and the object must stay at one
    // address.
    engine::RenderPose::setSource([this](const engine::GameObject& object, glm::vec3& position,
                                         glm::quat& rotation) { return pose(object, position, rotation); });
}

RenderPoses::~RenderPoses() {
    engine::RenderPose::clearSource();
}

void RenderPoses::settle(Stepped& s) {
    s.previousPosition = s.currentPosition = s.transform->position();
    s.previousRotation = s.currentRotation = s.transform->rotation();
    s.stamp = s.transform->changeStamp();
}

void RenderPoses::followSteps(engine::GameObject& object) {
    Stepped s{&object, &object.transform()};
    settle(s);
    stepped.push_back(s);
}

void RenderPoses::fixedStep(float /*dt*/) {
    for (Stepped& s : stepped) {
        s.previousPosition = s.currentPosition;
        s.previousRotation = s.currentRotation;
        s.currentPosition = s.transform->position();
        s.currentRotation = s.transform->rotation();
        // Must be taken after the step's movers have run: a later move would change the stamp, and
        // pose() would then settle the object and drop the blend.
        s.stamp = s.transform->changeStamp();
    }
}

bool RenderPoses::pose(const engine::GameObject& object, glm::vec3& position, glm::quat& rotation) {
    for (Stepped& s : stepped) {
        if (s.object != &object) continue;
        if (s.transform->changeStamp() != s.stamp) settle(s);  // moved between the steps
        const float alpha = scene.fixedStepAlpha();
        // A previous x of 2, a current x of 4 and an alpha of 0.25 give 2.5.
        position = glm::mix(s.previousPosition, s.currentPosition, alpha);
        rotation = glm::slerp(s.previousRotation, s.currentRotation, alpha);
        return true;
    }
    if (const auto* body = object.getComponent<engine::Rigidbody>()) {
        position = body->interpolatedPosition();
        rotation = body->interpolatedRotation();
        return true;
    }
    return false;
}

}  // namespace frontend
