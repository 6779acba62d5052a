// The ads manager's rules over a scripted mediation service: start-up with consent and formats,
// the first interstitial and banner, the end of race, the timer loop, the return from the
// background, full-screen ads freezing the clock and pausing the audio, rewards, tablets and the
// camera shift; and the plain variant AdsManagerQM.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedMediation.h"
#include "engine/app/Screen.h"
#include "engine/core/MainThread.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/LogCapture.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsManagerQM.h"
#include "game/ads/RewardedVideoOffer.h"
#include "game/ads/mediation/QuindarMediation.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AppEventHandler.h"
#include "support/SceneFixture.h"

namespace {

// The mediation callbacks take the ad type as a plain int32_t, so these aliases are what the tests
// pass in. Interstitial and Video count as full-screen ads that freeze the clock; Banner does not.
constexpr int32_t Banner = QuindarMediation::BANNER;
constexpr int32_t Interstitial = QuindarMediation::INTERSTITIAL;
constexpr int32_t Video = QuindarMediation::VIDEOREWARDED;

// Writes down the events the ads manager raises, by name.
class AdEventRecorder : public engine::Behaviour {
public:
    // Names are kept in the order raised. Some tests compare the whole list, so an extra or
    // reordered event fails them; others count a single name and tolerate the rest.
    std::vector<std::string> raised;
    // The events belong to EventManager, not to the scene, so a subscription left behind would
    // still name this component after it is gone. Each subscribe here therefore needs its matching
    // unsubscribe in onDisable; add new events to both.
    void onEnable() override {
        EventManager::InitGameCenter.subscribe(this, &AdEventRecorder::onInitGameCenter);
        EventManager::PauseAudioListener.subscribe(this, &AdEventRecorder::onPause);
        EventManager::UnpauseAudioListener.subscribe(this, &AdEventRecorder::onUnpause);
        EventManager::DeadEnd.subscribe(this, &AdEventRecorder::onDeadEnd);
        EventManager::SaveMe.subscribe(this, &AdEventRecorder::onSaveMe);
        EventManager::DoubleScoreCoins.subscribe(this, &AdEventRecorder::onDoubleCoins);
    }
    void onDisable() override {
        EventManager::InitGameCenter.unsubscribe(this, &AdEventRecorder::onInitGameCenter);
        EventManager::PauseAudioListener.unsubscribe(this, &AdEventRecorder::onPause);
        EventManager::UnpauseAudioListener.unsubscribe(this, &AdEventRecorder::onUnpause);
        EventManager::DeadEnd.unsubscribe(this, &AdEventRecorder::onDeadEnd);
        EventManager::SaveMe.unsubscribe(this, &AdEventRecorder::onSaveMe);
        EventManager::DoubleScoreCoins.unsubscribe(this, &AdEventRecorder::onDoubleCoins);
    }
    void onInitGameCenter(void*, EventArgs&) { raised.push_back("InitGameCenter"); }
    void onPause(void*, EventArgs&) { raised.push_back("PauseAudioListener"); }
    void onUnpause(void*, EventArgs&) { raised.push_back("UnpauseAudioListener"); }
    void onDeadEnd(void*, EventArgs&) { raised.push_back("DeadEnd"); }
    void onSaveMe(void*, EventArgs&) { raised.push_back("SaveMe"); }
    void onDoubleCoins(void*, EventArgs&) { raised.push_back("DoubleScoreCoins"); }
};

// Drives the manager from both sides: tests call its callbacks as the mediation service would,
// then read what it asked of the scripted service and which events it raised. The service,
// recorder and ads pointers only borrow; QuindarMediation holds the service and the scene holds
// the two components.
class AdsManagerTest : public testing_support::SceneFixture {
protected:
    // The base set-up comes first because the recorder is created in its scene. The store is
    // installed before any test saves through Database, and the mediation is reset before the
    // scripted object goes in, so no earlier test's state carries over.
    void SetUp() override {
        SceneFixture::SetUp();
        engine::KeyValueStore::setInstance(&store);
        QuindarMediation::reset();
        GameplayData::reset();
        auto made = std::make_unique<ScriptedMediation>();
        // The raw pointer has to be taken before the move on the next line, which leaves made
        // empty.
        service = made.get();
        QuindarMediation::usePlatformObject(std::move(made));
        recorder = &scene->createObject("Recorder").addComponent<AdEventRecorder>();
    }
    // The base teardown runs while the service and the store are still installed. The store is
    // then uninstalled before this fixture, which owns it, is destroyed. The rest puts back
    // process-wide state that would otherwise leak into the next test.
    void TearDown() override {
        SceneFixture::TearDown();
        QuindarMediation::reset();
        engine::KeyValueStore::setInstance(nullptr);
        // Callbacks made on another thread leave work for the main thread; anything not yet run
        // would otherwise fire in the next test, against a manager that no longer exists.
        engine::MainThread::clearPosted();
        engine::Time::setTimeScale(1.0f);
        engine::Screen::setDpi(0.0f);
        AppEventHandler::isiOSorAndroid = false;
        AdsManager::showingAd = false;
        AdsManager::doubleCoins = false;
        GameplayData::reset();
    }

    // The ads manager with its settings changed by `configure` before its first frame.
    AdsManager& startAds(const std::function<void(AdsManager&)>& configure = {}) {
        ads = &scene->createObject("Ads").addComponent<AdsManager>();
        // The panels are answered from the fixture's two flags, so a test opens the save-me or
        // score panel by setting a bool. Opening the gameplay panel clears saveMeOpen, which is
        // how a test can tell that it was opened.
        ads->panels.IsPanelSaveMe = [this] { return saveMeOpen; };
        ads->panels.IsPanelScore = [this] { return scoreOpen; };
        ads->panels.OpenPanelGameplay = [this] { saveMeOpen = false; };
        if (configure) configure(*ads);
        // The first frame runs the manager's start-up, which makes service calls and raises
        // InitGameCenter. Both records are emptied afterwards, so a test sees only what it caused
        // itself. Tests about start-up add the component directly instead of using this helper.
        frame();
        service->calls.clear();
        recorder->raised.clear();
        return *ads;
    }

    engine::KeyValueStore store;
    ScriptedMediation* service = nullptr;
    AdEventRecorder* recorder = nullptr;
    AdsManager* ads = nullptr;
    bool saveMeOpen = false;
    bool scoreOpen = false;
};

// All three formats together go out as one init call, while a smaller set gets one call per
// format, banner before rewarded. Consent comes first in every case and logging last, even when no
// format is started.
TEST_F(AdsManagerTest, StartUpDeclaresNoConsentStartsTheFormatsAndSwitchesLoggingOn) {
    const struct {
        const char* name;
        bool banner, interstitial, rewarded;
        std::vector<std::string> inits;
    } cases[] = {
        {"all three", true, true, true, {"init 5f3c9a1e7b2d4c6e8a0f1b3d interstitial,banner,rewardedvideo"}},
        {"banner and rewarded",
         true,
         false,
         true,
         {"init 5f3c9a1e7b2d4c6e8a0f1b3d banner", "init 5f3c9a1e7b2d4c6e8a0f1b3d rewardedvideo"}},
        {"interstitial only", false, true, false, {"init 5f3c9a1e7b2d4c6e8a0f1b3d interstitial"}},
        {"none", false, false, false, {}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh mediation and scripted object. The calls are read through seen,
        // because service still holds the pointer from SetUp.
        QuindarMediation::reset();
        auto made = std::make_unique<ScriptedMediation>();
        ScriptedMediation& seen = *made;
        QuindarMediation::usePlatformObject(std::move(made));
        LogCapture log;
        auto& manager = scene->createObject("Ads").addComponent<AdsManager>();
        manager.initialLoadBanner = c.banner;
        manager.initialLoadInterstitial = c.interstitial;
        manager.initialLoadRewarded = c.rewarded;
        frame();
        std::vector<std::string> expected = {"setUserConsent no"};
        expected.insert(expected.end(), c.inits.begin(), c.inits.end());
        expected.push_back("setLogging on");  // the consent call made the entry object, so this passes
        EXPECT_EQ(seen.calls, expected) << c.name;
        // The object was created as "Ads", so the manager renames its own object during start-up.
        EXPECT_EQ(manager.gameObject().name(), "AdsManager");
        EXPECT_EQ(manager.AppId, manager.AppIdAndroid);
        for (const auto& line : log.lines(spdlog::level::trace))
            EXPECT_EQ(line.find(manager.AppId), std::string::npos) << "the app key was logged: " << line;
        // Removed at once so that the next case's frame runs with a single manager.
        scene->destroyImmediate(manager.gameObject());
    }
}

TEST_F(AdsManagerTest, TheFirstFrameAnnouncesTheGameServicesAndStartsTheLoopWhenAsked) {
    scene->createObject("Ads").addComponent<AdsManager>().loopInterstitial = true;
    frame();
    EXPECT_EQ(recorder->raised, std::vector<std::string>{"InitGameCenter"});
    service->calls.clear();
    runFor(60.05);
    EXPECT_EQ(service->shows(), std::vector<std::string>{"showInterstitial by-time"});
}

// showFirstAd works as a one-shot: the first load uses it up, so the second load finds it false
// and shows nothing.
TEST_F(AdsManagerTest, TheFirstInterstitialLoadShowsTheFirstAdOnceAndLaterLoadsNothing) {
    startAds();
    ads->OnMediationLoaded(Interstitial);
    ads->OnMediationLoaded(Interstitial);
    EXPECT_EQ(service->shows(), std::vector<std::string>{"showInterstitial KORVA-first-ad"});
    EXPECT_FALSE(ads->showFirstAd);
}

// The first load spends the one-shot even though the cap blocks the show. Lifting the cap before
// the second load proves that the spent flag, not the cap, keeps that one quiet.
TEST_F(AdsManagerTest, AFirstAdThatIsCappedOrNotReadyIsNotShownAndNotTriedAgain) {
    startAds();
    service->capped.insert("KORVA-first-ad");
    ads->OnMediationLoaded(Interstitial);
    service->capped.clear();
    ads->OnMediationLoaded(Interstitial);
    EXPECT_TRUE(service->shows().empty());
    EXPECT_FALSE(ads->showFirstAd);
}

// Unlike a capped first interstitial, a banner load that comes before a successful start does not
// use up the chance: the next load after OnMediationInit(true) still shows it. The third load
// shows nothing more.
TEST_F(AdsManagerTest, TheFirstBannerWaitsForASuccessfulStart) {
    startAds();
    ads->OnMediationLoaded(Banner);
    EXPECT_TRUE(service->shows().empty());
    ads->OnMediationInit(true);
    ads->OnMediationLoaded(Banner);
    ads->OnMediationLoaded(Banner);
    EXPECT_EQ(service->shows(), std::vector<std::string>{"showBanner KORVA-first-banner 0 0"});
}

TEST_F(AdsManagerTest, CallbackLogLines) {
    startAds();
    LogCapture log;
    ads->OnMediationInit(false);
    ads->OnClick(Interstitial, "netA", "main-menu");
    ads->OnShow(Banner, "netB", "KORVA-first-banner");
    ads->OnError("no fill", Video, "save-me");
    // The search matches whole lines, so wording and spacing must stay exact, but other lines may
    // come in between and the order is not checked.
    const auto lines = log.lines(spdlog::level::info);
    for (const char* expected :
         {"MediationInitiated False",
          "QMMEDIATIONCALLBACKS-->main-menu OnClick Provider netA Ad Type INTERSTITIAL",
          "QMMEDIATIONCALLBACKS-->KORVA-first-banner OnShow Provider netB Ad Type BANNER",
          "QMMEDIATIONCALLBACKS-->save-me OnError no fillAd Type VIDEOREWARDED"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

// The rows follow one rule: a phone, and the tutorial done or beforeTutorial set, and no ad
// showing. Row two passes with the tutorial undone because beforeTutorial lifts that condition;
// row four has both but is not a phone, so nothing shows.
TEST_F(AdsManagerTest, ShowPromotionNeedsAPhoneTheTutorialDoneAndNoAdShowing) {
    const struct {
        bool phone, tutorialDone, beforeTutorial, showing, shown;
    } cases[] = {
        {true, true, false, false, true},   {true, false, true, false, true},
        {true, false, false, false, false}, {false, true, true, false, false},
        {true, true, false, true, false},
    };
    startAds();
    for (const auto& c : cases) {
        service->calls.clear();
        AppEventHandler::isiOSorAndroid = c.phone;
        Database::SaveTutorialDone(c.tutorialDone);
        AdsManager::showingAd = c.showing;
        ads->ShowPromotion(c.beforeTutorial);
        EXPECT_EQ(service->shows().size(), c.shown ? 1u : 0u)
            << c.phone << c.tutorialDone << c.beforeTutorial << c.showing;
    }
}

// doubleCoins skips exactly one ad: the first race end clears it and shows nothing, the second
// shows main-menu. That second show also proves that the phone and tutorial settings were not what
// held back the first.
TEST_F(AdsManagerTest, TheEndOfARaceShowsMainMenuUnlessTheCoinsWereJustDoubled) {
    AppEventHandler::isiOSorAndroid = true;
    Database::SaveTutorialDone(true);
    startAds();
    AdsManager::doubleCoins = true;
    EventManager::OnEndRace();
    EXPECT_TRUE(service->shows().empty());
    EXPECT_FALSE(AdsManager::doubleCoins);
    EventManager::OnEndRace();
    EXPECT_EQ(service->shows(), std::vector<std::string>{"showInterstitial main-menu"});
}

// Periods end near 10, 20, 30 and 40 seconds, and the checks fall 0.05 later. The first shows, the
// second is skipped because an ad is up, the third is capped and the fourth shows. The total of 2
// means that skipped periods neither stop the loop nor are made up for later.
TEST_F(AdsManagerTest, TheTimedLoopShowsByTimeEveryPeriodButNotOverAnAd) {
    startAds([](AdsManager& m) { m.timeToShowAd = 10.0f; });
    ads->StartLoopInterstitial();
    runFor(10.05);
    EXPECT_EQ(service->shows().size(), 1u);
    AdsManager::showingAd = true;
    runFor(10.0);
    EXPECT_EQ(service->shows().size(), 1u);
    AdsManager::showingAd = false;
    service->capped.insert("by-time");
    runFor(10.0);
    EXPECT_EQ(service->shows().size(), 1u);
    service->capped.clear();
    runFor(10.0);
    EXPECT_EQ(service->shows().size(), 2u);
}

// Closing an ad also gives the focus back, and that must not count as a return from the
// background, or one ad would lead straight to another. The first focus only clears showingAd;
// after a real loss and regain, with the flag already false, the interstitial shows.
TEST_F(AdsManagerTest, RegainingFocusFromAnAdOnlyClearsTheFlag) {
    startAds([](AdsManager& m) { m.interstitialOnFocus = true; });
    AdsManager::showingAd = true;
    scene->sendApplicationFocus(true);
    EXPECT_FALSE(AdsManager::showingAd);
    EXPECT_TRUE(service->shows().empty());
    scene->sendApplicationFocus(false);
    EXPECT_TRUE(service->shows().empty());
    scene->sendApplicationFocus(true);
    EXPECT_EQ(service->shows(), std::vector<std::string>{"showInterstitial back-to-game-from-background"});
}

// With sound off the clock still freezes but neither audio event is raised, so the player's mute
// is left alone.
TEST_F(AdsManagerTest, AFullScreenAdFreezesTheClockAndPausesTheAudioUntilItCloses) {
    const struct {
        bool sound;
        std::vector<std::string> events;
    } cases[] = {{true, {"PauseAudioListener", "UnpauseAudioListener"}}, {false, {}}};
    startAds();
    for (const auto& c : cases) {
        recorder->raised.clear();
        Database::SaveSound(c.sound);
        ads->OnShow(Interstitial, "net", "main-menu");
        EXPECT_TRUE(AdsManager::showingAd);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // Shown as an interstitial but closed as a video: the close of either full-screen type
        // undoes the freeze.
        ads->OnClose(Video, "net", "main-menu");
        EXPECT_FALSE(AdsManager::showingAd);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(recorder->raised, c.events) << "sound " << c.sound;
    }
    // A banner leaves the game running, so it sets no flag, stops no clock and raises no audio
    // event.
    recorder->raised.clear();
    ads->OnShow(Banner, "net", "b");
    EXPECT_FALSE(AdsManager::showingAd);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(recorder->raised.empty());
}

// The flag is set at once on the calling thread, while the clock and the audio event wait for the
// main thread. The next frame must run that waiting work before it advances time, otherwise the
// game would move on for one frame beneath the ad; the unchanged time checks this order.
TEST_F(AdsManagerTest, AShowReportedOffTheMainThreadFreezesTheClockBeforeTheNextFrameCountsTime) {
    startAds();
    std::thread native([this] { ads->OnShow(Video, "net", "save-me"); });
    // Joining first makes the callback's writes visible here and keeps the test free of timing.
    native.join();
    EXPECT_TRUE(AdsManager::showingAd);
    const float before = engine::Time::time();
    frame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::Time::time(), before);
    EXPECT_EQ(recorder->raised, std::vector<std::string>{"PauseAudioListener"});
}

// The show's main-thread work is still waiting when the close arrives. It has to notice that the
// ad is gone and do nothing; freezing now would leave the clock at zero with no further close to
// release it.
TEST_F(AdsManagerTest, AShowThatClosedBeforeTheMainThreadGotToItFreezesNothing) {
    startAds();
    std::thread native([this] { ads->OnShow(Video, "net", "save-me"); });
    native.join();
    ads->OnClose(Video, "net", "save-me");
    frame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Either ending of the first interstitial clears firstAd and raises InitGameCenter, and the later
// main-menu close must not raise it again. The start-up announcement is not in the count, because
// startAds cleared it.
TEST_F(AdsManagerTest, TheFirstInterstitialToCloseOrFailAnnouncesTheGameServicesOnce) {
    for (bool fails : {false, true}) {
        startAds();
        if (fails)
            ads->OnError("no fill", Interstitial, "KORVA-first-ad");
        else
            ads->OnClose(Interstitial, "net", "KORVA-first-ad");
        ads->OnClose(Interstitial, "net", "main-menu");
        EXPECT_EQ(std::count(recorder->raised.begin(), recorder->raised.end(), "InitGameCenter"), 1) << fails;
        EXPECT_FALSE(ads->firstAd);
        // The second pass makes its own manager with a fresh firstAd; the old one goes first so
        // that only one is in the scene.
        scene->destroyImmediate(ads->gameObject());
    }
}

// With the racer dead and the save-me panel open, a video that closes or fails without a reward
// means the offer is lost, so DeadEnd is raised. Both endings are tried with the same state and
// panel; then the panel is shut and a close raises nothing.
TEST_F(AdsManagerTest, ARewardedVideoThatEndsWithoutRewardOnTheSaveMeOfferEndsTheRace) {
    startAds();
    GameplayData::GameplayState = RaceState::Dead;
    saveMeOpen = true;
    ads->OnShow(Video, "net", "save-me");
    ads->OnClose(Video, "net", "save-me");
    EXPECT_EQ(std::count(recorder->raised.begin(), recorder->raised.end(), "DeadEnd"), 1);
    recorder->raised.clear();
    ads->OnError("no fill", Video, "save-me");
    EXPECT_EQ(std::count(recorder->raised.begin(), recorder->raised.end(), "DeadEnd"), 1);
    // Off the save-me offer a closed video changes nothing.
    saveMeOpen = false;
    recorder->raised.clear();
    ads->OnClose(Video, "net", "double-coins");
    EXPECT_EQ(std::count(recorder->raised.begin(), recorder->raised.end(), "DeadEnd"), 0);
}

// The callback stays registered after it is paid, so a second reward calls it again and paid
// reaches 2. With a callback present the reward leaves the clock frozen, and OnClose is what
// restores it.
TEST_F(AdsManagerTest, ARewardCallsTheRegisteredCallbackAndKeepsIt) {
    startAds();
    int paid = 0;
    ads->ShowIncentiviced("save-me", [&] { ++paid; });
    EXPECT_EQ(service->shows(), std::vector<std::string>{"showRewardedVideo save-me"});
    ads->OnShow(Video, "net", "save-me");
    ads->OnReward(Video, "net", "save-me");
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the close restores the clock";
    ads->OnClose(Video, "net", "save-me");
    ads->OnReward(Video, "net", "save-me");
    EXPECT_EQ(paid, 2);
}

// A callback kept for a video that never played would be paid by some later reward. The two
// refusals are tested apart: readiness is restored before the cap is set, so the cap alone blocks
// the second request.
TEST_F(AdsManagerTest, AVideoNotReadyOrCappedIsNotShownAndItsRewardNotKept) {
    startAds();
    int paid = 0;
    service->rewardedReady = false;
    ads->ShowIncentiviced("save-me", [&] { ++paid; });
    service->rewardedReady = true;
    service->capped.insert("double-coins");
    ads->ShowIncentiviced("double-coins", [&] { ++paid; });
    EXPECT_TRUE(service->shows().empty());
    EXPECT_FALSE(ads->_rewardedCallback);
}

// Without a callback the manager chooses by state and panel: Dead with save-me open continues the
// race, DeadEnd with the score open doubles the coins. On this path the reward itself restarts the
// clock and the audio, without waiting for the close.
TEST_F(AdsManagerTest, WithoutACallbackARewardContinuesTheRaceOrDoublesTheCoins) {
    startAds();
    GameplayData::GameplayState = RaceState::Dead;
    saveMeOpen = true;
    // The freeze is set by hand instead of through OnShow, so no PauseAudioListener gets into the
    // expected list.
    engine::Time::setTimeScale(0.0f);
    ads->OnReward(Video, "net", "save-me");
    EXPECT_EQ(recorder->raised, (std::vector<std::string>{"SaveMe", "UnpauseAudioListener"}));
    EXPECT_FALSE(saveMeOpen) << "the gameplay panel opened";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    recorder->raised.clear();
    GameplayData::GameplayState = RaceState::DeadEnd;
    scoreOpen = true;
    ads->OnReward(Video, "net", "double-coins");
    EXPECT_EQ(recorder->raised, (std::vector<std::string>{"DoubleScoreCoins", "UnpauseAudioListener"}));
    // This is the flag that makes the next race end skip its interstitial.
    EXPECT_TRUE(AdsManager::doubleCoins);
}

// The platform flag is false at first, so the offer pays inside the call and never reaches the
// service. Once it is true, the offer only requests the video, and paid stays at 1 because no
// reward callback has come.
TEST_F(AdsManagerTest, OnTheDesktopTheRewardedOfferGivesTheRewardAtOnce) {
    startAds();
    int paid = 0;
    RewardedVideoOffer::offer(RewardedVideoOffer::SaveMe, [&] { ++paid; });
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(service->shows().empty());
    AppEventHandler::isiOSorAndroid = true;
    RewardedVideoOffer::offer(RewardedVideoOffer::DoubleCoins, [&] { ++paid; });
    EXPECT_EQ(paid, 1) << "on a phone the reward waits for the video";
    EXPECT_EQ(service->shows(), std::vector<std::string>{"showRewardedVideo double-coins"});
}

// The diagonal in pixels is divided by the dpi. 1536x2048 gives 2560 / 320 = 8 inches; 1560x2080
// gives 2600 / 400 = 6.5 exactly, so the limit is inclusive; one pixel less each way gives about
// 6.497 and a phone. A dpi of zero means the size is unknown and counts as not a tablet.
TEST_F(AdsManagerTest, ATabletHasADiagonalOfSixAndAHalfInchesOrMore) {
    const struct {
        int width, height;
        float dpi;
        bool tablet;
    } cases[] = {{1080, 1920, 440.0f, false},
                 {1536, 2048, 320.0f, true},
                 {1560, 2080, 400.0f, true},
                 {1559, 2079, 400.0f, false},
                 {1536, 2048, 0.0f, false}};
    for (const auto& c : cases) {
        engine::Input::setScreenSize(c.width, c.height);
        engine::Screen::setDpi(c.dpi);
        EXPECT_EQ(AdsManager::isTablet(), c.tablet) << c.width << "x" << c.height << " at " << c.dpi;
    }
}

// Three cameras cover the choice: an ordinary one that moves, one left out by its tag and one left
// out because it draws into a texture. The diagonal here is 2560 / 264, about 9.7 inches, so the
// tablet rule applies.
TEST_F(AdsManagerTest, OnATabletTheCamerasMoveAboveTheBannerOneFrameLaterButTheBlackCameraStays) {
    auto& game = scene->createObject("Main").addComponent<engine::Camera>();
    auto& blackObject = scene->createObject("Black");
    blackObject.setTag(AdsManager::BLACK_CAMERA_TAG);
    auto& black = blackObject.addComponent<engine::Camera>();
    auto& preview = scene->createObject("Preview").addComponent<engine::Camera>();
    preview.targetTexture = std::make_shared<engine::RenderTexture>(64, 64);
    startAds([](AdsManager& m) { m.needsCameraResize = true; });

    engine::Input::setScreenSize(2048, 1536);
    engine::Screen::setDpi(264.0f);  // a 9.7-inch tablet
    ads->ShowBanner("KORVA-first-banner");
    // ShowBanner only marks the change as due; the cameras move in the next frame.
    EXPECT_EQ(game.rect.y, 0.0f);
    frame();
    // Rectangles are fractions of the screen, so a shift of 150 pixels on a height of 1536 is
    // about 0.098. Only y changes; the size stays at 1.
    EXPECT_FLOAT_EQ(game.rect.y, 150.0f / 1536.0f);
    EXPECT_EQ(game.rect.x, 0.0f);
    EXPECT_EQ(game.rect.width, 1.0f);
    EXPECT_EQ(game.rect.height, 1.0f);
    EXPECT_EQ(black.rect.y, 0.0f);
    EXPECT_EQ(preview.rect.y, 0.0f) << "a camera drawing into a texture keeps the whole texture";
}

TEST_F(AdsManagerTest, OnAPhoneTheBannerLeavesTheCamerasAlone) {
    auto& game = scene->createObject("Main").addComponent<engine::Camera>();
    startAds([](AdsManager& m) { m.needsCameraResize = true; });
    engine::Input::setScreenSize(1080, 1920);
    engine::Screen::setDpi(440.0f);
    ads->ShowBanner("KORVA-first-banner");
    // A shift would arrive one frame after the banner, so two frames give it time to show up. The
    // flag checked below confirms that none is still due.
    frames(2);
    EXPECT_EQ(game.rect.y, 0.0f);
    EXPECT_FALSE(ads->haveToChangeCameras);
}

// AdsManagerQM shares the callbacks and the show calls but not the rules around them: no consent
// call, no InitGameCenter, no frozen clock, no audio events and no interstitial at the end of a
// race.
TEST_F(AdsManagerTest, ThePlainVariantStartsWithoutTheGamesRules) {
    auto& plain = scene->createObject("Plain").addComponent<AdsManagerQM>();
    frame();
    EXPECT_EQ(service->calls,
              (std::vector<std::string>{"init  interstitial,banner,rewardedvideo", "setLogging on"}));
    EXPECT_TRUE(recorder->raised.empty()) << "no InitGameCenter";

    LogCapture log;
    service->calls.clear();
    plain.initVideoRewarded("key");
    EXPECT_EQ(service->calls, std::vector<std::string>{"init key rewardedvideo"});
    const auto lines = log.lines(spdlog::level::info);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "=============== QUINDARMEDIATION: INIT REWARDED=====================");
    EXPECT_EQ(lines[1], "=============== QUINDARMEDIATION: END INIT REWARDED =====================");

    // The plain variant still tracks whether an ad is showing, but the clock keeps running, unlike
    // in AdsManager.
    plain.OnShow(Video, "net", "save-me");
    EXPECT_TRUE(plain.IsShowingAd());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    plain.OnClose(Video, "net", "save-me");
    EXPECT_FALSE(plain.IsShowingAd());
    EXPECT_TRUE(recorder->raised.empty());

    int paid = 0;
    plain.ShowVideoReward("save-me", [&] { ++paid; });
    plain.OnReward(Video, "net", "save-me");
    EXPECT_EQ(paid, 1);
    // The race end adds nothing, so the video requested above remains the only show since the
    // calls were cleared.
    EventManager::OnEndRace();
    EXPECT_EQ(service->shows(), std::vector<std::string>{"showRewardedVideo save-me"});
}

}  // namespace
