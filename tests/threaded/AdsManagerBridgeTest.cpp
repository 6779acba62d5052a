// The ads manager over the phone bridge and a real Java virtual machine: callbacks from many
// plug-in threads reach it on the main thread in delivery order while frames run, and a rewarded
// video on the save-me offer ends the race or continues it.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BridgeFixture.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardedVideoOffer.h"
#include "game/ads/mediation/QuindarMediationAndroid.h"
#include "game/events/EventManager.h"
#include "game/platform/AppEventHandler.h"

namespace {

// The ads manager, with a note of the clicks it heard and on which thread.
class ListeningAdsManager : public AdsManager {
public:
    void OnClick(int32_t adType, const std::string& provider, const std::string& zoneId) override {
        AdsManager::OnClick(adType, provider, zoneId);
        clicks.push_back(zoneId);
        if (std::this_thread::get_id() != mainThread) ++offMainThread;
    }
    std::vector<std::string> clicks;
    int offMainThread = 0;
    std::thread::id mainThread = std::this_thread::get_id();
};

// Counts the race-flow events the ads manager raises.
class FlowRecorder : public engine::Behaviour {
public:
    int saveMe = 0, deadEnd = 0, pauseAudio = 0, unpauseAudio = 0;
    // The clock as the first unpause is heard: the ads manager lets the clock go right after it, so
    // this is what the clock was while the video showed, however the callbacks fell between frames.
    float timeScaleAtUnpause = -1.0f;
    void onEnable() override {
        EventManager::SaveMe.subscribe(this, &FlowRecorder::onSaveMe);
        EventManager::DeadEnd.subscribe(this, &FlowRecorder::onDeadEnd);
        EventManager::PauseAudioListener.subscribe(this, &FlowRecorder::onPause);
        EventManager::UnpauseAudioListener.subscribe(this, &FlowRecorder::onUnpause);
    }
    void onDisable() override {
        EventManager::SaveMe.unsubscribe(this, &FlowRecorder::onSaveMe);
        EventManager::DeadEnd.unsubscribe(this, &FlowRecorder::onDeadEnd);
        EventManager::PauseAudioListener.unsubscribe(this, &FlowRecorder::onPause);
        EventManager::UnpauseAudioListener.unsubscribe(this, &FlowRecorder::onUnpause);
    }
    void onSaveMe(void*, EventArgs&) { ++saveMe; }
    void onDeadEnd(void*, EventArgs&) { ++deadEnd; }
    void onPause(void*, EventArgs&) { ++pauseAudio; }
    void onUnpause(void*, EventArgs&) {
        if (unpauseAudio++ == 0) timeScaleAtUnpause = engine::Time::timeScale();
    }
};

class AdsManagerBridgeTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        AppEventHandler::isiOSorAndroid = true;  // the phone's rules: videos, not rewards at once
        QuindarMediation::usePlatformObject(std::make_unique<QuindarMediationAndroid>());
        recorder = &scene->createObject("Recorder").addComponent<FlowRecorder>();
        ads = &scene->createObject("Ads").addComponent<ListeningAdsManager>();
        ads->showFirstAd = false;  // these cases show their own ads
        ads->showFirstBanner = false;
        ads->panels.IsPanelSaveMe = [this] { return saveMeOpen; };
        ads->panels.OpenPanelGameplay = [this] { saveMeOpen = false; };
    }
    void TearDown() override {
        AppEventHandler::isiOSorAndroid = false;
        AdsManager::showingAd = false;
        AdsManager::doubleCoins = false;
        engine::Time::setTimeScale(1.0f);
        BridgeFixture::TearDown();
    }

    // Starts the service and waits until the plug-in reports every format loaded. The plug-in
    // marks a format loaded before it delivers the callback, so the wait also lets its start
    // thread finish: only then does the count of its deliveries hold the last one.
    void startAndLoad() {
        ASSERT_TRUE(framesUntil([&] { return ads->initialized && ads->isRewardedVideoReadyToShow(); }));
        ASSERT_TRUE(framesUntil([] { return testing_jvm::Plugin::liveThreads() == 0; }));
    }

    ListeningAdsManager* ads = nullptr;
    FlowRecorder* recorder = nullptr;
    bool saveMeOpen = false;
};

TEST_F(AdsManagerBridgeTest, CallbacksFromEightPluginThreadsArriveOnTheMainThreadInDeliveryOrder) {
    startAndLoad();
    constexpr int threads = 8, perThread = 100;
    const int before = testing_jvm::Plugin::deliveries();
    testing_jvm::Plugin::clickStorm(threads, perThread);
    // Frames run all the while the plug-in's threads deliver.
    ASSERT_TRUE(framesUntil([&] { return ads->clicks.size() == threads * perThread; }));
    EXPECT_EQ(ads->offMainThread, 0);
    for (size_t i = 0; i < ads->clicks.size(); ++i)
        ASSERT_EQ(ads->clicks[i], "click-" + std::to_string(before + static_cast<int>(i)));
}

struct SaveMeCase {
    const char* name;
    bool complete;  // the player watched to the end
    bool fail;      // the plug-in could not show it
    int saveMe;
    int deadEnd;
};

class SaveMeVideoTest : public AdsManagerBridgeTest, public ::testing::WithParamInterface<SaveMeCase> {};

TEST_P(SaveMeVideoTest, TheVideoOnTheSaveMeOfferContinuesOrEndsTheRace) {
    const SaveMeCase& c = GetParam();
    startAndLoad();
    testing_jvm::Plugin::setCompleteVideos(c.complete);
    testing_jvm::Plugin::setFailVideos(c.fail);
    GameplayData::GameplayState = RaceState::Dead;
    saveMeOpen = true;

    RewardedVideoOffer::offer(RewardedVideoOffer::SaveMe, [this] {
        EventManager::OnSaveMe();
        ads->panels.openGameplay();
    });
    ASSERT_TRUE(
        framesUntil([&] { return recorder->saveMe + recorder->deadEnd > 0 && !AdsManager::showingAd; }));
    // Give a late close or a second reward the chance to show up.
    for (int i = 0; i < 20; ++i)
        framesUntil([] { return true; });

    EXPECT_EQ(recorder->saveMe, c.saveMe);
    EXPECT_EQ(recorder->deadEnd, c.deadEnd);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    if (!c.fail) {
        EXPECT_EQ(recorder->timeScaleAtUnpause, 0.0f) << "the clock stands still while the video shows";
        EXPECT_EQ(recorder->pauseAudio, 1);
    }
    EXPECT_GE(recorder->unpauseAudio, 1);
}

INSTANTIATE_TEST_SUITE_P(Videos, SaveMeVideoTest,
                         ::testing::Values(SaveMeCase{"Completed", true, false, 1, 0},
                                           SaveMeCase{"ClosedEarly", false, false, 0, 1},
                                           SaveMeCase{"Failed", false, true, 0, 1}),
                         [](const auto& named) { return std::string(named.param.name); });

}  // namespace
