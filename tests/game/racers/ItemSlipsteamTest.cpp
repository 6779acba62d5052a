// The slipstream marker: shown only when the slipstream can be taken, dimmed by head-on hits,
// hidden in turbo, never turning with its opponent, and its taken clip rewound one second after
// the first of two quick takes.
#include "game/racers/ItemSlipsteam.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameplayData.h"
#include "support/SceneFixture.h"

namespace {

// One marker object with an animation, a renderer and the slipstream component. GameplayData is
// shared by the whole program, so it is reset before and after each test.
class SlipsteamTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameplayData::reset();
        marker = &scene->createObject("Marker");
        anim = &marker->addComponent<engine::Animation>();
        // Switched off before any frame runs, so a playing clip can only have been started by the
        // marker.
        anim->playAutomatically = false;
        // Five seconds is longer than the timed test runs, so when a clip stops there it was
        // rewound and did not simply reach its end.
        anim->addClip(ItemSlipsteam::clipForward, 5.0f);
        anim->addClip(ItemSlipsteam::clipBackward, 5.0f);
        renderer = &marker->addComponent<engine::MeshRenderer>();
        slip = &marker->addComponent<ItemSlipsteam>();
    }
    // The reset comes last, so nothing written during the base teardown is left for the next test.
    void TearDown() override {
        SceneFixture::TearDown();
        GameplayData::reset();
    }

    engine::GameObject* marker = nullptr;
    engine::Animation* anim = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    ItemSlipsteam* slip = nullptr;
};

TEST_F(SlipsteamTest, TwoTakesWithinASecondRewindOneSecondAfterTheFirst) {
    slip->StartItem();
    EXPECT_FALSE(anim->isPlaying(ItemSlipsteam::clipForward)) << "rests in its first pose";
    // The first take, at 0 s, starts the clip and the one-second wait for the rewind.
    slip->GetItem();
    EXPECT_TRUE(anim->isPlaying(ItemSlipsteam::clipForward));
    runFor(0.5);
    // The second take, at 0.5 s, must not push the rewind back. If the wait began again here, the
    // clip would still be playing at 1.05 s, where it is expected to have stopped.
    slip->GetItem();
    runFor(0.45);  // 0.95 s after the first
    EXPECT_TRUE(anim->isPlaying(ItemSlipsteam::clipForward));
    runFor(0.1);  // 1.05 s
    EXPECT_FALSE(anim->isPlaying(ItemSlipsteam::clipForward));
    EXPECT_FALSE(slip->delayRewindItemSlipsteam);
    // A third take at 1.05 s. A wait left over from the second take would end at 1.5 s and cut
    // this clip short. The check at 1.75 s lies after that moment and before this take's own
    // rewind at 2.05 s.
    slip->GetItem();
    runFor(0.7);  // the second take's own wait was stopped by the reset: nothing comes of it
    EXPECT_TRUE(anim->isPlaying(ItemSlipsteam::clipForward));
}

TEST_F(SlipsteamTest, TheMarkerShowsWhenTheSlipstreamCanBeTaken) {
    struct Case {
        bool tutorial;
        TutorialStep step;
        bool turbo;
        GameDirection direction;
        bool shown;
        const char* clip;
    };
    // Outside the tutorial turbo alone hides the marker. In the tutorial the step decides and
    // turbo does not count: SlipStream1 shows it even with turbo on, while Left and SlipStream2
    // hide it with turbo off. The clip follows the direction of play, hidden or not, and a static
    // race uses the forward clip.
    const std::vector<Case> cases{
        {false, TutorialStep::None, false, GameDirection::Forward, true, ItemSlipsteam::clipForward},
        {false, TutorialStep::None, true, GameDirection::Forward, false, ItemSlipsteam::clipForward},
        {false, TutorialStep::None, false, GameDirection::Backward, true, ItemSlipsteam::clipBackward},
        {false, TutorialStep::None, false, GameDirection::Static, true, ItemSlipsteam::clipForward},
        {true, TutorialStep::Right, false, GameDirection::Forward, true, ItemSlipsteam::clipForward},
        {true, TutorialStep::SlipStream1, true, GameDirection::Forward, true, ItemSlipsteam::clipForward},
        {true, TutorialStep::Left, false, GameDirection::Forward, false, ItemSlipsteam::clipForward},
        {true, TutorialStep::SlipStream2, false, GameDirection::Forward, false, ItemSlipsteam::clipForward},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // All four inputs are written for each case, because the marker and GameplayData live on
        // from one case to the next.
        GameplayData::TutorialActive = c.tutorial;
        GameplayData::TutorialStep = c.step;
        GameplayData::IsTurboEnabled = c.turbo;
        GameplayData::GameDirection = c.direction;
        // Dimmed first, so the enabled colour checked below must have come from StartItem.
        slip->UpdateMaterial(false);
        slip->StartItem();
        EXPECT_EQ(marker->activeSelf(), c.shown);
        EXPECT_EQ(slip->animName, c.clip);
        if (c.shown) {
            EXPECT_EQ(renderer->material.color, slip->enabledColor);
        }
    }
}

TEST_F(SlipsteamTest, HitsDimTheMarkerTurboHidesItAndTheMarkerNeverTurns) {
    slip->StartItem();
    slip->UpdateMaterial(false);
    EXPECT_EQ(renderer->material.color, slip->disabledColor);
    slip->UpdateMaterial(true);
    EXPECT_EQ(renderer->material.color, slip->enabledColor);

    // The flag is set before the marker is hidden and cleared before it is shown again, so the
    // calls in between run as they would during turbo.
    GameplayData::IsTurboEnabled = true;
    slip->DisableObj();
    EXPECT_FALSE(marker->activeSelf());
    slip->GetItem();  // nothing in turbo
    EXPECT_FALSE(slip->delayRewindItemSlipsteam);
    GameplayData::IsTurboEnabled = false;
    slip->EnableObj();
    EXPECT_TRUE(marker->activeSelf());

    engine::GameObject& opponent = scene->createObject("Opponent");
    marker->transform().setParent(&opponent.transform());
    opponent.transform().setEulerAngles({0, 20, 0});
    // The marker inherits the opponent's turn of 20 degrees, and UpdateItem has to cancel it. The
    // w of a rotation is the cosine of half its angle: 1 for no turn, about 0.985 for 20 degrees,
    // far outside the tolerance. The sign is dropped because a quaternion and its negative are the
    // same rotation.
    slip->UpdateItem();
    EXPECT_NEAR(std::abs(marker->transform().rotation().w), 1.0f, 1e-5f);
}

}  // namespace
