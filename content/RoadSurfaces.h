// The road surfaces a block's TrackRandomMaterial draws from, by the names the track data gives
// them ("road.asphalt.grey", ...). Each is a tint of the surface mesh's asphalt grey.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace content {

class RoadSurfaces {
public:
    RoadSurfaces() = delete;

    // Every surface name, in a fixed order.
    static const std::vector<std::string>& names();
    // The material of a surface; nothing for a name that is not one.
    static std::optional<engine::Material> material(const std::string& name);
};

}  // namespace content
