/*
 * Turns a VehicleStyle, a set of sizes, colours and switches, into meshes and a tree of scene
 * objects. A caller can fetch a style with vehicleStyle, which settles the traffic colour and the
 * mesh key, and hand it to buildVehicle. Body meshes are shared by that key, wheel meshes by their
 * size, and one indicator mesh serves all vehicles. Coordinates run with +z ahead and the road at
 * y = 0.
 */
#include "content/models/VehicleModels.h"

#include <fmt/format.h>
#include <array>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>
#include <map>

#include "content/models/ModelParts.h"
#include "content/models/VehicleStyles.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshBuilder.h"

namespace content {
namespace {

using glm::vec2;
using glm::vec3;

// Z of the sloped front (+1) or rear (-1) face of the lower body at a fraction t of its height.
float endFaceZ(const VehicleStyle& s, float side, float t) {
    // The face runs straight from the full length at the bottom to the scaled and shifted top.
    // With length 4.2, bodyTopLength 0.9 and no shift the front goes from 2.1 to 1.89, so t = 0.5
    // gives 1.995. Parts placed with this stay on the slope when a style changes it.
    const float bottom = side * s.length * 0.5f;
    const float top = side * s.length * s.bodyTopLength * 0.5f + s.bodyTopShift;
    return bottom + (top - bottom) * t;
}

std::shared_ptr<engine::Mesh> bodyMesh(const VehicleStyle& s) {
    engine::MeshBuilder b("vehicle body");
    const float L = s.length, W = s.width;
    const float bodyTop = s.clearance + s.bodyHeight;

    b.color(lit(s.body));
    // taperedBox starts at its base and box is placed by its centre, so heights below are given as
    // the middle of each part.
    b.taperedBox({0, s.clearance, 0}, s.bodyHeight, {W, L}, {W * 0.96f, L * s.bodyTopLength}, s.bodyTopShift);
    // Dark sills and bumpers keep the body off the road visually.
    b.color(lit(s.trim));
    b.box({0, s.clearance + 0.06f, 0}, {W * 1.01f, 0.14f, L * 0.7f});
    b.box({0, s.clearance + 0.1f, endFaceZ(s, 1, 0.15f)}, {W * 0.98f, 0.2f, 0.18f});
    b.box({0, s.clearance + 0.1f, endFaceZ(s, -1, 0.15f)}, {W * 0.98f, 0.2f, 0.18f});
    b.box({0, s.clearance + s.bodyHeight * 0.45f, endFaceZ(s, 1, 0.45f)},
          {W * 0.4f, s.bodyHeight * 0.3f, 0.1f});

    // A dark band across the tail carries the rear lamps.
    b.box({0, s.clearance + s.bodyHeight * 0.7f, endFaceZ(s, -1, 0.7f)}, {W * 0.9f, 0.16f, 0.08f});
    // Lamps: white-yellow at the front, red at the back.
    for (float x : {-1.0f, 1.0f}) {
        b.color(glow({1.0f, 0.96f, 0.78f}));
        b.box({x * W * 0.34f, s.clearance + s.bodyHeight * 0.62f, endFaceZ(s, 1, 0.62f)},
              {W * 0.2f, 0.12f, 0.12f});
        b.color(glow({0.95f, 0.08f, 0.06f}));
        b.box({x * W * 0.34f, s.clearance + s.bodyHeight * 0.7f, endFaceZ(s, -1, 0.7f)},
              {W * 0.22f, 0.12f, 0.12f});
    }

    const float cabinW = W * s.cabinWidth;
    // One cabin form is built: the first of rollCage, canopy and cargoBox that is set wins, and
    // the glass cabin with a roof panel is the fallback.
    if (s.rollCage) {
        // Tube frame over two seats.
        b.color(lit(s.trim));
        const float h = s.cabinHeight;
        // The cage stops 0.3 short of the cabin's front edge. With the default cabin, length 2 and
        // centre -0.3, it runs from -1.3 to 0.4, and the side rails are 1.7 long to match.
        const float z0 = s.cabinCenterZ - s.cabinLength * 0.5f, z1 = s.cabinCenterZ + s.cabinLength * 0.5f;
        for (float x : {-cabinW * 0.5f, cabinW * 0.5f}) {
            b.box({x, bodyTop + h * 0.5f, z0}, {0.08f, h, 0.08f});
            b.box({x, bodyTop + h * 0.5f, z1 - 0.3f}, {0.08f, h, 0.08f});
            b.box({x, bodyTop + h, (z0 + z1 - 0.3f) * 0.5f}, {0.08f, 0.08f, z1 - 0.3f - z0});
        }
        b.box({0, bodyTop + h, z0}, {cabinW, 0.08f, 0.08f});
        b.box({0, bodyTop + h, z1 - 0.3f}, {cabinW, 0.08f, 0.08f});
        b.color(lit(s.accent));
        for (float x : {-0.35f, 0.35f})
            b.box({x, bodyTop + 0.25f, z0 + 0.35f}, {0.45f, 0.5f, 0.15f});
    } else if (s.canopy) {
        b.color(lit(s.glass));
        // The centre lies 0.05 under the body top, so the widest ring of the bubble is sunk into
        // the body and leaves no gap.
        b.sphere({0, bodyTop - 0.05f, s.cabinCenterZ}, {cabinW * 0.42f, s.cabinHeight, s.cabinLength * 0.5f},
                 5, 10);
    } else if (s.cargoBox) {
        // Cab at the front with a tall load box behind it.
        b.color(lit(s.glass));
        // This cab is placed from the front end of the vehicle; cabinCenterZ plays no part in it.
        const float cabZ = L * 0.5f - s.cabinLength * 0.5f - 0.2f;
        b.taperedBox({0, bodyTop, cabZ}, s.cabinHeight * 0.75f, {cabinW, s.cabinLength},
                     {cabinW * 0.92f, s.cabinLength * s.roofLength}, s.roofShift);
        b.color(lit(s.body));
        b.box({0, bodyTop + s.cabinHeight * 0.8f, cabZ + s.roofShift},
              {cabinW * 0.94f, s.cabinHeight * 0.1f, s.cabinLength * s.roofLength + 0.05f});
        b.color(lit(s.accent));
        // The box front stays 0.35 behind the cab's base whatever the lengths. With length 4.2 and
        // cabin 2 the cab's base spans -0.1 to 1.9 and the box, 1.6 long, spans -2.05 to -0.45.
        const float boxLength = L - s.cabinLength - 0.6f;
        b.box({0, bodyTop + s.cabinHeight * 0.75f, -L * 0.5f + boxLength * 0.5f + 0.05f},
              {W * 1.02f, s.cabinHeight * 1.5f + 0.4f, boxLength});
    } else {
        b.color(lit(s.windowBand ? s.glass : s.glass));
        b.taperedBox({0, bodyTop, s.cabinCenterZ}, s.cabinHeight, {cabinW, s.cabinLength},
                     {cabinW * 0.88f, s.cabinLength * s.roofLength}, s.roofShift);
        // Roof panel in the body colour, with the pillars implied by the glass below it.
        b.color(lit(s.windowBand ? s.accent : s.body));
        b.box({0, bodyTop + s.cabinHeight + 0.03f, s.cabinCenterZ + s.roofShift},
              {cabinW * 0.88f + 0.05f, 0.07f, s.cabinLength * s.roofLength + 0.05f});
    }

    if (s.stripes) {
        b.color(lit(s.accent));
        // The lower stripe rises 0.015 above the body top, and the upper one rests on the roof
        // panel, whose top is cabinHeight + 0.065 above it. The other cabin forms have no panel at
        // that height, so they get the lower stripe alone.
        for (float x : {-0.2f, 0.2f}) {
            b.box({x, bodyTop + 0.005f, s.bodyTopShift}, {0.2f, 0.02f, L * s.bodyTopLength});
            if (!s.rollCage && !s.canopy && !s.cargoBox)
                b.box({x, bodyTop + s.cabinHeight + 0.07f, s.cabinCenterZ + s.roofShift},
                      {0.2f, 0.01f, s.cabinLength * s.roofLength + 0.05f});
        }
    }
    if (s.scoop) {
        b.color(lit(s.trim));
        // Midway between the cabin's front and the body's upper front edge: 0.7 and 1.89 with the
        // defaults, giving 1.295.
        const float hoodZ = (s.cabinCenterZ + s.cabinLength * 0.5f + endFaceZ(s, 1, 1.0f)) * 0.5f;
        b.taperedBox({0, bodyTop, hoodZ}, 0.16f, {0.6f, 0.9f}, {0.5f, 0.5f}, -0.15f);
    }
    if (s.spoiler) {
        b.color(lit(s.trim));
        const float z = endFaceZ(s, -1, 1.0f) + 0.25f;
        for (float x : {-W * 0.32f, W * 0.32f})
            b.box({x, bodyTop + s.spoilerHeight * 0.5f, z}, {0.08f, s.spoilerHeight, 0.16f});
        b.color(lit(s.accent));
        b.box({0, bodyTop + s.spoilerHeight, z - 0.05f}, {W * 0.98f, 0.07f, 0.45f});
    }
    if (s.bed) {
        // Side walls and a tailgate around a dark floor behind the cab.
        const float z0 = endFaceZ(s, -1, 1.0f), z1 = s.cabinCenterZ - s.cabinLength * 0.5f - 0.05f;
        // The bed takes the length left between the tail's upper edge and a point 0.05 behind the
        // cabin, so moving cabinCenterZ forward lengthens it.
        const float mid = (z0 + z1) * 0.5f, len = z1 - z0;
        b.color(lit(s.trim));
        b.box({0, bodyTop + 0.01f, mid}, {W * 0.86f, 0.02f, len});
        b.color(lit(s.body));
        for (float x : {-W * 0.46f, W * 0.46f})
            b.box({x, bodyTop + 0.18f, mid}, {W * 0.06f, 0.36f, len});
        b.box({0, bodyTop + 0.18f, z0 + 0.04f}, {W * 0.98f, 0.36f, 0.08f});
    }
    if (s.rocket) {
        b.color(lit(s.accent));
        // Nose cone pointing forward.
        b.transform(
            glm::translate(glm::mat4(1.0f), vec3(0, s.clearance + s.bodyHeight * 0.5f, L * 0.5f - 0.1f)) *
            glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), vec3(1, 0, 0)));
        // The transform turns the cone's y axis to +z. It is reset straight after because the fins
        // and the exhaust are given in plain body coordinates.
        b.cone({0, 0, 0}, s.bodyHeight * 0.45f, 1.1f, 8);
        b.resetTransform();
        // Tail fins.
        b.color(lit(s.body * 0.7f));
        // The fin base is 0.9 long, so a centre 0.45 ahead of the tail puts its rear edge level
        // with the end of the body; the top is swept back by 0.25.
        for (float x : {-W * 0.4f, W * 0.4f})
            b.taperedBox({x, bodyTop - 0.05f, -L * 0.5f + 0.45f}, 0.75f, {0.08f, 0.9f}, {0.06f, 0.4f},
                         -0.25f);
        b.color(glow({1.0f, 0.55f, 0.1f}));
        b.cylinder({0, s.clearance + s.bodyHeight * 0.5f, -L * 0.5f - 0.05f}, s.bodyHeight * 0.28f, 0.2f, 2,
                   8);
    }
    if (s.lightBar) {
        b.color(glow({1.0f, 0.8f, 0.3f}));
        b.box({0, bodyTop + s.cabinHeight + 0.12f,
               s.cabinCenterZ + s.roofShift + s.cabinLength * s.roofLength * 0.3f},
              {cabinW * 0.8f, 0.08f, 0.12f});
    }
    return b.build();
}

std::shared_ptr<engine::Mesh> wheelMesh(float radius, float width) {
    static std::map<std::pair<int, int>, std::shared_ptr<engine::Mesh>> cache;
    // Whole millimetres make a key without comparing floats; sizes that truncate to the same pair
    // share the mesh built first.
    const auto key = std::make_pair(static_cast<int>(radius * 1000.0f), static_cast<int>(width * 1000.0f));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    engine::MeshBuilder b("wheel");
    b.color(lit({0.07f, 0.07f, 0.08f}));
    b.cylinder({0, 0, 0}, radius, width, 0, 12);
    b.color(lit({0.72f, 0.73f, 0.76f}));
    // The hub is 0.02 wider than the tyre and the spoke bar 0.05, so both show on either face of
    // the wheel.
    b.cylinder({0, 0, 0}, radius * 0.55f, width + 0.02f, 0, 8);
    // A spoke bar across the hub shows the wheel turning.
    b.color(lit({0.35f, 0.35f, 0.38f}));
    b.box({0, 0, 0}, {width + 0.05f, radius * 1.3f, radius * 0.28f});
    return cache[key] = b.build();
}

void addWheels(engine::Scene& scene, engine::Transform& model, const VehicleStyle& s) {
    const float axle = s.length * s.wheelBase * 0.5f;
    const std::array<const char*, 4> names{"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2, leftSide = i % 2 == 0;
        const float r = s.wheelRadius * (front ? 1.0f : s.rearWheelScale);
        // Rear wheels grow 1.3 times wider when their scale is above 1; a scale of 1 or less
        // leaves the width alone.
        const float w = s.wheelWidth * (front ? 1.0f : (s.rearWheelScale > 1.0f ? 1.3f : 1.0f));
        engine::GameObject& wheel =
            addMeshObject(scene, &model, names[static_cast<size_t>(i)], wheelMesh(r, w));
        wheel.setTag("Wheel");
        // The outer face stands 0.14 outside the body: with width 1.9 and w 0.3 the centre is at
        // 0.94 and the face at 1.09. Using r as the height rests the wheel on the road, whatever
        // its size.
        wheel.transform().setLocalPosition(
            {(leftSide ? -1.0f : 1.0f) * (s.width * 0.5f - w * 0.5f + 0.14f), r, front ? axle : -axle});
    }
}

std::shared_ptr<engine::Mesh> indicatorMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder b("indicator");
        b.color(glow({1.0f, 0.55f, 0.05f}));
        b.box({0, 0, 0}, {0.22f, 0.16f, 0.12f});
        return b.build();
    }();
    return mesh;
}

// The next body colour for a traffic copy, taken in turn.
glm::vec3 nextTrafficColor() {
    static size_t turn = 0;
    const std::vector<glm::vec3>& colors = VehicleStyles::shipped().TrafficColors();
    // The list is not empty here: the caller has just found a shipped style, and a file without a
    // traffic colour is refused whole.
    return colors[turn++ % colors.size()];
}

}  // namespace

bool vehicleStyle(const std::string& id, VehicleStyle& s) {
    const VehicleStyle* shipped = VehicleStyles::shipped().find(id);
    // For an unknown id s is left untouched and no traffic colour is used up.
    if (shipped == nullptr) return false;
    s = *shipped;
    if (s.trafficBody) s.body = nextTrafficColor();
    // The key is made after the colour is chosen, so copies in different colours get different
    // meshes. It covers just the id and the body colour: a caller that then alters another field
    // shaping the mesh must change or empty the key, or it may receive the mesh of the unaltered
    // style.
    s.meshKey = fmt::format("{}#{:.3f},{:.3f},{:.3f}", id, s.body.r, s.body.g, s.body.b);
    return true;
}

engine::GameObject& buildVehicle(engine::Scene& scene, const VehicleStyle& style, const std::string& name) {
    engine::GameObject& root = scene.createObject(name);
    engine::GameObject& model = scene.createObject("Model", &root.transform());
    // The map keeps a share in each keyed mesh until the program ends, so a mesh outlasts the
    // vehicles that use it.
    static std::map<std::string, std::shared_ptr<engine::Mesh>> bodies;
    std::shared_ptr<engine::Mesh> body;
    if (style.meshKey.empty()) {
        body = bodyMesh(style);
    } else {
        auto& cached = bodies[style.meshKey];
        if (!cached) cached = bodyMesh(style);
        body = cached;
    }
    addMeshObject(scene, &model.transform(), "Body", body);
    addWheels(scene, model.transform(), style);
    if (style.indicators) {
        const float y = style.clearance + style.bodyHeight * 0.75f;
        // The same fraction, 0.75, serves height and slope, and 0.03 more brings the lamp out of
        // the tail: -1.9425 becomes -1.9725 with the defaults.
        const float z = endFaceZ(style, -1, 0.75f) - 0.03f;
        for (int side = 0; side < 2; ++side) {
            const bool left = side == 0;
            engine::GameObject& light = addMeshObject(
                scene, &model.transform(), left ? "IndicatorLeft" : "IndicatorRight", indicatorMesh());
            light.setTag(left ? "IndicatorLeft" : "IndicatorRight");
            light.transform().setLocalPosition({(left ? -1.0f : 1.0f) * (style.width * 0.5f - 0.1f), y, z});
            // Lamps start hidden, so a vehicle shows no signal until something activates them.
            light.setActive(false);
        }
    }
    engine::GameObject& shadow = scene.createObject("Shadow", &root.transform());
    shadow.setTag("Shadow");
    shadow.addComponent<engine::BlobShadow>(glm::vec2(style.width * 1.25f, style.length * 1.1f), 0.6f);
    return root;
}

}  // namespace content
