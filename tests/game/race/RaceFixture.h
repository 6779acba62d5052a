// Test scene for the race core: a racer, the state machine, a recorder of the events it raises, the
// platform calls read back from the bridge's scripted services and the analytics log, saved progress on a
// real store file, and clean statics between cases.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempDir.h"
#include "game/core/CoreConfig.h"
#include "game/core/GameplayData.h"
#include "game/events/EventManager.h"
#include "game/persistence/Database.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/AppEventHandlerData.h"
#include "game/platform/Bridge.h"
#include "game/race/Gameplay.h"
#include "game/race/RaceServices.h"
#include "game/racers/Player.h"
#include "support/SceneFixture.h"
#include "support/ScriptedNativeServices.h"

namespace race_test {

// One raised event as the recorder saw it: its name, a number it carried, and when.
struct Raised {
    // The key that count, first and last search by, spelled exactly as the handler passes it to
    // note.
    std::string name;
    // What it means depends on the event: the countdown for RaceDead, 1 or 0 for a smooth Pause,
    // the extra time for AddTime, the score for the meter events. It stays zero for the rest.
    float value = 0.0f;
    // Events of one frame share this number, so their order can only be told from their place in
    // the list.
    int frame = 0;
};

// Listens to the events the race core raises (and a few it reacts to) and writes them down.
class EventRecorder : public engine::Behaviour {
public:
    // Grows for the whole test and is not cleared by a new race, so a case with several races
    // should compare counts before and after.
    std::vector<Raised> raised;
    // Empty until the first start, then a copy of the latest arguments. The checkpoint list in it
    // is still the fixture's own, reached by pointer.
    std::optional<StartRaceEventArgs> lastStart;

    // An event without a line here is not recorded, so its count is zero even if it was raised;
    // SaveMe is one such. To record another event, add it here and in onDisable, with a handler
    // that calls note.
    void onEnable() override {
        EventManager::StartRace.subscribe(this, &EventRecorder::onStartRace);
        EventManager::RaceTimeOut.subscribe(this, &EventRecorder::onRaceTimeOut);
        EventManager::AbortRaceTimeOut.subscribe(this, &EventRecorder::onAbortRaceTimeOut);
        EventManager::RaceDead.subscribe(this, &EventRecorder::onRaceDead);
        EventManager::DeadEnd.subscribe(this, &EventRecorder::onDeadEnd);
        EventManager::Pause.subscribe(this, &EventRecorder::onPause);
        EventManager::Resume.subscribe(this, &EventRecorder::onResume);
        EventManager::UnSuspend.subscribe(this, &EventRecorder::onUnSuspend);
        EventManager::StartTutorial.subscribe(this, &EventRecorder::onStartTutorial);
        EventManager::EnableTurbo.subscribe(this, &EventRecorder::onEnableTurbo);
        EventManager::DisableTurbo.subscribe(this, &EventRecorder::onDisableTurbo);
        EventManager::DisableImmune.subscribe(this, &EventRecorder::onDisableImmune);
        EventManager::EnableSlipSteam.subscribe(this, &EventRecorder::onEnableSlipSteam);
        EventManager::AddSlipSteam.subscribe(this, &EventRecorder::onAddSlipSteam);
        EventManager::DisableSlipSteam.subscribe(this, &EventRecorder::onDisableSlipSteam);
        EventManager::AddTime.subscribe(this, &EventRecorder::onAddTime);
        EventManager::AddTurboMeters.subscribe(this, &EventRecorder::onAddTurboMeters);
        EventManager::AddComboMeters.subscribe(this, &EventRecorder::onAddComboMeters);
        EventManager::AddExplosionMeters.subscribe(this, &EventRecorder::onAddExplosionMeters);
        EventManager::SaveCoins.subscribe(this, &EventRecorder::onSaveCoins);
    }
    // Has to mirror onEnable pair for pair. A subscription left behind makes the zero-subscriber
    // check in StoreFixture::TearDown fail.
    void onDisable() override {
        EventManager::StartRace.unsubscribe(this, &EventRecorder::onStartRace);
        EventManager::RaceTimeOut.unsubscribe(this, &EventRecorder::onRaceTimeOut);
        EventManager::AbortRaceTimeOut.unsubscribe(this, &EventRecorder::onAbortRaceTimeOut);
        EventManager::RaceDead.unsubscribe(this, &EventRecorder::onRaceDead);
        EventManager::DeadEnd.unsubscribe(this, &EventRecorder::onDeadEnd);
        EventManager::Pause.unsubscribe(this, &EventRecorder::onPause);
        EventManager::Resume.unsubscribe(this, &EventRecorder::onResume);
        EventManager::UnSuspend.unsubscribe(this, &EventRecorder::onUnSuspend);
        EventManager::StartTutorial.unsubscribe(this, &EventRecorder::onStartTutorial);
        EventManager::EnableTurbo.unsubscribe(this, &EventRecorder::onEnableTurbo);
        EventManager::DisableTurbo.unsubscribe(this, &EventRecorder::onDisableTurbo);
        EventManager::DisableImmune.unsubscribe(this, &EventRecorder::onDisableImmune);
        EventManager::EnableSlipSteam.unsubscribe(this, &EventRecorder::onEnableSlipSteam);
        EventManager::AddSlipSteam.unsubscribe(this, &EventRecorder::onAddSlipSteam);
        EventManager::DisableSlipSteam.unsubscribe(this, &EventRecorder::onDisableSlipSteam);
        EventManager::AddTime.unsubscribe(this, &EventRecorder::onAddTime);
        EventManager::AddTurboMeters.unsubscribe(this, &EventRecorder::onAddTurboMeters);
        EventManager::AddComboMeters.unsubscribe(this, &EventRecorder::onAddComboMeters);
        EventManager::AddExplosionMeters.unsubscribe(this, &EventRecorder::onAddExplosionMeters);
        EventManager::SaveCoins.unsubscribe(this, &EventRecorder::onSaveCoins);
    }

    // Compares whole names, so a misspelt one gives zero and can make a test that expects no event
    // pass.
    int count(const std::string& name) const {
        int n = 0;
        for (const Raised& r : raised)
            n += r.name == name ? 1 : 0;
        return n;
    }
    // Null when the event was not raised, so check before reading the value. The pointer leads
    // into the raised vector and may dangle once another event is noted.
    const Raised* first(const std::string& name) const {
        for (const Raised& r : raised)
            if (r.name == name) return &r;
        return nullptr;
    }
    // Searches from the back and returns null when there is no match. The pointer has the same
    // short life as the one from first.
    const Raised* last(const std::string& name) const {
        for (auto it = raised.rbegin(); it != raised.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // Copies the names in the order they were noted, so a test can compare a whole sequence in one
    // expectation.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Raised& r : raised)
            out.push_back(r.name);
        return out;
    }

private:
    // Each handler ends here. The frame number is read while the event is being raised, so it is
    // the frame of the raise itself.
    void note(const char* name, float value = 0.0f) {
        raised.push_back({name, value, engine::Time::frameCount()});
    }
    void onStartRace(void*, StartRaceEventArgs& a) {
        lastStart = a;
        note("StartRace");
    }
    void onRaceTimeOut(void*, EventArgs&) { note("RaceTimeOut"); }
    void onAbortRaceTimeOut(void*, EventArgs&) { note("AbortRaceTimeOut"); }
    void onRaceDead(void*, RaceDeadEventArgs& a) { note("RaceDead", a.CowntDown()); }
    void onDeadEnd(void*, EventArgs&) { note("DeadEnd"); }
    // An entry holds only a number, so the flag is stored as 1 or 0.
    void onPause(void*, PauseEventArgs& a) { note("Pause", a.SmoothPause() ? 1.0f : 0.0f); }
    void onResume(void*, EventArgs&) { note("Resume"); }
    void onUnSuspend(void*, EventArgs&) { note("UnSuspend"); }
    void onStartTutorial(void*, EventArgs&) { note("StartTutorial"); }
    void onEnableTurbo(void*, EventArgs&) { note("EnableTurbo"); }
    void onDisableTurbo(void*, EventArgs&) { note("DisableTurbo"); }
    void onDisableImmune(void*, EventArgs&) { note("DisableImmune"); }
    void onEnableSlipSteam(void*, EventArgs&) { note("EnableSlipSteam"); }
    void onAddSlipSteam(void*, EventArgs&) { note("AddSlipSteam"); }
    void onDisableSlipSteam(void*, EventArgs&) { note("DisableSlipSteam"); }
    void onAddTime(void*, AddTimeEventArgs& a) { note("AddTime", a.ExtraTime()); }
    void onAddTurboMeters(void*, AddTurboMetersEventArgs& a) { note("AddTurboMeters", a.Score()); }
    void onAddComboMeters(void*, AddComboMetersEventArgs& a) { note("AddComboMeters", a.Score()); }
    void onAddExplosionMeters(void*, AddExplosionMetersEventArgs& a) {
        note("AddExplosionMeters", a.Score());
    }
    void onSaveCoins(void*, EventArgs&) { note("SaveCoins"); }
};

// The platform calls of the race as they arrived: analytics lines in the analytics log of the data
// folder, leaderboard and achievement calls at the scripted native services behind the bridge.
class ServiceCalls {
public:
    struct Analytics {
        std::string category, action, label;
    };

    // Keeps a reference and no copy, so calls made later show up too, and the services must
    // outlive this object.
    explicit ServiceCalls(const engine::ScriptedNativeServices& native) : services(native) {}

    // Reads the file afresh on each call, so the result covers what has been written so far. If
    // there is no log yet, the loop ends at once and the list is empty.
    std::vector<Analytics> analytics() const {
        std::vector<Analytics> out;
        std::ifstream in(AnalyticsLog::path());
        for (std::string line; std::getline(in, line);) {
            // Each line is one JSON document. A malformed line or a missing key throws and so
            // fails the test instead of being skipped.
            const auto json = nlohmann::json::parse(line);
            // Lines of another kind are passed over before the three keys are read, so they need
            // not have them.
            if (json.at("kind") == "event")
                out.push_back({json.at("category"), json.at("action"), json.at("label")});
        }
        return out;
    }
    // Labels of the events of one category, in order.
    std::vector<std::string> labels(const std::string& category) const {
        std::vector<std::string> out;
        for (const Analytics& e : analytics())
            if (e.category == category) out.push_back(e.label);
        return out;
    }
    // Each match replaces the one before, so the last one stays; without a match the result is
    // empty. It is returned by value because the list it comes from is a temporary.
    std::optional<Analytics> lastOf(const std::string& category) const {
        std::optional<Analytics> found;
        for (const Analytics& e : analytics())
            if (e.category == category) found = e;
        return found;
    }
    // Scores submitted to the app's leaderboard.
    std::vector<int64_t> scores() const {
        std::vector<int64_t> out;
        for (const auto& call : services.callsNamed("submitScore")) {
            // Checked on every call, so a score sent to another leaderboard fails the test even
            // though its number is still returned. The arguments are text: the leaderboard first,
            // then the score.
            EXPECT_EQ(call.args.at(0), AppEventHandlerData::Instance().leaderboardIdAndroid);
            out.push_back(std::stoll(call.args.at(1)));
        }
        return out;
    }
    std::vector<std::string> unlocked() const {
        // In call order and with repeats, so an achievement unlocked twice appears twice.
        std::vector<std::string> out;
        for (const auto& call : services.callsNamed("unlockAchievement"))
            out.push_back(call.args.at(0));
        return out;
    }

private:
    const engine::ScriptedNativeServices& services;
};

// The tuning of one race start; the defaults are the configuration's.
struct RaceTuning {
    int playerInd = 0;
    // The first entry is the deadline at the start, each crossing adds the next one, and the last
    // entry repeats once the list is used up.
    std::vector<float> checkpointTimes{30.0f, 25.0f, 20.0f};
    float speedPlayer = 50.0f, speedPlayerMax = 100.0f, speedTraffic = 15.0f, speedSlowTraffic = 5.0f;
    float immuneDuration = 6.0f;
    int turbosToEnable = 3;
    float turboSpeedInc = 40.0f, turboDuration = 10.0f;
    float comboSpeedInc = 4.0f, comboDuration = 2.0f;
    // The slowing values here and in the next line are negative already, and startRace passes them
    // on with their sign.
    float hitSpeedDec = -10.0f, hitDuration = 0.5f;
    float accelPlayerFw = 20.0f, accelPlayerBw = -50.0f, accelOpponentFw = 20.0f, accelOpponentBw = -40.0f;
    // A continue adds addTimeSaveMe on top of the checkpoint time, counted from the current race
    // time.
    float metersFactor = 15.0f, addMetersTurbo = 100.0f, addTimeSaveMe = 10.0f, addTimeCombos = 2.0f;
    int numCombosAddTime = 5;
    float addMetersExplosion = 10.0f, addMetersCombo = 10.0f;
    float distSlipsteam = 10.0f;
    int maxCombos = 20;
};

// Saved progress on a temp file and clean shared statics, for every race-core test.
class StoreFixture : public testing_support::SceneFixture {
protected:
    // A derived fixture must call this before it adds components or saves progress, since the
    // store and the services are put in place here.
    void SetUp() override {
        SceneFixture::SetUp();
        // Also done in TearDown; here it clears what a test without this fixture may have left in
        // the same process.
        GameplayData::reset();
        storePath = dir.file("progress.db");
        store = std::make_unique<engine::KeyValueStore>();
        ASSERT_TRUE(store->open(storePath));
        engine::KeyValueStore::setInstance(store.get());
        // Analytics lines go to a data folder of the test run, emptied for every case.
        static TempDir dataDir;
        // The folder is static and outlives the single case, which is why the log has to be
        // removed by hand below. The removal comes after this line, so that it hits the log in
        // this folder, and does no harm when there is none.
        engine::AppPaths::setDataDir(dataDir.path());
        std::filesystem::remove(AnalyticsLog::path());
        // The bridge gets a plain pointer to a member of this fixture, so TearDown has to take it
        // back before the fixture is destroyed.
        Quindar::Bridge::setNativeServices(&services);
    }
    void TearDown() override {
        // The scene goes first: its components must have unsubscribed before the count is checked,
        // and the store and services are still there while they shut down.
        tearDownScene();
        EXPECT_EQ(EventManager::totalSubscriberCount(), 0u) << "a component left a subscription behind";
        Quindar::Bridge::setNativeServices(nullptr);
        // Withdrawn before the store is destroyed, so the global instance does not point at a dead
        // object.
        engine::KeyValueStore::setInstance(nullptr);
        store.reset();
        CoreConfig::clearInstance();
        GameplayData::reset();
    }

    // Closes the store and opens the file again in a fresh store, as the next launch would.
    void reopenStore() {
        engine::KeyValueStore::setInstance(nullptr);
        // The assignment destroys the old store before the new one opens the file, so the two do
        // not hold it at once. What is read afterwards comes from disk and not from memory.
        store = std::make_unique<engine::KeyValueStore>();
        ASSERT_TRUE(store->open(storePath));
        engine::KeyValueStore::setInstance(store.get());
    }

    // Declared before the store, so it is destroyed after it and the folder outlasts the open
    // file.
    TempDir dir;
    std::string storePath;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::ScriptedNativeServices services;
    // Must stay below services, which it binds to when the fixture is built.
    ServiceCalls calls{services};
};

// The state machine with one racer that the test moves by hand.
class RaceFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Makes a finished tutorial the normal case, so that startRace does not raise
        // StartTutorial. It needs the store opened by the base SetUp.
        Database::SaveTutorialDone(true);
        // Added before the recorder, and the sequences the tests expect depend on it: what the
        // state machine raises while handling a start is noted before the start itself.
        gameplay = &scene->createObject("Gameplay").addComponent<Gameplay>();
        recorder = &scene->createObject("Recorder").addComponent<EventRecorder>();
        racer = &scene->createObject("Racer").addComponent<Player>();
    }

    void startRace(const RaceTuning& s = RaceTuning{}) {
        // The race keeps a pointer to the checkpoint list, and the default argument is a temporary
        // that is gone after the call. Copying into the member first gives the list a place that
        // lasts as long as the fixture.
        setup = s;
        // Designated initializers must follow the order in which the struct declares its fields,
        // so a new one goes in at its matching place. Values that RaceTuning does not have, such
        // as the theme and the game category, are the same for every test.
        EventManager::OnStartRace({
            .selectedPlayer = racer,
            .selectedPlayerInd = s.playerInd,
            .checkpointTimes = &setup.checkpointTimes,
            .accelPlayerFw = s.accelPlayerFw,
            .accelPlayerBw = s.accelPlayerBw,
            .accelOpponentFw = s.accelOpponentFw,
            .accelOpponentBw = s.accelOpponentBw,
            .speedPlayer = s.speedPlayer,
            .speedPlayerMax = s.speedPlayerMax,
            .speedTraffic = s.speedTraffic,
            .speedSlowTraffic = s.speedSlowTraffic,
            .immuneDuration = s.immuneDuration,
            .turbosToEnable = s.turbosToEnable,
            .turboSpeedInc = s.turboSpeedInc,
            .turboDuration = s.turboDuration,
            .comboSpeedInc = s.comboSpeedInc,
            .comboDuration = s.comboDuration,
            .hitSpeedDec = s.hitSpeedDec,
            .hitDuration = s.hitDuration,
            .themeIni = ThemeId::Theme01,
            .themeChangeTimeMin = 20.0f,
            .themeChangeTimeMax = 30.0f,
            .metersFactor = s.metersFactor,
            .addMetersTurbo = s.addMetersTurbo,
            .addTimeSaveMe = s.addTimeSaveMe,
            .addTimeCombos = s.addTimeCombos,
            .numCombosAddTime = s.numCombosAddTime,
            .addMetersExplosion = s.addMetersExplosion,
            .addMetersCombo = s.addMetersCombo,
            .playersCategory = GameCategory::Vehicle,
            .gameDirection = GameDirection::Forward,
            .gameStaticType = GameStaticType::Heavy,
            .shots = GameShots::Off,
            .distSlipsteam = s.distSlipsteam,
            .maxCombos = s.maxCombos,
        });
    }

    // Sets an absolute position and puts x and y back to zero, so repeated calls do not add up.
    void moveRacerTo(float z) { racer->transform().setPosition({0.0f, 0.0f, z}); }
    // Runs frames until the state machine is in the given state (at most `limit` frames).
    bool runUntilState(RaceState wanted, int limit = 100000) {
        // The state is tested before each frame, so no frame runs if it is already reached. At 60
        // frames per second the default limit is about 28 minutes of game time; it ends the loop
        // when the state cannot come, for instance with the clock stopped.
        for (int i = 0; i < limit && GameplayData::GameplayState != wanted; ++i)
            frame();
        // Looks at the state and not at the loop counter, so reaching it on the very last frame
        // still counts.
        return GameplayData::GameplayState == wanted;
    }
    static RaceState state() { return GameplayData::GameplayState; }
    // Adds up the four meter counters that are kept apart in GameplayData. A further source of
    // meters has to be added here too, or the sum will miss it.
    static float partsSum() {
        return GameplayData::DistanceMeters + GameplayData::ExplosionsMeters + GameplayData::ComboMeters +
               GameplayData::TurboMeters;
    }

    RaceTuning setup;  // holds the checkpoint list the race reads
    // The scene owns these three components. The pointers are set in SetUp and must not be used
    // once TearDown has taken the scene down.
    Gameplay* gameplay = nullptr;
    EventRecorder* recorder = nullptr;
    Player* racer = nullptr;
};

}  // namespace race_test
