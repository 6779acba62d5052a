// The race scene the racer and road tests start from: a clean race state, the racing settings of
// data/racing.json on a real Bullet world, and the lane manager with lane changes left to the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "content/RacingSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameplayData.h"
#include "game/racers/LaneManager.h"
#include "support/SceneFixture.h"

namespace testing_support {

class RaceSceneFixture : public SceneFixture {
protected:
    static constexpr double step = 0.02;  // one frame is one physics step

    // Fixtures built on this one return from their own SetUp when HasFatalFailure() holds after it.
    void SetUp() override {
        SceneFixture::SetUp();
        GameplayData::reset();
        auto loaded =
            content::RacingSettings::loadFile(std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "racing.json");
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        settings = std::move(*loaded.settings);
        physics = &scene->getOrAddSystem<engine::PhysicsWorld>();
        settings.applyPhysics(*physics);
        lanes = &scene->createObject("Lanes").addComponent<LaneManager>();
        lanes->opponentChangeLane = false;
    }

    void TearDown() override {
        SceneFixture::TearDown();
        GameplayData::reset();
    }

    void steps(int n) { frames(n, step); }

    content::RacingSettings settings;
    engine::PhysicsWorld* physics = nullptr;
    LaneManager* lanes = nullptr;
};

}  // namespace testing_support
