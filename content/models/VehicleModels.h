// Procedural cars, trucks and buses: a body mesh under a child named "Model", four wheels as
// separate children (tag "Wheel") so they can spin, a blob shadow tagged "Shadow", and for
// traffic a pair of indicator lights at the rear corners.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

struct VehicleStyle {
    float length = 4.2f;
    float width = 1.9f;
    float clearance = 0.3f;      // underside of the body above the road
    float bodyHeight = 0.6f;     // the lower body (bonnet and boot line)
    float bodyTopLength = 0.9f;  // top of the lower body as a fraction of the length (slopes the ends)
    float bodyTopShift = 0.0f;   // metres the top moves forward (+) or back (-)
    float cabinLength = 2.0f;    // glasshouse at its base
    float cabinHeight = 0.55f;
    float cabinCenterZ = -0.3f;
    float cabinWidth = 0.86f;  // fraction of the width
    float roofLength = 0.62f;  // fraction of the cabin length at the roof
    float roofShift = 0.0f;
    float wheelRadius = 0.36f;
    float wheelWidth = 0.3f;
    float wheelBase = 0.62f;      // axle distance as a fraction of the length
    float rearWheelScale = 1.0f;  // bigger rear wheels (tractor, dragster)
    glm::vec3 body{0.8f, 0.1f, 0.1f};
    glm::vec3 accent{1.0f, 1.0f, 1.0f};
    glm::vec3 glass{0.12f, 0.16f, 0.24f};
    glm::vec3 trim{0.1f, 0.1f, 0.11f};
    bool spoiler = false;
    float spoilerHeight = 0.3f;
    bool stripes = false;      // two accent stripes over bonnet and roof
    bool scoop = false;        // bonnet air scoop
    bool bed = false;          // open load bed behind the cab (pickup)
    bool rollCage = false;     // open frame instead of a glass cabin (buggy)
    bool rocket = false;       // nose cone, fins and a glowing exhaust
    bool canopy = false;       // bubble canopy instead of a cabin (prototype)
    bool lightBar = false;     // glowing bar on the roof
    bool windowBand = false;   // glass along the whole side (bus)
    bool cargoBox = false;     // tall box behind the cab (delivery truck)
    bool indicators = false;   // traffic: orange lights at the rear corners
    bool trafficBody = false;  // the body takes the next traffic colour in turn (copies differ)
    std::string meshKey;       // copies with the same key share one body mesh; empty: never shared
};

// The style of a model id ("vehicle.hatchback", "traffic.bus", ...) from the shipped
// data/vehicles.json; false for other ids.
bool vehicleStyle(const std::string& id, VehicleStyle& style);
// Builds the vehicle under a new root object named `name`, standing on y = 0, facing +Z.
engine::GameObject& buildVehicle(engine::Scene& scene, const VehicleStyle& style, const std::string& name);

}  // namespace content
