// The block copies of one theme (one visual style of road and scenery). Copies are only
// appended; the scene owns the objects, the theme lists their Block components.
#pragma once

#include <vector>

#include "game/track/Block.h"

namespace engine {
class GameObject;
}

class Theme {
public:
    int Size() const { return static_cast<int>(blocks.size()); }
    // The block at index, or null when index is negative or not below Size().
    Block* GetBlock(int index) const;
    // A free block, scanning from a random start; null when every block is in use.
    Block* GetFreeBlock() const;
    // Puts a Block on the object and appends it; answers the new Block (or the one the object
    // already carries).
    Block* AddBlock(engine::GameObject& obj, ::ThemeId themeID, float length);

private:
    // Appends unless a block with the same id is listed already.
    void addBlock(Block& block);

    std::vector<Block*> blocks;
};
