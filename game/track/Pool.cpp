// The list of one kind's copies and the random-start scan for a free one.
#include "game/track/Pool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

// Keeps copies in the order they were added, so a copy's index never changes, and lends by reading
// free flags without setting them.
PoolObj* Pool::GetObj(int index) const {
    if (index < 0 || index >= Size()) return nullptr;
    return poolObjs[static_cast<size_t>(index)];
}

PoolObj* Pool::GetFreeObj() const {
    const int count = Size();
    if (count == 0) return nullptr;
    const int startIndex = engine::Random::range(0, count);
    for (int i = 0; i < count; ++i) {
        // The modulo wraps the scan: with 5 copies and start 3 it tests 3, 4, 0, 1, 2, so each
        // copy is tested once.
        PoolObj* candidate = poolObjs[static_cast<size_t>((startIndex + i) % count)];
        if (candidate->Free()) return candidate;
    }
    return nullptr;
}

PoolObj* Pool::AddObj(engine::GameObject& obj, ::PoolObjType type) {
    PoolObj* pobj = obj.getComponent<PoolObj>();
    if (pobj == nullptr) pobj = &obj.addComponent<PoolObj>(type, Size());
    addPoolObj(*pobj);
    return pobj;
}

void Pool::addPoolObj(PoolObj& pobj) {
    for (const PoolObj* listed : poolObjs)
        if (listed->Id() == pobj.Id()) return;
    poolObjs.push_back(&pobj);
}
