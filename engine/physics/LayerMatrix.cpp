// Layer names and the symmetric collision matrix kept as one bit row per layer.
#include "engine/physics/LayerMatrix.h"

#include "engine/core/Log.h"

namespace engine {

LayerMatrix::LayerMatrix() {
    names[0] = "Default";
    rows.fill(0xFFFFFFFFu);
}

void LayerMatrix::setNames(const std::vector<std::string>& list) {
    if (list.size() > static_cast<size_t>(layerCount))
        log().error("{} physics layer names given; only the first {} are kept", list.size(), layerCount);
    // Covers all 32 slots rather than just the list, so names from an earlier call do not linger.
    // A shorter list blanks the rest, and an empty one also removes "Default" from layer 0.
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = i < list.size() ? list[i] : std::string();
}

int LayerMatrix::layerFromName(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& LayerMatrix::layerName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < layerCount ? names[static_cast<size_t>(layer)] : none;
}

uint32_t LayerMatrix::maskFromNames(std::initializer_list<std::string_view> list) const {
    uint32_t mask = 0;
    for (std::string_view name : list)
        if (const int layer = layerFromName(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

void LayerMatrix::setCollision(int a, int b, bool collide) {
    if (a < 0 || a >= layerCount || b < 0 || b >= layerCount) {
        log().error("Layer collision for layers {} and {}: layers are 0 to {}", a, b, layerCount - 1);
        return;
    }
    // Both rows change together because collides() and mask() each read a single row. Turning off
    // 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (collide) {
        rows[ua] |= 1u << b;
        rows[ub] |= 1u << a;
    } else {
        rows[ua] &= ~(1u << b);
        rows[ub] &= ~(1u << a);
    }
}

bool LayerMatrix::collides(int a, int b) const {
    // Out-of-range layers read as layer 0: collides(40, 3) tests bit 3 of row 0.
    return (rows[static_cast<size_t>(validLayer(a))] >> validLayer(b)) & 1u;
}

}  // namespace engine
