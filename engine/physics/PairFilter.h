// Internal to engine/physics: the broadphase test that decides which bodies may touch, from
// their layers (collision group and mask) and their kinds.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace engine
