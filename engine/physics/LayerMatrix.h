// Named physics layers and which pairs of them collide. The one place where a layer becomes a
// Bullet collision group and mask.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMatrix {
public:
    static constexpr int layerCount = 32;

    LayerMatrix();  // layer 0 is "Default"; every pair collides

    // Names by layer number; empty names leave a layer unnamed. More than 32 names: the rest are
    // dropped with a log line.
    void setNames(const std::vector<std::string>& names);
    int layerFromName(std::string_view name) const;  // -1 for a name no layer has
    const std::string& layerName(int layer) const;   // empty when unnamed or out of range
    // Bit mask of the named layers; unknown names add nothing.
    uint32_t maskFromNames(std::initializer_list<std::string_view> names) const;

    void setCollision(int a, int b, bool collide);
    bool collides(int a, int b) const;

    // Layers outside 0..31 are treated as layer 0.
    static int validLayer(int layer) { return layer >= 0 && layer < layerCount ? layer : 0; }
    static int group(int layer) { return static_cast<int>(1u << validLayer(layer)); }
    int mask(int layer) const { return static_cast<int>(rows[static_cast<size_t>(validLayer(layer))]); }

private:
    std::array<std::string, layerCount> names;
    std::array<uint32_t, layerCount> rows;  // bit b of row a: layers a and b collide
};

}  // namespace engine
