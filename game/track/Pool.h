// The copies of one kind of road object. Copies are only appended, never removed; the scene
// owns the objects, the pool only lists their PoolObj components.
#pragma once

#include <vector>

#include "game/track/PoolObj.h"

namespace engine {
class GameObject;
}

class Pool {
public:
    int Size() const { return static_cast<int>(poolObjs.size()); }
    // The copy at index, or null when index is negative or not below Size().
    PoolObj* GetObj(int index) const;
    // A free copy, scanning from a random start so that a mixed pool hands out a random model;
    // null when every copy is in use.
    PoolObj* GetFreeObj() const;
    // Puts a PoolObj of `type` on the object and appends it; answers the new PoolObj, or the one
    // already on the object when it carries one.
    PoolObj* AddObj(engine::GameObject& obj, ::PoolObjType type);

private:
    // Appends unless a copy with the same id is listed already.
    void addPoolObj(PoolObj& pobj);

    std::vector<PoolObj*> poolObjs;
};
