// The selection camera on the virtual clock: still until loading ends, the glide-in, the push in
// and out, travel to a newly focused racer, and following the chosen one without the push.
#include "game/camera/CameraSelection.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "game/events/EventManager.h"
#include "game/selection/SelectionManager.h"
#include "support/SelectionFixture.h"

namespace {

// Puts a selection camera over a world of three racers and checks its motion and its state
// changes. SetUp parks the camera high above the origin, gives it its offsets and runs one frame;
// the tests then raise game events and let time pass. Events change camState at once, while the
// position needs frames to catch up, so states are read directly after an event and positions
// after runFor. Positions are judged against hover(), which is worked out from where the racer
// stands now.
class CameraSelectionTest : public testing_support::SelectionFixture {
protected:
    void SetUp() override {
        SetUpWorld(3);
        auto& selectionObject = scene->createObject("Selection");
        selection = &selectionObject.addComponent<SelectionManager>();
        auto& cameraObject = scene->createObject("Main Camera");
        cameraObject.addComponent<engine::Camera>();
        cameraObject.transform().setPosition(parked);
        // The object is inactive while the component is added and its offsets are set, so it
        // becomes active with these values already in place.
        cameraObject.setActive(false);
        camera = &cameraObject.addComponent<CameraSelection>();
        camera->iniPosFromPlayerLand = {12, 8, -22};
        camera->posFromPlayerLand = {3.8f, 2.3f, -7.8f};
        camera->rotationLand = {9, -26, 0};
        camera->iniRotation = {20, -26, 0};
        cameraObject.setActive(true);
        frame();
    }
    glm::vec3 position() const { return camera->transform().position(); }
    glm::vec3 hover(int racer) const {
        return config.players[static_cast<size_t>(racer)].playerSelection->transform().position() +
               camera->posFromPlayerLand;
    }

    const glm::vec3 parked{0, 50, 0};
    SelectionManager* selection = nullptr;
    CameraSelection* camera = nullptr;
};

TEST_F(CameraSelectionTest, ItStaysPutUntilLoadingEndsThenGlidesInAndHovers) {
    runFor(1.0);
    EXPECT_EQ(camera->camState, CameraSelection::CamState::Beginning)
        << "the start announced the focus, then began";
    // Taken once Beginning is reached, not from parked: the state alone must not start the motion,
    // loading has to end first.
    const glm::vec3 before = position();
    runFor(1.0);
    EXPECT_EQ(position(), before) << "no motion before loading ends";
    EventManager::OnLoadingEnded();
    runFor(6.0);
    EXPECT_EQ(camera->camState, CameraSelection::CamState::Selecting) << "near the hover point it selects";
    EXPECT_LT(glm::distance(position(), hover(0)), 1.5f) << "it has come to the hover point";
    // The push: distZoom swings by 0.003 a frame between -1 and 1.
    const float zoom = camera->distZoom;
    // Ten frames of 0.003 give 0.03. A turn of the push within these frames would shorten the
    // difference, so the six seconds above matter to the result.
    frames(10);
    EXPECT_NEAR(std::abs(camera->distZoom - zoom), 0.03f, 1e-4f);
    EXPECT_LE(std::abs(camera->distZoom), camera->maxDistZoom + 0.003f);
    EXPECT_FLOAT_EQ(camera->speed, 5.0f) << "the rate climbs to 5 while selecting";
}

TEST_F(CameraSelectionTest, BrowsingKeepsThePushAndTravelsToTheNewRacer) {
    EventManager::OnLoadingEnded();
    runFor(6.0);
    ASSERT_EQ(camera->camState, CameraSelection::CamState::Selecting);
    const float zoom = camera->distZoom;
    EventManager::OnSelectionInputKey(InputAction::Right);
    EXPECT_FLOAT_EQ(camera->distZoom, zoom) << "already selecting: the push goes on from where it was";
    runFor(2.0);
    EXPECT_LT(glm::distance(position(), hover(1)), 1.5f);
}

TEST_F(CameraSelectionTest, BrowsingDuringTheGlideInCutsItShort) {
    // begin() is called directly and no frame runs afterwards, so the focus event alone must end
    // the glide and start a fresh push from 0.
    camera->begin();
    EXPECT_EQ(camera->camState, CameraSelection::CamState::Beginning);
    EventManager::OnFocusPlayer(2);
    EXPECT_EQ(camera->camState, CameraSelection::CamState::Selecting);
    EXPECT_FLOAT_EQ(camera->distZoom, 0.0f);
    EXPECT_TRUE(camera->closer);
}

TEST_F(CameraSelectionTest, AfterTheChoiceItFollowsTheSprintWithoutThePushUntilTheRace) {
    EventManager::OnLoadingEnded();
    runFor(3.0);
    EventManager::OnClickToPlay();
    EXPECT_EQ(camera->camState, CameraSelection::CamState::Ending);
    // The push is frozen at this value, not reset, so it still counts in the expected camera
    // position below.
    const float zoom = camera->distZoom;
    runFor(1.4);
    EXPECT_FLOAT_EQ(camera->distZoom, zoom);
    // The camera offset stands on both sides and cancels out: the racer itself must be more than 3
    // units ahead of its starting place.
    EXPECT_GT(hover(0).z, config.players[0].iniSelectionPositionLand.z + camera->posFromPlayerLand.z + 3.0f)
        << "the racer has sprinted off";
    EXPECT_LT(glm::distance(position(), hover(0) + camera->transform().forward() * zoom), 3.0f)
        << "the camera with it";
    EventManager::OnStartRace(RaceSetup{});
    EXPECT_EQ(camera->camState, CameraSelection::CamState::Inactive);
}

}  // namespace
