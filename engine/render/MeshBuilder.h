// Builds flat-shaded low-poly meshes from boxes, tapered boxes, wedges, cylinders, cones and
// spheres. Every face gets its own vertices so that lighting shows the facets. Faces are wound so
// that cross(b - a, c - a) points outward: clockwise seen from outside, as in a left-handed frame.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = {});
    // Builds meshes only the renderer sees (Mesh::DrawOnly ids).
    MeshBuilder(std::string name, Mesh::DrawOnly);

    // Colour of the faces added from now on.
    MeshBuilder& color(const glm::vec4& rgba);
    MeshBuilder& color(const glm::vec3& rgb) { return color(glm::vec4(rgb, 1.0f)); }
    // Placement applied to the shapes added from now on (identity by default).
    MeshBuilder& transform(const glm::mat4& matrix);
    MeshBuilder& resetTransform() { return transform(glm::mat4(1.0f)); }

    // A triangle; its winding is turned so that its normal points away from `inside`.
    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& inside);
    // A flat quad a-b-c-d (in order around its edge), turned to face away from `inside`.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& inside);
    // A quad lying on a plane, facing `normal` (no inside point needed).
    void facingQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& normal);

    void box(const glm::vec3& center, const glm::vec3& size);
    // A box whose top face is narrower and shorter than its bottom and may be shifted along Z:
    // car cabins, roofs, building tops. Sizes are (x, z) of the bottom and top faces.
    void taperedBox(const glm::vec3& bottomCenter, float height, glm::vec2 bottomSize, glm::vec2 topSize,
                    float topShiftZ = 0.0f);
    // A wedge rising along +Z from 0 at z = min to the full height at z = max (a ramp).
    void wedge(const glm::vec3& center, const glm::vec3& size);
    // A prism with `segments` sides around an axis: 0 = X, 1 = Y, 2 = Z.
    void cylinder(const glm::vec3& center, float radius, float length, int axis, int segments);
    void cone(const glm::vec3& baseCenter, float radius, float height, int segments);
    void sphere(const glm::vec3& center, const glm::vec3& radii, int rings, int segments);

    // The faces added between these two make a part seen only from in front of the plane through
    // `point` with `normal` (model space, before the placement): see Mesh::FacingPart.
    void beginFacingPart(const glm::vec3& normal, const glm::vec3& point);
    void endFacingPart();

    Mesh& mesh() { return *target; }
    // The finished mesh (bounds computed); the builder is left empty.
    std::shared_ptr<Mesh> build();

private:
    glm::vec3 place(const glm::vec3& p) const;
    void pushFace(const glm::vec3* corners, int count, const glm::vec3& normal);

    std::shared_ptr<Mesh> target;
    glm::vec4 currentColor{1.0f};
    glm::mat4 matrix{1.0f};
    glm::mat3 normalMatrix{1.0f};
    bool mirrors = false;  // the placement flips handedness
    bool drawOnly = false;
    Mesh::FacingPart openPart;
    bool partOpen = false;
};

}  // namespace engine
