// The selection screen's place as every shipped variant builds it: a model per racer on its mark,
// the scenery of the build's environment (a road for land builds, clouds over the sea for air
// builds, the other ring empty and hidden), wheels that spin or a body that runs, and the camera.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/app/AppPaths.h"
#include "engine/input/Input.h"
#include "engine/storage/TempDir.h"
#include "frontend/GameSession.h"
#include "game/camera/CameraSelection.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/PlayerLegacyAnimation.h"
#include "game/racers/PlayerNodalAnimation.h"
#include "game/selection/SelectionManager.h"
#include "game/selection/WheelSelection.h"

namespace {

namespace fs = std::filesystem;

TEST(SelectionSceneTest, EveryVariantGetsItsOwnSceneryAndRunningRacers) {
    for (const char* variant :
         {"scene.json", "variants/air-things.json", "variants/animals.json", "variants/backward-night.json",
          "variants/shots.json", "variants/static-light.json"}) {
        SCOPED_TRACE(variant);
        TempDir dir;
        engine::AppPaths::setDataDir(dir.path());
        engine::Input::reset();
        GameplayData::reset();
        engine::VirtualClock clock;
        {
            frontend::GameSession session(clock);
            ASSERT_EQ(session.start({fs::path(SLIPSTREAM_RESOURCE_DIR) / variant, false}), std::nullopt);
            clock.advance(1.0 / 60.0);
            session.runFrame();
            const CoreConfig& config = *CoreConfig::Instance();
            const SelectionManager& selection = *session.race().selection.manager;
            const bool air = config.gameEnvironment == GameEnvironment::Air;
            EXPECT_EQ(selection.selectionBlocks.size(), 6u);
            EXPECT_EQ(selection.selectionScenaryAir->activeSelf(), air);
            EXPECT_EQ(selection.selectionScenaryLand->activeSelf(), !air);
            EXPECT_TRUE((air ? selection.selectionBlocksLand : selection.selectionBlocksAir).empty());
            for (size_t i = 0; i < config.players.size(); ++i) {
                const engine::GameObject* model = config.players[i].playerSelection;
                ASSERT_TRUE(model) << "racer " << i;
                EXPECT_EQ(model->transform().position(), config.players[i].iniSelectionPosition(config));
                std::vector<WheelSelection*> wheels;
                model->getComponentsInChildren(wheels);
                // The clip player or the state machine, as the build's animation kind says.
                const bool runs = model->getComponent<engine::Animation>() != nullptr ||
                                  model->getComponent<PlayerLegacyAnimation>() != nullptr ||
                                  model->getComponent<PlayerNodalAnimation>() != nullptr ||
                                  model->getComponent<engine::Animator>() != nullptr;
                if (config.playersCategory == GameCategory::Vehicle) {
                    EXPECT_FALSE(wheels.empty()) << "a vehicle turns its wheels, racer " << i;
                } else if (config.playersAnimation != GameAnimation::None) {
                    EXPECT_TRUE(runs) << "an animal or a thing runs on the spot, racer " << i;
                }
            }
            EXPECT_TRUE(session.race().selection.camera);
        }
        GameplayData::reset();
    }
    EXPECT_EQ(EventManager::totalSubscriberCount(), 0u);
}

}  // namespace
