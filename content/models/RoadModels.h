// The road and what stands beside it. A road block is 100 units long (z from 0 to 100): five
// lanes of asphalt with dashed lane lines between them, solid edge lines, kerbs or shoulders,
// and ground in bands that make speed visible: a mown verge in the city, fields in the
// countryside, a beach and the sea on the coast. Scenery: trees, pines, lamp posts, buildings.
#pragma once

#include <array>
#include <memory>

#include "engine/render/Mesh.h"

namespace content {

struct RoadLayout {
    static constexpr float blockLength = 100.0f;
    static constexpr float laneWidth = 3.5f;
    static constexpr std::array<float, 5> laneCenters{-7.0f, -3.5f, 0.0f, 3.5f, 7.0f};
    static constexpr std::array<float, 4> laneBoundaries{-5.25f, -1.75f, 1.75f, 5.25f};
    static constexpr float halfWidth = 8.75f;  // asphalt edge
    static constexpr float kerbWidth = 0.9f;
    static constexpr float markingWidth = 0.18f;
    static constexpr float dashLength = 3.0f;
    static constexpr float dashGap = 6.0f;
};

// The colour of the lane and edge lines (tests find the markings by it).
inline constexpr float markingWhite = 0.93f;

// The look of the ground, the kerbs and the edges of a block: one per road theme.
enum class RoadLook { City, Countryside, Coast };

// The block without its surface: the ground (under the road too, for air games, where the
// surface is off), kerbs or shoulders, and the lane and edge lines.
std::shared_ptr<engine::Mesh> roadBlockMesh(RoadLook look = RoadLook::City);
// The five lanes' driving surface in asphalt grey, in short bands; a block's surface renderer
// tints it with the surface material drawn for the block.
std::shared_ptr<engine::Mesh> roadSurfaceMesh();
std::shared_ptr<engine::Mesh> treeMesh();
std::shared_ptr<engine::Mesh> pineMesh();
std::shared_ptr<engine::Mesh> lampPostMesh();             // stands at x = 0, its arm reaching toward +X
std::shared_ptr<engine::Mesh> buildingMesh(int variant);  // variants 0 to 3
// The same building for beyond buildingFarDistance: the windows without their tops and bottoms,
// which from there are thinner than a pixel seen edge on; 40 % fewer triangles, the same picture.
std::shared_ptr<engine::Mesh> buildingFarMesh(int variant);
inline constexpr float buildingFarDistance = 150.0f;

}  // namespace content
