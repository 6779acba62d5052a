// Puts the screen adaptation on the built screens: the known-screen choice that sets the UI root's
// virtual height (again on every resize), touch margins on every button and the F3 frame-time
// read-out.
#pragma once

#include "content/ui/ScreenDevices.h"
#include "content/ui/Screens.h"
#include "engine/Engine.h"

class FPSDisplay;

namespace content {

struct ScreenAdaptation {
    GUIResolution* resolution = nullptr;
    FPSDisplay* fps = nullptr;

    static constexpr const char* file = "screens.json";  // in the resources' ui/

    static void build(engine::Scene& scene, const Screens& screens, const ScreenDevices& devices,
                      ScreenAdaptation& out);
};

}  // namespace content
