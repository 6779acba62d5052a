// A collider joins its Rigidbody's compound, or stands alone as a kinematic body that follows
// its transform; triggers always stand alone (Bullet's no-response flag is per body).
#include "engine/physics/Collider.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// Bullet's default collision margin, shrunk for thin boxes so it never eats the box.
float marginFor(const glm::vec3& outerHalf) {
    // A thinnest half-size of 0.1 gives a margin of 0.01; from 0.4 upwards the margin stays at
    // 0.04.
    const float thinnest = std::min({outerHalf.x, outerHalf.y, outerHalf.z});
    return std::min(0.04f, 0.1f * thinnest);
}
constexpr float minimumHalfExtent = 0.0005f;
constexpr float minimumScale = 0.0001f;
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // Unbinding comes first, while the box and own body still exist. The world is null when awake
    // never ran.
    unbind();
    if (world) world->forgetCollider(*this);
}

void Collider::awake() {
    // bind() does nothing until the world is set, and needs the box made here.
    world = &scene().getOrAddSystem<PhysicsWorld>();
    box = std::make_unique<btBoxShape>(toBt(glm::max(shapeHalfExtents(), glm::vec3(minimumHalfExtent))));
    updateShapeScale(transform().lossyScale());
}

void Collider::onEnable() {
    bind();
}

void Collider::onDisable() {
    unbind();
}

void Collider::setIsTrigger(bool value) {
    if (trigger == value) return;
    // The flag decides between joining a compound and standing alone, so the collider leaves its
    // old place before the flag changes.
    unbind();
    trigger = value;
    if (isActiveAndEnabled()) bind();
}

void Collider::shapeChanged() {
    if (!box) return;  // not awake yet: awake sizes the box
    // The physics side holds a plain pointer to the box, so the collider is taken out before the
    // box is replaced.
    unbind();
    box = std::make_unique<btBoxShape>(toBt(glm::max(shapeHalfExtents(), glm::vec3(minimumHalfExtent))));
    updateShapeScale(transform().lossyScale());
    if (isActiveAndEnabled()) bind();
}

void Collider::updateShapeScale(const glm::vec3& scale) {
    // Mirrored axes count by their absolute size and a zero scale is raised to the minimum. A
    // half-size of 0.5 on each axis scaled by (-2, 1, 0.1) becomes (1, 0.5, 0.05), with a margin
    // of 0.005.
    const glm::vec3 s = glm::max(glm::abs(scale), glm::vec3(minimumScale));
    box->setLocalScaling(toBt(s));
    box->setMargin(marginFor(glm::max(shapeHalfExtents(), glm::vec3(minimumHalfExtent)) * s));
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and the nearest enabled Rigidbody wins;
    // disabled ones are passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const glm::vec3 half = shapeHalfExtents() * glm::abs(t.lossyScale());
    const glm::mat3 axes = glm::mat3_cast(t.rotation());
    Bounds out;
    out.center = t.transformPoint(shapeCenter());
    // Each rotated axis adds its reach along the world axes. Half-sizes (2, 1, 1) turned 90
    // degrees about z give (1, 2, 1).
    out.extents = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    return out;
}

void Collider::bind() {
    if (bound || !world) return;
    Rigidbody* rb = attachedRigidbody();
    if (rb && !trigger) {
        bound = true;
        rb->attachCollider(*this);
        return;
    }
    // The body is made once and reused by later binds, so everything that may have changed is set
    // again below.
    if (!ownBody) ownBody = std::make_unique<PhysicsBody>(nullptr, this);
    PhysicsBody& body = *ownBody;
    // A trigger inside a Rigidbody keeps its own body but still records which Rigidbody it belongs
    // to.
    reportRigidbody = rb;
    body.reportRigidbody = rb;
    body.trigger = trigger;
    int flags = body.rigid.getCollisionFlags();
    flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                    : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.rigid.setCollisionFlags(flags);
    body.rigid.setCollisionShape(box.get());
    body.localCenter = shapeCenter();
    body.lastScale = glm::abs(transform().lossyScale());
    updateShapeScale(body.lastScale);
    // Shape, centre and scale are set before the body is placed, and it joins the world only once
    // placed.
    body.placeFromTransform();
    bound = true;
    world->addBody(body);
}

void Collider::unbind() {
    if (!bound) return;
    bound = false;
    // The recorded body is used instead of a new search, since parents or enabled states may have
    // changed since bind().
    if (boundBody) {
        Rigidbody* rb = boundBody;
        boundBody = nullptr;
        rb->detachCollider(*this);
    } else if (ownBody && ownBody->inWorld()) {
        world->removeBody(*ownBody);
    }
    reportRigidbody = nullptr;
    // The own body outlives the unbinding, so its pointer is cleared rather than left to a
    // Rigidbody that may be gone.
    if (ownBody) ownBody->reportRigidbody = nullptr;
}

}  // namespace engine
