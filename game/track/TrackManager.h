// The endless road: the chain of blocks on the road, laid at race start, recycled from behind the
// player to the front while racing and handed back at the end. Blocks come from the track
// generator through the AskForFreeBlock / PlaceBlock / ReleaseBlock events.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/events/RaceFlowEventArgs.h"
#include "game/track/Block.h"

class TrackManager : public engine::Behaviour {
public:
    // One block of the chain; next points towards the head (forward), prev towards the tail.
    struct BlockNode {
        Block* block = nullptr;
        BlockNode* next = nullptr;
        BlockNode* prev = nullptr;
    };
    // The chain of placed blocks: head is the front-most, tail the rear-most; both null when empty.
    struct BlockBranch {
        BlockNode* head = nullptr;
        BlockNode* tail = nullptr;
    };

    // How far the player must be past the end of the rear block before it moves to the front.
    static constexpr float recycleDistance = 20.0f;

    glm::vec3 defaultPos{-1000.0f, -1000.0f, -1000.0f};  // where released blocks are parked

    const BlockBranch& Branch() const { return blockBranch; }
    ::ThemeId CurrentTheme() const { return currentTheme; }
    // The placed blocks, rear first.
    std::vector<Block*> PlacedBlocks() const;

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

    void startRaceHandler(void* sender, StartRaceEventArgs& args);
    void endRaceHandler(void* sender, EventArgs& args);
    void changeThemeHandler(void* sender, EventArgs& args);

private:
    void initBlocks();
    bool placeFirstBlock();
    void placeHeadBlock();
    bool releaseTailBlock();
    void releaseAll();
    bool canPlaceBlock() const;
    void checkUpdateBlocks();
    void changeTheme();

    Block* askForBlock();
    void put(Block& block, float z);
    BlockNode* newNode(Block& block);

    BlockBranch blockBranch;
    ::ThemeId currentTheme = ::ThemeId::None;
    bool reportedShortage = false;  // one log line per race when the theme runs out of blocks
    // Every node ever made, and those free for reuse, so that recycling allocates nothing.
    std::vector<std::unique_ptr<BlockNode>> nodeStore;
    std::vector<BlockNode*> spareNodes;
};
