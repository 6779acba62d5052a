#include "content/models/RoadModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/models/ModelParts.h"
#include "engine/render/MeshBuilder.h"

namespace content {
namespace {

using glm::vec3;

// A flat strip on the ground from x0 to x1 and z0 to z1 at height y, facing up.
void strip(engine::MeshBuilder& b, float x0, float x1, float z0, float z1, float y) {
    b.facingQuad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0});
}

}  // namespace

namespace {

// Ground bands beside one side of the road, from the kerb's outer edge outwards.
struct GroundBand {
    float to;  // distance from the road's centre line where the band ends
    vec3 light, dark;
};

struct LookStyle {
    std::vector<GroundBand> left, right;  // from the kerb outwards
    vec3 underRoad;                       // the ground seen through the road in air games
    vec3 kerbA, kerbB;                    // alternate kerb blocks
    float kerbHeight;                     // 0 for a flat shoulder
};

LookStyle styleOf(RoadLook look) {
    switch (look) {
        case RoadLook::Countryside:
            return {{{24.0f, rgb255(96, 160, 62), rgb255(110, 172, 70)},
                     {52.0f, rgb255(214, 184, 86), rgb255(200, 170, 76)},
                     {80.0f, rgb255(120, 150, 60), rgb255(132, 160, 66)}},
                    {{30.0f, rgb255(104, 166, 66), rgb255(118, 178, 74)},
                     {58.0f, rgb255(150, 120, 70), rgb255(140, 110, 64)},
                     {80.0f, rgb255(214, 184, 86), rgb255(200, 170, 76)}},
                    rgb255(104, 166, 66),
                    rgb255(170, 150, 115),
                    rgb255(155, 135, 100),
                    0.0f};
        case RoadLook::Coast:
            return {{{30.0f, rgb255(236, 214, 160), rgb255(226, 204, 150)},
                     {34.0f, rgb255(120, 200, 210), rgb255(110, 192, 204)},
                     {200.0f, rgb255(40, 120, 180), rgb255(36, 110, 170)}},
                    {{20.0f, rgb255(230, 208, 156), rgb255(220, 198, 146)},
                     {80.0f, rgb255(150, 170, 90), rgb255(140, 160, 84)}},
                    rgb255(230, 208, 156),
                    rgb255(40, 90, 190),
                    rgb255(235, 235, 235),
                    0.12f};
        case RoadLook::City:
            break;
    }
    return {{{80.0f, rgb255(74, 140, 56), rgb255(88, 158, 64)}},
            {{80.0f, rgb255(74, 140, 56), rgb255(88, 158, 64)}},
            rgb255(80, 148, 60),
            rgb255(200, 40, 40),
            rgb255(235, 235, 235),
            0.12f};
}

// One raised kerb block standing on the ground from `start` along +z: the faces box() would make,
// in its order, less the bottom (on the ground, seen by no camera above it) and the ends shared
// with the next block of the row (inside the kerb), except at the row's own two ends.
void kerbBlock(engine::MeshBuilder& b, const vec3& start, const vec3& size, bool rowStart, bool rowEnd) {
    const float hx = size.x * 0.5f, x = start.x, y0 = start.y, y1 = start.y + size.y;
    const float z0 = start.z, z1 = start.z + size.z;
    const std::array<vec3, 8> v{vec3{x - hx, y0, z0}, vec3{x + hx, y0, z0}, vec3{x + hx, y0, z1},
                                vec3{x - hx, y0, z1}, vec3{x - hx, y1, z0}, vec3{x + hx, y1, z0},
                                vec3{x + hx, y1, z1}, vec3{x - hx, y1, z1}};
    const vec3 inside{x, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f};
    b.quad(v[4], v[5], v[6], v[7], inside);                // top
    if (rowStart) b.quad(v[0], v[1], v[5], v[4], inside);  // the row's first end
    b.quad(v[1], v[2], v[6], v[5], inside);                // +x side
    if (rowEnd) b.quad(v[2], v[3], v[7], v[6], inside);    // the row's last end
    b.quad(v[3], v[0], v[4], v[7], inside);                // -x side
}

}  // namespace

std::shared_ptr<engine::Mesh> roadBlockMesh(RoadLook look) {
    static std::array<std::shared_ptr<engine::Mesh>, 3> meshes;
    auto& mesh = meshes[static_cast<size_t>(look)];
    if (mesh) return mesh;
    using R = RoadLayout;
    const LookStyle style = styleOf(look);
    engine::MeshBuilder b("road block");
    const float L = R::blockLength;
    constexpr float segment = 10.0f;  // short pieces keep the fog even along the road
    const float edge = R::halfWidth + R::kerbWidth;
    for (float z = 0.0f; z < L; z += segment) {
        const bool odd = static_cast<int>(z / segment) % 2 == 1;
        b.color(lit(style.underRoad));
        strip(b, -edge, edge, z, z + segment, -0.03f);
        // Ground in light and dark bands, like a mown verge or ploughed strips.
        for (const auto* side : {&style.left, &style.right}) {
            const float sign = side == &style.left ? -1.0f : 1.0f;
            float from = edge;
            for (const GroundBand& band : *side) {
                b.color(lit(odd ? band.dark : band.light));
                const float a = sign * from, c = sign * band.to;
                strip(b, std::min(a, c), std::max(a, c), z, z + segment, -0.02f);
                from = band.to;
            }
        }
    }
    // Kerbs: raised blocks in two colours along both edges (a flat shoulder in the country).
    constexpr float kerbStep = 2.5f;
    for (float z = 0.0f; z < L; z += kerbStep) {
        const bool first = static_cast<int>(z / kerbStep) % 2 == 0;
        b.color(lit(first ? style.kerbA : style.kerbB));
        for (float side : {-1.0f, 1.0f}) {
            const float inner = side * R::halfWidth, outer = side * edge;
            if (style.kerbHeight > 0.0f)
                kerbBlock(b, {(inner + outer) * 0.5f, 0.0f, z}, {R::kerbWidth, style.kerbHeight, kerbStep},
                          z == 0.0f, z + kerbStep >= L);
            else
                strip(b, std::min(inner, outer), std::max(inner, outer), z, z + kerbStep, 0.01f);
        }
    }
    b.color(lit(vec3(markingWhite)));
    const float half = R::markingWidth * 0.5f;
    // Solid edge lines just inside the kerbs.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (R::halfWidth - 0.35f);
        for (float z = 0.0f; z < L; z += segment)
            strip(b, x - half * 1.4f, x + half * 1.4f, z, z + segment, 0.02f);
    }
    // Dashed lines on the lane boundaries; the pattern repeats exactly over a block.
    for (float x : R::laneBoundaries)
        for (float z = 0.0f; z + R::dashLength <= L; z += R::dashLength + R::dashGap)
            strip(b, x - half, x + half, z + 1.0f, z + 1.0f + R::dashLength, 0.02f);
    mesh = b.build();
    return mesh;
}

std::shared_ptr<engine::Mesh> roadSurfaceMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        using R = RoadLayout;
        engine::MeshBuilder b("road surface");
        constexpr float segment = 10.0f;
        for (float z = 0.0f; z < R::blockLength; z += segment) {
            const bool odd = static_cast<int>(z / segment) % 2 == 1;
            b.color(lit(odd ? vec3(0.25f, 0.25f, 0.27f) : vec3(0.27f, 0.27f, 0.29f)));
            strip(b, -R::halfWidth, R::halfWidth, z, z + segment, 0.0f);
        }
        return b.build();
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> treeMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("tree");
        b.color(lit(rgb255(110, 75, 45)));
        b.cylinder({0, 1.4f, 0}, 0.3f, 2.8f, 1, 6);
        b.color(lit(rgb255(60, 130, 50)));
        b.sphere({0, 3.8f, 0}, {2.0f, 1.8f, 2.0f}, 4, 7);
        b.color(lit(rgb255(75, 150, 60)));
        b.sphere({0.7f, 4.9f, 0.3f}, {1.2f, 1.1f, 1.2f}, 3, 6);
        return b.build();
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> pineMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("pine");
        b.color(lit(rgb255(95, 65, 40)));
        b.cylinder({0, 0.8f, 0}, 0.25f, 1.6f, 1, 6);
        b.color(lit(rgb255(35, 95, 55)));
        b.cone({0, 1.2f, 0}, 1.9f, 3.2f, 7);
        b.color(lit(rgb255(45, 110, 60)));
        b.cone({0, 3.0f, 0}, 1.4f, 2.8f, 7);
        b.cone({0, 4.6f, 0}, 0.9f, 2.2f, 7);
        return b.build();
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> lampPostMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("lamp post");
        b.color(lit(rgb255(90, 95, 105)));
        b.cylinder({0, 4.0f, 0}, 0.12f, 8.0f, 1, 6);
        b.box({1.1f, 7.9f, 0}, {2.3f, 0.14f, 0.14f});
        b.color(lit(rgb255(60, 62, 70)));
        b.box({2.2f, 7.75f, 0}, {0.7f, 0.2f, 0.35f});
        b.color(glow({1.0f, 0.9f, 0.65f}));
        b.box({2.2f, 7.62f, 0}, {0.55f, 0.06f, 0.25f});
        return b.build();
    }();
    return mesh;
}

namespace {

// Walls, cornice and window rows of a building variant. A window is a shallow box standing out of
// the wall, without the face inside the wall that nothing outside the building sees. The far look
// also leaves out each window's top and bottom: from afar the camera sees them so nearly edge on
// that they hardly ever cover a pixel. (The sides stay: on a wall seen at a grazing angle they
// face the camera and draw the window.)
std::shared_ptr<engine::Mesh> makeBuilding(size_t variant, bool farLook) {
    static const std::array<vec3, 4> walls{rgb255(190, 170, 140), rgb255(150, 160, 175), rgb255(200, 120, 90),
                                           rgb255(225, 220, 205)};
    static const std::array<glm::vec3, 4> sizes{vec3{12, 14, 12}, vec3{10, 26, 10}, vec3{16, 9, 14},
                                                vec3{9, 18, 11}};
    const vec3 size = sizes[variant];
    // The far look is the renderer's alone: its ids must not move those of the game's objects.
    engine::MeshBuilder b =
        farLook ? engine::MeshBuilder("building", engine::Mesh::DrawOnly{}) : engine::MeshBuilder("building");
    b.color(lit(walls[variant]));
    b.box({0, size.y * 0.5f, 0}, size);
    b.color(lit(walls[variant] * 0.7f));
    b.box({0, size.y + 0.3f, 0}, {size.x + 0.4f, 0.6f, size.z + 0.4f});
    // Window rows on the four sides; some glow at night as they do by day. Each side's windows
    // make one part that only a camera in front of that wall can see.
    struct Window {
        int side;
        float y, t;
        bool lamp;
    };
    std::vector<Window> windows;
    int n = 0;
    for (float y = 2.5f; y < size.y - 1.0f; y += 3.0f)
        for (int side = 0; side < 4; ++side) {
            const float span = side < 2 ? size.x : size.z;
            for (float t = -span * 0.5f + 1.5f; t <= span * 0.5f - 1.5f; t += 2.5f)
                windows.push_back({side, y, t, (n++ * 7 + static_cast<int>(y)) % 5 == 0});
        }
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float outwardSign = side % 2 ? 1.0f : -1.0f;
        const vec3 outward = alongX ? vec3{0, 0, outwardSign} : vec3{outwardSign, 0, 0};
        const float wall = (alongX ? size.z : size.x) * 0.5f;
        const float face = outwardSign * (wall + 0.03f);
        // The plane through the windows' outer faces: from behind it those are turned away, and
        // the rest stands in front of a wall turned away too.
        b.beginFacingPart(outward, outward * (wall + 0.07f));
        for (const Window& w : windows) {
            if (w.side != side) continue;
            b.color(w.lamp ? glow({1.0f, 0.85f, 0.5f}) : lit(rgb255(60, 80, 110)));
            const vec3 c = alongX ? vec3{w.t, w.y, face} : vec3{face, w.y, w.t};
            const vec3 half = (alongX ? vec3{1.2f, 1.5f, 0.08f} : vec3{0.08f, 1.5f, 1.2f}) * 0.5f;
            // The corners and faces in the order box() makes them, so the faces kept are the same.
            const std::array<vec3, 8> v{
                c + vec3{-half.x, -half.y, -half.z}, c + vec3{half.x, -half.y, -half.z},
                c + vec3{half.x, -half.y, half.z},   c + vec3{-half.x, -half.y, half.z},
                c + vec3{-half.x, half.y, -half.z},  c + vec3{half.x, half.y, -half.z},
                c + vec3{half.x, half.y, half.z},    c + vec3{-half.x, half.y, half.z}};
            constexpr int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
            for (const auto& f : faces) {
                const vec3 middle = (v[f[0]] + v[f[1]] + v[f[2]] + v[f[3]]) * 0.25f;
                const float out = glm::dot(middle - c, outward);
                if (out < -1e-4f) continue;
                if (farLook && std::abs(middle.y - c.y) > 1e-4f) continue;
                b.quad(v[f[0]], v[f[1]], v[f[2]], v[f[3]], c);
            }
        }
        b.endFacingPart();
    }
    return b.build();
}

}  // namespace

std::shared_ptr<engine::Mesh> buildingMesh(int variant) {
    static std::array<std::shared_ptr<engine::Mesh>, 4> meshes;
    const auto v = static_cast<size_t>(std::abs(variant) % 4);
    if (!meshes[v]) meshes[v] = makeBuilding(v, false);
    return meshes[v];
}

std::shared_ptr<engine::Mesh> buildingFarMesh(int variant) {
    static std::array<std::shared_ptr<engine::Mesh>, 4> meshes;
    const auto v = static_cast<size_t>(std::abs(variant) % 4);
    if (!meshes[v]) meshes[v] = makeBuilding(v, true);
    return meshes[v];
}

}  // namespace content
