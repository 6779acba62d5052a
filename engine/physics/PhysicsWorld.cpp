// The Bullet world of a scene and the step around it: sync placed bodies, step, write poses
// back, then turn Bullet's contact manifolds into enter, stay and trigger reports.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms (over 4 MB, all
// touched when made); a race has a handful of touching pairs at once, and a pool that runs out
// falls back to the heap.
btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct BulletState {
    btDefaultCollisionConfiguration configuration{collisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
};

namespace {

// Points closer than this count as touching (Bullet keeps points a little apart, too).
constexpr float contactOffset = 0.01f;
// Most substeps one fixed step is split into for fast bodies.
constexpr int maxSubsteps = 8;
// Longest ray Bullet is asked to trace.
constexpr float longestRay = 100000.0f;

uint64_t pairKey(const Collider& a, const Collider& b) {
    const auto ia = static_cast<uint32_t>(a.instanceId()), ib = static_cast<uint32_t>(b.instanceId());
    return ia < ib ? (uint64_t{ia} << 32) | ib : (uint64_t{ib} << 32) | ia;
}

// How far past its own bounds a body's exact ray test can report a hit: Bullet stops stepping
// along the ray within a hundredth of a unit of the surface, so half a unit is plenty.
constexpr float rayBoundsPad = 0.5f;

// Fraction of the segment from `from` along `delta` at which it enters the box; above 1 when it
// misses the box.
float entryFraction(const btVector3& from, const btVector3& delta, const btVector3& lo, const btVector3& hi) {
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (delta[axis] == 0.0f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return 2.0f;
            continue;
        }
        float near = (lo[axis] - from[axis]) / delta[axis], far = (hi[axis] - from[axis]) / delta[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return 2.0f;
    }
    return enter;
}

// Nearest hit along a ray on the wanted layers, remembering which compound child it was.
class NearestRayHit : public btCollisionWorld::RayResultCallback {
public:
    NearestRayHit(uint32_t layers, bool withTriggers, const btVector3& rayFrom, const btVector3& rayTo)
        : layerMask(layers), triggers(withTriggers), from(rayFrom), delta(rayTo - rayFrom) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsBody* body = PhysicsBody::of(object);
        return body && (triggers || !body->trigger) && mayBeatNearest(*object);
    }

    // The broadphase hands over every body whose (older, padded) bounds the ray crosses, and
    // Bullet's exact test of one costs thousands of instructions. A body the ray misses, or meets
    // only behind the nearest hit so far, cannot change the answer: its exact test is skipped.
    // What the exact test reports, and in which order bodies are tried, stays Bullet's.
    bool mayBeatNearest(const btCollisionObject& object) const {
        btVector3 lo, hi;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
        const btVector3 pad(rayBoundsPad, rayBoundsPad, rayBoundsPad);
        return entryFraction(from, delta, lo - pad, hi + pad) < m_closestHitFraction;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    uint32_t layerMask;
    bool triggers;
    btVector3 from, delta;
    int child = -1;
    btVector3 normal{0, 0, 0};
};

}  // namespace

GameObject& PhysicsWorld::reportObject(const Collider& c) {
    const Rigidbody* rb = c.reportBody();
    return rb ? rb->gameObject() : c.gameObject();
}

glm::vec3 PhysicsWorld::velocityBeforeStep(const Collider& c) {
    const Rigidbody* rb = c.reportBody();
    return rb ? rb->body->velocityBeforeStep : glm::vec3(0.0f);
}

Collision PhysicsWorld::collisionWith(Collider& other, const Collider& receiver,
                                      std::span<const ContactPoint> contacts) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.reportBody();
    collision.gameObject = &reportObject(other);
    collision.transform = &collision.gameObject->transform();
    collision.relativeVelocity = velocityBeforeStep(other) - velocityBeforeStep(receiver);
    collision.contacts = contacts;
    return collision;
}

PhysicsWorld::PhysicsWorld(Scene& owner) : scene(owner), bullet(std::make_unique<BulletState>()) {
    bullet->world.setGravity(toBt(gravityVector));
    bullet->world.getPairCache()->setOverlapFilterCallback(&bullet->filter);
    touches.reserve(256);
    previousKeys.reserve(256);
    currentKeys.reserve(256);
    contactsA.reserve(1024);
    contactsB.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsBody* body : active) {
        bullet->world.removeRigidBody(&body->rigid);
        body->worldIndex = -1;
    }
}

void PhysicsWorld::setGravity(const glm::vec3& value) {
    gravityVector = value;
    bullet->world.setGravity(toBt(value));  // reaches every body in the world that uses gravity
}

void PhysicsWorld::addBody(PhysicsBody& body) {
    if (body.inWorld()) return;
    GameObject& object = body.driver();
    const int layer = object.layer();
    if (layer != LayerMatrix::validLayer(layer))
        log().warn("Object \"{}\" is on layer {}; physics layers are 0 to 31, so it collides as layer 0",
                   object.name(), layer);
    body.group = LayerMatrix::group(layer);
    body.mask = layers.mask(layer);
    bullet->world.addRigidBody(&body.rigid, body.group, body.mask);
    body.rigid.setActivationState(DISABLE_DEACTIVATION);
    body.worldIndex = static_cast<int>(active.size());
    active.push_back(&body);
    body.stamp = object.transform().changeStamp();
}

void PhysicsWorld::removeBody(PhysicsBody& body) {
    if (!body.inWorld()) return;
    bullet->world.removeRigidBody(&body.rigid);
    const auto index = static_cast<size_t>(body.worldIndex);
    active[index] = active.back();
    active[index]->worldIndex = static_cast<int>(index);
    active.pop_back();
    body.worldIndex = -1;
}

void PhysicsWorld::readdBody(PhysicsBody& body) {
    const int layer = body.driver().layer();
    body.group = LayerMatrix::group(layer);
    body.mask = layers.mask(layer);
    bullet->world.removeRigidBody(&body.rigid);
    bullet->world.addRigidBody(&body.rigid, body.group, body.mask);
    body.rigid.setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::queueRebind(Collider& collider) {
    if (std::find(rebindQueue.begin(), rebindQueue.end(), &collider) == rebindQueue.end())
        rebindQueue.push_back(&collider);
}

void PhysicsWorld::forgetCollider(Collider& collider) {
    rebindQueue.erase(std::remove(rebindQueue.begin(), rebindQueue.end(), &collider), rebindQueue.end());
    if (!delivering) return;
    for (Touch& t : touches)
        if (t.a == &collider || t.b == &collider) t.a = t.b = nullptr;
}

void PhysicsWorld::fixedStep(float dt) {
    syncBeforeStep(dt);
    // Bullet's own swept tests skip compound shapes, so fast bodies get substeps instead.
    int substeps = 1;
    for (PhysicsBody* body : active)
        if (body->rigidbody) substeps = std::max(substeps, body->rigidbody->substepsWanted(dt));
    substeps = std::min(substeps, maxSubsteps);
    const float h = dt / static_cast<float>(substeps);
    for (int k = 1; k <= substeps; ++k) {
        const float fraction = static_cast<float>(k) / static_cast<float>(substeps);
        for (PhysicsBody* body : active)
            if (body->rigidbody) body->rigidbody->advanceKinematicMove(fraction);
        bullet->world.stepSimulation(h, 0);
    }
    writeBackAfterStep();
    gatherTouches();
    deliverReports();
}

void PhysicsWorld::syncBeforeStep(float dt) {
    for (size_t i = 0; i < rebindQueue.size(); ++i)
        if (Collider* c = rebindQueue[i]; c->isActiveAndEnabled()) c->bind();
    rebindQueue.clear();

    for (PhysicsBody* body : active) {
        GameObject& object = body->driver();
        const int layer = object.layer();
        if (body->group != LayerMatrix::group(layer) || body->mask != layers.mask(layer)) readdBody(*body);
        bool teleported = false;
        if (object.transform().changeStamp() != body->stamp) {
            body->placeFromTransform();
            teleported = true;
        }
        if (body->rigidbody) body->rigidbody->prepareStep(dt, teleported);
    }
}

void PhysicsWorld::writeBackAfterStep() {
    for (PhysicsBody* body : active)
        if (body->rigidbody) body->rigidbody->finishStep();
}

void PhysicsWorld::gatherTouches() {
    touches.clear();
    contactsA.clear();
    contactsB.clear();
    currentKeys.clear();

    // Pass 1: one entry per manifold that really touches, keyed by its collider pair.
    btCollisionDispatcher& dispatcher = bullet->dispatcher;
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const PhysicsBody* b0 = PhysicsBody::of(m->getBody0());
        const PhysicsBody* b1 = PhysicsBody::of(m->getBody1());
        if (!b0 || !b1 || !b0->inWorld() || !b1->inWorld()) continue;
        const bool trigger = b0->trigger || b1->trigger;
        const float limit = trigger ? 0.0f : contactOffset;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > limit) continue;
            Collider* a = b0->colliderAt(p.m_index0);
            Collider* b = b1->colliderAt(p.m_index1);
            if (!a || !b) continue;
            touches.push_back({pairKey(*a, *b), a, b, trigger, i, 0, false});
            break;
        }
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.firstContact < y.firstContact;
    });

    // Pass 2: merge manifolds of one pair into its first entry and collect the contact points,
    // seen from both sides.
    size_t out = 0;
    for (size_t i = 0; i < touches.size();) {
        Touch group = touches[i];
        group.firstContact = static_cast<int>(contactsA.size());
        group.contactCount = 0;
        size_t next = i;
        for (; next < touches.size() && touches[next].key == group.key; ++next) {
            if (group.trigger) continue;
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(touches[next].firstContact);
            const PhysicsBody* b0 = PhysicsBody::of(m->getBody0());
            const PhysicsBody* b1 = PhysicsBody::of(m->getBody1());
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > contactOffset) continue;
                const Collider* first = b0->colliderAt(p.m_index0);
                const Collider* second = b1->colliderAt(p.m_index1);
                const bool same = first == group.a && second == group.b;
                if (!same && !(first == group.b && second == group.a)) continue;
                // Bullet's normal lies on body 1 and points toward body 0.
                glm::vec3 towardA = toGlm(p.m_normalWorldOnB);
                if (!same) towardA = -towardA;
                const glm::vec3 point =
                    0.5f * (toGlm(p.getPositionWorldOnA()) + toGlm(p.getPositionWorldOnB()));
                contactsA.push_back({point, towardA, p.getDistance(), group.a, group.b});
                contactsB.push_back({point, -towardA, p.getDistance(), group.b, group.a});
                ++group.contactCount;
            }
        }
        i = next;
        if (!group.trigger && group.contactCount == 0) continue;
        group.entered = !std::binary_search(previousKeys.begin(), previousKeys.end(), group.key);
        currentKeys.push_back(group.key);
        touches[out++] = group;
    }
    touches.resize(out);
    std::swap(previousKeys, currentKeys);
}

namespace {

void sendTrigger(GameObject& receiver, Collider& other) {
    const auto& components = receiver.components();
    for (size_t i = 0; i < components.size() && receiver.activeInHierarchy(); ++i)
        if (Component* c = components[i].get(); !c->isDestroyed()) c->onTriggerEnter(other);
}

void sendCollision(GameObject& receiver, const Collision& collision, bool entered) {
    const auto& components = receiver.components();
    for (size_t i = 0; i < components.size() && receiver.activeInHierarchy(); ++i) {
        Component* c = components[i].get();
        if (c->isDestroyed()) continue;
        if (entered) {
            c->onCollisionEnter(collision);
        } else {
            c->onCollisionStay(collision);
        }
    }
}

}  // namespace

void PhysicsWorld::deliverReports() {
    // Call-backs may switch colliders off or destroy them: each report checks both sides first.
    delivering = true;
    auto live = [](const Touch& t) { return t.a && t.b && t.a->bound && t.b->bound; };
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch& t = touches[i];
        if (t.trigger) {
            if (!t.entered) continue;
            if (live(t)) sendTrigger(reportObject(*t.a), *t.b);
            if (live(t)) sendTrigger(reportObject(*t.b), *t.a);
            continue;
        }
        const auto first = static_cast<size_t>(t.firstContact), count = static_cast<size_t>(t.contactCount);
        if (live(t)) {
            const Collision c = collisionWith(*t.b, *t.a, std::span(contactsA).subspan(first, count));
            sendCollision(reportObject(*t.a), c, t.entered);
        }
        if (live(t)) {
            const Collision c = collisionWith(*t.a, *t.b, std::span(contactsB).subspan(first, count));
            sendCollision(reportObject(*t.b), c, t.entered);
        }
    }
    delivering = false;
}

namespace {

// The segment a ray query traces: its unit direction, its length (capped) and its ends for Bullet.
// Empty for a direction of no length or a distance of none.
struct RaySegment {
    glm::vec3 dir;
    float reach;
    btVector3 from, to;
};

std::optional<RaySegment> raySegment(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / length;
    const float reach = std::min(maxDistance, longestRay);
    return RaySegment{dir, reach, toBt(origin), toBt(origin + dir * reach)};
}

}  // namespace

bool PhysicsWorld::mayHitAlongRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  uint32_t layerMask, const std::function<bool(const GameObject&)>& wanted,
                                  QueryTriggerInteraction triggers) const {
    const auto ray = raySegment(origin, direction, maxDistance);
    if (!ray) return false;
    const btVector3 &from = ray->from, &to = ray->to;
    // Every body raycast tries exactly passes this test of the ray's box against the broadphase
    // and of the ray against its own padded bounds; its reported objects are asked.
    struct Candidates : btBroadphaseAabbCallback {
        Candidates(const NearestRayHit& f, const std::function<bool(const GameObject&)>& w)
            : filter(f), wanted(w) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (found) return false;
            auto* handle = const_cast<btBroadphaseProxy*>(proxy);
            if (!filter.needsCollision(handle)) return true;
            const PhysicsBody* body =
                PhysicsBody::of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!body) return true;
            // A Rigidbody's colliders all report its object.
            found = wanted(body->collider ? reportObject(*body->collider) : body->rigidbody->gameObject());
            return !found;
        }
        const NearestRayHit& filter;
        const std::function<bool(const GameObject&)>& wanted;
        bool found = false;
    };
    const NearestRayHit filter(layerMask, triggers == QueryTriggerInteraction::Collide, from, to);
    Candidates candidates(filter, wanted);
    const btVector3 pad(rayBoundsPad, rayBoundsPad, rayBoundsPad);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    bullet->broadphase.aabbTest(lo - pad, hi + pad, candidates);
    return candidates.found;
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction triggers,
                           float nearerThan) const {
    const auto ray = raySegment(origin, direction, maxDistance);
    if (!ray) return false;
    const float reach = ray->reach;
    const btVector3 &from = ray->from, &to = ray->to;
    NearestRayHit nearest(layerMask, triggers == QueryTriggerInteraction::Collide, from, to);
    // Bullet only takes hits nearer than the nearest so far; starting a little past the bound
    // keeps every hit nearer than it (the division may round down).
    if (nearerThan < reach)
        nearest.m_closestHitFraction = std::clamp(nearerThan / reach * (1.0f + 1e-5f), 0.0f, 1.0f);
    bullet->world.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return false;
    const PhysicsBody* body = PhysicsBody::of(nearest.m_collisionObject);
    Collider* collider = body ? body->colliderAt(nearest.child) : nullptr;
    if (!collider) return false;
    hit.collider = collider;
    hit.rigidbody = collider->reportBody();
    hit.gameObject = &collider->gameObject();
    hit.transform = &reportObject(*collider).transform();
    hit.distance = nearest.m_closestHitFraction * reach;
    hit.point = origin + ray->dir * hit.distance;
    hit.normal = glm::normalize(toGlm(nearest.normal));
    return true;
}

}  // namespace engine
