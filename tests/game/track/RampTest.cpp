// The ramp's launch window against the real racer's box: open between d = -1 and d = 2 exclusive,
// in the racer's lane or the lane it is moving into; the box goes off for the jump and comes back
// once the racer's back has passed the ramp's front.
#include <gtest/gtest.h>

#include "SpawnFixture.h"

namespace {

using spawn_test::SpawnFixture;

class RampTest : public SpawnFixture {
protected:
    void SetUp() override {
        SpawnFixture::SetUp();
        engine::GameObject& o = scene->createObject("Ramp");
        o.setLayer(physics->layerFromName("Ramp"));
        o.transform().setPosition({Lane::MiddleLeft()->Pos(), 0, rampZ});
        box = &o.addComponent<engine::BoxCollider>();
        box->setSize({3, 1, 6});  // back at 97, front at 103
        ramp = &o.addComponent<Ramp>();
    }
    // Puts the racer's front d units before the ramp's back (its box is 4 long: front = z + 2).
    void placeAt(float d, Lane* current, Lane* entering) {
        player->transform().setPosition({current->Pos(), 0, rampZ - 3.0f - d - 2.0f});
        player->forceChangeLane(current);
        player->updateCurrentLane();
        player->forceChangeLane(entering);
    }

    static constexpr float rampZ = 100.0f;
    engine::BoxCollider* box = nullptr;
    Ramp* ramp = nullptr;
};

TEST_F(RampTest, TheWindowIsOpenAtBothEndsAndTakesTheLaneBeingEntered) {
    Lane* ml = Lane::MiddleLeft();
    struct Case {
        float d;
        Lane* current;
        Lane* entering;
        bool jumps;
    };
    const std::vector<Case> cases{
        {2.0f, ml, ml, false},
        {1.99f, ml, ml, true},
        {0.0f, ml, ml, true},
        {-0.99f, ml, ml, true},
        {-1.0f, ml, ml, false},
        {1.0f, Lane::Middle(), ml, true},  // changing into the ramp's lane
        {1.0f, ml, Lane::Left(), true},    // still in it while leaving
        {1.0f, Lane::Middle(), Lane::Right(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "d " << c.d << " lane " << c.current->Pos() << " -> " << c.entering->Pos());
        ramp->gameObject().setActive(false);  // placed again: waiting, box on
        ramp->gameObject().setActive(true);
        recorder->clear();
        placeAt(c.d, c.current, c.entering);
        ramp->update();
        EXPECT_EQ(recorder->count("JumpRamp"), c.jumps ? 1 : 0);
        EXPECT_EQ(ramp->jumping, c.jumps);
        EXPECT_EQ(box->enabled(), !c.jumps);
    }
}

TEST_F(RampTest, DrivingOverLaunchesOnceAndTheBoxReturnsBehindTheRacer) {
    GameplayData::GameplayState = RaceState::Racing;
    placeAt(30.0f, Lane::MiddleLeft(), Lane::MiddleLeft());
    driver->speed = 50.0f;  // one unit a step: the 3-unit window cannot be skipped
    bool boxWasOff = false;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        boxWasOff = boxWasOff || !box->enabled();
        if (ramp->jumping) {
            EXPECT_LE(player->GetBackPos().z, ramp->myFrontZ) << "reset only once the back is past the front";
        }
    }
    EXPECT_EQ(recorder->count("JumpRamp"), 1);
    EXPECT_TRUE(boxWasOff);
    EXPECT_GT(player->GetBackPos().z, 103.0f);
    EXPECT_FALSE(ramp->jumping);
    EXPECT_TRUE(box->enabled());
    EXPECT_FLOAT_EQ(ramp->myFrontZ, 103.0f);
}

}  // namespace
