/*
 * Sets up what fits the finished screens to the device. One scene object holds the resolution
 * choice and the frame-time toggle; the read-out itself hangs under the UI root. The screens must
 * be built first, because the touch margins are added by walking their tree.
 */
#include "content/ui/ScreenAdaptation.h"

#include <functional>

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/screen/FPSDisplay.h"
#include "game/screen/FPSDisplayToggle.h"
#include "game/screen/UIAdjustCollider.h"

namespace content {
namespace {

// Visits the object and everything below it. Buttons that already have the collider are skipped,
// so a second run adds none twice.
void addTouchMargins(engine::GameObject& go) {
    if (go.getComponent<engine::UIButton>() && !go.getComponent<UIAdjustCollider>())
        go.addComponent<UIAdjustCollider>();
    for (engine::Transform* child : go.transform().children())
        addTouchMargins(child->gameObject());
}

}  // namespace

void ScreenAdaptation::build(engine::Scene& scene, const Screens& screens, const ScreenDevices& devices,
                             ScreenAdaptation& out) {
    engine::GameObject& resolutionObject = scene.createObject("GUIResolution");
    out.resolution =
        &resolutionObject.addComponent<GUIResolution>(devices.devices, devices.useForBothLandscapePortrait);
    out.resolution->wideVirtualWidth = devices.wideVirtualWidth;
    out.resolution->uprightVirtualWidth = devices.uprightVirtualWidth;
    // Called after both virtual widths are set, so that it works with them.
    out.resolution->FixRoot();
    // Without a root only the resolution part exists, and out.fps is left as it was.
    if (!screens.root) return;
    addTouchMargins(*screens.root);

    engine::GameObject& fpsObject = scene.createObject("FPSDisplay");
    fpsObject.transform().setParent(&screens.root->transform(), false);
    auto& label = fpsObject.addComponent<engine::UILabel>();
    label.depth = 1000;  // over every panel
    label.bold = true;
    label.effect = engine::TextEffect::Outline;
    out.fps = &fpsObject.addComponent<FPSDisplay>();
    resolutionObject.addComponent<FPSDisplayToggle>().display = &fpsObject;
}

}  // namespace content
