// Laying, recycling and releasing the chain of road blocks along +z.
#include "game/track/TrackManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/Player.h"
#include "game/track/ThemeName.h"
#include "game/track/TrackRandomMaterial.h"

std::vector<Block*> TrackManager::PlacedBlocks() const {
    std::vector<Block*> placed;
    // Following next from the tail lists the blocks by rising z, from the rearmost to the farthest
    // ahead.
    for (const BlockNode* node = blockBranch.tail; node != nullptr; node = node->next)
        placed.push_back(node->block);
    return placed;
}

void TrackManager::onEnable() {
    EventManager::StartRace.subscribe(this, &TrackManager::startRaceHandler);
    EventManager::EndRace.subscribe(this, &TrackManager::endRaceHandler);
    EventManager::ChangeTheme.subscribe(this, &TrackManager::changeThemeHandler);
}

void TrackManager::onDisable() {
    EventManager::StartRace.unsubscribe(this, &TrackManager::startRaceHandler);
    EventManager::EndRace.unsubscribe(this, &TrackManager::endRaceHandler);
    EventManager::ChangeTheme.unsubscribe(this, &TrackManager::changeThemeHandler);
}

void TrackManager::fixedUpdate() {
    // Blocks are recycled only while the race is played and not paused; otherwise the chain stays
    // as it is.
    if (GameplayData::Playing() && !GameplayData::Pause()) checkUpdateBlocks();
}

void TrackManager::startRaceHandler(void* /*sender*/, StartRaceEventArgs& args) {
    // Must be set before initBlocks, because every ask for a block uses currentTheme.
    currentTheme = args.ThemeIni();
    initBlocks();
}

void TrackManager::endRaceHandler(void* /*sender*/, EventArgs& /*args*/) {
    releaseAll();
}

void TrackManager::changeThemeHandler(void* /*sender*/, EventArgs& /*args*/) {
    // Only the theme for future asks changes. Blocks already on the road stay, and the new look
    // begins with the next head block.
    changeTheme();
}

void TrackManager::initBlocks() {
    // A race that starts without the last one having ended hands the old chain back first,
    // so that no block stays marked in use for good.
    releaseAll();
    reportedShortage = false;
    if (!placeFirstBlock()) {
        engine::log().error("TrackManager: no free block of theme {} for the race start; the road is empty",
                            themeName(currentTheme));
        return;
    }
    // The race opens with up to three blocks. With lengths of 100 they lie at z 0, 100 and 200,
    // and the road ends at 300.
    placeHeadBlock();
    placeHeadBlock();
}

bool TrackManager::placeFirstBlock() {
    // Resets both ends without handing anything back, so the chain must already have been
    // released, as initBlocks does.
    blockBranch = {};
    Block* block = askForBlock();
    if (block == nullptr) return false;
    // Announced before anything else is asked for, so that the generator marks the block as used
    // and does not lend it twice.
    EventManager::OnPlaceBlock(block);
    put(*block, 0.0f);
    BlockNode* node = newNode(*block);
    blockBranch.head = node;
    blockBranch.tail = node;
    return true;
}

void TrackManager::placeHeadBlock() {
    BlockNode* oldHead = blockBranch.head;
    if (oldHead == nullptr) return;  // nothing to build on; only a race start lays a first block
    Block* block = askForBlock();
    if (block == nullptr && currentTheme != oldHead->block->ThemeID()) {
        // A theme with no blocks at all would end the road: the chain goes on in the theme it has.
        engine::log().warn("TrackManager: theme {} has no block to lay; the road stays in theme {}",
                           themeName(currentTheme), themeName(oldHead->block->ThemeID()));
        // Stored, not just tried once, so later blocks ask for the working theme directly until
        // the next theme change.
        currentTheme = oldHead->block->ThemeID();
        block = askForBlock();
    }
    if (block == nullptr) {
        // Warns once per race, as the same shortage could come back at every recycling; initBlocks
        // clears the flag.
        if (!reportedShortage)
            engine::log().warn("TrackManager: theme {} has no free block to lay ahead; the road gets shorter",
                               themeName(currentTheme));
        reportedShortage = true;
        return;
    }
    EventManager::OnPlaceBlock(block);
    // A block's position is its near edge and it extends by its length along +z, so a head at 200
    // with length 100 puts the next block at 300 without a gap.
    const float z = oldHead->block->Obj()->transform().position().z + oldHead->block->Length();
    put(*block, z);
    BlockNode* node = newNode(*block);
    node->prev = oldHead;
    oldHead->next = node;
    blockBranch.head = node;
}

bool TrackManager::releaseTailBlock() {
    BlockNode* oldTail = blockBranch.tail;
    if (oldTail == nullptr) return false;
    Block* block = oldTail->block;
    EventManager::OnReleaseBlock(block);
    block->Obj()->transform().setPositionAndRotation(defaultPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    block->Obj()->setActive(false);

    blockBranch.tail = oldTail->next;
    // When the last block goes, both ends become null, which is the empty state that
    // placeHeadBlock and canPlaceBlock test for.
    if (blockBranch.tail != nullptr)
        blockBranch.tail->prev = nullptr;
    else
        blockBranch.head = nullptr;
    *oldTail = {};
    // The node is kept for newNode to reuse; nodeStore still owns it, and spareNodes only points
    // to it.
    spareNodes.push_back(oldTail);
    return true;
}

void TrackManager::releaseAll() {
    // Each successful call removes one tail, so the loop ends with the empty chain, where
    // releaseTailBlock answers false.
    while (releaseTailBlock()) {
    }
}

bool TrackManager::canPlaceBlock() const {
    const BlockNode* tail = blockBranch.tail;
    if (tail == nullptr || GameplayData::Player == nullptr) return false;
    const float playerZ = GameplayData::Player->transform().position().z;
    const float tailEnd = tail->block->Obj()->transform().position().z + tail->block->Length();
    // Measured from the tail's far edge. If recycleDistance were 20, a tail at 0 with length 100
    // would be recycled once the player is beyond z 120, not at exactly 120.
    return playerZ - tailEnd > recycleDistance;
}

void TrackManager::checkUpdateBlocks() {
    if (!canPlaceBlock()) return;
    // The new head is laid while the tail is still in use, so the tail block cannot be the one
    // lent. The tail goes even if no head could be laid, and at most one block is recycled per
    // step.
    placeHeadBlock();
    releaseTailBlock();
}

void TrackManager::changeTheme() {
    if (ThemeIdCount < 3) return;  // fewer than two real themes: nothing to change to
    for (int draw = 0; draw < 999; ++draw) {
        // Starting at 1 leaves out ThemeId::None, and the upper bound is exclusive: with a count
        // of 4 the draw gives 1 to 3.
        const auto candidate = static_cast<ThemeId>(engine::Random::range(1, ThemeIdCount));
        if (candidate != currentTheme) {
            currentTheme = candidate;
            return;
        }
    }
}

Block* TrackManager::askForBlock() {
    // Null covers both cases: nobody answered the event, or the answer held no block.
    auto reply = EventManager::OnAskForFreeBlock(currentTheme);
    return reply ? reply->Obj() : nullptr;
}

void TrackManager::put(Block& block, float z) {
    engine::GameObject& obj = *block.Obj();
    obj.transform().setPositionAndRotation({0.0f, 0.0f, z}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Runs at every placement, so a recycled block gets its material set again before it becomes
    // visible; blocks without the component are left alone.
    if (auto* look = obj.getComponent<TrackRandomMaterial>()) look->SetMaterial();
    obj.setActive(true);
}

TrackManager::BlockNode* TrackManager::newNode(Block& block) {
    BlockNode* node = nullptr;
    if (!spareNodes.empty()) {
        node = spareNodes.back();
        spareNodes.pop_back();
    } else {
        // Nodes are allocated one by one, so the raw links between them stay valid when nodeStore
        // grows.
        nodeStore.push_back(std::make_unique<BlockNode>());
        node = nodeStore.back().get();
    }
    *node = {};
    node->block = &block;
    return node;
}
