/*
 * Breaks simple solids down into flat faces appended to one mesh under construction. The shapes
 * call quad and triangle, which find a normal in model space, turn the winding away from a given
 * inside point and pass the corners to pushFace, where the current colour and placement are
 * applied. Both settings affect only faces added later and stay in force after build(), which
 * hands the mesh over and starts a new one of the same name.
 */
#include "engine/render/MeshBuilder.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>

namespace engine {

MeshBuilder::MeshBuilder(std::string name) : target(std::make_shared<Mesh>(std::move(name))) {}

MeshBuilder::MeshBuilder(std::string name, Mesh::DrawOnly)
    : target(std::make_shared<Mesh>(std::move(name), Mesh::DrawOnly{})), drawOnly(true) {}

MeshBuilder& MeshBuilder::color(const glm::vec4& rgba) {
    currentColor = rgba;
    return *this;
}

MeshBuilder& MeshBuilder::transform(const glm::mat4& m) {
    matrix = m;
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale: with x
    // doubled, the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalized. The matrix must
    // be invertible, so no axis may be scaled to zero.
    normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // Negative when an odd number of axes is mirrored: a scale of (-1, 1, 1) gives -1, while (-1,
    // 1, -1) is a plain half turn and gives 1.
    mirrors = glm::determinant(glm::mat3(m)) < 0.0f;
    return *this;
}

glm::vec3 MeshBuilder::place(const glm::vec3& p) const {
    return glm::vec3(matrix * glm::vec4(p, 1.0f));
}

void MeshBuilder::pushFace(const glm::vec3* corners, int count, const glm::vec3& localNormal) {
    // Corners arrive in model space, already wound outward there; a mirroring placement
    // reverses the order so the face still winds outward.
    Mesh& m = *target;
    // Read before the corners are pushed, because the face's indices count from its first vertex.
    const auto base = static_cast<uint32_t>(m.positions.size());
    const glm::vec3 n = glm::normalize(normalMatrix * localNormal);
    for (int i = 0; i < count; ++i) {
        m.positions.push_back(place(corners[i]));
        m.normals.push_back(n);
        m.colors.push_back(currentColor);
    }
    // A fan from corner 0, so the corners must form a convex outline: a quad gives 0-1-2 and
    // 0-2-3, or 0-2-1 and 0-3-2 when mirrored.
    for (int i = 1; i + 1 < count; ++i) {
        const auto b = static_cast<uint32_t>(i), c = static_cast<uint32_t>(i + 1);
        m.indices.push_back(base);
        m.indices.push_back(base + (mirrors ? c : b));
        m.indices.push_back(base + (mirrors ? b : c));
    }
}

void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& inside) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // The cross product's length is twice the area, so corners that coincide or lie in line stop
    // here, before normalize would divide by nearly zero.
    if (glm::length(n) < 1e-12f) return;  // degenerate
    // The normal must point the same way as the line from inside to the triangle's centre; if not,
    // winding and normal are turned together so that they keep agreeing.
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    const std::array<glm::vec3, 3> corners{a, b, c};
    pushFace(corners.data(), 3, glm::normalize(n));
}

void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& inside) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // If a, b and c give no area, the other half a-c-d may still do so, as when a equals b and the
    // quad is really a triangle.
    if (glm::length(n) < 1e-12f) n = glm::cross(c - a, d - a);
    if (glm::length(n) < 1e-12f) return;
    if (glm::dot(n, (a + b + c + d) * 0.25f - inside) < 0.0f) {
        // Swapping b and d walks the edge the other way, a-d-c-b, and still splits the quad along
        // a-c.
        std::swap(b, d);
        n = -n;
    }
    const std::array<glm::vec3, 4> corners{a, b, c, d};
    pushFace(corners.data(), 4, glm::normalize(n));
}

void MeshBuilder::facingQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& normal) {
    const glm::vec3 center = (a + b + c + d) * 0.25f;
    // With a point one normal behind the centre as the inside, the test in quad comes down to
    // dot(n, normal), so the face turns to the side asked for.
    quad(a, b, c, d, center - normal);
}

void MeshBuilder::box(const glm::vec3& center, const glm::vec3& size) {
    const glm::vec2 footprint{size.x, size.z};
    taperedBox(center - glm::vec3(0.0f, size.y * 0.5f, 0.0f), size.y, footprint, footprint);
}

void MeshBuilder::taperedBox(const glm::vec3& bottomCenter, float height, glm::vec2 bottomSize,
                             glm::vec2 topSize, float topShiftZ) {
    const glm::vec3 b = bottomCenter;
    const glm::vec2 hb = bottomSize * 0.5f, ht = topSize * 0.5f;
    const float top = b.y + height;
    const float tz = b.z + topShiftZ;
    // Bottom corners then top corners, counter-clockwise seen from above.
    const std::array<glm::vec3, 8> v{
        glm::vec3{b.x - hb.x, b.y, b.z - hb.y}, glm::vec3{b.x + hb.x, b.y, b.z - hb.y},
        glm::vec3{b.x + hb.x, b.y, b.z + hb.y}, glm::vec3{b.x - hb.x, b.y, b.z + hb.y},
        glm::vec3{b.x - ht.x, top, tz - ht.y},  glm::vec3{b.x + ht.x, top, tz - ht.y},
        glm::vec3{b.x + ht.x, top, tz + ht.y},  glm::vec3{b.x - ht.x, top, tz + ht.y}};
    // Halfway between the two face centres, so it follows topShiftZ and stays within the shape
    // even when the top is shifted past the edge of the bottom.
    const glm::vec3 inside = (b + glm::vec3(b.x, top, tz)) * 0.5f;
    quad(v[0], v[1], v[2], v[3], inside);
    quad(v[4], v[5], v[6], v[7], inside);
    quad(v[0], v[1], v[5], v[4], inside);
    quad(v[1], v[2], v[6], v[5], inside);
    quad(v[2], v[3], v[7], v[6], inside);
    quad(v[3], v[0], v[4], v[7], inside);
}

void MeshBuilder::wedge(const glm::vec3& c, const glm::vec3& s) {
    const glm::vec3 h = s * 0.5f;
    const float y0 = c.y - h.y, y1 = c.y + h.y;
    const glm::vec3 a{c.x - h.x, y0, c.z - h.z}, b{c.x + h.x, y0, c.z - h.z};
    const glm::vec3 d{c.x - h.x, y0, c.z + h.z}, e{c.x + h.x, y0, c.z + h.z};
    const glm::vec3 f{c.x - h.x, y1, c.z + h.z}, g{c.x + h.x, y1, c.z + h.z};
    // Three quarters of the way along Z the slope is at three quarters of the height, so a point a
    // quarter up lies well below it. The centre of the box would lie on the slope itself and could
    // not tell its two sides apart.
    const glm::vec3 inside{c.x, y0 + s.y * 0.25f, c.z + h.z * 0.5f};
    quad(a, b, e, d, inside);  // bottom
    quad(a, b, g, f, inside);  // slope
    quad(d, e, g, f, inside);  // back wall
    triangle(a, d, f, inside);
    triangle(b, e, g, inside);
}

namespace {
// Any axis other than 0 or 1 means Z. The turning direction of (u, v) differs between axes, which
// does not matter because quad and triangle orient each face themselves.
glm::vec3 onAxis(int axis, float along, float u, float v) {
    switch (axis) {
        case 0:
            return {along, u, v};
        case 1:
            return {u, along, v};
        default:
            return {u, v, along};
    }
}
}  // namespace

void MeshBuilder::cylinder(const glm::vec3& center, float radius, float length, int axis, int segments) {
    const float h = length * 0.5f;
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const float u0 = std::cos(a0) * radius, v0 = std::sin(a0) * radius;
        const float u1 = std::cos(a1) * radius, v1 = std::sin(a1) * radius;
        const glm::vec3 p0 = center + onAxis(axis, -h, u0, v0), p1 = center + onAxis(axis, -h, u1, v1);
        const glm::vec3 p2 = center + onAxis(axis, h, u1, v1), p3 = center + onAxis(axis, h, u0, v0);
        quad(p0, p1, p2, p3, center);
        // Each cap takes the centre of the opposite cap as its inside point, so it faces outward
        // along the axis. With 8 segments the whole cylinder has 8 side quads and 16 cap
        // triangles.
        triangle(center + onAxis(axis, -h, 0, 0), p0, p1, center + onAxis(axis, h, 0, 0));
        triangle(center + onAxis(axis, h, 0, 0), p3, p2, center + onAxis(axis, -h, 0, 0));
    }
}

void MeshBuilder::cone(const glm::vec3& base, float radius, float height, int segments) {
    const glm::vec3 apex = base + glm::vec3(0.0f, height, 0.0f);
    const glm::vec3 inside = base + glm::vec3(0.0f, height * 0.25f, 0.0f);
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const glm::vec3 p0 = base + glm::vec3(std::cos(a0) * radius, 0.0f, std::sin(a0) * radius);
        const glm::vec3 p1 = base + glm::vec3(std::cos(a1) * radius, 0.0f, std::sin(a1) * radius);
        triangle(p0, p1, apex, inside);
        // The base is measured against the apex, which turns it to face away from the tip.
        triangle(base, p0, p1, apex);
    }
}

void MeshBuilder::sphere(const glm::vec3& center, const glm::vec3& radii, int rings, int segments) {
    auto point = [&](int ring, int seg) {
        // Ring 0 is the pole at +Y and ring `rings` the one at -Y.
        const float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
        return center + radii * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                          std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1),
                            d = point(r + 1, s);
            // At a pole one edge of the patch shrinks to a point (a and b at the top, c and d at
            // the bottom), so one triangle covers it. With 4 rings and 6 segments that makes 12
            // triangles and 12 quads.
            if (r == 0)
                triangle(a, c, d, center);
            else if (r == rings - 1)
                triangle(a, b, c, center);
            else
                quad(a, b, c, d, center);
        }
}

void MeshBuilder::beginFacingPart(const glm::vec3& normal, const glm::vec3& point) {
    const glm::vec3 n = glm::normalize(normalMatrix * normal);
    // The plane is stored after placement, in the space of the finished vertices, so set the
    // transform before beginning a part. Parts do not nest: a second begin replaces the open one,
    // whose faces then belong to no run and are always drawn.
    openPart = {static_cast<uint32_t>(target->indices.size()), 0, n, glm::dot(n, place(point))};
    partOpen = true;
}

void MeshBuilder::endFacingPart() {
    if (!partOpen) return;
    partOpen = false;
    openPart.indexCount = static_cast<uint32_t>(target->indices.size()) - openPart.firstIndex;
    if (openPart.indexCount > 0) target->facingParts.push_back(openPart);
}

std::shared_ptr<Mesh> MeshBuilder::build() {
    endFacingPart();
    target->markChanged();
    // A reference taken earlier from mesh() now refers to the finished mesh, not to the builder's
    // next one.
    auto done = std::move(target);
    // The next mesh takes its id at once, even if it is never filled, so a draw-only builder must
    // keep to the separate count or later objects' ids would shift.
    target = drawOnly ? std::make_shared<Mesh>(done->name(), Mesh::DrawOnly{})
                      : std::make_shared<Mesh>(done->name());
    return done;
}

}  // namespace engine
