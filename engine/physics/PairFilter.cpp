// Layers first (cheap bit tests), then the body kinds.
#include "engine/physics/PairFilter.h"

#include "engine/physics/PhysicsBody.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Both directions must agree, since each proxy carries the mask it was added with.
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask)) return false;
    if (!(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) return false;
    const PhysicsBody* a = PhysicsBody::of(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsBody* b = PhysicsBody::of(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    // An object whose user pointer is null has no PhysicsBody and never pairs, so shouldPair can
    // take references.
    return a && b && PhysicsBody::shouldPair(*a, *b);
}

}  // namespace engine
