// Test fixture: the bridge over scripted native services, with every listener and slot handler a test
// added removed again at the end so no test leaks into the next.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/Bridge.h"
#include "support/ScriptedNativeServices.h"

class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override { Quindar::Bridge::setNativeServices(&services); }
    void TearDown() override {
        using Quindar::Bridge;
        for (const char* name : {Bridge::GameCenterPlayerAuthenticated, Bridge::PlayerDisconnected,
                                 Bridge::GameCenterLeaderboardScoreLoaded, Bridge::PackageInstalled})
            while (Bridge::listenerCount(name) > 0)
                Bridge::removeEventListener(name);
        Bridge::OnGameCenterAuth.clear();
        Bridge::OnScoreLoaded.clear();
        Bridge::OnPlayerDisconnected.clear();
        Bridge::OnPackageInstalled.clear();
        Bridge::setNativeServices(nullptr);
    }

    engine::ScriptedNativeServices services;
};
