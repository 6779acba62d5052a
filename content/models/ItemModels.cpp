/*
 * Builds the road items' meshes from boxes, cylinders and single faces. Each function keeps its
 * mesh in a local static that is filled on the first call, so later calls return the same shared
 * mesh and a change to it would show on all copies.
 */
#include "content/models/ItemModels.h"

#include <glm/ext/matrix_transform.hpp>

#include "content/models/ModelParts.h"
#include "engine/render/MeshBuilder.h"

namespace content {
namespace {
using glm::vec3;
}

std::shared_ptr<engine::Mesh> coinMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("coin");
        // The alpha lies between lit() at 1 and glow() at 0, so the gold keeps part of its own
        // colour in poor light.
        b.color(glm::vec4(rgb255(255, 200, 40), 0.6f));
        b.cylinder({0, 1.0f, 0}, 0.6f, 0.14f, 2, 14);
        b.color(glm::vec4(rgb255(230, 160, 20), 0.6f));
        // Each smaller piece is thicker than the one around it, 0.14, then 0.2, then 0.24 for the
        // bar, so it stands proud on both faces instead of sharing a plane with it.
        b.cylinder({0, 1.0f, 0}, 0.4f, 0.2f, 2, 10);
        b.color(glm::vec4(rgb255(255, 235, 120), 0.5f));
        b.box({0, 1.0f, 0}, {0.12f, 0.45f, 0.24f});
        return b.build();
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> turboMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("turbo");
        b.color(glm::vec4(rgb255(40, 140, 255), 0.35f));
        b.cylinder({0, 1.0f, 0}, 0.42f, 1.1f, 1, 10);
        b.color(glm::vec4(rgb255(120, 200, 255), 0.2f));
        b.cylinder({0, 1.7f, 0}, 0.2f, 0.3f, 1, 8);
        b.color(glow(rgb255(255, 140, 20)));
        b.cylinder({0, 1.92f, 0}, 0.24f, 0.14f, 1, 8);
        // An arrow pointing up the road on both faces.
        for (float side : {-1.0f, 1.0f}) {
            // Just outside the bottle's radius of 0.42, so the arrow is not buried in the curved
            // side.
            const float x = side * 0.44f;
            b.facingQuad({x, 0.85f, -0.12f}, {x, 0.85f, 0.12f}, {x, 1.15f, 0.12f}, {x, 1.15f, -0.12f},
                         {side, 0, 0});
            b.triangle({x, 1.15f, -0.3f}, {x, 1.15f, 0.3f}, {x, 1.45f, 0.0f}, {0, 1.2f, 0});
        }
        return b.build();
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> rampMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("ramp");
        constexpr int stripes = 7;
        const float length = 7.0f, height = 1.4f, width = 3.2f;
        for (int i = 0; i < stripes; ++i) {
            // Each slice of the wedge rises from its start height to its end height.
            const float z0 = -length * 0.5f + length * static_cast<float>(i) / stripes;
            // Slices are 1 long and rise 0.2 each: i = 3 runs from z = -0.5 to 0.5 and from y =
            // 0.6 to 0.8. One slice ends where the next begins, so the slope has no gaps.
            const float z1 = z0 + length / stripes;
            const float y0 = height * static_cast<float>(i) / stripes,
                        y1 = height * static_cast<float>(i + 1) / stripes;
            b.color(lit(i % 2 ? rgb255(30, 30, 30) : rgb255(250, 200, 20)));
            // A point within the slice; the side faces below shift it by one unit towards the
            // opposite side, to lie behind the face being made.
            const vec3 inside{0, y0 * 0.5f, (z0 + z1) * 0.5f + 0.01f};
            b.quad({-width * 0.5f, y0, z0}, {width * 0.5f, y0, z0}, {width * 0.5f, y1, z1},
                   {-width * 0.5f, y1, z1}, {0, -1, (z0 + z1) * 0.5f});
            for (float side : {-1.0f, 1.0f})
                b.quad({side * width * 0.5f, 0, z0}, {side * width * 0.5f, 0, z1},
                       {side * width * 0.5f, y1, z1}, {side * width * 0.5f, y0, z0},
                       inside - vec3(side, 0, 0));
        }
        b.color(lit(rgb255(60, 60, 65)));
        // Closes the tall end at z = 3.5; the low end has no height and needs no face.
        b.facingQuad({-width * 0.5f, 0, length * 0.5f}, {width * 0.5f, 0, length * 0.5f},
                     {width * 0.5f, height, length * 0.5f}, {-width * 0.5f, height, length * 0.5f},
                     {0, 0, 1});
        return b.build();
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> checkpointGateMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("checkpoint gate");
        const float x = 10.2f, top = 7.0f;
        b.color(lit(rgb255(230, 230, 235)));
        for (float side : {-1.0f, 1.0f}) {
            b.box({side * x, top * 0.5f, 0}, {0.8f, top, 0.8f});
            b.color(lit(rgb255(220, 40, 40)));
            b.box({side * x, 0.6f, 0}, {1.1f, 1.2f, 1.1f});
            // The builder keeps its colour until told otherwise, so this restores the pale one for
            // the second post and the beam.
            b.color(lit(rgb255(230, 230, 235)));
        }
        // 21.2 wide, which reaches the outer faces of both posts at x = ±10.6; its underside rests
        // on the post tops at 7.
        b.box({0, top + 0.2f, 0}, {2 * x + 0.8f, 0.4f, 0.6f});
        // Chequered banner under the beam, glowing a little so it reads at night.
        constexpr int columns = 24, rows = 2;
        // Cells are 20.4 / 24 = 0.85 wide, and two rows of 0.6 bring the banner down from 7 to
        // 5.8.
        const float w = 2 * x / columns, h = 0.6f;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                const bool dark = (c + r) % 2 == 0;
                b.color(glm::vec4(dark ? vec3(0.05f) : vec3(0.95f), 0.6f));
                const float x0 = -x + w * static_cast<float>(c), y1 = top - h * static_cast<float>(r);
                b.box({x0 + w * 0.5f, y1 - h * 0.5f, 0}, {w, h, 0.12f});
            }
        return b.build();
    }();
    return mesh;
}

}  // namespace content
