// A random surface look for a track block, drawn each time the block is laid. The choice is kept
// as data (renderer on or off, index into the material names) for the block's renderer to read.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

class TrackRandomMaterial : public engine::Component {
public:
    // The surface materials one of which the block's surface wears (scene data).
    std::vector<std::string> materials;

    // Whether the randomised surface is drawn at all; off in air games, where there is no road.
    bool RendererEnabled() const { return rendererEnabled; }
    // Index into materials of the surface chosen at the last placing; -1 before the first, or
    // when no materials are configured (the model keeps its own).
    int MaterialIndex() const { return materialIndex; }
    // The chosen material's name; empty when none is chosen.
    const std::string& Material() const;

    // Called by the track manager when it lays the block.
    void SetMaterial();

private:
    bool rendererEnabled = true;
    int materialIndex = -1;
};
