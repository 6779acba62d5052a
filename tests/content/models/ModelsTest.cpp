// The procedural models: every id builds valid meshes with unit normals, racers and traffic
// have the parts the game looks for, the roster's ids all exist, and the road block's lines
// lie on the lane boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/models/IndicatorLights.h"
#include "content/models/ModelLibrary.h"
#include "content/models/RoadModels.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/SceneFixture.h"
#include "support/ShippedScenes.h"

namespace {

namespace fs = std::filesystem;

// Builds models by id into the fixture's scene and checks the parts and mesh data the game depends
// on. Most tests go from the root to its child "Model" and on to named or tagged parts below it,
// then read the meshes' vertices, colours and bounds directly. countTagged serves them by walking
// a whole tree, counting the starting object as well as its descendants, whether active or not.
// The road test needs no scene objects and reads the block's mesh alone, while the indicator test
// also lets game time pass.
int countTagged(const engine::Transform& t, const std::string& tag) {
    int n = t.gameObject().compareTag(tag) ? 1 : 0;
    for (const engine::Transform* c : t.children())
        n += countTagged(*c, tag);
    return n;
}

class ModelsTest : public testing_support::SceneFixture {};

TEST_F(ModelsTest, EveryModelBuildsValidMeshesWithUnitNormals) {
    for (const std::string& id : content::ModelLibrary::ids()) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(content::ModelLibrary::has(id));
        engine::GameObject* root = content::ModelLibrary::build(*scene, id);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), id);
        std::vector<engine::MeshFilter*> filters;
        // The true takes in inactive objects, so parts that start hidden are checked too.
        root->getComponentsInChildren(filters, true);
        // Without this a model with no meshes would pass, as the loop below would have nothing to
        // check.
        ASSERT_FALSE(filters.empty());
        for (const engine::MeshFilter* f : filters) {
            ASSERT_TRUE(f->mesh);
            EXPECT_TRUE(f->mesh->isValid());
            EXPECT_GT(f->mesh->triangleCount(), 0u);
            for (const auto& n : f->mesh->normals)
                ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
        }
    }
}

// A building far away draws a plainer copy: every face of it is a face of the near mesh (same
// place, normal and colour), it fits in the near mesh's box, it has clearly fewer triangles, and
// making it takes no object id (the game's ids, and all seeded by them, stay as they were).
TEST_F(ModelsTest, BuildingsSwapToAPlainerCopyOfTheSameFacesFarAway) {
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        engine::GameObject* root =
            content::ModelLibrary::build(*scene, "scenery.building" + std::to_string(variant));
        ASSERT_NE(root, nullptr);
        // The mesh pair sits on the child "Model", not on the root that build returns.
        const auto* filter = root->transform().find("Model")->gameObject().getComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh && filter->farMesh);
        const engine::Mesh &nearMesh = *filter->mesh, &farMesh = *filter->farMesh;
        EXPECT_TRUE(farMesh.isValid());
        EXPECT_LT(farMesh.id(), 0) << "a draw-only id";
        // Fewer than 70 percent of the triangles, in whole numbers: 600 against 1000 passes (6000
        // < 7000), 700 does not (7000 < 7000).
        EXPECT_LT(farMesh.triangleCount() * 10, nearMesh.triangleCount() * 7);
        EXPECT_GE(farMesh.bounds().min.x, nearMesh.bounds().min.x - 1e-4f);
        EXPECT_LE(farMesh.bounds().max.y, nearMesh.bounds().max.y + 1e-4f);
        EXPECT_LE(farMesh.bounds().max.z, nearMesh.bounds().max.z + 1e-4f);
        // Each far triangle, as (corners, normal, colour), is one of the near mesh's.
        auto key = [](const engine::Mesh& m, size_t t) {
            // A triangle becomes 27 numbers, nine for each of its three corners. Each is rounded
            // to thousandths, so 1.00004 and 1.0 both give 1000 and tiny float differences do not
            // matter. The corners keep their order, so a triangle that starts at another corner or
            // is wound the other way has a different key.
            std::vector<float> k;
            for (int c = 0; c < 3; ++c) {
                const uint32_t i = m.indices[t * 3 + static_cast<size_t>(c)];
                for (float x : {m.positions[i].x, m.positions[i].y, m.positions[i].z, m.normals[i].x,
                                m.normals[i].y, m.normals[i].z, m.colors[i].r, m.colors[i].g, m.colors[i].b})
                    k.push_back(std::round(x * 1000.0f));
            }
            return k;
        };
        std::set<std::vector<float>> nearFaces;
        for (size_t t = 0; t < nearMesh.triangleCount(); ++t)
            nearFaces.insert(key(nearMesh, t));
        // One invented or recoloured face is enough to fail; faces left out are fine, since the
        // far copy is meant to have fewer.
        for (size_t t = 0; t < farMesh.triangleCount(); ++t)
            ASSERT_TRUE(nearFaces.contains(key(farMesh, t))) << "far triangle " << t;
        // Each wall's windows are a part whose plane nothing of it stands in front of: from behind
        // that plane the part's outer faces are all turned away.
        for (const engine::Mesh* m : {&nearMesh, &farMesh}) {
            // One part for each of the four walls.
            ASSERT_EQ(m->facingParts.size(), 4u);
            for (const engine::Mesh::FacingPart& part : m->facingParts) {
                ASSERT_GT(part.indexCount, 0u);
                // The part is a range in the index list, not in the vertices. Each corner must lie
                // on the plane or behind it, that is, its distance along the normal may not exceed
                // the offset.
                for (uint32_t k = part.firstIndex; k < part.firstIndex + part.indexCount; ++k)
                    ASSERT_LE(glm::dot(part.normal, m->positions[m->indices[k]]), part.offset + 1e-4f);
                // Two eye points straight along the normal, 50 units in front of the plane and 50
                // behind it. A part seen from behind would be drawn for nothing; one not seen from
                // the front would leave the wall without windows.
                EXPECT_TRUE(part.seenFrom(part.normal * (part.offset + 50.0f)));
                EXPECT_FALSE(part.seenFrom(part.normal * (part.offset - 50.0f)));
            }
        }
        // meshAt takes the squared distance, hence 10 * 10 and 400 * 400. The pointers are
        // compared, so it must hand out the stored meshes themselves and not equal copies.
        EXPECT_EQ(filter->meshAt(10.0f * 10.0f).get(), filter->mesh.get());
        EXPECT_EQ(filter->meshAt(400.0f * 400.0f).get(), filter->farMesh.get());
    }
}

TEST_F(ModelsTest, UnknownIdsAreRefused) {
    EXPECT_FALSE(content::ModelLibrary::has("vehicle.spaceship"));
    // An unknown id gives a null pointer and not an empty object, so callers taking ids from data
    // have to check for it.
    EXPECT_EQ(content::ModelLibrary::build(*scene, "vehicle.spaceship"), nullptr);
}

TEST_F(ModelsTest, EveryRacerOfEveryVariantHasAModel) {
    for (const fs::path& file : testing_support::shippedSceneFiles()) {
        std::ifstream in(file);
        const auto doc = nlohmann::json::parse(in);
        // at() throws on a missing key, so a scene file without players or a player without a
        // model fails the test instead of being passed over.
        for (const auto& player : doc.at("players"))
            EXPECT_TRUE(content::ModelLibrary::has(player.at("model").get<std::string>()))
                << file.filename() << ": " << player.at("model");
    }
}

TEST_F(ModelsTest, VehiclesHaveAModelRootFourWheelsAndAShadow) {
    for (const char* id : {"vehicle.hatchback", "vehicle.truck", "vehicle.sports", "vehicle.muscle",
                           "vehicle.buggy", "vehicle.super", "vehicle.rocket", "vehicle.coupe",
                           "vehicle.prototype", "traffic.bus", "traffic.tractor"}) {
        SCOPED_TRACE(id);
        engine::GameObject* root = content::ModelLibrary::build(*scene, id);
        ASSERT_NE(root, nullptr);
        const engine::Transform* model = root->transform().find("Model");
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(countTagged(*model, "Wheel"), 4);
        // Counted from the root, because the shadow may hang beside the model and not inside it.
        EXPECT_EQ(countTagged(root->transform(), "Shadow"), 1);
        const engine::Transform* wheel = model->find("Wheel_FL");
        ASSERT_NE(wheel, nullptr);
        EXPECT_LT(wheel->localPosition().x, 0.0f);  // front left: -X, +Z
        EXPECT_GT(wheel->localPosition().z, 0.0f);
    }
}

TEST_F(ModelsTest, PlayerVehiclesDifferInShapeAndColour) {
    std::set<std::pair<int, int>> shapes;
    std::set<int> colours;
    for (const char* id : {"vehicle.hatchback", "vehicle.truck", "vehicle.sports", "vehicle.muscle",
                           "vehicle.buggy", "vehicle.super"}) {
        engine::GameObject* root = content::ModelLibrary::build(*scene, id);
        ASSERT_NE(root, nullptr);
        const engine::Transform* model = root->transform().find("Model");
        ASSERT_NE(model, nullptr);
        const engine::Transform* bodyObject = model->find("Body");
        ASSERT_NE(bodyObject, nullptr);
        const auto* body = bodyObject->gameObject().getComponent<engine::MeshFilter>();
        ASSERT_TRUE(body && body->mesh);
        const engine::Mesh& mesh = *body->mesh;
        const glm::vec3 size = mesh.bounds().size();
        // Length and height in whole tenths, the rest cut off: 4.27 by 1.38 becomes (42, 13). Two
        // vehicles that differ by less than a tenth in both can therefore count as the same shape.
        shapes.insert({static_cast<int>(size.z * 10.0f), static_cast<int>(size.y * 10.0f)});
        const glm::vec4 c = mesh.colors.front();
        // Each channel is cut to eighths and given its own decimal digit: (1.0, 0.5, 0.25) becomes
        // 8, 4, 2 and so 842. A channel from 0 to 1 gives at most 8, so the digits never run into
        // each other. Colours that differ only slightly fall together and fail the count below.
        colours.insert(static_cast<int>(c.r * 8) * 100 + static_cast<int>(c.g * 8) * 10 +
                       static_cast<int>(c.b * 8));
    }
    EXPECT_EQ(shapes.size(), 6u);
    EXPECT_EQ(colours.size(), 6u);
}

TEST_F(ModelsTest, RoadLinesLieOnTheLaneBoundariesAndNotInTheLanes) {
    const auto mesh = content::roadBlockMesh();
    // Binding the temporary to a const reference keeps it alive until the test ends.
    const auto& L = content::RoadLayout{};
    auto markingAt = [&](float x) {
        int hits = 0;
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            const glm::vec4& c = mesh->colors[i];
            const bool white = c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            // Counts white corners no further from x than half a line's width. A line centred on x
            // has its corners exactly at that limit, so the small allowance keeps rounding from
            // losing them. Only corners above height 0 count, which leaves out white at or below
            // that level.
            if (white && std::abs(mesh->positions[i].x - x) <= L.markingWidth * 0.5f + 1e-4f &&
                mesh->positions[i].y > 0.0f)
                ++hits;
        }
        return hits;
    };
    for (float x : L.laneBoundaries) {
        // Dashes: a quad per dash, four corners each, along the whole block.
        const int corners = markingAt(x);
        // At least ten dashes, so 40 corners; a single line at the start of the block would not
        // do.
        EXPECT_GE(corners, 4 * 10) << "boundary " << x;
    }
    for (float x : L.laneCenters)
        EXPECT_EQ(markingAt(x), 0) << "lane centre " << x;
    // The block starts at its own origin and ends at exactly its stated length, so blocks set one
    // length apart meet without a gap or an overlap.
    EXPECT_FLOAT_EQ(mesh->bounds().min.z, 0.0f);
    EXPECT_FLOAT_EQ(mesh->bounds().max.z, L.blockLength);
    EXPECT_LE(mesh->bounds().min.x, -L.halfWidth);
}

TEST_F(ModelsTest, TrafficIndicatorsBlinkOnTheChosenSide) {
    engine::GameObject* car = content::ModelLibrary::build(*scene, "traffic.car");
    // The lights component is added to a car that is already built, and has to find the two
    // indicator objects in it.
    auto& lights = car->addComponent<content::IndicatorLights>();
    engine::GameObject* left = &car->transform().find("Model")->find("IndicatorLeft")->gameObject();
    engine::GameObject* right = &car->transform().find("Model")->find("IndicatorRight")->gameObject();
    EXPECT_EQ(left->tag(), "IndicatorLeft");
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    lights.blink(content::IndicatorSide::Left);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    runFor(0.3);  // one toggle
    EXPECT_FALSE(left->activeSelf());
    // 0.55 seconds in all: the second toggle has lit the lamp again and the third has not come
    // yet.
    runFor(0.25);
    EXPECT_TRUE(left->activeSelf());
    // Called while the lamp is lit, so the check shows that off() darkens it at once and does not
    // wait for the next toggle.
    lights.off();
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
}

TEST_F(ModelsTest, NightLightPoolsAreHiddenUntilAsked) {
    engine::GameObject* lamp = content::ModelLibrary::build(*scene, "scenery.lamppost");
    // The pool starts inactive, so the search has to include inactive objects or it would find
    // nothing.
    engine::BlobShadow* pool = lamp->getComponentInChildren<engine::BlobShadow>(true);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->additive);
    EXPECT_FALSE(pool->gameObject().activeInHierarchy());
    content::ModelLibrary::showNightLights(*lamp, true);
    EXPECT_TRUE(pool->gameObject().activeInHierarchy());
}

}  // namespace
