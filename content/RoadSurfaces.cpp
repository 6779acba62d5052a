/*
 * Turns road surface names into materials through one table of tints, which both the name list and
 * the lookup read, so a surface added there shows up in both.
 */
#include "content/RoadSurfaces.h"

#include <utility>

namespace content {
namespace {

// The surface mesh is asphalt grey (0.27); these tints make the other surfaces from it.
const std::vector<std::pair<std::string, glm::vec3>>& tints() {
    // Factors above 1 lighten the grey: concrete's red becomes 1.7 × 0.27, about 0.46. The order
    // here is also the order of names().
    static const std::vector<std::pair<std::string, glm::vec3>> all{
        {"road.asphalt.grey", {1.0f, 1.0f, 1.0f}},  {"road.asphalt.dark", {0.68f, 0.68f, 0.7f}},
        {"road.asphalt.worn", {1.4f, 1.36f, 1.3f}}, {"road.concrete", {1.7f, 1.68f, 1.62f}},
        {"road.tarmac.red", {1.75f, 1.0f, 0.9f}},   {"road.gravel", {1.95f, 1.7f, 1.35f}},
        {"road.sandstone", {2.4f, 2.1f, 1.6f}},
    };
    return all;
}

}  // namespace

const std::vector<std::string>& RoadSurfaces::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const auto& [name, tint] : tints())
            out.push_back(name);
        return out;
    }();
    return all;
}

std::optional<engine::Material> RoadSurfaces::material(const std::string& name) {
    for (const auto& [known, tint] : tints())
        if (known == name) return engine::Material{.color = {tint, 1.0f}};
    return std::nullopt;
}

}  // namespace content
