// The selection screen's own place in the scene, far below the road: each racer's selection model
// on its mark (wheels that spin), the scenery ring that scrolls past them (a road with trees and
// houses for land builds, a cloudscape over the sea for air builds), the selection manager and its
// touch input, the shop, the selection camera on the main camera and the racer preview camera.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/SceneData.h"
#include "content/SelectionSettings.h"
#include "engine/Engine.h"
#include "engine/render/RenderTexture.h"

class CoreConfig;
class SelectionManager;
class CameraSelection;

namespace content {

struct SelectionPlace {
    SelectionManager* manager = nullptr;
    CameraSelection* camera = nullptr;
    // What the racer preview camera draws, for the selection panel's "racerPreview" widget.
    std::shared_ptr<engine::RenderTexture> preview;
};

class SelectionScene {
public:
    SelectionScene() = delete;
    static void build(engine::Scene& scene, engine::GameObject& manager, CoreConfig& config,
                      const std::vector<RacerLook>& looks, const SelectionSettings& settings,
                      SelectionPlace& out);
    // The scenery blocks on their own, for the checks of each environment.
    static engine::GameObject& buildLandBlock(engine::Scene& scene, engine::Transform& parent, int index,
                                              float length, bool night);
    static engine::GameObject& buildAirBlock(engine::Scene& scene, engine::Transform& parent, int index,
                                             float length);
};

}  // namespace content
