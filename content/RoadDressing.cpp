// Props come from a hash of the copy and prop index, so every copy of a block looks a little
// different and the game's random draws are left alone.
#include "content/RoadDressing.h"

#include <array>
#include <string>

#include "content/models/ModelLibrary.h"

namespace content {
namespace {

// Both inputs fold into one int, and the unsigned multiplication wraps at 32 bits, so a given pair
// yields the same value on each run. Copy 0 with prop 0 hashes to 0, which in city() means a tree
// on the left at x -13, z 0, yaw 0.
uint32_t hashOf(int copyIndex, int i) {
    return static_cast<uint32_t>((copyIndex * 97 + i * 31) * 2654435761u);
}

// Returns null when the library builds nothing for the id; the theme functions ignore the result,
// so that prop is simply left out.
engine::GameObject* prop(engine::Scene& scene, engine::GameObject& block, const char* id, glm::vec3 at,
                         float yaw) {
    engine::GameObject* made = ModelLibrary::build(scene, id);
    if (!made) return nullptr;
    // Parenting comes first so that the position and yaw set next are measured from the block.
    made->transform().setParent(&block.transform(), false);
    made->transform().setLocalPosition(at);
    made->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    return made;
}

// Lamp posts on both sides, staggered, their arms over the road.
void lampPosts(engine::Scene& scene, engine::GameObject& block, float step) {
    // The right-hand posts start at z 0 and the left-hand ones half a step later: a step of 50
    // gives 0, 50 on the right and 25, 75 on the left.
    for (float z = 0.0f; z < RoadLayout::blockLength; z += step)
        for (float x : {-10.5f, 10.5f})
            prop(scene, block, "scenery.lamppost", {x, 0.0f, z + (x < 0 ? step * 0.5f : 0.0f)},
                 x < 0 ? 90.0f : -90.0f);
}

// One hash per prop settles model, distance, position along the block and yaw, using different
// shifts and remainders of it. Even indices go left and odd ones right, so the sides stay balanced
// whatever the hash gives.
void city(engine::Scene& scene, engine::GameObject& block, int copyIndex) {
    static const std::array<const char*, 7> sideModels{
        "scenery.tree", "scenery.pine",      "scenery.tree", "scenery.building0",
        "scenery.pine", "scenery.building1", "scenery.tree"};
    for (int i = 0; i < 10; ++i) {
        const uint32_t h = hashOf(copyIndex, i);
        const bool left = (i % 2) == 0;
        const char* id = sideModels[h % sideModels.size()];
        const bool building = std::string(id).find("building") != std::string::npos;
        // Buildings stand 24 to 29 from the centre line and trees 13 to 18, which keeps the
        // buildings behind the lamp posts and most of the greenery.
        const float side = (building ? 24.0f : 13.0f) + static_cast<float>((h >> 8) % 6);
        // Slots are 10 apart and the shift is at most 6, so successive props keep their order; the
        // last lies at 96 at most.
        const float z = static_cast<float>(i) * 10.0f + static_cast<float>((h >> 4) % 7);
        prop(scene, block, id, {left ? -side : side, 0.0f, z}, static_cast<float>(h % 360));
    }
    lampPosts(scene, block, 50.0f);
}

void countryside(engine::Scene& scene, engine::GameObject& block, int copyIndex) {
    // Fences line both sides; beyond them trees, hay bales in the fields and now and then a barn.
    for (float z = 0.0f; z < RoadLayout::blockLength; z += 10.0f)
        for (float x : {-12.5f, 12.5f})
            prop(scene, block, "scenery.fence", {x, 0.0f, z}, 0.0f);
    static const std::array<const char*, 5> sideModels{"scenery.tree", "scenery.haybale", "scenery.pine",
                                                       "scenery.tree", "scenery.haybale"};
    for (int i = 0; i < 12; ++i) {
        const uint32_t h = hashOf(copyIndex, i);
        const bool left = (i % 2) == 0;
        const char* id = sideModels[h % sideModels.size()];
        // Distances run from 15 to 34, which keeps these props outside the fences at 12.5.
        const float side = 15.0f + static_cast<float>((h >> 8) % 20);
        const float z = static_cast<float>(i) * 8.0f + static_cast<float>((h >> 4) % 6);
        prop(scene, block, id, {left ? -side : side, 0.0f, z}, static_cast<float>(h % 360));
    }
    // Index 99 lies beyond the loop's 0 to 11, giving the barn its own draw. The hash keeps the
    // parity of copyIndex + 99, so the barn appears on odd copies; bit 2 then picks the side.
    const uint32_t h = hashOf(copyIndex, 99);
    if (h % 2 == 0)
        prop(scene, block, "scenery.barn",
             {(h & 4) ? -40.0f : 42.0f, 0.0f, 30.0f + static_cast<float>(h % 40)}, 90.0f);
    lampPosts(scene, block, 100.0f);
}

void coast(engine::Scene& scene, engine::GameObject& block, int copyIndex) {
    // The sea side (left): palms and huts on the beach, rocks at the water's edge, a boat out at sea.
    for (int i = 0; i < 6; ++i) {
        // The groups use separate index ranges (0, 20, 40 and 60 upwards), so that within a block
        // they do not repeat each other's hashes.
        const uint32_t h = hashOf(copyIndex, i);
        const float z = static_cast<float>(i) * 16.0f + static_cast<float>((h >> 4) % 8);
        prop(scene, block, i % 3 == 1 ? "scenery.beachhut" : "scenery.palm",
             {-14.0f - static_cast<float>((h >> 8) % 12), 0.0f, z}, static_cast<float>(h % 360));
    }
    for (int i = 0; i < 3; ++i) {
        const uint32_t h = hashOf(copyIndex, 20 + i);
        // Rocks keep fixed spacing at z 10, 42 and 74; only their distance and yaw vary.
        prop(scene, block, "scenery.rock", {-31.0f - static_cast<float>(h % 4), -0.3f, 10.0f + 32.0f * i},
             static_cast<float>(h % 360));
    }
    const uint32_t boat = hashOf(copyIndex, 40);
    prop(scene, block, "scenery.boat",
         {-60.0f - static_cast<float>(boat % 50), -0.2f, static_cast<float>(boat % 90)},
         static_cast<float>(boat % 360));
    // The land side (right): palms and pines on the dunes.
    for (int i = 0; i < 7; ++i) {
        const uint32_t h = hashOf(copyIndex, 60 + i);
        const float z = static_cast<float>(i) * 14.0f + static_cast<float>((h >> 4) % 6);
        prop(scene, block, (h % 3) == 0 ? "scenery.pine" : "scenery.palm",
             {13.0f + static_cast<float>((h >> 8) % 14), 0.0f, z}, static_cast<float>(h % 360));
    }
    lampPosts(scene, block, 50.0f);
}

}  // namespace

// A look without a case here adds no props, so a new theme needs its own case.
void dressRoadBlock(engine::Scene& scene, engine::GameObject& block, RoadLook look, int copyIndex) {
    switch (look) {
        case RoadLook::City:
            city(scene, block, copyIndex);
            return;
        case RoadLook::Countryside:
            countryside(scene, block, copyIndex);
            return;
        case RoadLook::Coast:
            coast(scene, block, copyIndex);
            return;
    }
}

}  // namespace content
