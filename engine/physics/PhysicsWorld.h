// The scene's physics: one Bullet dynamics world stepped once per fixed step, with named layers,
// ray casts and contact and trigger reports delivered to the components of the touching objects.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsBody;
class Scene;
struct BulletState;

// How the world behaves, for those building on it:
// - Reports go to every component of the receiving object (disabled ones too, as a scene
//   engine does): the Rigidbody's object when the collider belongs to one, else the collider's.
//   They come after the step, in a fixed order; a collider switched off by a call-back hears
//   nothing more that step.
// - Contacts need a dynamic body on one side. Triggers also fire against kinematic bodies, as
//   long as one side has a Rigidbody. Colliders of one Rigidbody never meet each other.
// - A compound body (colliders on children) uses the layer of the Rigidbody's object, and takes
//   its children's offsets when it is built (enabled, or a collider added, removed or resized).
// - Bodies placed by setting their transform are moved there at the start of the next step,
//   keeping their velocity; kinematic ones do not push when placed, only through movePosition.
// - Nothing allocates per step once the report buffers have grown to the largest step.
class PhysicsWorld : public SceneSystem {
public:
    static constexpr uint32_t allLayers = 0xFFFFFFFFu;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    glm::vec3 gravity() const { return gravityVector; }
    void setGravity(const glm::vec3& value);

    // Layers. Changes take effect for every body at the next step.
    void setLayerNames(const std::vector<std::string>& names) { layers.setNames(names); }
    int layerFromName(std::string_view name) const { return layers.layerFromName(name); }
    uint32_t layerMask(std::initializer_list<std::string_view> names) const {
        return layers.maskFromNames(names);
    }
    void setLayerCollision(int a, int b, bool collide) { layers.setCollision(a, b, collide); }
    bool layersCollide(int a, int b) const { return layers.collides(a, b); }
    const LayerMatrix& layerMatrix() const { return layers; }

    // The nearest collider the ray meets within maxDistance on a layer in layerMask. Sees the
    // bodies where the last step left them (or placed them since, for bodies already synced).
    // A caller that only cares about hits nearer than `nearerThan` says so: the cast stops looking
    // past it, so a hit that far or farther may or may not be reported; a nearer one is the same
    // hit, at the same distance, as without the bound.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore,
                 float nearerThan = std::numeric_limits<float>::infinity()) const;
    // Whether raycast, for the same ray, layers and triggers, could return a collider whose
    // reported object (its Rigidbody's, else its own) `wanted` accepts. Looks at bounds only, so
    // it costs a small part of the cast: false is sure, true only a maybe. A caller that acts on
    // some kinds of hit only can skip the exact cast when none of them lies along the ray.
    bool mayHitAlongRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        uint32_t layerMask, const std::function<bool(const GameObject&)>& wanted,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;

    // Per fixed step: bodies placed by hand are synced, the world steps, dynamic bodies write
    // their pose back, then contacts and triggers are reported.
    void fixedStep(float dt) override;

    size_t bodyCount() const { return active.size(); }  // bodies taking part in the simulation

private:
    friend class Collider;
    friend class Rigidbody;
    friend class PhysicsBody;

    // One touching pair of colliders this step (a is the manifold's first body).
    struct Touch {
        uint64_t key;
        Collider* a;
        Collider* b;
        bool trigger;
        int firstContact;  // into contactsA / contactsB
        int contactCount;
        bool entered;
    };

    void addBody(PhysicsBody& body);
    void removeBody(PhysicsBody& body);
    void readdBody(PhysicsBody& body);
    void queueRebind(Collider& collider);
    void forgetCollider(Collider& collider);
    void syncBeforeStep(float dt);
    void writeBackAfterStep();
    void gatherTouches();
    void deliverReports();
    static GameObject& reportObject(const Collider& collider);
    static glm::vec3 velocityBeforeStep(const Collider& collider);
    static Collision collisionWith(Collider& other, const Collider& receiver,
                                   std::span<const ContactPoint> contacts);

    Scene& scene;
    std::unique_ptr<BulletState> bullet;
    LayerMatrix layers;
    glm::vec3 gravityVector{0.0f, -9.81f, 0.0f};
    std::vector<PhysicsBody*> active;    // bodies in the Bullet world; each knows its index
    std::vector<Collider*> rebindQueue;  // colliders whose body left the world under them
    // Report buffers, reused every step.
    std::vector<Touch> touches;
    std::vector<uint64_t> previousKeys;  // sorted keys of the pairs touching after the last step
    std::vector<uint64_t> currentKeys;
    std::vector<ContactPoint> contactsA;  // as seen by each pair's first collider
    std::vector<ContactPoint> contactsB;  // the same points seen by the second
    bool delivering = false;
};

}  // namespace engine
