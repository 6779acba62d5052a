// The ads in the game as it ships: the scene built from data/ carries the ads manager, which
// starts the desktop's logging stub of the mediation service at its first frame; and a headless
// race with continues takes them through the rewarded-video offer, at once on the desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/storage/LogCapture.h"
#include "frontend/GameSession.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/ads/AdsManager.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/ads/mediation/QuindraMediationEditor.h"
#include "game/core/GameplayData.h"

namespace {

const std::filesystem::path shippedScene = std::filesystem::path(SLIPSTREAM_RESOURCE_DIR) / "scene.json";

TEST(AdsInSessionTest, TheShippedSceneStartsTheDesktopMediationStubAtItsFirstFrame) {
    // The mediation layer and the gameplay data are static and outlive a session, so they are
    // reset on both sides of the test. The inner block destroys the session before the closing
    // reset.
    QuindarMediation::reset();
    GameplayData::reset();
    {
        engine::VirtualClock clock;
        frontend::GameSession session(clock);
        // start() returns an optional that holds a value only on failure.
        ASSERT_FALSE(session.start({shippedScene, false}).has_value());
        ASSERT_NE(session.race().ads, nullptr);
        EXPECT_EQ(AdsManager::Instance(), session.race().ads);

        // Capture begins after start(), so the lines checked below come from the first frame and
        // not from loading.
        LogCapture log;
        clock.advance(1.0 / 60.0);
        session.runFrame();
        // The cast also gives null for a platform object of another type, so this checks which
        // implementation was chosen.
        EXPECT_NE(dynamic_cast<QuindraMediationEditor*>(QuindarMediation::platformObject()), nullptr);
        const auto lines = log.lines(spdlog::level::info);
        // Each name must be a whole log line; their order is not checked.
        for (const char* expected : {"SetUserConsent", "InitQuindarWithAppId", "SetLogging"})
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
        EXPECT_EQ(session.race().ads->gameObject().name(), "AdsManager");
        EXPECT_TRUE(log.errors().empty());
    }
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    QuindarMediation::reset();
    GameplayData::reset();
}

TEST(AdsInSessionTest, AFullScreenAdPausesTheShippedSoundAndFreezesTheClockUntilItCloses) {
    QuindarMediation::reset();
    GameplayData::reset();
    {
        engine::VirtualClock clock;
        frontend::GameSession session(clock);
        ASSERT_FALSE(session.start({shippedScene, false}).has_value());
        clock.advance(1.0 / 60.0);
        session.runFrame();
        AdsManager& ads = *session.race().ads;
        ASSERT_FALSE(engine::AudioListener::pause());

        // The handler is called directly, so no real ad has to be loaded or shown.
        ads.OnShow(QuindarMediation::INTERSTITIAL, "net", "main-menu");
        const float shownAt = engine::Time::time();
        for (int i = 0; i < 10; ++i) {
            clock.advance(1.0 / 60.0);
            session.runFrame();
        }
        EXPECT_TRUE(engine::AudioListener::pause()) << "the sound manager paused the output";
        // The virtual clock moved on by ten frames, yet game time must match exactly, without a
        // tolerance.
        EXPECT_EQ(engine::Time::time(), shownAt);

        ads.OnClose(QuindarMediation::INTERSTITIAL, "net", "main-menu");
        clock.advance(1.0 / 60.0);
        session.runFrame();
        EXPECT_FALSE(engine::AudioListener::pause());
        EXPECT_GT(engine::Time::time(), shownAt);
    }
    // Both the audio pause and showingAd are static, so they are put back by hand for the tests
    // that follow.
    engine::AudioListener::setPause(false);
    AdsManager::showingAd = false;
    QuindarMediation::reset();
    GameplayData::reset();
}

TEST(AdsInSessionTest, AHeadlessContinueIsGrantedAtOnceOnTheDesktop) {
    frontend::HeadlessOptions options;
    options.sceneFile = shippedScene;
    options.races = 1;
    // A fixed seed keeps the race, and so the point where the continue is needed, the same from
    // run to run.
    options.seed = 42;
    options.continues = 1;
    std::vector<frontend::RaceReport> reports;
    frontend::HeadlessRunner runner(options);
    // The runner hands its reports out only through this hook, so it has to be set before run().
    runner.afterRace = [&](const frontend::RaceReport& report, engine::Scene&) { reports.push_back(report); };
    ASSERT_EQ(runner.run(), 0);
    // Asserted, not expected, because the next line indexes the vector.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].continues, 1);
    QuindarMediation::reset();
}

}  // namespace
