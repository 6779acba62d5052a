// Blinking lamps on the virtual clock: one lamp toggling, a running light along a row, and the
// shipped checkpoint gate carrying both.
#include <gtest/gtest.h>

#include "content/models/GateLamps.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/FlashingLights.h"
#include "game/effects/FlashingLightsGroup.h"
#include "support/SceneFixture.h"

namespace {

class FlashingLightsTest : public testing_support::SceneFixture {
protected:
    // Creates an object that carries just a renderer, whose enabled flag is what the lights
    // switch. Without a parent the lamp is placed at the top of the scene.
    engine::MeshRenderer& lamp(const std::string& name, engine::Transform* parent = nullptr) {
        return scene->createObject(name, parent).addComponent<engine::MeshRenderer>();
    }
};

TEST_F(FlashingLightsTest, ALampTogglesEachTimeItsDurationHasPassed) {
    engine::MeshRenderer& light = lamp("lamp");
    auto& blink = light.gameObject().addComponent<FlashingLights>();
    blink.flashDuration = 0.15f;
    std::vector<bool> seen;
    // The third frame reaches 0.15 s but does not exceed it, so the toggles fall on frames 4, 8
    // and 12.
    for (int i = 0; i < 12; ++i) {
        frame(0.05);
        seen.push_back(light.enabled());
    }
    // Toggles on the first frame more than 0.15 s after the last toggle: every fourth frame of 0.05 s.
    const std::vector<bool> expected = {true,  true, true, false, false, false,
                                        false, true, true, true,  true,  false};
    EXPECT_EQ(seen, expected);
}

TEST_F(FlashingLightsTest, ARunningLightLightsOneLampAtATimeInOrder) {
    engine::GameObject& row = scene->createObject("row");
    // The row stays switched off while its list is filled, so the component starts with all three
    // lamps when it is activated.
    row.setActive(false);
    auto& running = row.addComponent<FlashingLightsGroup>();
    for (int i = 0; i < 3; ++i)
        running.renderers.push_back(&lamp("bulb" + std::to_string(i), &row.transform()));
    row.setActive(true);
    auto lit = [&running] {
        std::vector<int> on;
        for (int i = 0; i < 3; ++i)
            if (running.renderers[static_cast<size_t>(i)]->enabled()) on.push_back(i);
        return on;
    };
    // The first lamp must be lit on activation alone, before a frame has run.
    EXPECT_EQ(lit(), std::vector<int>{0});
    std::vector<int> order;
    for (int i = 0; i < 8; ++i) {
        // No duration is set, so the default must pass within one frame of 0.2 s, and each frame
        // may advance only one lamp.
        frame(0.2);
        // Exactly one lamp must be lit before front() is read, since an empty list has no front.
        ASSERT_EQ(lit().size(), 1u);
        order.push_back(lit().front());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2}));
}

TEST_F(FlashingLightsTest, TheCheckpointGateHasARunningLightAndTwoBeacons) {
    engine::GameObject& gate = scene->createObject("gate");
    content::addGateLamps(*scene, gate);
    std::vector<FlashingLightsGroup*> rows;
    std::vector<FlashingLights*> beacons;
    gate.getComponentsInChildren(rows);
    gate.getComponentsInChildren(beacons);
    ASSERT_EQ(rows.size(), 1u);
    // A lower bound leaves room for a gate with more lamps.
    EXPECT_GE(rows.front()->renderers.size(), 8u);
    EXPECT_EQ(beacons.size(), 2u);
}

}  // namespace
