// The list of one theme's blocks and the random-start scan for a free one.
#include "game/track/Theme.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

Block* Theme::GetBlock(int index) const {
    // Checked while index is still signed; after the cast, -1 would become a huge position.
    if (index < 0 || index >= Size()) return nullptr;
    return blocks[static_cast<size_t>(index)];
}

Block* Theme::GetFreeBlock() const {
    const int count = Size();
    // Leaves before the draw and the modulo below, which would divide by zero.
    if (count == 0) return nullptr;
    const int startIndex = engine::Random::range(0, count);
    for (int i = 0; i < count; ++i) {
        // Wraps round, so each block is tested once: with 4 blocks and start 3 the order is 3, 0,
        // 1, 2.
        Block* candidate = blocks[static_cast<size_t>((startIndex + i) % count)];
        if (candidate->Free()) return candidate;
    }
    return nullptr;
}

Block* Theme::AddBlock(engine::GameObject& obj, ::ThemeId themeID, float length) {
    Block* block = obj.getComponent<Block>();
    // An object that already carries a Block keeps it, and themeID and length are then unused.
    if (block == nullptr) block = &obj.addComponent<Block>(themeID, length);
    addBlock(*block);
    return block;
}

void Theme::addBlock(Block& block) {
    for (const Block* listed : blocks)
        if (listed->Id() == block.Id()) return;
    blocks.push_back(&block);
}
