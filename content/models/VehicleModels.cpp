#include "content/models/VehicleModels.h"

#include <fmt/format.h>
#include <array>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>
#include <map>

#include "content/models/ModelParts.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshBuilder.h"

namespace content {
namespace {

using glm::vec2;
using glm::vec3;

// Z of the sloped front (+1) or rear (-1) face of the lower body at a fraction t of its height.
float endFaceZ(const VehicleStyle& s, float side, float t) {
    const float bottom = side * s.length * 0.5f;
    const float top = side * s.length * s.bodyTopLength * 0.5f + s.bodyTopShift;
    return bottom + (top - bottom) * t;
}

std::shared_ptr<engine::Mesh> bodyMesh(const VehicleStyle& s) {
    engine::MeshBuilder b("vehicle body");
    const float L = s.length, W = s.width;
    const float bodyTop = s.clearance + s.bodyHeight;

    b.color(lit(s.body));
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
    if (s.rollCage) {
        // Tube frame over two seats.
        b.color(lit(s.trim));
        const float h = s.cabinHeight;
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
        b.sphere({0, bodyTop - 0.05f, s.cabinCenterZ}, {cabinW * 0.42f, s.cabinHeight, s.cabinLength * 0.5f},
                 5, 10);
    } else if (s.cargoBox) {
        // Cab at the front with a tall load box behind it.
        b.color(lit(s.glass));
        const float cabZ = L * 0.5f - s.cabinLength * 0.5f - 0.2f;
        b.taperedBox({0, bodyTop, cabZ}, s.cabinHeight * 0.75f, {cabinW, s.cabinLength},
                     {cabinW * 0.92f, s.cabinLength * s.roofLength}, s.roofShift);
        b.color(lit(s.body));
        b.box({0, bodyTop + s.cabinHeight * 0.8f, cabZ + s.roofShift},
              {cabinW * 0.94f, s.cabinHeight * 0.1f, s.cabinLength * s.roofLength + 0.05f});
        b.color(lit(s.accent));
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
        for (float x : {-0.2f, 0.2f}) {
            b.box({x, bodyTop + 0.005f, s.bodyTopShift}, {0.2f, 0.02f, L * s.bodyTopLength});
            if (!s.rollCage && !s.canopy && !s.cargoBox)
                b.box({x, bodyTop + s.cabinHeight + 0.07f, s.cabinCenterZ + s.roofShift},
                      {0.2f, 0.01f, s.cabinLength * s.roofLength + 0.05f});
        }
    }
    if (s.scoop) {
        b.color(lit(s.trim));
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
        b.cone({0, 0, 0}, s.bodyHeight * 0.45f, 1.1f, 8);
        b.resetTransform();
        // Tail fins.
        b.color(lit(s.body * 0.7f));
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
    const auto key = std::make_pair(static_cast<int>(radius * 1000.0f), static_cast<int>(width * 1000.0f));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    engine::MeshBuilder b("wheel");
    b.color(lit({0.07f, 0.07f, 0.08f}));
    b.cylinder({0, 0, 0}, radius, width, 0, 12);
    b.color(lit({0.72f, 0.73f, 0.76f}));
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
        const float w = s.wheelWidth * (front ? 1.0f : (s.rearWheelScale > 1.0f ? 1.3f : 1.0f));
        engine::GameObject& wheel =
            addMeshObject(scene, &model, names[static_cast<size_t>(i)], wheelMesh(r, w));
        wheel.setTag("Wheel");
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

// Body colours for traffic copies, taken in turn.
const std::array<glm::vec3, 8> trafficColors{
    vec3{0.85f, 0.85f, 0.88f}, vec3{0.15f, 0.3f, 0.65f},  vec3{0.6f, 0.08f, 0.1f},  vec3{0.2f, 0.5f, 0.3f},
    vec3{0.9f, 0.75f, 0.2f},   vec3{0.25f, 0.25f, 0.28f}, vec3{0.55f, 0.35f, 0.6f}, vec3{0.95f, 0.5f, 0.15f}};

glm::vec3 nextTrafficColor() {
    static size_t turn = 0;
    return trafficColors[turn++ % trafficColors.size()];
}

}  // namespace

bool vehicleStyle(const std::string& id, VehicleStyle& s) {
    s = VehicleStyle{};
    if (id == "vehicle.hatchback") {
        // Short and tall, with a steep tail.
        s.length = 3.9f;
        s.width = 1.85f;
        s.bodyHeight = 0.62f;
        s.bodyTopLength = 0.88f;
        s.cabinLength = 2.3f;
        s.cabinHeight = 0.66f;
        s.cabinCenterZ = -0.5f;
        s.roofLength = 0.72f;
        s.roofShift = -0.25f;
        s.body = rgb255(240, 196, 32);
        s.accent = rgb255(30, 30, 34);
    } else if (id == "vehicle.truck") {
        // High pickup with an open bed and a light bar.
        s.length = 5.2f;
        s.width = 2.1f;
        s.clearance = 0.55f;
        s.bodyHeight = 0.75f;
        s.bodyTopLength = 0.95f;
        s.cabinLength = 1.9f;
        s.cabinHeight = 0.75f;
        s.cabinCenterZ = 0.35f;
        s.roofLength = 0.8f;
        s.wheelRadius = 0.52f;
        s.wheelWidth = 0.42f;
        s.wheelBase = 0.64f;
        s.body = rgb255(40, 90, 170);
        s.accent = rgb255(230, 230, 235);
        s.bed = true;
        s.lightBar = true;
    } else if (id == "vehicle.sports") {
        // Low wedge, cabin set back, big wing.
        s.length = 4.4f;
        s.width = 2.0f;
        s.clearance = 0.18f;
        s.bodyHeight = 0.5f;
        s.bodyTopLength = 0.82f;
        s.bodyTopShift = -0.15f;
        s.cabinLength = 1.9f;
        s.cabinHeight = 0.42f;
        s.cabinCenterZ = -0.45f;
        s.roofLength = 0.5f;
        s.roofShift = -0.15f;
        s.wheelRadius = 0.34f;
        s.body = rgb255(215, 25, 30);
        s.accent = rgb255(20, 20, 22);
        s.spoiler = true;
    } else if (id == "vehicle.muscle") {
        // Long bonnet with a scoop and racing stripes.
        s.length = 4.9f;
        s.width = 2.0f;
        s.bodyHeight = 0.62f;
        s.bodyTopLength = 0.95f;
        s.cabinLength = 1.8f;
        s.cabinHeight = 0.5f;
        s.cabinCenterZ = -0.75f;
        s.roofLength = 0.6f;
        s.roofShift = -0.1f;
        s.rearWheelScale = 1.1f;
        s.body = rgb255(25, 120, 60);
        s.accent = rgb255(245, 245, 245);
        s.stripes = true;
        s.scoop = true;
    } else if (id == "vehicle.buggy") {
        // Open frame on big wheels.
        s.length = 3.4f;
        s.width = 1.9f;
        s.clearance = 0.5f;
        s.bodyHeight = 0.38f;
        s.bodyTopLength = 0.8f;
        s.cabinLength = 1.7f;
        s.cabinHeight = 0.8f;
        s.cabinCenterZ = -0.1f;
        s.cabinWidth = 0.8f;
        s.wheelRadius = 0.5f;
        s.wheelWidth = 0.45f;
        s.wheelBase = 0.72f;
        s.body = rgb255(255, 120, 20);
        s.accent = rgb255(40, 40, 44);
        s.rollCage = true;
    } else if (id == "vehicle.super") {
        // Very low and wide, white with a blue stripe pair.
        s.length = 4.6f;
        s.width = 2.1f;
        s.clearance = 0.14f;
        s.bodyHeight = 0.46f;
        s.bodyTopLength = 0.78f;
        s.bodyTopShift = -0.05f;
        s.cabinLength = 1.8f;
        s.cabinHeight = 0.38f;
        s.cabinCenterZ = -0.2f;
        s.roofLength = 0.45f;
        s.wheelRadius = 0.34f;
        s.wheelWidth = 0.34f;
        s.body = rgb255(240, 240, 245);
        s.accent = rgb255(30, 80, 220);
        s.spoiler = true;
        s.spoilerHeight = 0.22f;
        s.stripes = true;
    } else if (id == "vehicle.rocket") {
        // A dragster with a nose cone, fins and a glowing exhaust.
        s.length = 5.0f;
        s.width = 1.7f;
        s.clearance = 0.25f;
        s.bodyHeight = 0.55f;
        s.bodyTopLength = 0.85f;
        s.cabinLength = 1.0f;
        s.cabinHeight = 0.45f;
        s.cabinCenterZ = -0.9f;
        s.cabinWidth = 0.55f;
        s.roofLength = 0.5f;
        s.wheelRadius = 0.32f;
        s.rearWheelScale = 1.45f;
        s.body = rgb255(120, 40, 170);
        s.accent = rgb255(200, 205, 215);
        s.rocket = true;
    } else if (id == "vehicle.coupe") {
        // A smooth two-door with a long sloping roof.
        s.length = 4.5f;
        s.width = 1.9f;
        s.clearance = 0.24f;
        s.bodyHeight = 0.55f;
        s.bodyTopLength = 0.86f;
        s.cabinLength = 2.4f;
        s.cabinHeight = 0.5f;
        s.cabinCenterZ = -0.35f;
        s.roofLength = 0.45f;
        s.roofShift = -0.2f;
        s.body = rgb255(20, 160, 175);
        s.accent = rgb255(240, 240, 240);
    } else if (id == "vehicle.prototype") {
        // A racing prototype: bubble canopy, wide wing, glowing accents.
        s.length = 4.8f;
        s.width = 2.0f;
        s.clearance = 0.12f;
        s.bodyHeight = 0.42f;
        s.bodyTopLength = 0.7f;
        s.cabinLength = 2.0f;
        s.cabinHeight = 0.42f;
        s.cabinCenterZ = -0.1f;
        s.wheelRadius = 0.33f;
        s.body = rgb255(25, 25, 30);
        s.accent = rgb255(120, 255, 60);
        s.canopy = true;
        s.spoiler = true;
        s.spoilerHeight = 0.4f;
        s.stripes = true;
    } else if (id == "traffic.car") {
        s.length = 4.5f;
        s.bodyTopLength = 0.88f;
        s.cabinLength = 2.4f;
        s.cabinHeight = 0.55f;
        s.cabinCenterZ = -0.2f;
        s.roofLength = 0.65f;
        s.body = nextTrafficColor();
        s.indicators = true;
    } else if (id == "traffic.van") {
        s.length = 5.0f;
        s.width = 2.05f;
        s.clearance = 0.35f;
        s.bodyHeight = 0.8f;
        s.bodyTopLength = 0.92f;
        s.cabinLength = 3.9f;
        s.cabinHeight = 1.0f;
        s.cabinCenterZ = -0.4f;
        s.cabinWidth = 0.97f;
        s.roofLength = 0.92f;
        s.roofShift = -0.12f;
        s.wheelRadius = 0.38f;
        s.body = rgb255(235, 235, 238);
        s.windowBand = false;
        s.indicators = true;
    } else if (id == "traffic.truck") {
        s.length = 8.5f;
        s.width = 2.45f;
        s.clearance = 0.5f;
        s.bodyHeight = 0.7f;
        s.bodyTopLength = 0.98f;
        s.cabinLength = 2.0f;
        s.cabinHeight = 1.1f;
        s.cabinWidth = 0.96f;
        s.roofLength = 0.85f;
        s.wheelRadius = 0.52f;
        s.wheelWidth = 0.45f;
        s.wheelBase = 0.7f;
        s.body = nextTrafficColor();
        s.accent = rgb255(215, 215, 220);
        s.cargoBox = true;
        s.indicators = true;
    } else if (id == "traffic.bus") {
        s.length = 11.0f;
        s.width = 2.5f;
        s.clearance = 0.4f;
        s.bodyHeight = 1.0f;
        s.bodyTopLength = 0.99f;
        s.cabinLength = 10.6f;
        s.cabinHeight = 1.2f;
        s.cabinCenterZ = 0.0f;
        s.cabinWidth = 1.0f;
        s.roofLength = 0.99f;
        s.wheelRadius = 0.5f;
        s.wheelWidth = 0.4f;
        s.wheelBase = 0.62f;
        s.body = rgb255(235, 170, 20);
        s.accent = rgb255(240, 240, 240);
        s.windowBand = true;
        s.indicators = true;
    } else if (id == "traffic.tractor") {
        // The slow vehicle: big rear wheels, small front ones, an open cab frame.
        s.length = 3.6f;
        s.width = 1.9f;
        s.clearance = 0.55f;
        s.bodyHeight = 0.6f;
        s.bodyTopLength = 0.85f;
        s.bodyTopShift = 0.2f;
        s.cabinLength = 1.3f;
        s.cabinHeight = 1.1f;
        s.cabinCenterZ = -0.9f;
        s.cabinWidth = 0.7f;
        s.wheelRadius = 0.42f;
        s.rearWheelScale = 1.9f;
        s.wheelBase = 0.62f;
        s.body = rgb255(40, 140, 50);
        s.accent = rgb255(240, 200, 30);
        s.trim = rgb255(30, 30, 30);
        s.rollCage = true;
        s.indicators = true;
    } else {
        return false;
    }
    s.meshKey = fmt::format("{}#{:.3f},{:.3f},{:.3f}", id, s.body.r, s.body.g, s.body.b);
    return true;
}

engine::GameObject& buildVehicle(engine::Scene& scene, const VehicleStyle& style, const std::string& name) {
    engine::GameObject& root = scene.createObject(name);
    engine::GameObject& model = scene.createObject("Model", &root.transform());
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
        const float z = endFaceZ(style, -1, 0.75f) - 0.03f;
        for (int side = 0; side < 2; ++side) {
            const bool left = side == 0;
            engine::GameObject& light = addMeshObject(
                scene, &model.transform(), left ? "IndicatorLeft" : "IndicatorRight", indicatorMesh());
            light.setTag(left ? "IndicatorLeft" : "IndicatorRight");
            light.transform().setLocalPosition({(left ? -1.0f : 1.0f) * (style.width * 0.5f - 0.1f), y, z});
            light.setActive(false);
        }
    }
    engine::GameObject& shadow = scene.createObject("Shadow", &root.transform());
    shadow.setTag("Shadow");
    shadow.addComponent<engine::BlobShadow>(glm::vec2(style.width * 1.25f, style.length * 1.1f), 0.6f);
    return root;
}

}  // namespace content
