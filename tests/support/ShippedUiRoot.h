// A UI root sized as the game sizes it on a w x h window: the shipped list of known screens
// (data/ui/screens.json) chooses its virtual width and height. Window tests lay the shipped panels
// out under it to find their buttons and regions on the window's pixels.
#pragma once

#include <gtest/gtest.h>

#include "content/ui/ScreenAdaptation.h"
#include "content/ui/ScreenDevices.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UIRoot.h"

namespace testing_support {

inline engine::UIRoot* shippedUiRoot(engine::Scene& scene, int w, int h) {
    engine::Input::setScreenSize(w, h);
    auto devices = content::ScreenDevices::loadFile(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "ui" /
                                                    content::ScreenAdaptation::file);
    EXPECT_TRUE(devices.ok()) << devices.error;
    auto& rootObject = scene.createObject("UI");
    auto* root = &rootObject.addComponent<engine::UIRoot>();
    if (!devices.ok()) return root;
    auto& resolution =
        scene.createObject("GUIResolution")
            .addComponent<GUIResolution>(devices.data->devices, devices.data->useForBothLandscapePortrait);
    resolution.wideVirtualWidth = devices.data->wideVirtualWidth;
    resolution.uprightVirtualWidth = devices.data->uprightVirtualWidth;
    resolution.FixRoot();
    return root;
}

}  // namespace testing_support
