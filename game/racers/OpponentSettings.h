// The traffic's scene settings in one record: the opponents' body and collider, their ray
// lengths, indicator rate, lane-change timings and shots, and the shot projectile they fire.
// The content layer fills it from data/traffic.json; the defaults are the game's own.
#pragma once

#include <glm/vec3.hpp>

struct OpponentSettings {
    // Body. The hit impulses are fixed numbers (2000, 3000 ...), so the mass sets how hard a
    // blow throws an opponent: at 1000 a side blow gives it 2 units per second sideways.
    float mass = 1000.0f;
    float drag = 0.0f;          // the force model brakes on its own; drag would fight the target speed
    float angularDrag = 0.05f;  // only matters for a wreck, whose rotations are set free
    glm::vec3 colliderSize{1.8f, 1.2f, 4.0f};    // world units, the opponent's box (the player's shape)
    glm::vec3 colliderCenter{0.0f, 0.6f, 0.0f};  // box centre in the opponent's own space

    // Danger probes.
    float dangerAheadLength = 40.0f;    // reach of the ray looking for ramps and slow traffic
    float forceChangeDistance = 30.0f;  // danger nearer than this makes the opponent move at once
    float dangerSideLength = 3.5f;      // reach of the rays checking the neighbouring lanes
    float dangerRayHeight = 0.3f;       // world Y of the forward probe, low enough to see ramps

    // Lane changes.
    float indicatorBlinkTime = 0.25f;  // seconds between two toggles of a blinking indicator
    float prepareRandomLaneT = 1.2f;   // seconds of indicator before a planned change starts
    float minDistRandomLane = 80.0f;   // window ahead of the player in which opponents take orders
    float maxDistRandomLane = 160.0f;

    // Shots.
    float timeBetweenShots = 2.0f;     // seconds between two shots of one opponent
    float delayShotsSlipsteam = 1.0f;  // seconds added before the next shot when a combo begins
    float shotChance = 0.5f;           // share of the opponents that may shoot in a run (0 to 1, tenths)

    // Shot projectile.
    float shotSpeedMin = 12.0f;  // world units per second toward the player, drawn per shot
    float shotSpeedMax = 20.0f;
    float shotLifetime = 3.0f;             // seconds before a shot that hit nothing switches off; 0: never
    glm::vec3 shotSize{0.6f, 0.6f, 1.6f};  // the shot's trigger box
};
