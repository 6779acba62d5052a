// A scene on the virtual clock with real Bullet bodies: box builders, a report recorder and
// steps of exactly one fixed step (0.02 s) per frame.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"

namespace physics_test {

// Counts what the physics reports to its object.
class Reports : public engine::Component {
public:
    void onCollisionEnter(const engine::Collision& c) override {
        ++enters;
        record(c);
    }
    void onCollisionStay(const engine::Collision& c) override {
        ++stays;
        record(c);
    }
    void onTriggerEnter(engine::Collider& other) override {
        ++triggers;
        lastTrigger = &other;
    }

    int enters = 0;
    int stays = 0;
    int triggers = 0;
    engine::GameObject* lastOther = nullptr;
    engine::Collider* lastCollider = nullptr;
    engine::Collider* lastTrigger = nullptr;
    std::vector<glm::vec3> normals;  // every contact normal of every report

private:
    void record(const engine::Collision& c) {
        lastOther = c.gameObject;
        lastCollider = c.collider;
        for (const auto& p : c.contacts)
            normals.push_back(p.normal);
    }
};

// Keeps a body moving at a set velocity every fixed step (a racer driving).
class Driver : public engine::Component {
public:
    void fixedUpdate() override {
        if (auto* rb = getComponent<engine::Rigidbody>(); rb && on) rb->setVelocity(velocity);
    }
    glm::vec3 velocity{0.0f};
    bool on = true;
};

class PhysicsFixture : public testing_support::SceneFixture {
protected:
    static constexpr double stepSeconds = 0.02;

    engine::PhysicsWorld& world() { return scene->getOrAddSystem<engine::PhysicsWorld>(); }

    // A box collider on its own object; with mass > 0 a dynamic body without gravity.
    engine::GameObject& box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                            float mass = 0.0f) {
        engine::GameObject& object = scene->createObject(name);
        object.transform().setPosition(position);
        object.addComponent<engine::BoxCollider>().setSize(size);
        if (mass > 0.0f) {
            auto& rb = object.addComponent<engine::Rigidbody>();
            rb.setMass(mass);
            rb.setUseGravity(false);
        }
        return object;
    }

    static engine::Rigidbody& body(engine::GameObject& object) {
        return *object.getComponent<engine::Rigidbody>();
    }

    void steps(int count) { frames(count, stepSeconds); }
};

}  // namespace physics_test
