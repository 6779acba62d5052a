// A scene on a virtual clock for tests: frames advance game time by exactly one step.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "game/events/EventManager.h"

namespace testing_support {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::reset();
        scene = std::make_unique<engine::Scene>(clock);
        engine::Random::seed(1234);
    }
    // A scene torn down leaves no subscriber on any event.
    void TearDown() override {
        tearDownScene();
        for (const auto& event : EventManager::allEvents())
            EXPECT_EQ(event.get().subscriberCount(), 0u) << "still subscribed: " << event.get().name();
    }

    void tearDownScene() { scene.reset(); }

    // Advances the clock by dt and runs one frame.
    void frame(double dt = 1.0 / 60.0) {
        clock.advance(dt);
        scene->runFrame();
    }
    void frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    // Runs frames until the game clock has moved on by at least the given seconds.
    void runFor(double seconds, double dt = 1.0 / 60.0) {
        const double end = engine::Time::state().unscaledTime + seconds - 1e-9;
        while (engine::Time::state().unscaledTime < end)
            frame(dt);
    }

    engine::VirtualClock clock;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace testing_support
