// Mesh building: flat faces wound outward, unit normals, bounds and version bumps.
#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/render/MeshBuilder.h"

namespace {

// Every triangle winds so that cross(b - a, c - a) agrees with its stored normal.
void expectOutwardWinding(const engine::Mesh& m) {
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]];
        const glm::vec3 c = m.positions[m.indices[t + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-9f) continue;
        ASSERT_GT(glm::dot(glm::normalize(n), m.normals[m.indices[t]]), 0.99f) << "triangle " << t / 3;
    }
}

TEST(MeshBuilderTest, ShapesAreClosedOutwardAndValid) {
    struct Case {
        const char* what;
        std::function<void(engine::MeshBuilder&)> add;
        size_t triangles;
    };
    const Case cases[] = {
        {"box",
         [](auto& b) {
             b.box({0, 0, 0}, {2, 1, 4});
         },
         12},
        {"tapered box",
         [](auto& b) {
             b.taperedBox({0, 0, 0}, 1, {2, 4}, {1, 2}, -0.5f);
         },
         12},
        {"wedge",
         [](auto& b) {
             b.wedge({0, 0.5f, 0}, {3, 1, 6});
         },
         8},
        {"cylinder",
         [](auto& b) {
             b.cylinder({0, 0, 0}, 0.5f, 0.3f, 0, 8);
         },
         32},
        {"cone",
         [](auto& b) {
             b.cone({0, 0, 0}, 1, 2, 6);
         },
         12},
        {"sphere",
         [](auto& b) {
             b.sphere({0, 0, 0}, {1, 1, 1}, 4, 6);
         },
         36},
        {"mirrored box",
         [](auto& b) {
             b.transform(glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
             b.box({1, 0, 0}, {1, 1, 1});
         },
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MeshBuilder builder;
        c.add(builder);
        const auto mesh = builder.build();
        EXPECT_TRUE(mesh->isValid());
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
        for (const auto& n : mesh->normals)
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        expectOutwardWinding(*mesh);
    }
}

TEST(MeshBuilderTest, BuiltMeshesKnowTheirBoundsAndVersion) {
    engine::MeshBuilder builder("crate");
    builder.box({1, 2, 3}, {2, 2, 2});
    const auto mesh = builder.build();
    EXPECT_EQ(mesh->name(), "crate");
    EXPECT_EQ(mesh->bounds().min, glm::vec3(0, 1, 2));
    EXPECT_EQ(mesh->bounds().max, glm::vec3(2, 3, 4));
    const uint32_t before = mesh->version();
    mesh->positions.push_back({10, 10, 10});
    mesh->normals.push_back({0, 1, 0});
    mesh->colors.push_back({1, 1, 1, 1});
    mesh->markChanged();
    EXPECT_GT(mesh->version(), before);
    EXPECT_EQ(mesh->bounds().max, glm::vec3(10, 10, 10));
    mesh->indices.push_back(99);
    EXPECT_FALSE(mesh->isValid());  // an index past the end
}

// Draw-only meshes (far copies for the renderer) count ids of their own: building one, and the
// builder's fresh mesh after it, leaves the game's object ids where they would have been.
TEST(MeshBuilderTest, DrawOnlyMeshesLeaveTheObjectIdsAlone) {
    const int first = engine::nextInstanceId();
    engine::MeshBuilder far("far", engine::Mesh::DrawOnly{});
    far.box({0, 0, 0}, {1, 1, 1});
    const auto a = far.build();
    far.box({0, 0, 0}, {2, 2, 2});
    const auto b = far.build();
    EXPECT_EQ(engine::nextInstanceId(), first + 1);
    EXPECT_LT(a->id(), 0);
    EXPECT_LT(b->id(), 0);
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(b->triangleCount(), 12u);
}

// A facing part is the run of indices added between begin and end, with its plane placed like
// the faces; parts out of order or past the indices make the mesh invalid.
TEST(MeshBuilderTest, FacingPartsCoverTheFacesAddedAndArePlacedWithThem) {
    engine::MeshBuilder builder("wall");
    builder.box({0, 0, 0}, {1, 1, 1});
    builder.transform(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5)));
    builder.beginFacingPart({0, 0, 1}, {0, 0, 0.5f});
    builder.box({0, 0, 0.5f}, {0.5f, 0.5f, 0.1f});
    builder.endFacingPart();
    const auto mesh = builder.build();
    ASSERT_EQ(mesh->facingParts.size(), 1u);
    const engine::Mesh::FacingPart part = mesh->facingParts[0];
    EXPECT_EQ(part.firstIndex, 36u);
    EXPECT_EQ(part.indexCount, 36u);
    EXPECT_NEAR(part.offset, 5.5f, 1e-5f);
    EXPECT_TRUE(part.seenFrom({0, 0, 10}));
    EXPECT_FALSE(part.seenFrom({0, 0, 5}));
    EXPECT_TRUE(mesh->isValid());
    mesh->facingParts.push_back({30, 12, {0, 0, 1}, 0.0f});  // overlaps the first
    EXPECT_FALSE(mesh->isValid());
    mesh->facingParts.back() = {72, 3, {0, 0, 1}, 0.0f};  // past the end
    EXPECT_FALSE(mesh->isValid());
}

}  // namespace
