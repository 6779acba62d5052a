// One track block copy: the component every road block carries, with its theme, its extent along
// the road and the free flag the track generator keeps. The block spans z = 0 .. length from its
// origin, so a block placed at z starts there and ends at z + length.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/types/ThemeId.h"

class Block : public engine::Component {
public:
    Block(::ThemeId themeID_, float length_);

    // Blocks made so far in the process; each new Block takes the current value as its id.
    // Counted apart from the pooled road objects.
    static inline int32_t NumInstances = 0;

    int32_t Id() const { return id; }
    engine::GameObject* Obj() const { return &gameObject(); }
    bool Free() const { return free; }
    ::ThemeId ThemeID() const { return themeID; }
    float Length() const { return length; }

    void UseBlock() { free = false; }
    void ReleaseBlock() { free = true; }

private:
    int32_t id;
    bool free = true;
    ::ThemeId themeID;
    float length;  // world units along z
};
