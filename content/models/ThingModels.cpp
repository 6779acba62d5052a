/*
 * Looks up a model id in a table that pairs a mesh recipe with a shadow size, and builds a tree of
 * scene objects for it. A recipe runs when its id is first built; the mesh then stays in a map and
 * later objects of that id share it. Both public functions read the same table, so they agree on
 * which ids exist. Recipes place their parts with +z as the front.
 */
#include "content/models/ThingModels.h"

#include <functional>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>
#include <map>

#include "content/models/ModelParts.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshBuilder.h"

namespace content {
namespace {

using glm::vec3;
using Builder = std::function<void(engine::MeshBuilder&)>;

// The rotation applies first and the move second, so `at` is where the part's own origin lands. A
// part that runs along y points to +z at 90 degrees and to -z at -90.
glm::mat4 along(const vec3& at, float degreesX) {
    return glm::translate(glm::mat4(1.0f), at) *
           glm::rotate(glm::mat4(1.0f), glm::radians(degreesX), vec3(1, 0, 0));
}

// The vec2 is the shadow's width and length: the blimp's radii of 0.8 and 2.2 give {1.6, 4.4}. The
// table is made on the first call and stays unchanged until the program ends, so iterators into it
// remain valid.
const std::map<std::string, std::pair<Builder, glm::vec2>>& thingBuilders() {
    static const std::map<std::string, std::pair<Builder, glm::vec2>> all{
        {"thing.kite",
         {[](engine::MeshBuilder& b) {
              const vec3 top{0, 2.2f, 0.6f}, bottom{0, 0.8f, -0.4f}, left{-0.8f, 1.6f, 0.2f},
                  right{0.8f, 1.6f, 0.2f};
              const vec3 middle{0, 1.6f, 0.2f};
              // The sail is seen from the chase camera behind it as much as from the front: both sides.
              for (const float side : {-0.1f, 0.1f}) {
                  // The last argument of triangle marks the inside, and the face is turned away
                  // from it. Moving it 0.1 behind and then 0.1 in front of the sail lays each
                  // quarter once for each viewing side.
                  const vec3 inside = middle + vec3(0, 0, side);
                  b.color(lit(rgb255(230, 40, 60)));
                  b.triangle(top, left, middle, inside);
                  b.triangle(bottom, right, middle, inside);
                  b.color(lit(rgb255(250, 210, 40)));
                  b.triangle(top, right, middle, inside);
                  b.triangle(bottom, left, middle, inside);
              }
              b.color(lit(rgb255(60, 60, 60)));
              b.box({0, 0.9f, -0.7f}, {0.04f, 0.04f, 0.8f});
              b.color(lit(rgb255(60, 140, 230)));
              // Each piece hangs 0.12 lower and 0.3 farther back than the one before; in y and z
              // they sit at (0.75, -1.0), (0.63, -1.3) and (0.51, -1.6).
              for (int i = 0; i < 3; ++i)
                  b.box({0, 0.75f - 0.12f * static_cast<float>(i), -1.0f - 0.3f * static_cast<float>(i)},
                        {0.25f, 0.05f, 0.12f});
          },
          {1.6f, 1.6f}}},
        {"thing.anvil",
         {[](engine::MeshBuilder& b) {
              b.color(lit(rgb255(70, 72, 80)));
              // taperedBox takes the height of its base, box its centre. The blocks therefore meet
              // without gaps: 0 to 0.35, 0.35 to 0.75 and 0.75 to 1.05 in y.
              b.taperedBox({0, 0, 0}, 0.35f, {1.0f, 1.2f}, {0.6f, 0.8f});
              b.box({0, 0.55f, 0}, {0.45f, 0.4f, 0.7f});
              b.taperedBox({0, 0.75f, 0}, 0.3f, {0.8f, 1.4f}, {0.8f, 1.6f});
              b.color(lit(rgb255(120, 122, 130)));
              b.transform(along({0, 0.9f, 0.95f}, 90.0f));
              b.cone({0, 0, 0}, 0.22f, 0.8f, 6);
              // The builder keeps a transform until it is reset; without this, parts added later
              // would be turned as well.
              b.resetTransform();
          },
          {1.2f, 1.8f}}},
        {"thing.paperplane",
         {[](engine::MeshBuilder& b) {
              const vec3 nose{0, 1.2f, 1.2f};
              b.color(lit(rgb255(245, 245, 240)));
              // The inside point lies under the wings, so their faces look up. The keel is laid
              // twice, with the point at +x and then at -x, to give it a face on either side.
              b.triangle(nose, {-1.0f, 1.25f, -1.0f}, {0, 1.2f, -1.0f}, {0, 0.0f, 0.0f});
              b.triangle(nose, {1.0f, 1.25f, -1.0f}, {0, 1.2f, -1.0f}, {0, 0.0f, 0.0f});
              b.color(lit(rgb255(210, 215, 225)));
              b.triangle(nose, {0, 1.2f, -1.0f}, {0, 0.8f, -1.0f}, {0.5f, 1.0f, 0.0f});
              b.triangle(nose, {0, 1.2f, -1.0f}, {0, 0.8f, -1.0f}, {-0.5f, 1.0f, 0.0f});
          },
          {1.8f, 2.0f}}},
        {"thing.bottlerocket",
         {[](engine::MeshBuilder& b) {
              b.color(lit(rgb255(70, 160, 90)));
              b.transform(along({0, 0.8f, 0}, 90.0f));
              b.cylinder({0, 0, 0}, 0.3f, 1.4f, 1, 10);
              b.resetTransform();
              b.color(lit(rgb255(220, 40, 40)));
              b.transform(along({0, 0.8f, 0.7f}, 90.0f));
              b.cone({0, 0, 0}, 0.3f, 0.6f, 10);
              b.resetTransform();
              b.color(lit(rgb255(250, 250, 250)));
              for (float x : {-1.0f, 1.0f})
                  b.taperedBox({x * 0.35f, 0.5f, -0.55f}, 0.6f, {0.06f, 0.5f}, {0.06f, 0.2f}, -0.15f);
              b.color(glow({1.0f, 0.6f, 0.15f}));
              b.transform(along({0, 0.8f, -0.75f}, -90.0f));
              b.cone({0, 0, 0}, 0.22f, 0.5f, 8);
              b.resetTransform();
          },
          {0.9f, 2.0f}}},
        {"thing.frisbee",
         {[](engine::MeshBuilder& b) {
              b.color(lit(rgb255(250, 120, 30)));
              b.cylinder({0, 0.9f, 0}, 0.7f, 0.1f, 1, 14);
              b.color(lit(rgb255(255, 200, 60)));
              b.cylinder({0, 0.96f, 0}, 0.45f, 0.04f, 1, 14);
          },
          {1.4f, 1.4f}}},
        {"thing.drone",
         {[](engine::MeshBuilder& b) {
              b.color(lit(rgb255(45, 48, 55)));
              b.box({0, 1.0f, 0}, {0.5f, 0.2f, 0.7f});
              b.box({0, 1.0f, 0}, {1.6f, 0.06f, 0.1f});
              b.box({0, 1.0f, 0}, {0.1f, 0.06f, 1.6f});
              b.color(lit(rgb255(200, 205, 215)));
              // One value serves both arms, as x for one rotor and as z for the other, so two
              // passes cover the four arm tips 0.8 from the centre.
              for (float x : {-0.8f, 0.8f}) {
                  b.cylinder({x, 1.08f, 0}, 0.3f, 0.03f, 1, 10);
                  b.cylinder({0, 1.08f, x}, 0.3f, 0.03f, 1, 10);
              }
              b.color(glow({0.2f, 0.9f, 1.0f}));
              b.box({0, 1.0f, 0.36f}, {0.2f, 0.08f, 0.04f});
          },
          {1.6f, 1.6f}}},

        // The traffic of the things builds: objects adrift that no racer is.
        {"traffic.balloon",
         {[](engine::MeshBuilder& b) {
              b.color(lit(rgb255(60, 190, 240)));
              b.sphere({0, 1.6f, 0}, {0.6f, 0.75f, 0.6f}, 6, 10);
              b.color(lit(rgb255(40, 150, 200)));
              b.cone({0, 0.78f, 0}, 0.12f, 0.14f, 6);
              b.color(lit(rgb255(230, 230, 230)));
              b.box({0, 0.45f, 0}, {0.03f, 0.7f, 0.03f});
          },
          {1.2f, 1.2f}}},
        {"traffic.crate",
         {[](engine::MeshBuilder& b) {
              b.color(lit(rgb255(185, 140, 80)));
              b.box({0, 0.7f, 0}, {1.4f, 1.4f, 1.4f});
              // The bands measure 1.46 against the crate's 1.4, so they stand out 0.03 on each
              // side instead of sharing a plane with its faces.
              b.color(lit(rgb255(140, 100, 55)));
              for (float y : {0.1f, 1.3f})
                  b.box({0, y, 0}, {1.46f, 0.14f, 1.46f});
              for (float x : {-0.66f, 0.66f})
                  b.box({x, 0.7f, 0}, {0.14f, 1.4f, 1.46f});
          },
          {1.6f, 1.6f}}},
        {"traffic.barrel",
         {[](engine::MeshBuilder& b) {
              b.color(lit(rgb255(40, 120, 70)));
              b.cylinder({0, 0.9f, 0}, 0.75f, 1.8f, 1, 12);
              b.color(lit(rgb255(200, 200, 205)));
              for (float y : {0.3f, 1.5f})
                  b.cylinder({0, y, 0}, 0.78f, 0.12f, 1, 12);
          },
          {1.6f, 1.6f}}},
        {"traffic.blimp",
         {[](engine::MeshBuilder& b) {
              b.color(lit(rgb255(200, 200, 210)));
              b.sphere({0, 1.5f, 0}, {0.8f, 0.8f, 2.2f}, 6, 12);
              b.color(lit(rgb255(210, 50, 50)));
              for (float x : {-1.0f, 1.0f})
                  b.taperedBox({x * 0.5f, 1.3f, -1.8f}, 0.5f, {0.05f, 0.7f}, {0.05f, 0.3f}, -0.2f);
              b.taperedBox({0, 2.0f, -1.8f}, 0.6f, {0.05f, 0.7f}, {0.05f, 0.3f}, -0.2f);
              b.color(lit(rgb255(60, 60, 70)));
              b.box({0, 0.6f, 0.2f}, {0.4f, 0.3f, 0.9f});
          },
          {1.6f, 4.4f}}},
    };
    return all;
}

}  // namespace

bool isThingModel(const std::string& id) {
    return thingBuilders().count(id) != 0;
}

engine::GameObject* buildThing(engine::Scene& scene, const std::string& id, const std::string& name) {
    auto it = thingBuilders().find(id);
    // An unknown id leaves here, before the mesh map gains an entry or the scene an object.
    if (it == thingBuilders().end()) return nullptr;
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    // This is a reference into the map, so the assignment below stores the mesh for later calls. A
    // new id starts as a null pointer, which means not built yet.
    auto& mesh = meshes[id];
    if (!mesh) {
        engine::MeshBuilder b(id);
        it->second.first(b);
        mesh = b.build();
    }
    engine::GameObject& root = scene.createObject(name);
    engine::GameObject& model = scene.createObject("Model", &root.transform());
    // The clips spin, wobble and flutter the rig; the racer's own model pitch stays on "Model".
    engine::GameObject& rig = scene.createObject("Rig", &model.transform());
    addMeshObject(scene, &rig.transform(), "Body", mesh);
    // The shadow hangs from the root, so pitch on "Model" and clip motion on "Rig" do not tilt it.
    engine::GameObject& shadow = scene.createObject("Shadow", &root.transform());
    shadow.setTag("Shadow");
    shadow.addComponent<engine::BlobShadow>(it->second.second, 0.5f);
    return &root;
}

}  // namespace content
