// The selection screen's place as every shipped variant builds it: a model per racer on its mark,
// the scenery of the build's environment (a road for land builds, clouds over the sea for air
// builds, the other ring empty and hidden), wheels that spin or a body that runs, and the camera.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/app/AppPaths.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/TempDir.h"
#include "engine/ui/UITexture.h"
#include "frontend/GameSession.h"
#include "game/camera/CameraSelection.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/racers/PlayerLegacyAnimation.h"
#include "game/racers/PlayerNodalAnimation.h"
#include "game/selection/SelectionManager.h"
#include "game/selection/SelectionPreview.h"
#include "game/selection/WheelSelection.h"
#include "support/ShippedScenes.h"

namespace {

namespace fs = std::filesystem;

// Both tests boot a whole frontend::GameSession on a VirtualClock, step it by a sixtieth of a
// second at a time and then read the running race through session.race() and
// CoreConfig::Instance(). The data directory, Input and GameplayData are process-wide, so they are
// set up before the session is built. The session lives in an inner block, which destroys it
// before GameplayData is reset again. The first test repeats this for each shipped scene file. The
// second loads scene.json alone and drives the preview with a focus event and with direct calls to
// its race handlers.
TEST(SelectionSceneTest, EveryVariantGetsItsOwnSceneryAndRunningRacers) {
    for (const fs::path& variant : testing_support::shippedSceneFiles()) {
        SCOPED_TRACE(variant.string());
        // A new directory for each variant, so that files one session leaves in its data directory
        // cannot change the next. It is declared outside the session's block and therefore
        // outlives it.
        TempDir dir;
        engine::AppPaths::setDataDir(dir.path());
        engine::Input::reset();
        GameplayData::reset();
        engine::VirtualClock clock;
        {
            frontend::GameSession session(clock);
            // start() returns an empty optional on success. A failed ASSERT leaves the whole test,
            // so the variants after this one are not run either.
            ASSERT_EQ(session.start({variant, false}), std::nullopt);
            clock.advance(1.0 / 60.0);
            session.runFrame();
            const CoreConfig& config = *CoreConfig::Instance();
            const SelectionManager& selection = *session.race().selection.manager;
            const bool air = config.gameEnvironment == GameEnvironment::Air;
            EXPECT_EQ(selection.selectionBlocks.size(), 6u);
            EXPECT_EQ(selection.selectionScenaryAir->activeSelf(), air);
            EXPECT_EQ(selection.selectionScenaryLand->activeSelf(), !air);
            // The condition picks the ring of the opposite environment: in an air build the land
            // blocks must be empty, in a land build the air blocks.
            EXPECT_TRUE((air ? selection.selectionBlocksLand : selection.selectionBlocksAir).empty());
            for (size_t i = 0; i < config.players.size(); ++i) {
                const engine::GameObject* model = config.players[i].playerSelection;
                ASSERT_TRUE(model) << "racer " << i;
                // Compared without a tolerance against the position worked out from the same
                // config, so the frame that has just run must not have moved the model off its
                // mark.
                EXPECT_EQ(model->transform().position(), config.players[i].iniSelectionPosition(config));
                std::vector<WheelSelection*> wheels;
                model->getComponentsInChildren(wheels);
                // The clip player or the state machine, as the build's animation kind says.
                const bool runs = model->getComponent<engine::Animation>() != nullptr ||
                                  model->getComponent<PlayerLegacyAnimation>() != nullptr ||
                                  model->getComponent<PlayerNodalAnimation>() != nullptr ||
                                  model->getComponent<engine::Animator>() != nullptr;
                // Vehicles are judged by their wheels alone. Other categories need one of the four
                // animation components, unless the build's animation kind is None, in which case
                // neither check applies.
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
    // Counted once all sessions are gone: a number above zero means that some object subscribed to
    // an event and was destroyed without unsubscribing.
    EXPECT_EQ(EventManager::totalSubscriberCount(), 0u);
}

// The shipped selection panel shows the racer preview: its texture widget carries what the preview
// camera draws, that camera is never the main one, it faces the racer browsed to, and it rests
// during a race.
TEST(SelectionSceneTest, ThePanelShowsAPreviewOfTheFocusedRacer) {
    TempDir dir;
    engine::AppPaths::setDataDir(dir.path());
    engine::Input::reset();
    GameplayData::reset();
    engine::VirtualClock clock;
    {
        frontend::GameSession session(clock);
        ASSERT_EQ(session.start({fs::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json", false}), std::nullopt);
        clock.advance(1.0 / 60.0);
        session.runFrame();
        const auto& preview = session.race().selection.preview;
        ASSERT_TRUE(preview);
        engine::GameObject* widget = session.race().screens.find("racerPreview");
        ASSERT_TRUE(widget);
        const auto* picture = widget->getComponent<engine::UITexture>();
        ASSERT_TRUE(picture);
        // Compares addresses: the widget must hold the very texture the camera draws into, not one
        // of equal size.
        EXPECT_EQ(picture->renderTexture.get(), preview.get());

        engine::Camera* lens = nullptr;
        // The preview camera is found by its target texture, which ties it to the widget checked
        // above.
        for (engine::Camera* camera : engine::Camera::all())
            if (camera->targetTexture == preview) lens = camera;
        ASSERT_TRUE(lens);
        EXPECT_NE(engine::Camera::main(), lens);
        // 280 / 170 is about 1.647, so the aspect may lie between roughly 1.637 and 1.657.
        EXPECT_NEAR(lens->aspect(preview->width(), preview->height()), 280.0f / 170.0f, 0.01f)
            << "the picture has the widget's shape";

        // Focus is given as an index into players, counted from zero, so 2 is the third racer. The
        // frame after the event lets the preview take up its new target before the lens is
        // measured.
        EventManager::OnFocusPlayer(2);
        clock.advance(1.0 / 60.0);
        session.runFrame();
        const engine::GameObject* model = CoreConfig::Instance()->players[2].playerSelection;
        ASSERT_TRUE(model);
        const engine::Transform& racer = model->transform();
        auto* followPtr = lens->getComponent<SelectionPreview>();
        ASSERT_TRUE(followPtr);
        SelectionPreview& follow = *followPtr;
        EXPECT_TRUE(follow.target == &racer);
        // The unit vector from the lens to the point it should look at, which is the racer's
        // position shifted by lookOffset. A dot product above 0.99 with the lens's forward allows
        // an error of about 8 degrees.
        const glm::vec3 toRacer =
            glm::normalize(racer.position() + follow.lookOffset - lens->transform().position());
        EXPECT_GT(glm::dot(lens->transform().forward(), toRacer), 0.99f);
        // A negative dot product means that the lens looks against the racer's own heading, so the
        // face is seen and not the back.
        EXPECT_LT(glm::dot(lens->transform().forward(), racer.forward()), 0.0f) << "seen from the front";

        const RaceSetup setup{};
        StartRaceEventArgs start(setup);
        // The handlers are called directly on this one component, so the lens can be checked for
        // both states without running a race.
        follow.startRaceHandler(nullptr, start);
        EXPECT_FALSE(lens->enabled());
        EventArgs end;
        follow.endRaceHandler(nullptr, end);
        EXPECT_TRUE(lens->enabled());
    }
    GameplayData::reset();
}

}  // namespace
