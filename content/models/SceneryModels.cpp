/*
 * Builds scenery models from simple coloured shapes: a function per model writes its parts into a
 * mesh builder, and one table maps model ids to these functions. The id list, the id test and the
 * scene builder read that same table, so an entry there makes a model known to each of them. To
 * place a model, its id is looked up, its mesh is built on first use and kept for later objects
 * with that id, and the mesh is hung below a new root object.
 */
#include "content/models/SceneryModels.h"

#include <cmath>
#include <functional>
#include <map>

#include "content/models/ModelParts.h"
#include "engine/render/MeshBuilder.h"

namespace content {
namespace {

using glm::vec3;
using Builder = std::function<void(engine::MeshBuilder&)>;

void haybale(engine::MeshBuilder& b) {
    b.color(lit(rgb255(222, 190, 92)));
    // The bale lies on its side; its centre is one radius, 0.8, above the ground, so it rests on y
    // = 0.
    b.cylinder({0, 0.8f, 0}, 0.8f, 1.5f, 0, 10);
    b.color(lit(rgb255(196, 160, 70)));
    // A radius 0.02 larger than the bale's keeps the band visible on the surface.
    b.cylinder({0, 0.8f, 0}, 0.82f, 0.1f, 0, 10);
}

// Ten units of post-and-rail fence along z, from z = 0.
void fence(engine::MeshBuilder& b) {
    b.color(lit(rgb255(135, 95, 60)));
    // Posts stand at 0, 2.5, 5, 7.5 and 10. These steps are exact in float, so <= includes the end
    // post.
    for (float z = 0.0f; z <= 10.0f; z += 2.5f)
        b.box({0, 0.6f, z}, {0.16f, 1.2f, 0.16f});
    b.color(lit(rgb255(160, 118, 78)));
    for (float y : {0.5f, 0.95f})
        b.box({0, y, 5.0f}, {0.08f, 0.12f, 10.0f});
}

void barn(engine::MeshBuilder& b) {
    b.color(lit(rgb255(170, 45, 40)));
    b.box({0, 2.5f, 0}, {7.0f, 5.0f, 10.0f});
    b.color(lit(rgb255(90, 80, 75)));
    // The width shrinks from 7.6 to 0.3 while the length stays 10.6, which gives a ridge along z
    // with an overhang on the walls.
    b.taperedBox({0, 5.0f, 0}, 2.4f, {7.6f, 10.6f}, {0.3f, 10.6f});
    b.color(lit(rgb255(240, 235, 225)));
    for (float x : {-3.52f, 3.52f})
        b.box({x, 1.8f, 0}, {0.06f, 3.6f, 3.2f});
    b.color(lit(rgb255(110, 30, 28)));
    // The door's outer face is at 3.58 and the pale panel's at 3.55, so the panel shows around the
    // door as a frame.
    for (float x : {-3.55f, 3.55f})
        b.box({x, 1.7f, 0}, {0.06f, 3.2f, 2.8f});
}

void palm(engine::MeshBuilder& b) {
    b.color(lit(rgb255(140, 105, 70)));
    // Each piece is 1.1 tall and starts where the last one ended, shifted 0.08 along x and 0.02
    // thinner: the trunk leans and tapers, from radius 0.26 to 0.16.
    for (int i = 0; i < 6; ++i) {
        const float y = 0.6f + 1.1f * static_cast<float>(i);
        b.cylinder({0.08f * static_cast<float>(i), y, 0}, 0.26f - 0.02f * static_cast<float>(i), 1.1f, 1, 6);
    }
    b.color(lit(rgb255(50, 150, 60)));
    const vec3 top{0.5f, 6.9f, 0};
    for (int i = 0; i < 6; ++i) {
        // 1.047 radians is about 60 degrees, so six leaves make a full circle.
        const float a = static_cast<float>(i) * 1.047f;
        const vec3 out{std::cos(a) * 2.6f, -0.9f, std::sin(a) * 2.6f};
        const vec3 side{-std::sin(a) * 0.45f, 0.0f, std::cos(a) * 0.45f};
        // A leaf is two triangles in the same place, with the first two corners swapped and the
        // reference point on the opposite side, so that it shows from above and below.
        b.triangle(top + side, top - side, top + out, top + vec3(0, 1.0f, 0));
        b.triangle(top - side, top + side, top + out, top + vec3(0, -1.0f, 0));
    }
    b.color(lit(rgb255(110, 80, 45)));
    b.sphere(top + vec3(0, -0.3f, 0), {0.35f, 0.3f, 0.35f}, 3, 6);
}

void beachhut(engine::MeshBuilder& b) {
    b.color(lit(rgb255(120, 90, 60)));
    for (float x : {-1.2f, 1.2f})
        for (float z : {-1.2f, 1.2f})
            b.box({x, 0.4f, z}, {0.15f, 0.8f, 0.15f});
    b.color(lit(rgb255(60, 150, 210)));
    b.box({0, 2.0f, 0}, {2.8f, 2.4f, 2.8f});
    b.color(lit(rgb255(245, 245, 240)));
    for (float x : {-0.7f, 0.7f})
        b.box({x, 2.0f, 1.42f}, {0.5f, 2.4f, 0.04f});
    b.color(lit(rgb255(230, 90, 70)));
    b.taperedBox({0, 3.2f, 0}, 1.0f, {3.2f, 3.2f}, {0.2f, 3.2f});
}

void rock(engine::MeshBuilder& b) {
    b.color(lit(rgb255(130, 128, 122)));
    // The centre is lower than the vertical radius, so the rock is sunk 0.4 into the ground.
    b.sphere({0, 0.6f, 0}, {1.6f, 1.0f, 1.3f}, 3, 6);
    b.color(lit(rgb255(150, 148, 140)));
    b.sphere({0.9f, 0.4f, 0.6f}, {0.8f, 0.6f, 0.7f}, 3, 5);
}

void boat(engine::MeshBuilder& b) {
    b.color(lit(rgb255(245, 245, 240)));
    b.taperedBox({0, 0, 0}, 0.9f, {1.2f, 4.0f}, {2.0f, 6.0f});
    b.color(lit(rgb255(40, 60, 110)));
    b.box({0, 0.95f, 0}, {2.05f, 0.12f, 6.05f});
    b.color(lit(rgb255(120, 100, 80)));
    b.cylinder({0, 4.0f, 0.4f}, 0.08f, 6.2f, 1, 5);
    b.color(lit(rgb255(250, 250, 250)));
    // Each sail is a pair of opposed triangles like the palm's leaves, to be seen from both sides
    // of the boat.
    b.triangle({0, 1.4f, 0.6f}, {0, 6.8f, 0.6f}, {0, 1.4f, 3.2f}, {-1.0f, 3.0f, 1.5f});
    b.triangle({0, 6.8f, 0.6f}, {0, 1.4f, 0.6f}, {0, 1.4f, 3.2f}, {1.0f, 3.0f, 1.5f});
    b.color(lit(rgb255(230, 80, 60)));
    b.triangle({0, 1.6f, 0.2f}, {0, 5.6f, 0.2f}, {0, 1.6f, -2.2f}, {-1.0f, 3.0f, -1.0f});
    b.triangle({0, 5.6f, 0.2f}, {0, 1.6f, 0.2f}, {0, 1.6f, -2.2f}, {1.0f, 3.0f, -1.0f});
}

// A far hill: a low dome to be scaled up on the horizon.
void hill(engine::MeshBuilder& b) {
    b.color(lit(rgb255(95, 140, 80)));
    // Centred at ground level, so only the upper half rises above it, 4 units high.
    b.sphere({0, 0, 0}, {10.0f, 4.0f, 7.0f}, 4, 10);
    b.color(lit(rgb255(110, 155, 90)));
    b.sphere({4.0f, 0, 2.0f}, {6.0f, 3.0f, 5.0f}, 3, 8);
}

void lighthouse(engine::MeshBuilder& b) {
    for (int i = 0; i < 4; ++i) {
        b.color(lit(i % 2 == 0 ? rgb255(240, 240, 235) : rgb255(210, 50, 45)));
        // Each section's bottom width equals the top width of the one below, 2.6 to 2.3, then 2.3
        // to 2.0, so the tower narrows without steps.
        b.taperedBox({0, 3.0f * static_cast<float>(i), 0}, 3.0f,
                     {2.6f - 0.3f * static_cast<float>(i), 2.6f - 0.3f * static_cast<float>(i)},
                     {2.3f - 0.3f * static_cast<float>(i), 2.3f - 0.3f * static_cast<float>(i)});
    }
    b.color(glow({1.0f, 0.95f, 0.7f}));
    b.box({0, 12.8f, 0}, {1.3f, 1.4f, 1.3f});
    b.color(lit(rgb255(60, 60, 65)));
    b.taperedBox({0, 13.5f, 0}, 1.0f, {1.7f, 1.7f}, {0.2f, 0.2f});
}

const std::map<std::string, Builder>& sceneryBuilders() {
    static const std::map<std::string, Builder> all{
        {"scenery.haybale", haybale}, {"scenery.fence", fence},       {"scenery.barn", barn},
        {"scenery.palm", palm},       {"scenery.beachhut", beachhut}, {"scenery.rock", rock},
        {"scenery.boat", boat},       {"scenery.hill", hill},         {"scenery.lighthouse", lighthouse}};
    return all;
}

}  // namespace

const std::vector<std::string>& sceneryModelIds() {
    // Filled once, in the map's sorted order; the returned reference stays valid while the program
    // runs.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all;
        for (const auto& [id, build] : sceneryBuilders())
            all.push_back(id);
        return all;
    }();
    return ids;
}

bool isSceneryModel(const std::string& id) {
    return sceneryBuilders().count(id) != 0;
}

engine::GameObject* buildScenery(engine::Scene& scene, const std::string& id, const std::string& name) {
    const auto found = sceneryBuilders().find(id);
    // An unknown id leaves before the mesh cache and the scene are touched.
    if (found == sceneryBuilders().end()) return nullptr;
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    auto& mesh = meshes[id];
    if (!mesh) {
        engine::MeshBuilder b(id);
        found->second(b);
        mesh = b.build();
    }
    engine::GameObject& root = scene.createObject(name);
    addMeshObject(scene, &root.transform(), "Model", mesh);
    return &root;
}

}  // namespace content
