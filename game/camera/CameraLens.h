// What the race camera hands the renderer besides its transform: the field of view and the clip
// planes. It stands in for the engine's camera component until the scene wires one to the camera.
#pragma once

struct CameraLens {
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // world units
    float farClipPlane = 1000.0f;  // world units
};
