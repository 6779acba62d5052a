// A scene on a virtual clock with the Java virtual machine running the test plug-in: the
// mediation client's statics and the plug-in are reset around every case.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "TestJvm.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/ads/mediation/QuindarMediationEvents.h"
#include "game/core/GameplayData.h"
#include "support/SceneFixture.h"

class BridgeFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        ASSERT_NE(testing_jvm::env(), nullptr);
        testing_jvm::Plugin::reset();
        QuindarMediation::reset();
        GameplayData::reset();
        SceneFixture::SetUp();
        QuindarMediationEvents::Initialize();  // callbacks are queued, never dropped
    }
    void TearDown() override {
        // Let the plug-in's threads finish what they started before the scene goes.
        testing_jvm::drainUiThread();
        // No frame runs now: what the plug-in still queues may name listeners the case has let go.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (testing_jvm::Plugin::liveThreads() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(testing_jvm::Plugin::liveThreads(), 0);
        // The plug-in's threads end inside the virtual machine, where the thread checker cannot see;
        // one line through the log's lock, which they last held, shows it that they are done.
        engine::log().info("bridge check finished");
        SceneFixture::TearDown();
        QuindarMediation::reset();
        engine::MainThread::clearPosted();
        GameplayData::reset();
    }

    // Runs frames (a sixtieth of a second each on the virtual clock) until `done`, for at most
    // five seconds of wall time; the plug-in answers on its own threads in real time.
    bool framesUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};
