// The phone bridge of the mediation client against a real Java virtual machine: every native
// call with its name, argument order and thread; the native objects looked up once; callbacks
// from the plug-in's threads reaching the listener on the main thread in delivery order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "RecordingDelegate.h"
#include "engine/storage/LogCapture.h"
#include "game/ads/mediation/QuindarMediationAndroid.h"
#include "game/ads/mediation/QuindarMediationEvents.h"

namespace {

// Each recorded call ends in " on " and a thread name. This keeps, in recorded order, those that
// end in the given one and cuts that ending off: "hideBanner(true) on activity-ui" becomes
// "hideBanner(true)" for "activity-ui". The size test comes first because the subtraction in
// compare would wrap round on a shorter line.
std::vector<std::string> callsOn(const std::string& threadName) {
    std::vector<std::string> found;
    const std::string suffix = " on " + threadName;
    for (const auto& call : testing_jvm::Plugin::calls())
        if (call.size() > suffix.size() &&
            call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(call.substr(0, call.size() - suffix.size()));
    return found;
}

class MediationBridgeTest : public BridgeFixture {};

TEST_F(MediationBridgeTest, EveryNativeCallArrivesWithItsArgumentsOnTheRightThread) {
    RecordingDelegate listener;
    QuindarMediationAndroid android;
    android.SetUserConsent(false);
    // One start gives two lines in the plug-in's record, setLogging(true) and then init, with the
    // formats joined by commas without spaces. The later SetLogging(false) adds a line of its own.
    android.InitQuindarWithAppId("app-key", &listener, {"interstitial", "banner", "rewardedvideo"});
    android.ShowBannerWithZoneId("KORVA-first-banner", QuindarMediationBannerSettings::BANNER_TOP);
    android.ShowBannerWithZoneId("bottom", QuindarMediationBannerSettings::SMART_BOTTOM);
    android.ShowInterstitialWithZoneId("main-menu");
    android.ShowVideoRewardedWithZoneId("save-me");
    android.SetLogging(false);
    android.InitTest("test-key");
    android.Hide();
    // The UI-thread calls have only been handed over: none ran on this thread.
    EXPECT_TRUE(callsOn("main").empty());
    // Set on the plug-in directly and before the queries, which answer at once. The call leaves no
    // line in the record, so the list of immediate calls below begins with the first query.
    testing_jvm::Plugin::setCapped("by-time", true);
    EXPECT_FALSE(android.IsBannerReady());
    EXPECT_FALSE(android.IsInterstitialReady());
    EXPECT_FALSE(android.IsRewardedVideoReady());
    EXPECT_TRUE(android.IsAdLocationCapped("by-time", 1));
    EXPECT_FALSE(android.IsAdLocationCapped("main-menu", 1));
    // The queries above did not wait for the queued screen calls. Those must have run before their
    // list is compared, or it could come out short.
    ASSERT_TRUE(testing_jvm::drainUiThread());

    const std::vector<std::string> onUiThread = {
        "setUserConsent(true, false)",
        "setLogging(true)",
        "init(true, app-key, interstitial,banner,rewardedvideo)",
        "showBanner(true, KORVA-first-banner, 1, 1)",
        "showBanner(true, bottom, 0, 0)",
        "showInterstitial(true, main-menu)",
        "showRewardedVideo(true, save-me)",
        "setLogging(false)",
        "initTest(true, test-key)",
        "hideBanner(true)",
    };
    EXPECT_EQ(callsOn("activity-ui"), onUiThread);
    // The queries ran at once, here; the rewarded video is asked for with 3, never 2.
    const std::vector<std::string> atOnce = {"isAdTypeLoaded(0)", "isAdTypeLoaded(1)", "isAdTypeLoaded(3)",
                                             "isAdLocationCapped(by-time, 1)",
                                             "isAdLocationCapped(main-menu, 1)"};
    EXPECT_EQ(callsOn("main"), atOnce);
    // All the screen calls and queries above share a single lookup of the native objects.
    EXPECT_EQ(android.lookupCount(), 1);
}

TEST_F(MediationBridgeTest, ConsentBeforeTheStartMakesThePlatformObjectThatTheStartReuses) {
    RecordingDelegate listener;
    // The plain pointer is taken before ownership moves to QuindarMediation, so that the object in
    // use after the start can be compared with this one.
    auto made = std::make_unique<QuindarMediationAndroid>();
    QuindarMediationAndroid* android = made.get();
    QuindarMediation::usePlatformObject(std::move(made));

    QuindarMediation::SetUserConsent(false);
    // Giving consent is enough to count as started, before any start with an app key.
    EXPECT_TRUE(QuindarMediation::started());
    QuindarMediation::InitWithAppHash("app-key", &listener, {"banner"});
    EXPECT_EQ(QuindarMediation::platformObject(), android);
    EXPECT_EQ(android->lookupCount(), 1);
    EXPECT_EQ(android->delegateObject, &listener);

    // A later start without a listener keeps the first one.
    QuindarMediation::InitWithAppHash("app-key", nullptr, {"interstitial"});
    // The null listener does not cancel the start: the second setLogging(true) and init pair in
    // the list below comes from it, with only its own format, "interstitial".
    EXPECT_EQ(android->delegateObject, &listener);
    ASSERT_TRUE(testing_jvm::drainUiThread());
    EXPECT_EQ(callsOn("activity-ui"),
              (std::vector<std::string>{"setUserConsent(true, false)", "setLogging(true)",
                                        "init(true, app-key, banner)", "setLogging(true)",
                                        "init(true, app-key, interstitial)"}));
}

TEST_F(MediationBridgeTest, CallbacksFromThePluginThreadsReachTheListenerOnTheMainThreadNextFrame) {
    RecordingDelegate listener;
    QuindarMediationAndroid android;
    android.InitQuindarWithAppId("app-key", &listener, {"banner", "interstitial"});
    // The plug-in reports the start, then each format loaded, from a thread of its own.
    ASSERT_TRUE(framesUntil([&] { return listener.count() >= 3; }));
    // A copy taken under the listener's lock. The ASSERT before it makes the indices 0 to 2 valid.
    const auto heard = listener.heard();
    EXPECT_EQ(heard[0].line, "OnMediationInit true");
    EXPECT_EQ(heard[1].line, "OnMediationLoaded 0");
    EXPECT_EQ(heard[2].line, "OnMediationLoaded 1");
    for (const auto& callback : heard)
        EXPECT_EQ(callback.thread, std::this_thread::get_id()) << callback.line;
}

TEST_F(MediationBridgeTest, TheShowCallbackSetsTheBannerSizeAndReachesTheListenerAtOnce) {
    RecordingDelegate listener;
    QuindarMediationAndroid android;
    android.InitQuindarWithAppId("app-key", &listener, {"banner"});
    // The start and the loaded banner have to be heard first. Otherwise one of them could arrive
    // after the count is taken below and be mistaken for the show.
    ASSERT_TRUE(framesUntil([&] { return listener.count() >= 2; }));

    const size_t before = listener.count();
    android.ShowBannerWithZoneId("KORVA-first-banner", QuindarMediationBannerSettings::SMART_BOTTOM);
    // No frame runs while waiting: the show comes without the dispatcher.
    for (int i = 0; i < 5000 && listener.count() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto heard = listener.heard();
    ASSERT_GT(heard.size(), before);
    EXPECT_EQ(heard.back().line, "OnShow 0 testnet KORVA-first-banner");
    // The show is heard on a thread other than the test's, unlike the start and loaded callbacks,
    // so a listener must expect OnShow off the main thread.
    EXPECT_NE(heard.back().thread, std::this_thread::get_id());
    // The wait ends as soon as the listener has recorded the show, so this holds only if the size
    // is stored before the listener is called.
    EXPECT_EQ(QuindarMediation::bannerSize(), (QuindarMediation::BannerSize{320.0f, 50.0f}));

    QuindarMediation::HideBanner();
    // Hiding sets the size back to zero at once, with no frame run and no wait for the UI thread.
    EXPECT_EQ(QuindarMediation::bannerSize(), (QuindarMediation::BannerSize{0.0f, 0.0f}));
}

}  // namespace

namespace {

TEST_F(MediationBridgeTest, ACallbackForAListenerThatHasGoneIsDroppedWithALine) {
    LogCapture log;  // listening before any plug-in thread runs, until they all have ended
    // Held by pointer so that it can be destroyed in the middle of the case, while the client goes
    // on making calls.
    auto listener = std::make_unique<RecordingDelegate>();
    QuindarMediationAndroid android;
    android.InitQuindarWithAppId("app-key", listener.get(), {"banner"});
    // Both start-up callbacks are taken in while the listener lives. Left in the queue, they would
    // be dropped too and raise the count of three below.
    ASSERT_TRUE(framesUntil([&] { return listener->count() >= 2; }));
    listener.reset();
    android.ShowBannerWithZoneId("KORVA-first-banner", QuindarMediationBannerSettings::SMART_BOTTOM);
    android.ShowInterstitialWithZoneId("main-menu");
    // The order matters: the UI thread must first have run both shows, since before that
    // liveThreads() may be zero simply because their threads have not begun.
    ASSERT_TRUE(testing_jvm::drainUiThread());
    ASSERT_TRUE(framesUntil([] { return testing_jvm::Plugin::liveThreads() == 0; }));
    // A plug-in thread may queue its last callback after the final frame of the wait above, so
    // further frames are run to deliver what is left.
    frames(2);
    const auto warnings = log.lines(spdlog::level::warn);
    // The banner's and the interstitial's show at once, the interstitial's close at the next frame.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         "QuindarMediationListener: a callback for a listener that has gone was dropped"),
              3);
}

}  // namespace

namespace {

TEST_F(MediationBridgeTest, AJavaExceptionIsLoggedAndClearedAndTheNextCallsWork) {
    LogCapture log;
    QuindarMediationAndroid android;
    android.SetUserConsent(true);
    // A query whose Java method throws answers false, the same as for a location that is not
    // capped. Only the log tells the two apart.
    EXPECT_FALSE(android.IsAdLocationCapped("throws", 1));  // at once, on this thread
    android.ShowInterstitialWithZoneId("throws");           // later, on the UI thread
    android.ShowInterstitialWithZoneId("main-menu");
    ASSERT_TRUE(testing_jvm::drainUiThread());
    ASSERT_TRUE(framesUntil([] { return testing_jvm::Plugin::liveThreads() == 0; }));
    // An exception left pending on this thread would make most further JNI calls invalid, so the
    // bridge has to clear it as well as log it.
    EXPECT_FALSE(testing_jvm::env()->ExceptionCheck());
    EXPECT_FALSE(android.IsAdLocationCapped("main-menu", 1));
    const auto errors = log.errors();
    // The query fails on this thread before the show is even handed over, so its line comes first.
    // The count is asserted because the entries are indexed next.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(
        errors[0],
        "Java bridge: isAdLocationCapped threw java.lang.IllegalArgumentException: unknown location throws");
    EXPECT_EQ(
        errors[1],
        "Java bridge: showInterstitial threw java.lang.IllegalStateException: no interstitial at throws");
    const auto onUi = callsOn("activity-ui");
    // The show queued behind the throwing one still ran, so the exception did not stop the UI
    // thread.
    EXPECT_EQ(onUi.back(), "showInterstitial(true, main-menu)");
}

TEST_F(MediationBridgeTest, WithoutACurrentActivityTheScreenCallsAreDroppedWithALine) {
    // Cleared before the client's first call, so that its search for the native objects finds no
    // activity.
    testing_jvm::setCurrentActivity(false);
    LogCapture log;
    QuindarMediationAndroid android;
    android.SetUserConsent(false);
    android.ShowInterstitialWithZoneId("main-menu");
    // Put back before the drain below, which calls a method on the current activity, as does the
    // fixture's TearDown.
    testing_jvm::setCurrentActivity(true);
    EXPECT_FALSE(android.IsInterstitialReady());  // the plug-in is there: queries still work
    const auto errors = log.errors();
    // One line for the missing activity and one for each of the two dropped calls. The second call
    // does not repeat the first line, and the query adds none.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "QuindarMediationAndroid: the player has no current activity");
    EXPECT_EQ(errors[1], "QuindarMediationAndroid: setUserConsent dropped, the native objects are missing");
    EXPECT_EQ(errors[2], "QuindarMediationAndroid: showInterstitial dropped, the native objects are missing");
    // Draining first makes the empty list meaningful: the dropped calls are not sent later, once
    // the activity is back.
    ASSERT_TRUE(testing_jvm::drainUiThread());
    EXPECT_TRUE(callsOn("activity-ui").empty());
}

}  // namespace
