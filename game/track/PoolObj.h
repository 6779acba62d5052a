// One pooled road object: the component every pooled copy carries, with its kind, its place in
// its pool and the free flag the pool manager keeps. The spawner finds it on a scene object with
// getComponent<PoolObj>().
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/types/PoolObjType.h"

class PoolObj : public engine::Component {
public:
    // index: the copy's place in its pool (the number in its name).
    explicit PoolObj(::PoolObjType type_, int index_ = 0);

    // Copies made so far in the process; each new PoolObj takes the current value as its id.
    static inline int32_t NumInstances = 0;

    int32_t Id() const { return id; }
    engine::GameObject* Obj() const { return &gameObject(); }
    bool Free() const { return free; }
    ::PoolObjType Type() const { return type; }
    int Index() const { return index; }

    void UseObj() { free = false; }
    void ReleaseObj() { free = true; }

private:
    int32_t id;
    bool free = true;
    ::PoolObjType type;
    int index;
};
